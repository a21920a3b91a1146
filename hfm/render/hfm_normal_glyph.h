// Normal glyphs: a small grey spike at every vertex (or piece corner),
// pointing along its normal, so that a model's normals can be inspected.
// Every renderer kind builds them on request and draws them with its
// draw_normals; this file holds the spike, the frame that orients it, its
// size, the vertex limits with their messages, and the glyph buffers the
// renderers embed.
//
// HFM_NORMAL_GLYPH: the spike in local space, a three-sided pyramid with a
// unit-radius base in the x-z plane and its apex 6 units up y: four vertices,
// their normals, four triangles. Source vertex k owns glyph vertices 4k to
// 4k + 3 and indices 12k to 12k + 11.
//
// Placing: glyph point g goes to p + (g.x row0 + g.y row1 + g.z row2) x
// size, its normal to the glyph normal placed by the same frame (not
// renormalised); the frame comes from the vertex normal as it is.
//
// Limits: mesh kinds build while 12 n <= 65535 (5461 vertices; the messages
// say 1365), pieces while n <= 16383 corners (4 n glyph vertices addressed
// by 16-bit indices); beyond, the kind's message goes through
// hfm_report_error (OK box) and nothing is built.
//
// HFM_NORMAL_GLYPHS fields, in order:
//   glyph_vertex_buffer  4 vertices (position, normal) per glyph, or none
//   glyph_index_buffer   12 indices per glyph, fixed after the build, or none
//   glyph_sizes          one f32 per source vertex (mesh kinds), or none
//   glyph_material       diffuse (0.5, 0.5, 0.5, 1), emissive (0.5, 0.5, 0.5,
//                        0), all else zero
// A buffer that cannot be made or locked leaves no glyphs at all.
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_lighting.h"

class HFM_GEOMETRY_DATA;
class INDEX_BUFFER;
class VERTEX_BUFFER;
struct HFM_RIGID_VERTEX;
struct VERTEX_LOCK;

struct HFM_NORMAL_GLYPH {
  static constexpr float vertices[4][3] = {
      {0.0f, 0.0f, 1.0f}, {0.866f, 0.0f, -0.5f}, {-0.866f, 0.0f, -0.5f}, {0.0f, 6.0f, 0.0f}};
  static constexpr float normals[4][3] = {{0.0f, -0.7071f, 0.7071f},
                                          {0.5774f, -0.5774f, -0.5774f},
                                          {-0.5774f, -0.5774f, -0.5774f},
                                          {0.0f, 1.0f, 0.0f}};
  static constexpr uint16_t triangles[4][3] = {{1, 3, 0}, {0, 3, 2}, {2, 3, 1}, {2, 1, 0}};
};

// Whose glyphs are built: the limit and the message depend on it.
enum HFM_GLYPH_KIND { HFM_GLYPH_RIGID, HFM_GLYPH_FLEXI, HFM_GLYPH_WEIGHTED, HFM_GLYPH_ANIM_MESH, HFM_GLYPH_PIECE };

// The kind's too-many-vertices message.
const char* hfm_glyph_limit_text(HFM_GLYPH_KIND kind);
// Whether count vertices (corners for pieces) may have glyphs.
bool hfm_glyph_count_allowed(HFM_GLYPH_KIND kind, uint32_t count);

struct HFM_GLYPH_FRAME {
  float row[3][3];  // row 1 is the normal
};

// Rows: a normal exactly (0, 0, +-1), or any other along z, takes row 2 =
// normalise(x axis x normal) and row 0 = normal x row 2; every other normal
// row 0 = normalise(normal x z axis) and row 2 = row 0 x normal. A zero
// normal (or one too short to give a direction) takes the frame of (0, 1, 0).
HFM_GLYPH_FRAME hfm_glyph_frame_from_normal(const float normal[3]);

// Size of vertex v's glyph: over the triangles that use it, in order, one
// edge each (0 to 1 when v is corner 0, else 1 to 2 when corner 1, else 2 to
// 0), the sum of their lengths / (30 x their number); 0 when none uses it.
float hfm_glyph_size(uint32_t v, const HFM_GEOMETRY_DATA& geometry);
// The sizes of all vertices at once (vertex_count entries), as above.
void hfm_glyph_sizes(const HFM_GEOMETRY_DATA& geometry, float* sizes);

// The glyph material.
MATERIAL hfm_glyph_material();

// Writes glyph vertices 4 slot to 4 slot + 3 of a locked position-and-normal
// buffer: the spike of the given size at point p along normal n.
void hfm_glyph_place(const VERTEX_LOCK& lock, uint32_t slot, const float p[3], const float n[3], float size);

struct HFM_NORMAL_GLYPHS {
  VERTEX_BUFFER* glyph_vertex_buffer = nullptr;  // 4 vertices per glyph, or none
  INDEX_BUFFER* glyph_index_buffer = nullptr;    // 12 indices per glyph, or none
  float* glyph_sizes = nullptr;                  // per source vertex (tracked array), or none
  MATERIAL glyph_material;                       // set by the builds

  HFM_NORMAL_GLYPHS() = default;
  HFM_NORMAL_GLYPHS(const HFM_NORMAL_GLYPHS&) = delete;
  HFM_NORMAL_GLYPHS& operator=(const HFM_NORMAL_GLYPHS&) = delete;
  ~HFM_NORMAL_GLYPHS() { release(); }

  bool exists() const { return glyph_vertex_buffer != nullptr; }
  // The mesh kinds' build_normal_geometry: one glyph per vertex of the
  // geometry, sized from its triangles, placed at the unskinned vertices
  // given (vertex_count of them, stride bytes apart; each begins with the
  // rigid vertex's position and normal; null takes the geometry's own).
  // Reports the kind's message beyond the limit. False beyond it, when
  // glyphs exist already, or when a buffer fails (nothing then left).
  bool build(HFM_GLYPH_KIND kind, const HFM_GEOMETRY_DATA& geometry, const HFM_RIGID_VERTEX* vertices,
             uint32_t stride);
  // The buffers for count glyphs with every index written and the material
  // set, the vertices left to hfm_glyph_place (pieces: a dynamic vertex
  // buffer). Reports the kind's message beyond the limit. False beyond it,
  // when glyphs exist already, or when a buffer fails.
  bool create_buffers(HFM_GLYPH_KIND kind, uint32_t count, bool dynamic_vertices);
  // No texture on stage 0 and the glyph material; the caller has applied
  // its state word and sets the world matrix.
  void set_device_state();
  // Every glyph triangle; true without glyphs.
  bool draw();
  // Destroys both buffers and frees the sizes; may run again.
  void release();
};
