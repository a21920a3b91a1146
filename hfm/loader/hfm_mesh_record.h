// HFM_MESH_RECORD: the fields and accessors the rigid, flexi and animated
// mesh kinds share, over the kind's vertex layout (each begins with the
// rigid vertex's fields), and the tail of their payloads.
//
// Fields, in order:
//   name                1024-byte zero-terminated name
//   local_matrix        the transform as exported, identity when not stored
//   text                the exporter's free text (from 3.03)
//   vertices            capacity 8 at construction
//   triangles           capacity 8 at construction
//   material_index      s32 material group, negative none
//   material            the resolved group or null (link)
//   has_vertex_colours  the vertex colours came from the file
//   group_ids           groups the mesh belongs to
//
// Payload tail (every kind, after its vertex data): t triangles, material
// index by version, (u, v) pairs when stored (v flipped below 1.9), colours
// (alpha from 3.02), group ids; a triangle corner beyond the vertices becomes
// 0 with one log line. The writer's tail is the newest layout of the same.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "hfm/loader/hfm_mesh_tools.h"
#include "hfm/loader/hfm_payload_io.h"
#include "hfm/loader/hfm_geometry_data.h"

// Reads the tail into the record's newest t triangles and n vertices.
template <class VERTEX>
void hfm_read_mesh_tail(INPUT_STREAM& file, float version, const HFM_PAYLOAD_COUNTS& counts, VERTEX* vertices,
                        std::vector<HFM_TRIANGLE>& triangles, uint32_t vertex_total, int32_t& material_index,
                        HFM_GROUP_SET& group_ids, const char* kind, const char* name) {
  hfm_read_triangles(file, triangles.data() + triangles.size() - counts.triangles, counts.triangles);
  hfm_read_material_index(file, version, counts.has_uv != 0, material_index);
  hfm_read_uv_and_colours(file, version, counts.has_uv != 0, counts.has_colours != 0, vertices, counts.vertices);
  hfm_read_group_ids(file, version, group_ids);
  hfm_repair_corners(file, triangles.data(), static_cast<uint32_t>(triangles.size()), vertex_total, kind, name);
}

template <class VERTEX>
void hfm_write_mesh_tail(OUTPUT_FILE& file, const std::vector<HFM_TRIANGLE>& triangles, int32_t material_index,
                         bool has_colours, const std::vector<VERTEX>& vertices, const HFM_GROUP_SET& group_ids) {
  hfm_write_triangles(file, triangles.data(), static_cast<uint32_t>(triangles.size()));
  hfm_write_tail(file, material_index, has_colours, vertices.data(), static_cast<uint32_t>(vertices.size()));
  hfm_write_group_ids(file, group_ids);
}

template <class VERTEX>
class HFM_MESH_RECORD : public HFM_GEOMETRY_DATA {
 public:
  HFM_MESH_RECORD() {
    std::memset(name_, 0, sizeof name_);
    vertices_.reserve(8);
    triangles_.reserve(8);
  }
  HFM_MESH_RECORD(const HFM_MESH_RECORD&) = delete;
  HFM_MESH_RECORD& operator=(const HFM_MESH_RECORD&) = delete;

  const char* name() const override { return name_; }
  const HFM_MATRIX* local_matrix() const override { return &local_matrix_; }
  const UNISTRING* text() const override { return &text_; }
  const HFM_MATERIAL_GROUP* material() const override { return material_; }
  bool has_vertex_colours() const override { return has_vertex_colours_ != 0; }
  bool is_one_sided() const override { return hfm_material_is_one_sided(material_); }
  int32_t material_index() const override { return material_index_; }
  uint32_t vertex_count() const override { return static_cast<uint32_t>(vertices_.size()); }
  uint32_t triangle_count() const override { return static_cast<uint32_t>(triangles_.size()); }
  const HFM_RIGID_VERTEX* vertex(uint32_t i) const override { return &vertices_[i]; }
  const HFM_TRIANGLE* triangles() const override { return triangles_.data(); }
  void quantise(float position_steps, int32_t normal_mode, int32_t alpha_levels, int32_t colour_code,
                float uv_steps) override {
    hfm_quantise_vertices(vertices_, position_steps, normal_mode, alpha_levels, colour_code, uv_steps);
  }
  void optimise() override { hfm_optimise_mesh(vertices_, triangles_); }

