#include "hfm/loader/hfm_camera_data.h"

#include <cmath>
#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

namespace {

constexpr uint32_t HFM_CAMERA_KEY_LEAST_BYTES = 32;  // time, fov, position, target point
constexpr uint32_t HFM_LIGHT_KEY_LEAST_BYTES = 31;   // a directional key

template <typename T>
T* new_keys(uint32_t n) {
  return HF_NEW_ARRAY(T, n);
}

template <typename T>
void copy_keys(T*& destination, const T* source, uint32_t n) {
  destination = nullptr;
  if (!source || n == 0) return;
  destination = HF_NEW_ARRAY(T, n);
  if (destination) std::memcpy(static_cast<void*>(destination), source, sizeof(T) * n);
}

float blend(float a, float b, float f) { return a + f * (b - a); }

GFX_VECTOR blend(const GFX_VECTOR& a, const GFX_VECTOR& b, float f) {
  return {blend(a.x, b.x, f), blend(a.y, b.y, f), blend(a.z, b.z, f)};
}

}  // namespace

HFM_QUATERNION hfm_look_at_rotation(const GFX_VECTOR& position, const GFX_VECTOR& target) {
  const GFX_VECTOR d = display_vector_normalised(display_vector_sub(target, position));
  const GFX_VECTOR up = {0.0f, 1.0f, 0.0f};
  GFX_VECTOR first = std::fabs(display_vector_dot(d, up)) > 0.99f ? GFX_VECTOR{1.0f, 0.0f, 0.0f}
                                                                  : display_vector_normalised(display_vector_cross(up, d));
  const GFX_VECTOR second = display_vector_normalised(display_vector_cross(d, first));
  HFM_MATRIX basis;
  const GFX_VECTOR rows[3] = {first, second, d};
  for (int r = 0; r < 3; ++r) {
    basis.at(r, 0) = rows[r].x;
    basis.at(r, 1) = rows[r].y;
    basis.at(r, 2) = rows[r].z;
  }
  return quaternion_from_matrix(basis);
}

HFM_CAMERA_DATA::HFM_CAMERA_DATA(const HFM_CAMERA_DATA& other) : HFM_BASIC_ANIM() {
  version = other.version;
  rotation = other.rotation;
  position = other.position;
  target_distance = other.target_distance;
  default_fov = other.default_fov;
  fov = other.fov;
  near_distance = other.near_distance;
  far_distance = other.far_distance;
  current_key = other.current_key;
  fraction = other.fraction;
  const uint32_t entries = other.key_count ? other.key_count + 1 : 0;
  copy_keys(key_times, other.key_times, entries);
  copy_keys(fov_keys, other.fov_keys, entries);
  copy_keys(position_keys, other.position_keys, entries);
  copy_keys(rotation_keys, other.rotation_keys, entries);
  copy_keys(distance_keys, other.distance_keys, entries);
  key_count = key_times && fov_keys && position_keys && rotation_keys && distance_keys ? other.key_count : 0;
  text = other.text;
  std::memcpy(name, other.name, sizeof name);
}

HFM_CAMERA_DATA::~HFM_CAMERA_DATA() { clear(); }

void HFM_CAMERA_DATA::clear() {
  HF_DELETE_ARRAY(fov_keys);
  HF_DELETE_ARRAY(position_keys);
  HF_DELETE_ARRAY(rotation_keys);
  HF_DELETE_ARRAY(distance_keys);
  fov_keys = nullptr;
  position_keys = nullptr;
  rotation_keys = nullptr;
  distance_keys = nullptr;
  free_keys();
}

bool HFM_CAMERA_DATA::read(INPUT_STREAM& stream, float file_version) {
  version = file_version;
  clear();
  if (file_version >= 3.07f) hfm_read_sized_name(stream, name, sizeof name);
  hfm_read_f32(stream, &near_distance);
  hfm_read_f32(stream, &far_distance);
  uint32_t stored_keys = 0;
  hfm_read_u32(stream, &stored_keys);
  const uint32_t keys = hfm_count_within(stream, stored_keys, HFM_CAMERA_KEY_LEAST_BYTES);
  if (keys > 0) {
    key_times = new_keys<float>(keys + 1);
    fov_keys = new_keys<float>(keys + 1);
    position_keys = new_keys<GFX_VECTOR>(keys + 1);
    rotation_keys = new_keys<HFM_QUATERNION>(keys + 1);
    distance_keys = new_keys<float>(keys + 1);
  }
  if (keys > 0 && key_times && fov_keys && position_keys && rotation_keys && distance_keys) {
    key_count = keys;
    const bool target_points = file_version >= 3.0f && file_version < 3.18f;
    for (uint32_t i = 0; i < keys; ++i) {
      key_times[i] = 0.0f;
      fov_keys[i] = 0.0f;
      position_keys[i] = {0.0f, 0.0f, 0.0f};
      hfm_read_f32(stream, &key_times[i]);
      hfm_read_f32(stream, &fov_keys[i]);
      hfm_read_vector(stream, position_keys[i]);
      if (target_points) {
        GFX_VECTOR target = {0.0f, 0.0f, 0.0f};
        hfm_read_vector(stream, target);
        rotation_keys[i] = hfm_look_at_rotation(position_keys[i], target);
      } else {
        hfm_read_quaternion(stream, rotation_keys[i]);
      }
      distance_keys[i] = 1.0f;
      if (file_version >= 3.23f) hfm_read_f32(stream, &distance_keys[i]);
    }
    key_times[keys] = key_times[keys - 1];
    fov_keys[keys] = fov_keys[keys - 1];
    position_keys[keys] = position_keys[keys - 1];
    rotation_keys[keys] = rotation_keys[keys - 1];
    distance_keys[keys] = distance_keys[keys - 1];
    take_key(0);
  } else if (keys > 0) {
    clear();
  }
  current_key = 0;
  fraction = 0.0f;
  if (file_version >= 3.06f) text = hfm_read_counted_text(stream);
  return true;
}

