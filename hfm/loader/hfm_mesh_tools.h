// The two tool operations of every geometry kind, one algorithm each over the
// kind's vertex layout (every layout begins with HFM_RIGID_VERTEX's fields):
//
// hfm_optimise_mesh welds equal vertices (the kind's hfm_vertex_equal, looked
// up by hfm_vertex_hash in an open-addressing table of three buckets per
// vertex), drops triangles that repeat an earlier one in any rotation of its
// corners, weld to fewer than three vertices or have two equal positions, and
// renumbers the vertices in the order the kept triangles first use them;
// unused vertices go. Records of 65535 vertices or more are left unchanged:
// the indices are 16-bit.
//
// hfm_quantise_vertices snaps positions and texture coordinates to 1/steps,
// replaces normals by an axis (mode -100 x, -10 y, -1 z), quantises alpha and
// the colour channels to a number of levels or sets them (negative values),
// and leaves everything at 65535 vertices or more. A colour-code group of
// zero levels leaves its channel as it is.
//
// Each kind defines hfm_vertex_equal and hfm_vertex_hash for its vertex type
// beside the type; the rigid ones are below.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "hfm/loader/hfm_geometry_data.h"

// The exclusive-or of n 32-bit words starting at data.
inline uint32_t hfm_xor_words(const void* data, uint32_t n) {
  uint32_t result = 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t word = 0;
    std::memcpy(&word, bytes + 4 * i, 4);
    result ^= word;
  }
  return result;
}

// Position, normal and uv compared as float values, the colour as bytes.
inline bool hfm_rigid_fields_equal(const HFM_RIGID_VERTEX& a, const HFM_RIGID_VERTEX& b) {
  for (int i = 0; i < 3; ++i)
    if (a.position[i] != b.position[i] || a.normal[i] != b.normal[i]) return false;
  return a.uv[0] == b.uv[0] && a.uv[1] == b.uv[1] && std::memcmp(a.colour, b.colour, 4) == 0;
}

// The nine words of position, normal, uv and colour.
inline uint32_t hfm_rigid_fields_hash(const HFM_RIGID_VERTEX& v) {
  return hfm_xor_words(v.position, 3) ^ hfm_xor_words(v.normal, 3) ^ hfm_xor_words(v.uv, 2) ^
         hfm_xor_words(v.colour, 1);
}

inline bool hfm_vertex_equal(const HFM_RIGID_VERTEX& a, const HFM_RIGID_VERTEX& b) {
  return hfm_rigid_fields_equal(a, b);
}
inline uint32_t hfm_vertex_hash(const HFM_RIGID_VERTEX& v) { return hfm_rigid_fields_hash(v); }

// Most vertices a record's 16-bit indices can number; records this large or
// larger are left alone by both tools.
constexpr uint32_t HFM_TOOL_VERTEX_LIMIT = 65535;