  // Access for the loader's owners and the tools.
  char* name() { return name_; }
  UNISTRING* text() { return &text_; }
  HFM_MATRIX* local_matrix() { return &local_matrix_; }
  void set_material_index(int32_t index) { material_index_ = index; }
  void set_has_vertex_colours(bool flag) { has_vertex_colours_ = flag ? 1 : 0; }
  std::vector<VERTEX>& vertex_list() { return vertices_; }
  const std::vector<VERTEX>& vertex_list() const { return vertices_; }
  std::vector<HFM_TRIANGLE>& triangle_list() { return triangles_; }
  const std::vector<HFM_TRIANGLE>& triangle_list() const { return triangles_; }
  HFM_GROUP_SET& group_ids() { return group_ids_; }
  const HFM_GROUP_SET& group_ids() const { return group_ids_; }

 protected:
  // Back to the empty record, storage kept; text and group ids stay.
  void clear_mesh() {
    std::memset(name_, 0, sizeof name_);
    local_matrix_ = hfm_identity_matrix();
    vertices_.clear();
    triangles_.clear();
    material_index_ = -1;
    material_ = nullptr;
    has_vertex_colours_ = 0;
  }
  void copy_mesh(const HFM_MESH_RECORD& source) {
    std::memcpy(name_, source.name_, sizeof name_);
    text_ = source.text_;
    local_matrix_ = source.local_matrix_;
    has_vertex_colours_ = source.has_vertex_colours_;
    group_ids_ = source.group_ids_;
    vertices_.clear();
    if (vertices_.capacity() < source.vertices_.size()) vertices_.reserve(source.vertices_.size());
    vertices_.insert(vertices_.end(), source.vertices_.begin(), source.vertices_.end());
    triangles_ = source.triangles_;
    material_index_ = source.material_index_;
    material_ = source.material_;
  }
  // The name and text by version, the name field zeroed first.
  void read_name_and_text(INPUT_STREAM& file, float version) {
    std::memset(name_, 0, sizeof name_);
    hfm_read_record_name(file, version, name_);
    if (version >= 3.03f) text_ = hfm_read_counted_text(file);
  }
  // The counts, then n default vertices and t triangles appended; returns
  // the first new vertex.
  VERTEX* read_counts(INPUT_STREAM& file, HFM_PAYLOAD_COUNTS& counts) {
    hfm_read_counts(file, counts);
    has_vertex_colours_ = counts.has_colours;
    hfm_append_defaults<HFM_TRIANGLE>(triangles_, counts.triangles);
    return hfm_append_defaults<VERTEX>(vertices_, counts.vertices);
  }
  void read_tail(INPUT_STREAM& file, float version, const HFM_PAYLOAD_COUNTS& counts, VERTEX* vertices,
                 const char* kind) {
    hfm_read_mesh_tail(file, version, counts, vertices, triangles_, vertex_count(), material_index_, group_ids_, kind,
                       name_);
  }
  void write_tail(OUTPUT_FILE& file) const {
    hfm_write_mesh_tail(file, triangles_, material_index_, has_vertex_colours_ != 0, vertices_, group_ids_);
  }
  void write_counts(OUTPUT_FILE& file) const {
    hfm_write_counts(file, vertex_count(), triangle_count(), material_index_, has_vertex_colours_ != 0);
  }

  char name_[HFM_NAME_SIZE];                      // zero-terminated
  HFM_MATRIX local_matrix_;                       // transform as exported
  UNISTRING text_;                                // exporter's text
  std::vector<VERTEX> vertices_;                  // capacity 8 at construction
  std::vector<HFM_TRIANGLE> triangles_;           // capacity 8 at construction
  int32_t material_index_ = -1;                   // -1 none
  const HFM_MATERIAL_GROUP* material_ = nullptr;  // resolved by link
  uint8_t has_vertex_colours_ = 0;                // colours came from the file
  HFM_GROUP_SET group_ids_;                       // group membership
};