void HFM_CAMERA_DATA::take_key(uint32_t key) {
  rotation = rotation_keys[key];
  position = position_keys[key];
  target_distance = distance_keys[key];
  fov = fov_keys[key];
}

void HFM_CAMERA_DATA::apply_key() {
  hfm_report_error(current_key < key_count, "Camera Key is out of range!!", true);
  const uint32_t k = key_count;
  if (k == 0) return;
  if (current_key >= k - 1) {
    take_key(k - 1);
    return;
  }
  const uint32_t i = current_key;
  const float f = fraction;
  fov = blend(fov_keys[i], fov_keys[i + 1], f);
  position = blend(position_keys[i], position_keys[i + 1], f);
  target_distance = blend(distance_keys[i], distance_keys[i + 1], f);
  rotation = hfm_quaternion_blend(rotation_keys[i], rotation_keys[i + 1], f);
}

bool HFM_LIGHT_DATA::read(INPUT_STREAM& stream) {
  hfm_read_s32(stream, &type);
  int32_t stored_keys = 0;
  hfm_read_s32(stream, &stored_keys);
  if (stored_keys <= 0) {
    hfm_report_error(false, "Error reading light data", true);
    return false;
  }
  const uint32_t n = hfm_count_within(stream, static_cast<uint32_t>(stored_keys), HFM_LIGHT_KEY_LEAST_BYTES);
  keys.reserve_exact(keys.count() + n);
  for (uint32_t i = 0; i < n && keys.count() < keys.capacity(); ++i) keys.emplace();
  for (HFM_LIGHT_KEY& key : keys) {
    hfm_read_u32(stream, &key.time);
    if (type != 2) {
      hfm_read_f32(stream, &key.range);
      hfm_read_f32s(stream, key.attenuation, 3);
      hfm_read_f32(stream, &key.theta);
      hfm_read_f32(stream, &key.phi);
    }
    hfm_read_f32s(stream, key.colour, 3);
    hfm_read_byte(stream, &key.diffuse_on);
    hfm_read_byte(stream, &key.specular_on);
    hfm_read_byte(stream, &key.ambient_on);
    if (type != 2) hfm_read_vector(stream, key.position);
    if (type != 0) hfm_read_vector(stream, key.direction);
  }
  current_key = 0;
  fraction = 0.0f;
  apply();
  return true;
}

void HFM_LIGHT_DATA::reset() {
  current_key = 0;
  fraction = 0.0f;
  keys.clear();
}

void HFM_LIGHT_DATA::apply() {
  if (keys.count() == 0) return;
  const uint32_t k = current_key < keys.count() ? current_key : keys.count() - 1;
  HFM_LIGHT_KEY key = keys[k];
  if (k + 1 < keys.count()) {
    const HFM_LIGHT_KEY& next = keys[k + 1];
    const float f = fraction;
    key.position = blend(key.position, next.position, f);
    key.direction = blend(key.direction, next.direction, f);
    for (int c = 0; c < 3; ++c) {
      key.colour[c] = blend(key.colour[c], next.colour[c], f);
      key.attenuation[c] = blend(key.attenuation[c], next.attenuation[c], f);
    }
    key.range = blend(key.range, next.range, f);
    key.theta = blend(key.theta, next.theta, f);
    key.phi = blend(key.phi, next.phi, f);
  }
  switch (type) {
    case 0:
      light.set_point(key.colour, key.position, key.range, key.attenuation[0], key.attenuation[1], key.attenuation[2]);
      break;
    case 1:
      light.set_spot(key.colour, key.position, key.direction, key.range, key.attenuation[0], key.attenuation[1],
                     key.attenuation[2], key.theta, key.phi);
      break;
    case 2:
      light.set_directional(key.colour, key.direction);
      break;
    default:
      hfm_report_error(false, "Unknown light type", true);
      return;
  }
  const HFM_LIGHT_KEY& flags = keys[k];
  if (!flags.diffuse_on) light.diffuse.r = light.diffuse.g = light.diffuse.b = 0.0f;
  if (!flags.specular_on) light.specular.r = light.specular.g = light.specular.b = 0.0f;
  if (!flags.ambient_on) light.ambient.r = light.ambient.g = light.ambient.b = 0.0f;
}
