// Writers of ".hfm" files at any version: the byte builder, the description
// of each chunk the program has no writer for (scene, animation, material
// groups, cameras, lights, curves, info text), and their payloads laid out as
// the loader of that version reads them. Geometry records are written by the
// model library's own writers into the same builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "hfm/loader/hfm_camera_data.h"
#include "hfm/loader/hfm_matrix.h"
#include "platform/gfx/gfx_types.h"

// Little-endian bytes appended one field after another; every operation
// answers the builder, so fields chain (b.u32(3).raw("box").byte(0)).
struct HFM_GEN_BYTES {
  std::vector<uint8_t> data;

  HFM_GEN_BYTES& u32(uint32_t value);
  HFM_GEN_BYTES& s32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
  HFM_GEN_BYTES& u16(uint16_t value);
  HFM_GEN_BYTES& byte(uint8_t value) {
    data.push_back(value);
    return *this;
  }
  HFM_GEN_BYTES& f32(float value);
  HFM_GEN_BYTES& floats(std::initializer_list<float> values);
  HFM_GEN_BYTES& vector(const GFX_VECTOR& v);
  HFM_GEN_BYTES& quaternion(const HFM_QUATERNION& q);
  // The characters alone: no length, no zero.
  HFM_GEN_BYTES& raw(const std::string& text);
  // The characters and a zero byte, without a length.
  HFM_GEN_BYTES& zero_text(const std::string& text);
  // Exactly n bytes: the characters, then zeros (the fixed name fields of
  // old versions); a longer text is cut at n.
  HFM_GEN_BYTES& fixed(const std::string& text, size_t n);
  // u32 length counting the zero, then the characters and the zero; an empty
  // text is the length 0 alone.
  HFM_GEN_BYTES& counted_text(const std::string& text);
  // u32 length counting the zero, then the characters and the zero (a name
  // field: never the bare 0).
  HFM_GEN_BYTES& sized_name(const std::string& text);
  HFM_GEN_BYTES& append(const std::vector<uint8_t>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
  }
};

// Chunk types, as the loader dispatches them.
enum : uint32_t {
  HFM_GEN_CHUNK_ANIMATION = 0,
  HFM_GEN_CHUNK_RIGID = 1,
  HFM_GEN_CHUNK_FLEXI = 2,
  HFM_GEN_CHUNK_WEIGHTED = 3,
  HFM_GEN_CHUNK_MATERIAL_GROUPS = 5,
  HFM_GEN_CHUNK_CAMERA = 6,
  HFM_GEN_CHUNK_LIGHTS = 7,
  HFM_GEN_CHUNK_ANIM_MESH = 8,
  HFM_GEN_CHUNK_SCENE = 9,
  HFM_GEN_CHUNK_BEZIER = 10,
  HFM_GEN_CHUNK_CURVES = 11,
  HFM_GEN_CHUNK_PIECES = 12,
  HFM_GEN_CHUNK_INFO_TEXT = 13,
};

struct HFM_GEN_COLOUR_KEY {
  uint32_t time = 0;
  uint8_t red = 0, green = 0, blue = 0;
};

struct HFM_GEN_SCENE {
  float start_time = 0.0f;
  float end_time = 1.0f;
  std::vector<HFM_GEN_COLOUR_KEY> tracks[2];
  uint32_t type = HFM_GEN_CHUNK_SCENE;  // another value makes a damaged header
};

struct HFM_GEN_NODE {
  std::string name;
  int32_t parent = -1;
  std::vector<HFM_QUATERNION> rotations;
  std::vector<GFX_VECTOR> positions;
  GFX_VECTOR offset = {0.0f, 0.0f, 0.0f};
  uint8_t flags[4] = {};
  std::string text;
};

struct HFM_GEN_ANIMATION {
  std::vector<float> key_times;
  std::vector<HFM_GEN_NODE> nodes;
};

struct HFM_GEN_FRAME {
  std::string name;
  float frame_time = 0.0f;
  std::vector<uint8_t> stored_tga;  // a TGA file's bytes; empty: the texture lies beside the model
};

struct HFM_GEN_MATERIAL_GROUP {
  float start_time = 0.0f;
  uint32_t mode = 0;
  std::vector<HFM_GEN_FRAME> frames;
  float diffuse_alpha = 1.0f;
  float ambient[3] = {};
  float diffuse[3] = {1.0f, 1.0f, 1.0f};
  float emissive[3] = {};
  float specular[3] = {};
  float power = 0.0f;
  uint8_t single_sided = 1;
};

struct HFM_GEN_CAMERA_KEY {
  float time = 0.0f;
  float fov = 0.78539816f;
  GFX_VECTOR position = {0.0f, 0.0f, 0.0f};
  HFM_QUATERNION rotation;                 // written below 3.0 and from 3.18
  GFX_VECTOR target = {0.0f, 0.0f, 1.0f};  // written from 3.0 up to 3.18
  float distance = 1.0f;                   // written from 3.23
};

struct HFM_GEN_CAMERA {
  std::string name;
  float near_distance = 1.0f;
  float far_distance = 256.0f;
  std::vector<HFM_GEN_CAMERA_KEY> keys;
  std::string text;
};

struct HFM_GEN_LIGHT {
  int32_t type = 0;
  std::vector<HFM_LIGHT_KEY> keys;
};

struct HFM_GEN_CURVE {
  std::string name;
  std::string text;
  std::vector<GFX_VECTOR> points;
  std::vector<uint32_t> degrees;
};

// A model piece of one face group without normals or corner records.
struct HFM_GEN_PIECE {
  std::string name;
  int32_t object_index = -1;
  GFX_VECTOR position = {0.0f, 0.0f, 0.0f};
  HFM_QUATERNION rotation;
  std::vector<GFX_VECTOR> positions;
  std::vector<uint32_t> colours;  // bytes in file order, first byte lowest
  int32_t material_index = -1;
  std::vector<uint16_t> triangles;       // corners into positions, three a triangle
  std::vector<uint16_t> colour_indices;  // corners into colours, three a triangle
};

// The version word and the scene chunk (its header from 2.16).
void hfm_gen_write_header(HFM_GEN_BYTES& out, float version, const HFM_GEN_SCENE& scene);
// A chunk's leading word (from 2.16) and its type.
void hfm_gen_begin_chunk(HFM_GEN_BYTES& out, float version, uint32_t type);
// Payloads, without the chunk header.
void hfm_gen_write_animation(HFM_GEN_BYTES& out, float version, const HFM_GEN_ANIMATION& animation);
void hfm_gen_write_material_group(HFM_GEN_BYTES& out, float version, const HFM_GEN_MATERIAL_GROUP& group);
void hfm_gen_write_camera(HFM_GEN_BYTES& out, float version, const HFM_GEN_CAMERA& camera);
void hfm_gen_write_light(HFM_GEN_BYTES& out, const HFM_GEN_LIGHT& light);
void hfm_gen_write_curve(HFM_GEN_BYTES& out, const HFM_GEN_CURVE& curve);
void hfm_gen_write_piece(HFM_GEN_BYTES& out, float version, const HFM_GEN_PIECE& piece);
