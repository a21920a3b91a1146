// HFM_FLEXI_DATA: the flexi geometry kind (chunk type 2), a mesh whose every
// vertex follows its own animation object with full weight, so that one mesh
// bends between several objects.
//
// HFM_FLEXI_VERTEX: the rigid vertex's fields, then
//   object_index   s32 animation object the vertex follows, -1 none
//   object_matrix  that object's matrix (bind_animation), identity when none
// Two flexi vertices are equal for the optimiser when their rigid fields and
// object indices are; the matrix does not count.
//
// HFM_FLEXI_DATA fields, in order: name (1024 bytes), local_matrix, text,
// vertices, triangles, material_index (-1 none), material (link),
// has_vertex_colours, group_ids. There is no record-wide object index and no
// secondary name.
//
// Payload: as the rigid one without secondary name and object index, with n
// s32 object indices after the two flag bytes and before the positions.
// write produces the newest layout (the name stored with its zero).
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_rigid_data.h"

struct HFM_FLEXI_VERTEX : HFM_RIGID_VERTEX {
  int32_t object_index = -1;  // animation object followed
  HFM_MATRIX object_matrix;   // that object's matrix
};

bool hfm_vertex_equal(const HFM_FLEXI_VERTEX& a, const HFM_FLEXI_VERTEX& b);
uint32_t hfm_vertex_hash(const HFM_FLEXI_VERTEX& v);

class HFM_FLEXI_DATA : public HFM_GEOMETRY_DATA {
 public:
  HFM_FLEXI_DATA();
  HFM_FLEXI_DATA(const HFM_FLEXI_DATA& other);
  HFM_FLEXI_DATA& operator=(const HFM_FLEXI_DATA& other);
  ~HFM_FLEXI_DATA() override = default;

  bool read(INPUT_STREAM& file, float version) override;
  bool link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) override;
  void clear() override;
  const char* name() const override { return name_; }
  const HFM_MATRIX* local_matrix() const override { return &local_matrix_; }
  const UNISTRING* text() const override { return &text_; }
  const HFM_MATERIAL_GROUP* material() const override { return material_; }
  bool has_vertex_colours() const override { return has_vertex_colours_ != 0; }
  bool is_one_sided() const override;
  int32_t material_index() const override { return material_index_; }
  uint32_t vertex_count() const override { return static_cast<uint32_t>(vertices_.size()); }
  uint32_t triangle_count() const override { return static_cast<uint32_t>(triangles_.size()); }
  const HFM_RIGID_VERTEX* vertex(uint32_t i) const override { return &vertices_[i]; }
  const HFM_TRIANGLE* triangles() const override { return triangles_.data(); }
  void bind_animation(const HFM_ANIM_DATA& animation) override;
  bool write(OUTPUT_FILE& file) const override;
  void quantise(float position_steps, int32_t normal_mode, int32_t alpha_levels, int32_t colour_code,
                float uv_steps) override;
  void optimise() override;

  // Copies every field of the source, the vertices' matrices included.
  void assign(const HFM_FLEXI_DATA& source);

  char* name() { return name_; }
  UNISTRING* text() { return &text_; }
  HFM_MATRIX* local_matrix() { return &local_matrix_; }
  void set_material_index(int32_t index) { material_index_ = index; }
  void set_has_vertex_colours(bool flag) { has_vertex_colours_ = flag ? 1 : 0; }
  const HFM_FLEXI_VERTEX& flexi_vertex(uint32_t i) const { return vertices_[i]; }
  std::vector<HFM_FLEXI_VERTEX>& vertex_list() { return vertices_; }
  std::vector<HFM_TRIANGLE>& triangle_list() { return triangles_; }
  HFM_GROUP_SET& group_ids() { return group_ids_; }
  const HFM_GROUP_SET& group_ids() const { return group_ids_; }

 private:
  char name_[HFM_NAME_SIZE];                      // zero-terminated
  HFM_MATRIX local_matrix_;                       // from the stored transform
  UNISTRING text_;                                // exporter's text
  std::vector<HFM_FLEXI_VERTEX> vertices_;        // capacity 8 at construction
  std::vector<HFM_TRIANGLE> triangles_;           // capacity 8 at construction
  int32_t material_index_ = -1;                   // -1 none
  const HFM_MATERIAL_GROUP* material_ = nullptr;  // resolved by link
  uint8_t has_vertex_colours_ = 0;                // colours came from the file
  HFM_GROUP_SET group_ids_;                       // group membership
};
