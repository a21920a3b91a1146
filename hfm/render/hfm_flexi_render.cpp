#include "hfm/render/hfm_flexi_render.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_read.h"
#include "hfm/render/hfm_render_material.h"
#include "hfm/render/hfm_render_maths.h"
#include "hfm/render/hfm_skinning.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_lod.h"

namespace {

// What differs between the two vertex kinds.
bool is_bound(const HFM_FLEXI_VERTEX& v) { return v.object_index >= 0; }
bool is_bound(const HFM_WEIGHTED_VERTEX& v) { return v.first_object >= 0; }

// The vertex as a draw writes it: skinned position and normal, its own uv
// and colour.
HFM_RIGID_VERTEX skinned(const HFM_FLEXI_VERTEX& v) {
  HFM_RIGID_VERTEX out = v;
  hfm_transform_point(v.object_matrix, v.position, out.position);
  hfm_skin_direction(v.normal, v.object_matrix, out.normal);
  return out;
}
HFM_RIGID_VERTEX skinned(const HFM_WEIGHTED_VERTEX& v) {
  HFM_RIGID_VERTEX out = v;
  hfm_skin_weighted_point(v.position, v.weight, v.first_matrix, v.second_matrix, out.position);
  hfm_skin_weighted_normal(v.normal, v.weight, v.first_matrix, v.second_matrix, out.normal);
  return out;
}
void skin_position(const HFM_FLEXI_VERTEX& v, float position[3]) {
  hfm_transform_point(v.object_matrix, v.position, position);
}
void skin_position(const HFM_WEIGHTED_VERTEX& v, float position[3]) {
  hfm_skin_weighted_point(v.position, v.weight, v.first_matrix, v.second_matrix, position);
}

// The matrix the glyphs of a vertex follow.
const HFM_MATRIX& glyph_matrix(const HFM_FLEXI_VERTEX& v) { return v.object_matrix; }
const HFM_MATRIX& glyph_matrix(const HFM_WEIGHTED_VERTEX& v) { return v.second_matrix; }

void take_matrices(HFM_FLEXI_VERTEX& v, const HFM_ANIM_DATA& animation) {
  if (v.object_index >= 0 && static_cast<uint32_t>(v.object_index) < animation.objects.count()) {
    v.object_matrix = animation.objects[static_cast<uint32_t>(v.object_index)].matrix;
  }
}
void take_matrices(HFM_WEIGHTED_VERTEX& v, const HFM_ANIM_DATA& animation) {
  const uint32_t count = animation.objects.count();
  if (v.first_object >= 0 && static_cast<uint32_t>(v.first_object) < count) {
    v.first_matrix = animation.objects[static_cast<uint32_t>(v.first_object)].matrix;
  }
  if (v.second_object >= 0 && static_cast<uint32_t>(v.second_object) < count) {
    v.second_matrix = animation.objects[static_cast<uint32_t>(v.second_object)].matrix;
  }
}

// A whole copy: the weighted vertex's own copy starts its matrices again.
void copy_vertex(HFM_FLEXI_VERTEX& to, const HFM_FLEXI_VERTEX& from) { to = from; }
void copy_vertex(HFM_WEIGHTED_VERTEX& to, const HFM_WEIGHTED_VERTEX& from) {
  to = from;
  to.first_matrix = from.first_matrix;
  to.second_matrix = from.second_matrix;
}

// Byte offset of the blend weight handed to the LOD builder (0 none).
uint32_t weight_offset(const HFM_FLEXI_VERTEX*) { return 0; }
uint32_t weight_offset(const HFM_WEIGHTED_VERTEX*) {
  static const HFM_WEIGHTED_VERTEX probe;
  return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&probe.weight) -
                               reinterpret_cast<const uint8_t*>(&probe));
}

}  // namespace

template <class VERTEX>
void HFM_SKINNED_RENDERER<VERTEX>::release() {
  vertices.clear();
  release_resources();
}

