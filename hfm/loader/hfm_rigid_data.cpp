#include "hfm/loader/hfm_rigid_data.h"

#include <algorithm>
#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_payload_io.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

HFM_RIGID_DATA::HFM_RIGID_DATA() { std::memset(secondary_name_, 0, sizeof secondary_name_); }

HFM_RIGID_DATA::HFM_RIGID_DATA(const HFM_RIGID_DATA& other) : HFM_RIGID_DATA() { assign(other); }

HFM_RIGID_DATA& HFM_RIGID_DATA::operator=(const HFM_RIGID_DATA& other) {
  assign(other);
  return *this;
}

void HFM_RIGID_DATA::assign(const HFM_RIGID_DATA& source) {
  if (this == &source) return;
  clear();
  copy_mesh(source);
  std::memcpy(secondary_name_, source.secondary_name_, sizeof secondary_name_);
  object_index_ = source.object_index_;
  object_matrix_ = source.object_matrix_;
  object_offset_matrix_ = source.object_offset_matrix_;
}

void HFM_RIGID_DATA::clear() {
  clear_mesh();
  std::memset(secondary_name_, 0, sizeof secondary_name_);
  object_index_ = -1;
  object_matrix_ = hfm_identity_matrix();
  object_offset_matrix_ = hfm_identity_matrix();
}

bool HFM_RIGID_DATA::read(INPUT_STREAM& file, float version) {
  read_name_and_text(file, version);
  std::memset(secondary_name_, 0, sizeof secondary_name_);
  if (version >= 3.01f) hfm_read_sized_name(file, secondary_name_, HFM_NAME_SIZE);
  hfm_read_s32(file, &object_index_);
  hfm_read_transform(file, version, local_matrix_);
  HFM_PAYLOAD_COUNTS counts;
  HFM_RIGID_VERTEX* vertices = read_counts(file, counts);
  hfm_read_positions_normals(file, vertices, counts.vertices);
  read_tail(file, version, counts, vertices, "rigid");
  return true;
}

bool HFM_RIGID_DATA::link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) {
  bind_animation(animation);
  material_ = hfm_resolve_material("rigid", name_, material_index_, groups, group_count);
  return true;
}

void HFM_RIGID_DATA::bind_animation(const HFM_ANIM_DATA& animation) {
  hfm_bind_object(animation, object_index_, object_matrix_, object_offset_matrix_);
}

bool HFM_RIGID_DATA::write(OUTPUT_FILE& file) const {
  hfm_write_name(file, name_, false);
  hfm_write_text(file, text_);
  hfm_write_name(file, secondary_name_, false);
  hfm_write_s32(file, object_index_);
  hfm_write_transform(file, local_matrix_);
  write_counts(file);
  hfm_write_positions_normals(file, vertices_.data(), vertex_count());
  write_tail(file);
  return true;
}
