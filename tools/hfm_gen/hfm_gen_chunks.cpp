#include "tools/hfm_gen/hfm_gen_chunks.h"

#include <algorithm>
#include <cstring>

HFM_GEN_BYTES& HFM_GEN_BYTES::u32(uint32_t value) {
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return *this;
}

HFM_GEN_BYTES& HFM_GEN_BYTES::u16(uint16_t value) {
  data.push_back(static_cast<uint8_t>(value));
  data.push_back(static_cast<uint8_t>(value >> 8));
  return *this;
}

HFM_GEN_BYTES& HFM_GEN_BYTES::f32(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return u32(bits);
}

HFM_GEN_BYTES& HFM_GEN_BYTES::floats(std::initializer_list<float> values) {
  for (float value : values) f32(value);
  return *this;
}

HFM_GEN_BYTES& HFM_GEN_BYTES::vector(const GFX_VECTOR& v) { return f32(v.x).f32(v.y).f32(v.z); }

HFM_GEN_BYTES& HFM_GEN_BYTES::quaternion(const HFM_QUATERNION& q) { return f32(q.x).f32(q.y).f32(q.z).f32(q.w); }

HFM_GEN_BYTES& HFM_GEN_BYTES::raw(const std::string& text) {
  data.insert(data.end(), text.begin(), text.end());
  return *this;
}

HFM_GEN_BYTES& HFM_GEN_BYTES::zero_text(const std::string& text) { return raw(text).byte(0); }

HFM_GEN_BYTES& HFM_GEN_BYTES::fixed(const std::string& text, size_t n) {
  raw(text.substr(0, n));
  data.resize(data.size() + (n - std::min(text.size(), n)), 0);
  return *this;
}

HFM_GEN_BYTES& HFM_GEN_BYTES::counted_text(const std::string& text) {
  if (text.empty()) return u32(0);
  return sized_name(text);
}

HFM_GEN_BYTES& HFM_GEN_BYTES::sized_name(const std::string& text) {
  return u32(static_cast<uint32_t>(text.size() + 1)).zero_text(text);
}

void hfm_gen_begin_chunk(HFM_GEN_BYTES& out, float version, uint32_t type) {
  if (version >= 2.16f) out.u32(0);
  out.u32(type);
}

void hfm_gen_write_header(HFM_GEN_BYTES& out, float version, const HFM_GEN_SCENE& scene) {
  out.f32(version);
  if (version >= 2.16f) {
    out.u32(0);
    out.u32(scene.type);
  }
  out.f32(scene.start_time);
  out.f32(scene.end_time);
  for (const std::vector<HFM_GEN_COLOUR_KEY>& track : scene.tracks) {
    out.u32(static_cast<uint32_t>(track.size()));
    for (const HFM_GEN_COLOUR_KEY& key : track) {
      out.u32(key.time);
      out.byte(key.red);
      out.byte(key.green);
      out.byte(key.blue);
    }
  }
}

void hfm_gen_write_animation(HFM_GEN_BYTES& out, float version, const HFM_GEN_ANIMATION& animation) {
  const size_t n = animation.nodes.size();
  if (version >= 3.045f)
    out.u16(static_cast<uint16_t>(n));
  else
    out.byte(static_cast<uint8_t>(n));
  for (const HFM_GEN_NODE& node : animation.nodes) out.s32(node.parent);
  out.u32(static_cast<uint32_t>(animation.key_times.size()));
  if (version < 2.16f) out.u16(0);
  for (float time : animation.key_times) out.f32(time);
  for (const HFM_GEN_NODE& node : animation.nodes) {
    if (version >= 2.13f) out.sized_name(node.name);
    out.u32(static_cast<uint32_t>(node.rotations.size()));
    out.u32(static_cast<uint32_t>(node.positions.size()));
    out.u32(0);
    out.u32(0);
    if (version >= 2.11f)
      for (uint8_t flag : node.flags) out.byte(flag);
    if (version >= 3.13f) out.counted_text(node.text);
  }
  for (const HFM_GEN_NODE& node : animation.nodes)
    for (const HFM_QUATERNION& q : node.rotations) out.quaternion(q);
  for (const HFM_GEN_NODE& node : animation.nodes)
    for (const GFX_VECTOR& p : node.positions) out.vector(p);
  for (const HFM_GEN_NODE& node : animation.nodes) out.vector(node.offset);
}

