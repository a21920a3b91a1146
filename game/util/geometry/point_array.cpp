#include "game/util/geometry/point_array.h"

#include "zi_dudi/core/core_memory.h"

namespace {

constexpr uint32_t POINT_ARRAY_FIRST_CAPACITY = 8;
// Largest room whose byte size still fits a 32-bit count of bytes.
constexpr uint32_t POINT_ARRAY_MAXIMUM_CAPACITY = 0x7FFFFFFFu / sizeof(POINT_2D);

}  // namespace

POINT_ARRAY::POINT_ARRAY() { reserve(POINT_ARRAY_FIRST_CAPACITY); }

POINT_ARRAY::POINT_ARRAY(const POINT_ARRAY& other) : POINT_ARRAY() { *this = other; }

POINT_ARRAY& POINT_ARRAY::operator=(const POINT_ARRAY& other) {
  if (this == &other) return *this;
  count_ = 0;
  if (!reserve(other.count_)) return *this;
  for (uint32_t i = 0; i < other.count_; ++i) points_[i] = other.points_[i];
  count_ = other.count_;
  return *this;
}

POINT_ARRAY::~POINT_ARRAY() { HF_FREE(points_); }

bool POINT_ARRAY::reserve(uint32_t capacity) {
  if (capacity <= capacity_) return true;
  if (capacity > POINT_ARRAY_MAXIMUM_CAPACITY) return false;
  auto* storage = static_cast<POINT_2D*>(HF_ALLOC(sizeof(POINT_2D) * capacity));
  if (!storage) return false;
  for (uint32_t i = 0; i < count_; ++i) storage[i] = points_[i];
  HF_FREE(points_);
  points_ = storage;
  capacity_ = capacity;
  return true;
}

bool POINT_ARRAY::append(const POINT_2D& point) {
  const POINT_2D copy = point;  // the point may lie in the block that growing frees
  if (count_ == capacity_) {
    const uint32_t grown = capacity_ ? capacity_ * 2 : POINT_ARRAY_FIRST_CAPACITY;
    if (grown <= capacity_ || !reserve(grown)) return false;
  }
  points_[count_++] = copy;
  return true;
}
