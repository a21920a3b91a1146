// HFM_BEZIER_DATA: the bezier geometry kind (chunk type 10), a rigid mesh that
// also carries the bicubic patches it was made from. The patches are read,
// copied and written back; nothing draws or evaluates them, and the tools
// (quantise, optimise) leave them alone.
//
// HFM_BEZIER_PATCH: 16 points of 3 f32 in the order 4 corner points, 8 edge
// points, 4 interior points; a new patch is all zero.
// HFM_BEZIER_DATA fields: the rigid record's, then patches (capacity 8 when
// new, doubling when full).
//
// Payload: the rigid payload, then u16 patch count p and p patches of 192
// bytes. A patch the file ends inside keeps zeros for the missing points.
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_rigid_data.h"

struct HFM_BEZIER_PATCH {
  float points[16][3] = {};  // corners, edges, interior
};

class HFM_BEZIER_DATA : public HFM_RIGID_DATA {
 public:
  HFM_BEZIER_DATA();
  HFM_BEZIER_DATA(const HFM_BEZIER_DATA& other);
  HFM_BEZIER_DATA& operator=(const HFM_BEZIER_DATA& other);
  ~HFM_BEZIER_DATA() override = default;

  bool read(INPUT_STREAM& file, float version) override;
  void clear() override;
  bool write(OUTPUT_FILE& file) const override;

  // The rigid assign, then a copy of every patch in order.
  void assign(const HFM_BEZIER_DATA& source);

  std::vector<HFM_BEZIER_PATCH>& patches() { return patches_; }
  const std::vector<HFM_BEZIER_PATCH>& patches() const { return patches_; }

 private:
  std::vector<HFM_BEZIER_PATCH> patches_;  // capacity 8 at construction
};
