#include "hfm/loader/hfm_rigid_data.h"

#include <algorithm>
#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_mesh_tools.h"
#include "hfm/loader/hfm_payload_io.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

void HFM_GROUP_SET::set(uint8_t id, bool member) {
  auto found = std::find(ids_.begin(), ids_.end(), static_cast<uint32_t>(id));
  if (member) {
    if (found != ids_.end()) return;
    if (ids_.size() == ids_.capacity()) ids_.reserve(ids_.capacity() ? ids_.capacity() * 2 : 8);
    ids_.push_back(id);
  } else if (found != ids_.end()) {
    ids_.erase(found);
  }
}

bool HFM_GROUP_SET::contains(uint8_t id) const {
  return std::find(ids_.begin(), ids_.end(), static_cast<uint32_t>(id)) != ids_.end();
}

HFM_RIGID_DATA::HFM_RIGID_DATA() {
  std::memset(name_, 0, sizeof name_);
  std::memset(secondary_name_, 0, sizeof secondary_name_);
  vertices_.reserve(8);
  triangles_.reserve(8);
}

HFM_RIGID_DATA::HFM_RIGID_DATA(const HFM_RIGID_DATA& other) : HFM_RIGID_DATA() { assign(other); }

HFM_RIGID_DATA& HFM_RIGID_DATA::operator=(const HFM_RIGID_DATA& other) {
  if (this != &other) assign(other);
  return *this;
}

void HFM_RIGID_DATA::assign(const HFM_RIGID_DATA& source) {
  if (this == &source) return;
  clear();
  std::memcpy(name_, source.name_, sizeof name_);
  std::memcpy(secondary_name_, source.secondary_name_, sizeof secondary_name_);
  text_ = source.text_;
  object_index_ = source.object_index_;
  local_matrix_ = source.local_matrix_;
  has_vertex_colours_ = source.has_vertex_colours_;
  group_ids_ = source.group_ids_;
  vertices_ = source.vertices_;
  triangles_ = source.triangles_;
  material_index_ = source.material_index_;
  material_ = source.material_;
  object_matrix_ = source.object_matrix_;
  object_offset_matrix_ = source.object_offset_matrix_;
}

void HFM_RIGID_DATA::clear() {
  std::memset(name_, 0, sizeof name_);
  std::memset(secondary_name_, 0, sizeof secondary_name_);
  object_index_ = -1;
  local_matrix_ = hfm_identity_matrix();
  object_matrix_ = hfm_identity_matrix();
  object_offset_matrix_ = hfm_identity_matrix();
  material_index_ = -1;
  has_vertex_colours_ = 0;
  material_ = nullptr;
  vertices_.clear();
  triangles_.clear();
}

void HFM_RIGID_DATA::read_head(INPUT_STREAM& file, float version, bool object_index_field) {
  std::memset(name_, 0, sizeof name_);
  std::memset(secondary_name_, 0, sizeof secondary_name_);
  hfm_read_record_name(file, version, name_);
  if (version >= 3.03f) text_ = hfm_read_counted_text(file);
  if (version >= 3.01f && object_index_field) hfm_read_sized_name(file, secondary_name_, HFM_NAME_SIZE);
  if (object_index_field) hfm_read_s32(file, &object_index_);
  hfm_read_transform(file, version, local_matrix_);
}

bool HFM_RIGID_DATA::read(INPUT_STREAM& file, float version) {
  read_head(file, version, true);
  HFM_PAYLOAD_COUNTS counts;
  hfm_read_counts(file, counts);
  has_vertex_colours_ = counts.has_colours;
  HFM_RIGID_VERTEX* vertices = hfm_append_defaults<HFM_RIGID_VERTEX>(vertices_, counts.vertices);
  HFM_TRIANGLE* triangles = hfm_append_defaults<HFM_TRIANGLE>(triangles_, counts.triangles);
  hfm_read_positions_normals(file, vertices, counts.vertices);
  hfm_read_triangles(file, triangles, counts.triangles);
  hfm_read_material_index(file, version, counts.has_uv != 0, material_index_);
  hfm_read_uv_and_colours(file, version, counts.has_uv != 0, counts.has_colours != 0, vertices, counts.vertices);
  hfm_read_group_ids(file, version, group_ids_);
  hfm_repair_corners(file, triangles_.data(), triangle_count(), vertex_count(), "rigid", name_);
  return true;
}

const HFM_MATERIAL_GROUP* hfm_resolve_material(const char* kind, const char* record_name, int32_t index,
                                               const HFM_MATERIAL_GROUP* groups, uint32_t group_count) {
  UNISTRING message = UNISTRING::construct_from_text("Material index on ");
  message.append_text(kind);
  message.append_text(":\n\n");
  message.append_text(record_name);
  message.append_text("\n\nis greater than number of materials");
  hfm_report_error(static_cast<int64_t>(index) < static_cast<int64_t>(group_count), message, false);
  if (index >= 0 && static_cast<uint32_t>(index) < group_count) return &groups[index];
  return nullptr;
}

bool HFM_RIGID_DATA::link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) {
  bind_animation(animation);
  material_ = hfm_resolve_material("rigid", name_, material_index_, groups, group_count);
  return true;
}

const HFM_MATRIX& hfm_object_matrix(const HFM_ANIM_DATA& animation, int32_t index) {
  if (index >= 0 && static_cast<uint32_t>(index) < animation.objects.count())
    return animation.objects[static_cast<uint32_t>(index)].matrix;
  return hfm_identity_matrix();
}

bool hfm_material_is_one_sided(const HFM_MATERIAL_GROUP* material) {
  return material == nullptr || material->single_sided != 0;
}

bool HFM_RIGID_DATA::is_one_sided() const { return hfm_material_is_one_sided(material_); }

void hfm_bind_object(const HFM_ANIM_DATA& animation, int32_t index, HFM_MATRIX& object_matrix,
                     HFM_MATRIX& offset_matrix) {
  if (index >= 0 && static_cast<uint32_t>(index) < animation.objects.count()) {
    const HFM_ANIM_OBJECT& object = animation.objects[static_cast<uint32_t>(index)];
    object_matrix = object.matrix;
    offset_matrix = object.parent_matrix ? *object.parent_matrix : hfm_identity_matrix();
  } else {
    object_matrix = hfm_identity_matrix();
    offset_matrix = hfm_identity_matrix();
  }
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
  hfm_write_counts(file, vertex_count(), triangle_count(), material_index_, has_vertex_colours_ != 0);
  hfm_write_positions_normals(file, vertices_.data(), vertex_count());
  hfm_write_triangles(file, triangles_.data(), triangle_count());
  hfm_write_tail(file, material_index_, has_vertex_colours_ != 0, vertices_.data(), vertex_count());
  hfm_write_group_ids(file, group_ids_);
  return true;
}

void HFM_RIGID_DATA::quantise(float position_steps, int32_t normal_mode, int32_t alpha_levels, int32_t colour_code,
                              float uv_steps) {
  hfm_quantise_vertices(vertices_, position_steps, normal_mode, alpha_levels, colour_code, uv_steps);
}

void HFM_RIGID_DATA::optimise() { hfm_optimise_mesh(vertices_, triangles_); }
