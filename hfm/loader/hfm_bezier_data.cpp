#include "hfm/loader/hfm_bezier_data.h"

#include "hfm/loader/hfm_payload_io.h"

HFM_BEZIER_DATA::HFM_BEZIER_DATA() { patches_.reserve(8); }

HFM_BEZIER_DATA::HFM_BEZIER_DATA(const HFM_BEZIER_DATA& other) : HFM_BEZIER_DATA() { assign(other); }

HFM_BEZIER_DATA& HFM_BEZIER_DATA::operator=(const HFM_BEZIER_DATA& other) {
  assign(other);
  return *this;
}

void HFM_BEZIER_DATA::assign(const HFM_BEZIER_DATA& source) {
  if (this == &source) return;
  clear();
  HFM_RIGID_DATA::assign(source);
  for (const HFM_BEZIER_PATCH& patch : source.patches_) patches_.push_back(patch);
}

void HFM_BEZIER_DATA::clear() {
  HFM_RIGID_DATA::clear();
  patches_.clear();
}

bool HFM_BEZIER_DATA::read(INPUT_STREAM& file, float version) {
  HFM_RIGID_DATA::read(file, version);
  uint16_t count = 0;
  hfm_read_u16(file, &count);
  for (uint16_t p = 0; p < count; ++p) {
    patches_.push_back(HFM_BEZIER_PATCH{});
    hfm_read_f32s(file, &patches_.back().points[0][0], 48);
  }
  return true;
}

bool HFM_BEZIER_DATA::write(OUTPUT_FILE& file) const {
  HFM_RIGID_DATA::write(file);
  hfm_write_u16(file, static_cast<uint16_t>(patches_.size()));
  for (const HFM_BEZIER_PATCH& patch : patches_)
    for (const auto& point : patch.points)
      for (float value : point) hfm_write_f32(file, value);
  return true;
}