template <class VERTEX>
void hfm_optimise_mesh(std::vector<VERTEX>& vertices, std::vector<HFM_TRIANGLE>& triangles) {
  const uint32_t n = static_cast<uint32_t>(vertices.size());
  if (n >= HFM_TOOL_VERTEX_LIMIT) return;
  // 1. Weld: distinct[k] is the source index of distinct vertex k.
  std::vector<uint16_t> weld(n);
  std::vector<uint32_t> distinct;
  const uint32_t bucket_count = 3 * n;
  std::vector<int32_t> buckets(bucket_count, -1);  // distinct index, -1 empty
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t b = hfm_vertex_hash(vertices[i]) % bucket_count;
    while (buckets[b] >= 0 && !hfm_vertex_equal(vertices[distinct[static_cast<uint32_t>(buckets[b])]], vertices[i]))
      b = (b + 1) % bucket_count;
    if (buckets[b] < 0) {
      buckets[b] = static_cast<int32_t>(distinct.size());
      distinct.push_back(i);
    }
    weld[i] = static_cast<uint16_t>(buckets[b]);
  }
  // 2. Triangles: drop repeats in any rotation, degenerate corners and equal positions.
  auto key = [](uint16_t a, uint16_t b, uint16_t c) {
    return static_cast<uint64_t>(a) | static_cast<uint64_t>(b) << 16 | static_cast<uint64_t>(c) << 32;
  };
  auto same_position = [&](uint16_t a, uint16_t b) {
    const float* p = vertices[distinct[a]].position;
    const float* q = vertices[distinct[b]].position;
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
  };
  std::unordered_set<uint64_t> seen;
  seen.reserve(3 * triangles.size());
  std::vector<HFM_TRIANGLE> kept;
  for (const HFM_TRIANGLE& triangle : triangles) {
    uint16_t c[3];
    for (int k = 0; k < 3; ++k) c[k] = triangle.corner[k] < n ? weld[triangle.corner[k]] : 0;
    if (seen.count(key(c[0], c[1], c[2]))) continue;
    seen.insert(key(c[0], c[1], c[2]));
    seen.insert(key(c[1], c[2], c[0]));
    seen.insert(key(c[2], c[0], c[1]));
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
    if (same_position(c[0], c[1]) || same_position(c[1], c[2]) || same_position(c[0], c[2])) continue;
    HFM_TRIANGLE welded;
    for (int k = 0; k < 3; ++k) welded.corner[k] = c[k];
    kept.push_back(welded);
  }
  // 3. Compaction in the order the kept triangles use the vertices.
  constexpr uint16_t UNPLACED = 0xFFFF;
  std::vector<uint16_t> output_index(distinct.size(), UNPLACED);
  std::vector<VERTEX> output;
  for (HFM_TRIANGLE& triangle : kept)
    for (uint16_t& corner : triangle.corner) {
      if (output_index[corner] == UNPLACED) {
        output_index[corner] = static_cast<uint16_t>(output.size());
        output.push_back(vertices[distinct[corner]]);
      }
      corner = output_index[corner];
    }
  vertices = std::move(output);
  triangles = std::move(kept);
}

// A value of 0..255 quantised to a number of levels: 1..254 snap, anything
// else leaves it.
inline uint8_t hfm_quantise_channel(uint8_t value, int64_t levels) {
  if (levels < 1 || levels > 254) return value;
  const float scaled = std::rint(static_cast<float>(value) * static_cast<float>(levels) * 0.003921569f);
  return static_cast<uint8_t>(std::rint(scaled * (1.0f / static_cast<float>(levels)) * 255.0f));
}

template <class VERTEX>
void hfm_quantise_vertices(std::vector<VERTEX>& vertices, float position_steps, int32_t normal_mode,
                           int32_t alpha_levels, int32_t colour_code, float uv_steps) {
  if (vertices.size() >= HFM_TOOL_VERTEX_LIMIT) return;
  const int64_t code = colour_code < 0 ? -static_cast<int64_t>(colour_code) : colour_code;
  const int64_t levels[3] = {code % 1000, code / 1000 % 1000, code / 1000000};  // blue, green, red
  for (VERTEX& v : vertices) {
    if (position_steps > 0.0f) {
      const float inverse = 1.0f / position_steps;
      for (float& x : v.position) x = std::rint(position_steps * x) * inverse;
    }
    if (normal_mode == -100 || normal_mode == -10 || normal_mode == -1) {
      v.normal[0] = normal_mode == -100 ? 1.0f : 0.0f;
      v.normal[1] = normal_mode == -10 ? 1.0f : 0.0f;
      v.normal[2] = normal_mode == -1 ? 1.0f : 0.0f;
    }
    if (alpha_levels < 0)
      v.colour[3] = static_cast<uint8_t>(-static_cast<int64_t>(alpha_levels) & 0xFF);
    else
      v.colour[3] = hfm_quantise_channel(v.colour[3], alpha_levels);
    if (colour_code < 0) {
      for (int c = 0; c < 3; ++c) v.colour[c] = static_cast<uint8_t>(levels[c] & 0xFF);
    } else if (colour_code >= 1 && colour_code < 255255255) {
      for (int c = 0; c < 3; ++c) v.colour[c] = hfm_quantise_channel(v.colour[c], levels[c]);
    }
    if (uv_steps > 0.0f) {
      const float inverse = 1.0f / uv_steps;
      for (float& t : v.uv) t = std::rint(uv_steps * t) * inverse;
    } else if (uv_steps < 0.0f) {
      v.uv[0] = v.uv[1] = 0.0f;
    }
  }
}
