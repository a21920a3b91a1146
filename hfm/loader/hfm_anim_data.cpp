#include "hfm/loader/hfm_anim_data.h"

#include <cmath>
#include <cstring>

#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

namespace {

constexpr float HFM_KEY_FRACTION_EPSILON = 0.0001f;  // at or below: the key itself
constexpr float HFM_SLERP_LINEAR_LIMIT = 0.007f;      // 1 - d below: linear blend

GFX_VECTOR blend_position(const GFX_VECTOR& a, const GFX_VECTOR& b, float t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// A track's value at key k and fraction t: the last key at or beyond it, key
// k itself for a fraction at or below 0.0001, else the blend of k and k + 1.
template <class KEY, class BLEND>
KEY key_at(const KEY* keys, uint32_t n, uint32_t k, float t, BLEND blend) {
  if (k >= n - 1) return keys[n - 1];
  if (t <= HFM_KEY_FRACTION_EPSILON) return keys[k];
  return blend(keys[k], keys[k + 1], t);
}

HFM_QUATERNION* new_identity_quaternions(uint64_t n) {
  HFM_QUATERNION* keys = HF_NEW_ARRAY(HFM_QUATERNION, static_cast<size_t>(n));
  return keys;
}

}  // namespace

HFM_ANIM_OBJECT::HFM_ANIM_OBJECT(const HFM_ANIM_OBJECT& other)
    : offset(other.offset),
      parent_index(other.parent_index),
      matrix(other.matrix),
      previous_matrix(other.previous_matrix),
      rotation_key_count(other.rotation_key_count),
      position_key_count(other.position_key_count),
      text(other.text) {
  std::memcpy(name, other.name, sizeof name);
  std::memcpy(flags, other.flags, sizeof flags);
}

HFM_QUATERNION hfm_quaternion_blend(const HFM_QUATERNION& q0, const HFM_QUATERNION& q1_in, float t) {
  HFM_QUATERNION q1 = q1_in;
  float d = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
  if (d < 0.0f) {
    q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
    d = -d;
  }
  if (1.0f - d < HFM_SLERP_LINEAR_LIMIT) {
    return {q0.x + t * (q1.x - q0.x), q0.y + t * (q1.y - q0.y), q0.z + t * (q1.z - q0.z), q0.w + t * (q1.w - q0.w)};
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float a = std::sin((1.0f - t) * theta) / s, b = std::sin(t * theta) / s;
  return {a * q0.x + b * q1.x, a * q0.y + b * q1.y, a * q0.z + b * q1.z, a * q0.w + b * q1.w};
}

void hfm_affine_multiply(HFM_MATRIX& result, const HFM_MATRIX& a, const HFM_MATRIX& b) {
  HFM_MATRIX out = result;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.at(r, c) = a.at(r, 0) * b.at(0, c) + a.at(r, 1) * b.at(1, c) + a.at(r, 2) * b.at(2, c);
  for (int c = 0; c < 3; ++c)
    out.at(3, c) = a.at(3, 0) * b.at(0, c) + a.at(3, 1) * b.at(1, c) + a.at(3, 2) * b.at(2, c) + b.at(3, c);
  result = out;
}

HFM_ANIM_DATA::HFM_ANIM_DATA(const UNISTRING& anim_name) : name(anim_name) {}

HFM_ANIM_DATA::~HFM_ANIM_DATA() { clear(); }

void HFM_ANIM_DATA::clear() {
  objects.clear();
  HF_DELETE_ARRAY(rotation_keys);
  HF_DELETE_ARRAY(position_keys);
  rotation_keys = nullptr;
  position_keys = nullptr;
  free_keys();
}

uint64_t HFM_ANIM_DATA::rotation_total() const {
  uint64_t total = 0;
  for (const HFM_ANIM_OBJECT& object : objects) total += object.rotation_key_count;
  return total;
}

uint64_t HFM_ANIM_DATA::position_total() const {
  uint64_t total = 0;
  for (const HFM_ANIM_OBJECT& object : objects) total += object.position_key_count;
  return total;
}

bool HFM_ANIM_DATA::read(INPUT_STREAM& stream, float version, const UNISTRING& anim_name) {
  clear();
  name = anim_name;
  uint32_t object_count = 255;
  if (version >= 3.045f) {
    uint16_t n16 = 0;
    hfm_read_u16(stream, &n16);
    object_count = n16;
  } else {
    uint8_t n8 = 255;
    hfm_read_byte(stream, &n8);
    object_count = n8;
  }
  objects.reserve_exact(object_count);
  for (uint32_t i = 0; i < object_count && objects.count() < objects.capacity(); ++i) objects.emplace();
  for (HFM_ANIM_OBJECT& object : objects) hfm_read_s32(stream, &object.parent_index);

  uint32_t stored_keys = 0;
  hfm_read_u32(stream, &stored_keys);
  if (version < 2.16f) stream.seek(stream.position() + 2);
  key_count = hfm_count_within(stream, stored_keys, 4);
  if (key_count) {
    key_times = HF_NEW_ARRAY(float, key_count);
    if (!key_times) key_count = 0;
    hfm_read_f32s(stream, key_times, key_count);
  }

  for (HFM_ANIM_OBJECT& object : objects) {
    if (version >= 2.13f) hfm_read_sized_name(stream, object.name, sizeof object.name);
    hfm_read_u32(stream, &object.rotation_key_count);
    hfm_read_u32(stream, &object.position_key_count);
    uint32_t place_holder;
    hfm_read_u32(stream, &place_holder);
    hfm_read_u32(stream, &place_holder);
    if (version >= 2.11f)
      for (uint8_t& flag : object.flags) hfm_read_byte(stream, &flag);
    if (version >= 3.13f) object.text = hfm_read_counted_text(stream);
  }

  // The keys the file can hold; the objects' counts are cut in order to match.
  uint32_t rotations = hfm_count_within(stream, rotation_total(), 16);
  uint64_t rotation_bytes = uint64_t{rotations} * 16;
  uint64_t left_after_rotations = stream.bytes_left() > rotation_bytes ? stream.bytes_left() - rotation_bytes : 0;
  uint64_t position_fit = (left_after_rotations + 11) / 12;
  uint32_t positions = static_cast<uint32_t>(position_total() < position_fit ? position_total() : position_fit);
  uint32_t rotation_room = rotations, position_room = positions;
  for (HFM_ANIM_OBJECT& object : objects) {
    if (object.rotation_key_count > rotation_room) object.rotation_key_count = rotation_room;
    rotation_room -= object.rotation_key_count;
    if (object.position_key_count > position_room) object.position_key_count = position_room;
    position_room -= object.position_key_count;
  }
  if (rotations) {
    rotation_keys = new_identity_quaternions(rotations);
    if (!rotation_keys) {
      for (HFM_ANIM_OBJECT& object : objects) object.rotation_key_count = 0;
    } else {
      for (uint32_t i = 0; i < rotations; ++i) hfm_read_quaternion(stream, rotation_keys[i]);
    }
  }
  if (positions) {
    position_keys = HF_NEW_ARRAY(GFX_VECTOR, positions);
    if (!position_keys) {
      for (HFM_ANIM_OBJECT& object : objects) object.position_key_count = 0;
    } else {
      for (uint32_t i = 0; i < positions; ++i) {
        position_keys[i] = {0.0f, 0.0f, 0.0f};
        hfm_read_vector(stream, position_keys[i]);
      }
    }
  }
  for (HFM_ANIM_OBJECT& object : objects) hfm_read_vector(stream, object.offset);

  resolve();
  current_key = 0;
  evaluate();
  return true;
}

void HFM_ANIM_DATA::resolve() {
  const HFM_QUATERNION* rotation = rotation_keys;
  const GFX_VECTOR* position = position_keys;
  for (uint32_t i = 0; i < objects.count(); ++i) {
    HFM_ANIM_OBJECT& object = objects[i];
    int32_t parent = object.parent_index;
    object.parent_matrix = parent >= 0 && static_cast<uint32_t>(parent) < i ? &objects[static_cast<uint32_t>(parent)].matrix : nullptr;
    object.rotation_key_pointer = object.rotation_key_count ? rotation : nullptr;
    object.position_key_pointer = object.position_key_count ? position : nullptr;
    if (rotation) rotation += object.rotation_key_count;
    if (position) position += object.position_key_count;
  }
}

void HFM_ANIM_DATA::evaluate() {
  hfm_report_error(current_key < key_count || (current_key == 0 && key_count == 0), "HFM_ANIM key is out of range!!", true);
  const uint32_t k = current_key;
  const float t = fraction;
  for (HFM_ANIM_OBJECT& object : objects) {
    HFM_MATRIX& m = object.matrix;
    if (object.rotation_key_count == 0) {
      m = hfm_identity_matrix();
    } else {
      // The fourth column stays (0, 0, 0, 1): nothing else writes it.
      matrix_from_quaternion(m, key_at(object.rotation_key_pointer, object.rotation_key_count, k, t, hfm_quaternion_blend));
    }
    if (object.position_key_count) {
      const GFX_VECTOR p = key_at(object.position_key_pointer, object.position_key_count, k, t, blend_position);
      m.at(3, 0) += p.x;
      m.at(3, 1) += p.y;
      m.at(3, 2) += p.z;
    }
    m.at(3, 0) += object.offset.x;
    m.at(3, 1) += object.offset.y;
    m.at(3, 2) += object.offset.z;
    if (object.parent_matrix) hfm_affine_multiply(m, m, *object.parent_matrix);
  }
}

void HFM_ANIM_DATA::apply_key() {
  for (HFM_ANIM_OBJECT& object : objects) object.previous_matrix = object.matrix;
  evaluate();
}

void HFM_ANIM_DATA::assign(const HFM_ANIM_DATA& other) {
  if (&other == this) return;
  clear();
  name = other.name;
  if (other.objects.count()) {
    uint64_t rotations = other.rotation_total(), positions = other.position_total();
    if (rotations) {
      rotation_keys = new_identity_quaternions(rotations);
      if (rotation_keys) std::memcpy(rotation_keys, other.rotation_keys, sizeof(HFM_QUATERNION) * rotations);
    }
    if (positions) {
      position_keys = HF_NEW_ARRAY(GFX_VECTOR, static_cast<size_t>(positions));
      if (position_keys) std::memcpy(position_keys, other.position_keys, sizeof(GFX_VECTOR) * positions);
    }
    objects.reserve_exact(other.objects.count());
    for (const HFM_ANIM_OBJECT& source : other.objects) {
      HFM_ANIM_OBJECT& copy = objects.emplace(source);
      if (!rotation_keys) copy.rotation_key_count = 0;
      if (!position_keys) copy.position_key_count = 0;
    }
    resolve();
  }
  current_key = other.current_key;
  fraction = other.fraction;
  if (other.key_count) {
    key_times = HF_NEW_ARRAY(float, other.key_count);
    if (key_times) {
      key_count = other.key_count;
      std::memcpy(key_times, other.key_times, sizeof(float) * key_count);
    }
  }
}
