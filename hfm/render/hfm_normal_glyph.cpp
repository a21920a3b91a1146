#include "hfm/render/hfm_normal_glyph.h"

#include <cmath>
#include <cstring>

#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_state.h"

namespace {

// Position and normal: three floats each.
constexpr VERTEX_FORMAT_CODE GLYPH_FORMAT{{0x01, 0x00, 0x00}};

struct VEC3 {
  float x, y, z;
};

VEC3 cross(const VEC3& a, const VEC3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// False (v unchanged) when v has no length to divide by.
bool normalise(VEC3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 0.0f) || std::isinf(length)) return false;
  v = {v.x / length, v.y / length, v.z / length};
  return true;
}

HFM_GLYPH_FRAME frame_of(const VEC3& row0, const VEC3& row1, const VEC3& row2) {
  return {{{row0.x, row0.y, row0.z}, {row1.x, row1.y, row1.z}, {row2.x, row2.y, row2.z}}};
}

float distance(const float* a, const float* b) {
  const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The edge a triangle lends each distinct vertex it uses: corner 0 the edge
// 0-1, corner 1 the edge 1-2, corner 2 the edge 2-0.
template <class VISIT>
void for_each_glyph_edge(const HFM_GEOMETRY_DATA& geometry, VISIT visit) {
  const HFM_TRIANGLE* triangles = geometry.triangles();
  const uint32_t vertex_count = geometry.vertex_count();
  for (uint32_t t = 0; t < geometry.triangle_count(); ++t) {
    const uint16_t* c = triangles[t].corner;
    if (c[0] >= vertex_count || c[1] >= vertex_count || c[2] >= vertex_count) continue;
    for (uint32_t k = 0; k < 3; ++k) {
      if ((k > 0 && c[k] == c[0]) || (k > 1 && c[k] == c[1])) continue;
      visit(c[k], distance(geometry.vertex(c[k])->position, geometry.vertex(c[(k + 1) % 3])->position));
    }
  }
}

}  // namespace

const char* hfm_glyph_limit_text(HFM_GLYPH_KIND kind) {
  switch (kind) {
    case HFM_GLYPH_RIGID:
      return "Error - There are too many verticies in the normal geometry.\nNo normal geometries will be "
             "generated.\n\n";
    case HFM_GLYPH_WEIGHTED:
      return "Error - There are too many verticies in the normal geometry (max 1365).\nNo normal geometries will "
             "be generated.";
    case HFM_GLYPH_PIECE:
      return "Error - There are too many verticies in the normal geometry (max 16383).\nNo normal geometries "
             "will be generated.\n\n";
    case HFM_GLYPH_FLEXI:
    case HFM_GLYPH_ANIM_MESH:
      break;
  }
  return "Error - There are too many verticies in the normal geometry (max 1365).\nNo normal geometries will be "
         "generated.\n\n";
}

bool hfm_glyph_count_allowed(HFM_GLYPH_KIND kind, uint32_t count) {
  if (kind == HFM_GLYPH_PIECE) return count <= 16383;
  return uint64_t{count} * 12 <= 65535;
}

