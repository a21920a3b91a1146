// HFM_GEOMETRY_DATA: the interface every geometry record of a model file
// implements (rigid, bezier, flexi, weighted, animated mesh), and
// HFM_RIGID_DATA, the rigid kind: a triangle mesh that moves as one piece
// with one animation object (chunk type 1). The bezier and weighted kinds
// derive from it.
//
// HFM_RIGID_VERTEX (the first fields of every kind's vertex), in order:
//   position  3 f32, model space; default 0, 0, 0
//   normal    3 f32; default 0, 1, 0
//   uv        2 f32 texture coordinates; default 0, 0
//   colour    4 bytes blue, green, red, alpha; default 255 each
// HFM_TRIANGLE: three u16 vertex indices in the file's order and winding, so
// a record holds at most 65535 vertices and 65535 triangles.
// HFM_GROUP_SET: a set of byte-sized group ids kept in insertion order.
//
// HFM_RIGID_DATA fields, in order:
//   name                  1024-byte zero-terminated name
//   secondary_name        1024-byte second name (from 3.01); stored only
//   text                  exporter's free text (from 3.03); stored only
//   object_index          s32 animation object, -1 none
//   local_matrix          the transform as exported (from 2.24), identity else
//   vertices, triangles   the mesh
//   object_matrix         the animation object's matrix (bind_animation)
//   object_offset_matrix  the matrix the object's parent pointer names, identity
//   material_index        s32 material group, -1 none (negative: none)
//   material              the resolved group or null (link)
//   has_vertex_colours    the vertex colours came from the file
//   group_ids             groups the mesh belongs to
//
// Payload (one record of a type-1 chunk), every field by version: name (2.13:
// u32 length and bytes; 1.9: 1024 bytes; before: none), text (3.03),
// secondary name (3.01), s32 object index, quaternion and translation (2.24),
// u16 vertex and triangle counts, has_uv byte, colour flag byte, positions,
// normals, triangles, material index (2.22 always; before only with uv),
// (u, v) pairs (v flipped below 1.9), colours (alpha from 3.02), group ids
// (3.17 count and ids; 2.11 mask byte). write produces the newest layout.
//
// Outside input: a triangle corner at or beyond the vertex count becomes 0
// (one log line per record); names are cut to their fields. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_matrix.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class HFM_ANIM_DATA;
class HFM_MATERIAL_GROUP;

// Bytes of a record's name fields.
constexpr uint32_t HFM_NAME_SIZE = 1024;

struct HFM_RIGID_VERTEX {
  float position[3] = {0.0f, 0.0f, 0.0f};  // model space
  float normal[3] = {0.0f, 1.0f, 0.0f};    // vertex normal
  float uv[2] = {0.0f, 0.0f};              // texture coordinates
  uint8_t colour[4] = {255, 255, 255, 255};  // blue, green, red, alpha
};

struct HFM_TRIANGLE {
  uint16_t corner[3] = {0, 0, 0};  // vertex indices
};

class HFM_GROUP_SET {
 public:
  HFM_GROUP_SET() { ids_.reserve(8); }
  // Adds (member) or removes the id; ids are compared as bytes.
  void set(uint8_t id, bool member);
  bool contains(uint8_t id) const;
  uint32_t count() const { return static_cast<uint32_t>(ids_.size()); }
  uint32_t capacity() const { return static_cast<uint32_t>(ids_.capacity()); }
  // Id i in insertion order; the caller keeps i below count.
  uint32_t id(uint32_t i) const { return ids_[i]; }
  void clear() { ids_.clear(); }

 private:
  std::vector<uint32_t> ids_;  // ids, each below 256
};

// The material check and resolution every kind's link makes: reports
// "Material index on <kind>:\n\n<name>\n\nis greater than number of
// materials" (Abort/Retry/Ignore) when the index is not below group_count;
// returns the group for 0 <= index < group_count, else null.
const HFM_MATERIAL_GROUP* hfm_resolve_material(const char* kind, const char* record_name, int32_t index,
                                               const HFM_MATERIAL_GROUP* groups, uint32_t group_count);
// The matrix of animation object index; identity outside the objects.
const HFM_MATRIX& hfm_object_matrix(const HFM_ANIM_DATA& animation, int32_t index);
// The object's matrix and the matrix its parent pointer names (identity when
// none); both identity for an index outside the objects.
void hfm_bind_object(const HFM_ANIM_DATA& animation, int32_t index, HFM_MATRIX& object_matrix,
                     HFM_MATRIX& offset_matrix);
// True without a material or when its group is single-sided.
bool hfm_material_is_one_sided(const HFM_MATERIAL_GROUP* material);