void hfm_gen_write_material_group(HFM_GEN_BYTES& out, float version, const HFM_GEN_MATERIAL_GROUP& group) {
  const size_t n = group.frames.size();
  out.s32(static_cast<int32_t>(n));
  if (n > 1) {
    out.f32(group.start_time);
    out.u32(group.mode);
  }
  for (const HFM_GEN_FRAME& frame : group.frames) {
    if (n > 1) out.f32(frame.frame_time);
    const bool stored = !frame.stored_tga.empty();
    out.byte(stored ? 1 : 0);
    if (!stored || version >= 2.16f) out.zero_text(frame.name);
    if (stored) out.append(frame.stored_tga);
  }
  out.f32(group.diffuse_alpha);
  for (const float* colour : {group.ambient, group.diffuse, group.emissive, group.specular})
    for (int c = 0; c < 3; ++c) out.f32(colour[c]);
  out.f32(group.power);
  out.byte(group.single_sided);
}

void hfm_gen_write_camera(HFM_GEN_BYTES& out, float version, const HFM_GEN_CAMERA& camera) {
  if (version >= 3.07f) out.sized_name(camera.name);
  out.f32(camera.near_distance);
  out.f32(camera.far_distance);
  out.u32(static_cast<uint32_t>(camera.keys.size()));
  for (const HFM_GEN_CAMERA_KEY& key : camera.keys) {
    out.f32(key.time);
    out.f32(key.fov);
    out.vector(key.position);
    if (version >= 3.0f && version < 3.18f)
      out.vector(key.target);
    else
      out.quaternion(key.rotation);
    if (version >= 3.23f) out.f32(key.distance);
  }
  if (version >= 3.06f) out.counted_text(camera.text);
}

void hfm_gen_write_light(HFM_GEN_BYTES& out, const HFM_GEN_LIGHT& light) {
  out.s32(light.type);
  out.s32(static_cast<int32_t>(light.keys.size()));
  for (const HFM_LIGHT_KEY& key : light.keys) {
    out.u32(key.time);
    if (light.type != 2) {
      out.f32(key.range);
      for (float a : key.attenuation) out.f32(a);
      out.f32(key.theta);
      out.f32(key.phi);
    }
    for (float c : key.colour) out.f32(c);
    out.byte(key.diffuse_on);
    out.byte(key.specular_on);
    out.byte(key.ambient_on);
    if (light.type != 2) out.vector(key.position);
    if (light.type != 0) out.vector(key.direction);
  }
}

void hfm_gen_write_curve(HFM_GEN_BYTES& out, const HFM_GEN_CURVE& curve) {
  out.sized_name(curve.name);
  out.counted_text(curve.text);
  out.u32(static_cast<uint32_t>(curve.points.size()));
  for (const GFX_VECTOR& p : curve.points) out.vector(p);
  out.u32(static_cast<uint32_t>(curve.degrees.size()));
  for (uint32_t degree : curve.degrees) out.u32(degree);
}

void hfm_gen_write_piece(HFM_GEN_BYTES& out, float version, const HFM_GEN_PIECE& piece) {
  out.s32(piece.object_index);
  if (version >= 3.17f)
    out.u32(0);
  else if (version >= 2.11f)
    out.byte(0);
  out.sized_name(piece.name);
  out.counted_text("");
  out.vector(piece.position);
  out.quaternion(piece.rotation);
  out.u32(static_cast<uint32_t>(piece.positions.size()));
  for (const GFX_VECTOR& p : piece.positions) out.vector(p);
  out.u32(static_cast<uint32_t>(piece.colours.size()));
  for (uint32_t colour : piece.colours) out.u32(colour);
  out.u32(1);  // one face group
  out.s32(piece.material_index);
  out.u32(0);  // no texture coordinates
  out.byte(0);
  out.u32(0);
  out.u32(static_cast<uint32_t>(piece.triangles.size() / 3));
  for (uint16_t corner : piece.triangles) out.u16(corner);
  out.u32(0);  // normals
  out.u32(0);  // corner records
  out.u32(static_cast<uint32_t>(piece.colour_indices.size() / 3));
  for (uint16_t corner : piece.colour_indices) out.u16(corner);
  out.u32(0);  // named tables
}