template <class VERTEX>
bool HFM_SKINNED_RENDERER<VERTEX>::create_from(const HFM_GEOMETRY_DATA& record, const HFM_GROUP_SET& group_ids,
                                               const std::vector<VERTEX>& source, bool build_lod,
                                               uint16_t min_vertices) {
  release();
  begin_create(record, group_ids);
  vertices.resize(source.size());
  for (size_t i = 0; i < source.size(); ++i) copy_vertex(vertices[i], source[i]);
  if (record.triangle_count() == 0) return true;
  constexpr bool weighted = std::is_same_v<VERTEX, HFM_WEIGHTED_VERTEX>;
  VERTEX_LOCK* lock = make_locked_buffers(record, static_cast<uint32_t>(vertices.size()), weighted);
  if (lock == nullptr) return false;
  const bool uv = has_uv();
  for (uint32_t i = 0; i < vertices.size(); ++i) {
    const VERTEX& v = vertices[i];
    hfm_write_mesh_vertex(*lock, i, v, has_colours, uv);
    if constexpr (weighted) {
      std::memcpy(lock->vertices + static_cast<size_t>(i) * lock->stride + lock->weights_offset, &v.weight, 4);
    }
  }
  vertex_buffer->unlock();
  const auto n = static_cast<uint16_t>(vertices.size());
  if (lod.wanted(build_lod, n, min_vertices)) {
    LOD_VERTEX_SOURCE layout;
    layout.data = reinterpret_cast<const uint8_t*>(vertices.data());
    layout.stride = sizeof(VERTEX);
    layout.blend_weight_offset = weight_offset(static_cast<const VERTEX*>(nullptr));
    layout.normal_offset = 12;
    layout.colour_offset = has_colours ? 32 : 0;
    layout.uv_offset = material != nullptr ? 24 : 0;
    if (lod.build(layout, n, record.triangles(), record.triangle_count(), min_vertices, receive_lod_mesh, this)) {
      return true;
    }
    lod.release();  // the full-detail buffers stay and draw
    return false;
  }
  return true;
}

template <class VERTEX>
bool HFM_SKINNED_RENDERER<VERTEX>::skin_and_draw(uint32_t level) {
  VERTEX_LOCK* lock = lock_draw_vertices(level);
  if (lock == nullptr) return false;
  const uint32_t count = vertex_buffer->get_count() - level;
  const bool uv = has_uv();
  for (uint32_t i = 0; i < count && i < vertices.size(); ++i) {
    const VERTEX& v = vertices[i];
    if (is_bound(v)) hfm_write_mesh_vertex(*lock, i, skinned(v), has_colours, uv);
  }
  unlock_draw_vertices();
  return draw_level(level);
}

template <class VERTEX>
bool HFM_SKINNED_RENDERER<VERTEX>::draw(const HFM_MATRIX& parent) {
  if (vertex_buffer == nullptr) return true;
  hfm_bind_material_texture(material);
  hfm_set_display_material(material);
  hfm_set_world_matrix(parent);
  return skin_and_draw(0);
}

template <class VERTEX>
bool HFM_SKINNED_RENDERER<VERTEX>::draw_with_state(const HFM_MATRIX& parent, uint32_t state_word, bool exclude_lights,
                                                   float lod_fraction, bool keep_device_state, bool no_material) {
  if (vertex_buffer == nullptr) return true;
  apply_state(state_word, exclude_lights, keep_device_state, no_material);
  hfm_set_world_matrix(parent);
  return skin_and_draw(lod.level_for(lod_fraction));
}

template <class VERTEX>
void HFM_SKINNED_RENDERER<VERTEX>::update_from_animation(const HFM_ANIM_DATA& animation) {
  if (animation.objects.count() == 0) return;
  for (VERTEX& v : vertices) take_matrices(v, animation);
}

template <class VERTEX>
void HFM_SKINNED_RENDERER<VERTEX>::update_bounding_box() {
  if (vertices.empty()) return;
  float fill[3] = {0.0f, 0.0f, 0.0f};
  for (const VERTEX& v : vertices) {
    if (is_bound(v)) {
      skin_position(v, fill);
      break;
    }
  }
  std::vector<float> points(vertices.size() * 3);
  for (size_t i = 0; i < vertices.size(); ++i) {
    float* point = &points[i * 3];
    if (is_bound(vertices[i])) {
      skin_position(vertices[i], point);
    } else {
      std::memcpy(point, fill, sizeof fill);
    }
  }
  box.set_from_points(points.data(), static_cast<uint32_t>(vertices.size()), 12);
}

template <class VERTEX>
HFM_BOUNDING_BOX HFM_SKINNED_RENDERER<VERTEX>::bounding_box() {
  update_bounding_box();
  return box;
}

template <class VERTEX>
bool HFM_SKINNED_RENDERER<VERTEX>::draw_normals(const HFM_MATRIX& parent, uint32_t state_word) {
  if (!glyphs.exists()) return true;
  apply_glyph_state(parent, state_word);
  VERTEX_LOCK& lock = glyphs.glyph_vertex_buffer->lock_discard();
  if (lock.vertices == nullptr) return false;
  uint32_t slot = 0;
  for (size_t k = 0; k < vertices.size(); ++k) {
    const VERTEX& v = vertices[k];
    if (!is_bound(v)) continue;
    float position[3];
    float normal[3];
    hfm_transform_point(glyph_matrix(v), v.position, position);
    hfm_skin_direction(v.normal, glyph_matrix(v), normal);
    hfm_glyph_place(lock, slot++, position, normal, glyphs.glyph_sizes[k]);
  }
  glyphs.glyph_vertex_buffer->unlock();
  return glyphs.draw();
}