HFM_GLYPH_FRAME hfm_glyph_frame_from_normal(const float normal[3]) {
  const VEC3 n = {normal[0], normal[1], normal[2]};
  if (n.x == 0.0f && n.y == 0.0f) {
    // Along z (exactly (0, 0, +-1) among them): the frame turns about x.
    VEC3 row2 = cross({1.0f, 0.0f, 0.0f}, n);
    if (normalise(row2)) return frame_of(cross(n, row2), n, row2);
  } else {
    VEC3 row0 = cross(n, {0.0f, 0.0f, 1.0f});
    if (normalise(row0)) return frame_of(row0, n, cross(row0, n));
  }
  return frame_of({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
}

float hfm_glyph_size(uint32_t v, const HFM_GEOMETRY_DATA& geometry) {
  float sum = 0.0f;
  uint32_t count = 0;
  for_each_glyph_edge(geometry, [&](uint32_t vertex, float length) {
    if (vertex != v) return;
    sum += length;
    ++count;
  });
  return count == 0 ? 0.0f : sum / (30.0f * static_cast<float>(count));
}

void hfm_glyph_sizes(const HFM_GEOMETRY_DATA& geometry, float* sizes) {
  const uint32_t n = geometry.vertex_count();
  uint32_t* counts = HF_NEW_ARRAY(uint32_t, n);
  for (uint32_t i = 0; i < n; ++i) sizes[i] = 0.0f;
  if (counts == nullptr) {
    for (uint32_t i = 0; i < n; ++i) sizes[i] = hfm_glyph_size(i, geometry);
    return;
  }
  for_each_glyph_edge(geometry, [&](uint32_t vertex, float length) {
    sizes[vertex] += length;
    ++counts[vertex];
  });
  for (uint32_t i = 0; i < n; ++i) {
    sizes[i] = counts[i] == 0 ? 0.0f : sizes[i] / (30.0f * static_cast<float>(counts[i]));
  }
  HF_DELETE_ARRAY(counts);
}

MATERIAL hfm_glyph_material() {
  MATERIAL material;
  material.diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
  material.ambient = {0.0f, 0.0f, 0.0f, 0.0f};
  material.specular = {0.0f, 0.0f, 0.0f, 0.0f};
  material.emissive = {0.5f, 0.5f, 0.5f, 0.0f};
  material.power = 0.0f;
  return material;
}

void hfm_glyph_place(const VERTEX_LOCK& lock, uint32_t slot, const float p[3], const float n[3], float size) {
  const HFM_GLYPH_FRAME f = hfm_glyph_frame_from_normal(n);
  for (uint32_t j = 0; j < 4; ++j) {
    uint8_t* vertex = lock.vertices + size_t{4 * slot + j} * lock.stride;
    const float* g = HFM_NORMAL_GLYPH::vertices[j];
    const float* gn = HFM_NORMAL_GLYPH::normals[j];
    float position[3], normal[3];
    for (uint32_t a = 0; a < 3; ++a) {
      const float placed = g[0] * f.row[0][a] + g[1] * f.row[1][a] + g[2] * f.row[2][a];
      position[a] = p[a] + placed * size;
      normal[a] = gn[0] * f.row[0][a] + gn[1] * f.row[1][a] + gn[2] * f.row[2][a];
    }
    std::memcpy(vertex, position, 12);
    std::memcpy(vertex + lock.normal_offset, normal, 12);
  }
}

bool HFM_NORMAL_GLYPHS::create_buffers(HFM_GLYPH_KIND kind, uint32_t count, bool dynamic_vertices) {
  const bool allowed = hfm_glyph_count_allowed(kind, count);
  hfm_report_error(allowed, hfm_glyph_limit_text(kind), true);
  if (exists() || !allowed) return false;
  glyph_vertex_buffer = create_vertex_buffer(GLYPH_FORMAT, 4 * count, dynamic_vertices, 3, true, false,
                                             dynamic_vertices ? 0 : 1);
  glyph_index_buffer = glyph_vertex_buffer != nullptr ? create_index_buffer(12 * count, false, true, 2) : nullptr;
  uint16_t* indices = glyph_index_buffer != nullptr ? glyph_index_buffer->lock_discard() : nullptr;
  if (indices == nullptr) {
    release();
    return false;
  }
  for (uint32_t k = 0; k < count; ++k) {
    for (uint32_t t = 0; t < 4; ++t) {
      for (uint32_t c = 0; c < 3; ++c) *indices++ = static_cast<uint16_t>(HFM_NORMAL_GLYPH::triangles[t][c] + 4 * k);
    }
  }
  glyph_index_buffer->unlock();
  glyph_material = hfm_glyph_material();
  return true;
}

bool HFM_NORMAL_GLYPHS::build(HFM_GLYPH_KIND kind, const HFM_GEOMETRY_DATA& geometry,
                              const HFM_RIGID_VERTEX* vertices, uint32_t stride) {
  const uint32_t n = geometry.vertex_count();
  if (!create_buffers(kind, n, false)) return false;
  glyph_sizes = HF_NEW_ARRAY(float, n);
  const VERTEX_LOCK& lock = glyph_sizes != nullptr ? glyph_vertex_buffer->lock_discard() : VERTEX_LOCK{};
  if (lock.vertices == nullptr) {
    release();
    return false;
  }
  hfm_glyph_sizes(geometry, glyph_sizes);
  for (uint32_t k = 0; k < n; ++k) {
    const HFM_RIGID_VERTEX& v =
        vertices != nullptr
            ? *reinterpret_cast<const HFM_RIGID_VERTEX*>(reinterpret_cast<const uint8_t*>(vertices) + size_t{k} * stride)
            : *geometry.vertex(k);
    hfm_glyph_place(lock, k, v.position, v.normal, glyph_sizes[k]);
  }
  glyph_vertex_buffer->unlock();
  return true;
}

void HFM_NORMAL_GLYPHS::set_device_state() {
  display_set_texture(nullptr, 0);
  display_set_material(&glyph_material);
}

bool HFM_NORMAL_GLYPHS::draw() {
  if (!exists()) return true;
  return glyph_vertex_buffer->draw_indexed_all(glyph_index_buffer, 0);
}

void HFM_NORMAL_GLYPHS::release() {
  destroy_index_buffer(glyph_index_buffer);
  glyph_index_buffer = nullptr;
  destroy_vertex_buffer(glyph_vertex_buffer);
  glyph_vertex_buffer = nullptr;
  HF_DELETE_ARRAY(glyph_sizes);
  glyph_sizes = nullptr;
}
