// HFM_GEOMETRY_DATA: the interface every geometry record of a model file
// implements (rigid, bezier, flexi, weighted, animated mesh), and the types
// and helpers all kinds share.
//
// HFM_RIGID_VERTEX (the first fields of every kind's vertex), in order:
//   position  3 f32, model space; default 0, 0, 0
//   normal    3 f32; default 0, 1, 0
//   uv        2 f32 texture coordinates; default 0, 0
//   colour    4 bytes blue, green, red, alpha; default 255 each
// HFM_TRIANGLE: three u16 vertex indices in the file's order and winding, so
// a record holds at most 65535 vertices and 65535 triangles.
// HFM_GROUP_SET: a set of byte-sized group ids kept in insertion order
// (capacity 8 when new, doubling).
//
// The model data calls read and link; the renderers the accessors; write,
// quantise and optimise serve the tools. Main thread only.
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

