// POINT_ARRAY: the growable array of plane points that the clipping and
// outline code fill.
//
// It starts with room for 8 points; appending to a full array allocates twice
// the room from the tracked allocator, copies the points over and frees the
// old block, so point addresses change on growth: keep indices. Clearing sets
// the count to 0 and keeps the block. A failed allocation leaves the array as
// it was and append answers false (the point is dropped, nothing overruns).
//
// Fields, in order:
//   points    POINT_2D*, the storage (capacity points, the first count in use);
//             null only when the first allocation failed
//   capacity  uint32_t, room in points: 8 at first, then doubled
//   count     uint32_t, points in use, 0..capacity
#pragma once

#include <cstdint>

#include "game/util/geometry/point_types.h"

class POINT_ARRAY {
 public:
  POINT_ARRAY();
  POINT_ARRAY(const POINT_ARRAY& other);
  POINT_ARRAY& operator=(const POINT_ARRAY& other);
  ~POINT_ARRAY();

  // False when the array was full and could not grow; the point is dropped.
  bool append(const POINT_2D& point);
  // Makes room for at least capacity points; false when that failed.
  bool reserve(uint32_t capacity);
  void clear() { count_ = 0; }
  // Drops the last point (nothing when empty).
  void remove_last() {
    if (count_ > 0) --count_;
  }

  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  bool empty() const { return count_ == 0; }
  POINT_2D* data() { return points_; }
  const POINT_2D* data() const { return points_; }
  // Index below count; not range-tested.
  POINT_2D& operator[](uint32_t index) { return points_[index]; }
  const POINT_2D& operator[](uint32_t index) const { return points_[index]; }

 private:
  POINT_2D* points_ = nullptr;  // storage
  uint32_t capacity_ = 0;       // room in points
  uint32_t count_ = 0;          // points in use
};
