// HFM_ANIM_DATA: the node animation of a model file (chunk type 0), a tree of
// animated objects evaluated at the track's current key and fraction into
// one world matrix per object.
//
// HFM_ANIM_DATA fields after the HFM_BASIC_ANIM base (key_count, current_key,
// fraction, key_times), in order:
//   rotation_keys  every object's rotation keys one after another (x, y, z, w); owned
//   position_keys  every object's position keys one after another; owned
//   objects        the animated objects (HFM_ARRAY, capacity 8 at first)
//   name           the file's base name and chunk index, "tree.hfm[0]"
//
// HFM_ANIM_OBJECT fields, in order:
//   name                 256 bytes, zero-terminated (longer names are cut)
//   offset               added to the translation after the position keys
//   parent_index         index of the parent; a root when negative or not before the object
//   parent_matrix        the parent's matrix, set by resolve; null for a root
//   matrix               world matrix (rows applied to row vectors, translation row 3)
//   previous_matrix      the matrix before the last apply_key
//   rotation_key_count, rotation_key_pointer  this object's slice of rotation_keys
//   position_key_count, position_key_pointer  this object's slice of position_keys
//   flags                four bytes, stored and copied only
//   text                 exporter text
//
// Chunk payload, version v: object count N (u16 from 3.045, else one byte);
// N s32 parent indices; u32 key count F; two skipped bytes below 2.16; F f32
// key times; per object: (from 2.13) u32 name length and the name bytes, u32
// rotation and position key counts, two u32 place-holders, (from 2.11) four
// flag bytes, (from 3.13) a counted text; then every rotation key (16 bytes),
// every position key (12 bytes) and N offsets (12 bytes).
//
// Counts are trusted only as far as the file holds their data: the key count
// and the rotation and position key sums (taken in 64 bits) are cut to the
// keys that begin before the end of the file, and the objects' counts are cut
// in object order to match, so every object's slice lies inside the arrays.
// Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_array.h"
#include "hfm/loader/hfm_basic_anim_data.h"
#include "hfm/loader/hfm_matrix.h"
#include "platform/gfx/gfx_types.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;

struct HFM_ANIM_OBJECT {
  HFM_ANIM_OBJECT() = default;
  HFM_ANIM_OBJECT(const HFM_ANIM_OBJECT& other);
  HFM_ANIM_OBJECT& operator=(const HFM_ANIM_OBJECT&) = delete;

  char name[256] = {};
  GFX_VECTOR offset = {0.0f, 0.0f, 0.0f};
  int32_t parent_index = 0;
  const HFM_MATRIX* parent_matrix = nullptr;
  HFM_MATRIX matrix;
  HFM_MATRIX previous_matrix;
  uint32_t rotation_key_count = 0;
  const HFM_QUATERNION* rotation_key_pointer = nullptr;
  uint32_t position_key_count = 0;
  const GFX_VECTOR* position_key_pointer = nullptr;
  uint8_t flags[4] = {};
  UNISTRING text;
};

class HFM_ANIM_DATA final : public HFM_BASIC_ANIM {
 public:
  explicit HFM_ANIM_DATA(const UNISTRING& anim_name);
  ~HFM_ANIM_DATA() override;

  // Reads one type-0 chunk, replacing what the part held; always true.
  bool read(INPUT_STREAM& stream, float version, const UNISTRING& anim_name);
  // Destroys the objects, frees the key arrays; counts, key and fraction 0.
  void clear();
  // Sets every object's parent matrix and key slices.
  void resolve();
  // Computes every object's matrix at current_key and fraction.
  void evaluate();
  // previous_matrix = matrix for every object, then evaluate.
  void apply_key() override;
  // Deep copy; the copy survives the source.
  void assign(const HFM_ANIM_DATA& other);

  HFM_QUATERNION* rotation_keys = nullptr;
  GFX_VECTOR* position_keys = nullptr;
  HFM_ARRAY<HFM_ANIM_OBJECT> objects;
  UNISTRING name;

 private:
  uint64_t rotation_total() const;
  uint64_t position_total() const;
};

// The rotation between two quaternions at t: the shorter arc, a plain linear
// blend (not normalised) when they are within 0.007 of each other, else the
// spherical blend.
HFM_QUATERNION hfm_quaternion_blend(const HFM_QUATERNION& q0, const HFM_QUATERNION& q1_in, float t);
// The affine product a x b (a applied first): 3 x 3 parts multiplied, a's
// translation carried through b's 3 x 3 and b's translation added.
void hfm_affine_multiply(HFM_MATRIX& result, const HFM_MATRIX& a, const HFM_MATRIX& b);