class HFM_GEOMETRY_DATA {
 public:
  HFM_GEOMETRY_DATA() = default;
  HFM_GEOMETRY_DATA(const HFM_GEOMETRY_DATA&) = default;
  HFM_GEOMETRY_DATA& operator=(const HFM_GEOMETRY_DATA&) = default;
  virtual ~HFM_GEOMETRY_DATA() = default;

  // Reads one payload of the file's version; always true.
  virtual bool read(INPUT_STREAM& file, float version) = 0;
  // Binds the record to the animation and its material group (groups is the
  // file's material groups, group_count of them); always true.
  virtual bool link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) = 0;
  virtual void clear() = 0;
  virtual const char* name() const = 0;
  virtual const HFM_MATRIX* local_matrix() const = 0;
  virtual const UNISTRING* text() const = 0;
  virtual const HFM_MATERIAL_GROUP* material() const = 0;
  virtual bool has_vertex_colours() const = 0;
  // True without a material or when its group is single-sided.
  virtual bool is_one_sided() const = 0;
  virtual int32_t material_index() const = 0;
  virtual uint32_t vertex_count() const = 0;
  virtual uint32_t triangle_count() const = 0;
  // Vertex i (below vertex_count); every kind's vertex begins with these fields.
  virtual const HFM_RIGID_VERTEX* vertex(uint32_t i) const = 0;
  virtual const HFM_TRIANGLE* triangles() const = 0;
  virtual void bind_animation(const HFM_ANIM_DATA& animation) = 0;
  // Writes the record in the newest layout; always true.
  virtual bool write(OUTPUT_FILE& file) const = 0;
  // Tool operations: snap to steps, and weld vertices / drop triangles.
  virtual void quantise(float position_steps, int32_t normal_mode, int32_t alpha_levels, int32_t colour_code,
                        float uv_steps) = 0;
  virtual void optimise() = 0;
};

class HFM_RIGID_DATA : public HFM_GEOMETRY_DATA {
 public:
  HFM_RIGID_DATA();
  HFM_RIGID_DATA(const HFM_RIGID_DATA& other);
  HFM_RIGID_DATA& operator=(const HFM_RIGID_DATA& other);
  ~HFM_RIGID_DATA() override = default;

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

  // Copies every field of the source (clear first).
  void assign(const HFM_RIGID_DATA& source);

  // Access for the loader's owners and the tools.
  char* name() { return name_; }
  char* secondary_name() { return secondary_name_; }
  const char* secondary_name() const { return secondary_name_; }
  UNISTRING* text() { return &text_; }
  HFM_MATRIX* local_matrix() { return &local_matrix_; }
  int32_t object_index() const { return object_index_; }
  void set_object_index(int32_t index) { object_index_ = index; }
  void set_material_index(int32_t index) { material_index_ = index; }
  void set_has_vertex_colours(bool flag) { has_vertex_colours_ = flag ? 1 : 0; }
  const HFM_MATRIX& object_matrix() const { return object_matrix_; }
  const HFM_MATRIX& object_offset_matrix() const { return object_offset_matrix_; }
  std::vector<HFM_RIGID_VERTEX>& vertex_list() { return vertices_; }
  const std::vector<HFM_RIGID_VERTEX>& vertex_list() const { return vertices_; }
  std::vector<HFM_TRIANGLE>& triangle_list() { return triangles_; }
  const std::vector<HFM_TRIANGLE>& triangle_list() const { return triangles_; }
  HFM_GROUP_SET& group_ids() { return group_ids_; }
  const HFM_GROUP_SET& group_ids() const { return group_ids_; }

 protected:
  // The rigid fields before the counts, by version (name, text, secondary
  // name, object index, transform). object_index_field false: no object index.
  void read_head(INPUT_STREAM& file, float version, bool object_index_field);

  char name_[HFM_NAME_SIZE];                  // zero-terminated
  char secondary_name_[HFM_NAME_SIZE];        // zero-terminated
  UNISTRING text_;                            // exporter's text
  int32_t object_index_ = -1;                 // animation object, -1 none
  HFM_MATRIX local_matrix_;                   // transform as exported
  std::vector<HFM_RIGID_VERTEX> vertices_;    // capacity 8 at construction
  std::vector<HFM_TRIANGLE> triangles_;       // capacity 8 at construction
  HFM_MATRIX object_matrix_;                  // animation object's matrix
  HFM_MATRIX object_offset_matrix_;           // its parent's matrix or identity
  int32_t material_index_ = -1;               // material group, -1 none
  const HFM_MATERIAL_GROUP* material_ = nullptr;  // resolved by link
  uint8_t has_vertex_colours_ = 0;            // colours came from the file
  HFM_GROUP_SET group_ids_;                   // group membership
};
