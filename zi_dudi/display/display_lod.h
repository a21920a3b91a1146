// Progressive meshes: one indexed triangle mesh turned into a vertex buffer
// whose vertices are ordered so that the last one is removed first, and one
// index buffer in which every level of detail is a single contiguous range.
// Level l is the mesh after l half-edge collapses: the first (vertex count -
// l) vertices and (input triangles - 2 l) triangles from the level's start,
// so changing the level changes only the draw's arguments.
//
// The simplification merges a vertex into one of its neighbours, flat
// regions and short edges first; vertices on open edges (an edge of one
// triangle), vertices sharing their exact position with another (texture or
// normal seams) and vertices with fewer than two neighbours never move.
//
// LOD_VERTEX_SOURCE fields, in order (an offset of 0 = attribute absent):
//   data                 first vertex; position, three floats, at offset 0
//   stride               bytes from one vertex to the next
//   blend_weight_offset  one 32-bit blend weight
//   normal_offset        three floats
//   colour_offset        one 32-bit colour
//   uv_offset            two floats
//
// DISPLAY_LOD_MESH fields, in order (owned by the caller, destroyed only by
// display_lod_destroy_mesh):
//   vertex_buffer     the vertices in progressive order
//   index_buffer      16-bit indices of every level
//   level_starts      first index of each level (level_count entries)
//   full_index_count  3 x the input triangle count
//   vertex_count      vertices of vertex_buffer
//   level_count       levels; on input to creation the number wanted (0 all)
//
// Limits: at most 8,191 vertices, 16,378 triangles, 94 neighbour entries
// per vertex and 262,048 triangles written in all passes. Input beyond the
// first two, an index at or beyond the vertex count, or a null vertex array
// is refused before anything is built; the other two make the build fail.
// A refused or failed build leaves nothing allocated. The working storage
// (about 9.4 MB) is one heap block made on the first build and kept for the
// program's life; a build allocates nothing else but the final buffers.
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_buffers.h"

constexpr uint32_t DISPLAY_LOD_MAX_VERTICES = 8191;
constexpr uint32_t DISPLAY_LOD_MAX_TRIANGLES = 16378;
constexpr uint32_t DISPLAY_LOD_MAX_NEIGHBOURS = 94;
constexpr uint32_t DISPLAY_LOD_MAX_OUTPUT_TRIANGLES = 262048;

struct LOD_VERTEX_SOURCE {
  const uint8_t* data = nullptr;     // first vertex, position at offset 0
  uint32_t stride = 0;               // bytes per vertex
  uint32_t blend_weight_offset = 0;  // one f32; 0 absent
  uint32_t normal_offset = 0;        // three f32; 0 absent
  uint32_t colour_offset = 0;        // one u32; 0 absent
  uint32_t uv_offset = 0;            // two f32; 0 absent
};

class DISPLAY_LOD_MESH {
 public:
  VERTEX_BUFFER* vertex_buffer = nullptr;  // vertices in progressive order
  INDEX_BUFFER* index_buffer = nullptr;    // 16-bit indices of every level
  uint32_t* level_starts = nullptr;        // first index of each level
  uint32_t full_index_count = 0;           // 3 x input triangles
  uint16_t vertex_count = 0;               // vertices of vertex_buffer
  uint16_t level_count = 0;                // levels; before creation the number wanted (0 all)
};

// What the simplification hands its builder: the source; for each vertex of
// the new order the input vertex it copies; the vertex count; the output
// indices (into the new order) and their count; the input triangle count;
// the start of each level in triangles of the output; the level count (at
// least 1); the builder's result and the two flags as given to the build.
using DISPLAY_LOD_BUILDER = bool (*)(const LOD_VERTEX_SOURCE& source, const uint32_t* input_index,
                                     uint16_t vertex_count, const uint16_t* indices, uint32_t index_count,
                                     uint32_t triangle_count, const uint32_t* level_starts, uint16_t level_count,
                                     void* result, bool flag_a, bool flag_b);

// The simplification of index_count / 3 triangles; on success calls builder
// once and answers its result. weights: an optional f32 per vertex that
// scales the vertex's flatness (0 never collapses it). False when refused or
// failed (see Limits); the builder is then not called.
bool display_lod_build(const LOD_VERTEX_SOURCE& source, uint32_t vertex_count, const uint16_t* indices,
                       uint32_t index_count, DISPLAY_LOD_BUILDER builder, void* result, bool flag_a, bool flag_b,
                       const float* weights);
// The builder of display_lod_create_mesh: result is the DISPLAY_LOD_MESH,
// flag_a and flag_b are dynamic and write-only for both buffers. Levels
// beyond the wanted count are cut off with the indices only they draw.
bool display_lod_create_buffers(const LOD_VERTEX_SOURCE& source, const uint32_t* input_index, uint16_t vertex_count,
                                const uint16_t* indices, uint32_t index_count, uint32_t triangle_count,
                                const uint32_t* level_starts, uint16_t level_count, void* result, bool flag_a,
                                bool flag_b);
// A progressive mesh with at most levels_wanted levels (0 = all), or null.
DISPLAY_LOD_MESH* display_lod_create_mesh(const LOD_VERTEX_SOURCE& source, uint32_t vertex_count,
                                          const uint16_t* indices, uint32_t index_count, uint16_t levels_wanted,
                                          bool flag_a, bool flag_b, const float* weights);
// Draws level (0 to level count - 1) as an indexed triangle list; false for
// a level outside them, a mesh without buffers, or a refused draw.
bool display_lod_draw(DISPLAY_LOD_MESH* mesh, uint16_t level);
// 0 for null.
uint16_t display_lod_get_level_count(const DISPLAY_LOD_MESH* mesh);
// Frees the level table, destroys both buffers and frees the mesh; nothing for null.
void display_lod_destroy_mesh(DISPLAY_LOD_MESH* mesh);

// The layout of a buffer holding what the source has: position, a blend
// weight when with_weight and the source has one, normal, colour, one uv pair.
VERTEX_FORMAT_CODE display_lod_vertex_code(const LOD_VERTEX_SOURCE& source, bool with_weight);
// Writes count vertices into a locked buffer: vertex i copies source vertex
// map[i], the position and every attribute both have.
void display_lod_copy_vertices(const LOD_VERTEX_SOURCE& source, const uint32_t* map, uint32_t count,
                               const VERTEX_LOCK& lock);

// Attributes compared by display_lod_find_matching_vertex besides the
// position; the variant number is 1 + the bits.
constexpr uint32_t LOD_MATCH_NORMAL = 1;
constexpr uint32_t LOD_MATCH_COLOUR = 2;
constexpr uint32_t LOD_MATCH_UV = 4;

// The first vertex in [first, end) whose position and compared attributes
// equal vertex i's exactly (as floats; colours as words), or i when none.
// Attributes the source lacks compare equal.
uint32_t display_lod_find_matching_vertex(const LOD_VERTEX_SOURCE& source, uint32_t compared, uint32_t i,
                                          uint32_t first, uint32_t end);
