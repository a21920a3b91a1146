// HFM_WEIGHTED_DATA: the weighted geometry kind (chunk type 3), a skinned
// mesh whose every vertex blends two animation objects by its weight. It is a
// rigid record (name, text, transforms, material, group ids) whose vertices
// are all weighted vertices; its rigid vertex array stays empty.
//
// HFM_WEIGHTED_VERTEX: the rigid vertex's fields, then
//   weight         f32 blend weight between the objects (read bit for bit)
//   first_object   s32 first animation object, -1 none
//   second_object  s32 second animation object, -1 none
//   first_matrix   the first object's matrix (bind_animation), identity else
//   second_matrix  the second object's matrix
// A copy keeps the twelve leading words; its matrices start again from the
// identity and are filled when it is linked.
//
// Payload: name, text (3.03), object index (below 3.09 only), transform
// (2.24), counts, positions, weights, from 3.09 all first then all second
// object indices (the record's object index becomes vertex 0's second; below
// 3.09 both indices of every vertex are the record's), normals, triangles,
// material index, uv, colours, group ids; no secondary name. link runs the
// rigid link, then gives a vertex bound twice to one object that object's
// parent as its first object. write produces the newest layout.
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_rigid_data.h"

struct HFM_WEIGHTED_VERTEX : HFM_RIGID_VERTEX {
  HFM_WEIGHTED_VERTEX() = default;
  // Copies the twelve leading words; the matrices start from the identity.
  HFM_WEIGHTED_VERTEX(const HFM_WEIGHTED_VERTEX& other);
  HFM_WEIGHTED_VERTEX& operator=(const HFM_WEIGHTED_VERTEX& other);

  float weight = 0.0f;        // blend weight
  int32_t first_object = -1;  // first animation object
  int32_t second_object = -1; // second animation object
  HFM_MATRIX first_matrix;    // first object's matrix
  HFM_MATRIX second_matrix;   // second object's matrix
};

bool hfm_vertex_equal(const HFM_WEIGHTED_VERTEX& a, const HFM_WEIGHTED_VERTEX& b);
uint32_t hfm_vertex_hash(const HFM_WEIGHTED_VERTEX& v);

class HFM_WEIGHTED_DATA : public HFM_RIGID_DATA {
 public:
  HFM_WEIGHTED_DATA();
  HFM_WEIGHTED_DATA(const HFM_WEIGHTED_DATA& other);
  HFM_WEIGHTED_DATA& operator=(const HFM_WEIGHTED_DATA& other);
  ~HFM_WEIGHTED_DATA() override = default;

  bool read(INPUT_STREAM& file, float version) override;
  bool link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) override;
  void clear() override;
  uint32_t vertex_count() const override { return static_cast<uint32_t>(weighted_vertices_.size()); }
  const HFM_RIGID_VERTEX* vertex(uint32_t i) const override { return &weighted_vertices_[i]; }
  void bind_animation(const HFM_ANIM_DATA& animation) override;
  bool write(OUTPUT_FILE& file) const override;
  void quantise(float position_steps, int32_t normal_mode, int32_t alpha_levels, int32_t colour_code,
                float uv_steps) override;
  void optimise() override;

  // The rigid assign, then the weighted vertices.
  void assign(const HFM_WEIGHTED_DATA& source);

  const HFM_WEIGHTED_VERTEX& weighted_vertex(uint32_t i) const { return weighted_vertices_[i]; }
  std::vector<HFM_WEIGHTED_VERTEX>& weighted_list() { return weighted_vertices_; }

 private:
  std::vector<HFM_WEIGHTED_VERTEX> weighted_vertices_;  // capacity 8 at construction
};