template <class VERTEX>
bool HFM_SKINNED_RENDERER<VERTEX>::build_glyphs_from(const HFM_GEOMETRY_DATA& record, HFM_GLYPH_KIND kind) {
  return glyphs.build(kind, record, vertices.data(), sizeof(VERTEX));
}

template <class VERTEX>
bool HFM_SKINNED_RENDERER<VERTEX>::receive_lod_mesh(const LOD_VERTEX_SOURCE& source, const uint32_t* input_index,
                                                    uint16_t vertex_count, const uint16_t* indices,
                                                    uint32_t index_count, uint32_t triangle_count,
                                                    const uint32_t* level_starts, uint16_t level_count, void* result,
                                                    bool flag_a, bool flag_b) {
  auto* self = static_cast<HFM_SKINNED_RENDERER<VERTEX>*>(result);
  if (!self->lod.receive(source, input_index, vertex_count, indices, index_count, triangle_count, level_starts,
                         level_count, flag_a, flag_b)) {
    return false;
  }
  // New working vertex i is the old input_index[i]; a slot the builder left
  // out stays an unbound vertex with identity matrices.
  std::vector<VERTEX> reordered(vertex_count);
  for (uint32_t i = 0; i < vertex_count; ++i) {
    if (input_index[i] < self->vertices.size()) copy_vertex(reordered[i], self->vertices[input_index[i]]);
  }
  self->vertices.swap(reordered);
  return true;
}

template class HFM_SKINNED_RENDERER<HFM_FLEXI_VERTEX>;
template class HFM_SKINNED_RENDERER<HFM_WEIGHTED_VERTEX>;

bool HFM_FLEXI_RENDERER::create(const HFM_FLEXI_DATA& record, bool build_lod, uint16_t min_vertices) {
  return create_from(record, record.group_ids(), record.vertex_list(), build_lod, min_vertices);
}

bool HFM_FLEXI_RENDERER::build_normal_geometry(const HFM_FLEXI_DATA& record) {
  return build_glyphs_from(record, HFM_GLYPH_FLEXI);
}

bool HFM_WEIGHTED_RENDERER::create(const HFM_WEIGHTED_DATA& record, bool build_lod, uint16_t min_vertices) {
  std::vector<HFM_WEIGHTED_VERTEX> source(record.vertex_count());
  for (uint32_t i = 0; i < record.vertex_count(); ++i) copy_vertex(source[i], record.weighted_vertex(i));
  return create_from(record, record.group_ids(), source, build_lod, min_vertices);
}

bool HFM_WEIGHTED_RENDERER::build_normal_geometry(const HFM_WEIGHTED_DATA& record) {
  return build_glyphs_from(record, HFM_GLYPH_WEIGHTED);
}

int32_t HFM_FLEXI_ALPHA_ITEM::vertex_count() const {
  return static_cast<const HFM_FLEXI_RENDERER*>(renderer)->main_vertex_count();
}

void HFM_FLEXI_ALPHA_ITEM::set_distance_from(float x, float y, float z) {
  const auto* flexi = static_cast<const HFM_FLEXI_RENDERER*>(renderer);
  if (flexi->vertices.empty()) {
    distance_value = 0.0f;
    return;
  }
  const HFM_FLEXI_VERTEX& first = flexi->vertices[0];
  if (first.object_index < 0) hfm_report_error(false, "Error - Shouldn't be in here", true);
  distance_value = hfm_squared_distance_to_translation(first.object_matrix, x, y, z);
}

int32_t HFM_WEIGHTED_ALPHA_ITEM::vertex_count() const {
  return static_cast<const HFM_WEIGHTED_RENDERER*>(renderer)->main_vertex_count();
}

void HFM_WEIGHTED_ALPHA_ITEM::set_distance_from(float x, float y, float z) {
  const auto* weighted = static_cast<const HFM_WEIGHTED_RENDERER*>(renderer);
  if (weighted->vertices.empty()) {
    distance_value = 0.0f;
    return;
  }
  const HFM_WEIGHTED_VERTEX& first = weighted->vertices[0];
  if (first.first_object < 0 || first.second_object < 0) {
    hfm_report_error(false, "Error - Shouldn't be in here - See Tools department", true);
  }
  distance_value = hfm_squared_distance_to_translation(first.second_matrix, x, y, z);
}
