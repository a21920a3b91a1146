#include "hfm/render/hfm_anim_mesh_render.h"

#include <algorithm>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_read.h"
#include "hfm/render/hfm_render_material.h"
#include "hfm/render/hfm_render_maths.h"
#include "zi_dudi/display/display_buffers.h"

void HFM_ANIM_MESH_RENDERER::release() {
  release_resources();
  lod_vertex_map.clear();
}

bool HFM_ANIM_MESH_RENDERER::create(const HFM_ANIM_MESH_DATA& record, bool build_lod, uint16_t min_vertices) {
  release();
  begin_create(record, record.group_ids());
  object = record.object_index();
  node_matrix = record.object_matrix();
  record.current_key_offset(key_offset);
  if (record.triangle_count() == 0) return true;
  const uint32_t n = record.vertex_count();
  VERTEX_LOCK* lock = make_locked_buffers(record, n, false);
  if (lock == nullptr) return false;
  for (uint32_t i = 0; i < n; ++i) hfm_write_mesh_vertex(*lock, i, *record.vertex(i), has_colours, has_uv());
  vertex_buffer->unlock();
  if (lod.wanted(build_lod, static_cast<uint16_t>(n), min_vertices)) {
    LOD_VERTEX_SOURCE layout;
    layout.data = reinterpret_cast<const uint8_t*>(record.vertex(0));
    layout.stride = sizeof(HFM_ANIM_MESH_VERTEX);
    layout.normal_offset = 12;
    layout.colour_offset = has_colours ? 32 : 0;
    layout.uv_offset = material != nullptr ? 24 : 0;
    if (lod.build(layout, static_cast<uint16_t>(n), record.triangles(), record.triangle_count(), min_vertices,
                  receive_lod_mesh, this)) {
      return true;
    }
    lod.release();  // the full-detail buffers stay and draw
    lod_vertex_map.clear();
    return false;
  }
  return true;
}

bool HFM_ANIM_MESH_RENDERER::receive_lod_mesh(const LOD_VERTEX_SOURCE& source, const uint32_t* input_index,
                                              uint16_t vertex_count, const uint16_t* indices, uint32_t index_count,
                                              uint32_t triangle_count, const uint32_t* level_starts,
                                              uint16_t level_count, void* result, bool flag_a, bool flag_b) {
  auto* self = static_cast<HFM_ANIM_MESH_RENDERER*>(result);
  if (!self->lod.receive(source, input_index, vertex_count, indices, index_count, triangle_count, level_starts,
                         level_count, flag_a, flag_b)) {
    return false;
  }
  self->lod_vertex_map.assign(input_index, input_index + vertex_count);
  return true;
}

const HFM_RIGID_VERTEX* HFM_ANIM_MESH_RENDERER::shown_vertex(const HFM_ANIM_MESH_DATA& record, uint32_t i) const {
  const uint32_t source = lod.lod_levels > 0 ? (i < lod_vertex_map.size() ? lod_vertex_map[i] : UINT32_MAX) : i;
  return source < record.vertex_count() ? record.vertex(source) : nullptr;
}

void HFM_ANIM_MESH_RENDERER::update_mesh(const HFM_ANIM_MESH_DATA& record) {
  record.current_key_offset(key_offset);
  mesh = &record;
  if (vertex_buffer != nullptr) write_vertices(record);
  if (glyphs.exists()) place_glyphs(record);
}

void HFM_ANIM_MESH_RENDERER::write_vertices(const HFM_ANIM_MESH_DATA& record) {
  const bool colours = (state_bits & 0x2000u) != 0;
  const bool uv = has_uv();
  const uint32_t n = vertex_buffer->get_count();
  if (lod.lod_levels > 0 && record.vertex_count() != n) hfm_report_error(false, "Error - invalid mesh given to render", true);
  VERTEX_LOCK& lock = lod.lod_levels > 0 ? lod.lod_vertex_buffer->lock_range_discard(0, n) : vertex_buffer->lock_discard();
  if (lock.vertices == nullptr) return;
  const uint32_t count = std::min(n, record.vertex_count());
  for (uint32_t i = 0; i < count; ++i) {
    const HFM_RIGID_VERTEX* v = shown_vertex(record, i);
    if (v != nullptr) hfm_write_mesh_vertex(lock, i, *v, colours, uv);
  }
  if (lod.lod_levels > 0) {
    lod.lod_vertex_buffer->unlock();
  } else {
    vertex_buffer->unlock();
  }
}

void HFM_ANIM_MESH_RENDERER::place_glyphs(const HFM_ANIM_MESH_DATA& record) {
  VERTEX_LOCK& lock = glyphs.glyph_vertex_buffer->lock_discard();
  if (lock.vertices == nullptr) return;
  const uint32_t slots = glyphs.glyph_vertex_buffer->get_count() / 4;
  for (uint32_t k = 0; k < slots; ++k) {
    const HFM_RIGID_VERTEX* v = shown_vertex(record, k);
    if (v != nullptr) hfm_glyph_place(lock, k, v->position, v->normal, glyphs.glyph_sizes[k]);
  }
  glyphs.glyph_vertex_buffer->unlock();
}

bool HFM_ANIM_MESH_RENDERER::build_normal_geometry(const HFM_ANIM_MESH_DATA& record) {
  return glyphs.build(HFM_GLYPH_ANIM_MESH, record, nullptr, 0);
}

bool HFM_ANIM_MESH_RENDERER::draw(const HFM_MATRIX& parent) {
  parent_matrix = parent;
  if (vertex_buffer == nullptr) return true;
  hfm_bind_material_texture(material);
  hfm_set_display_material(material);
  hfm_set_world_matrix(hfm_affine_product(node_matrix, parent));
  return draw_level(0);
}

bool HFM_ANIM_MESH_RENDERER::draw_with_state(const HFM_MATRIX& parent, uint32_t state_word, bool exclude_lights,
                                             float lod_fraction, bool keep_device_state, bool no_material) {
  if (vertex_buffer == nullptr) return true;
  apply_state(state_word, exclude_lights, keep_device_state, no_material);
  hfm_set_world_matrix(hfm_affine_product(node_matrix, parent));
  return draw_level(lod.level_for(lod_fraction));
}

bool HFM_ANIM_MESH_RENDERER::draw_normals(const HFM_MATRIX& parent, uint32_t state_word) {
  if (!glyphs.exists()) return true;
  apply_glyph_state(hfm_affine_product(node_matrix, parent), state_word);
  return glyphs.draw();
}

void HFM_ANIM_MESH_RENDERER::update_from_animation(const HFM_ANIM_DATA& animation) {
  if (object >= 0 && static_cast<uint32_t>(object) < animation.objects.count()) {
    node_matrix = animation.objects[static_cast<uint32_t>(object)].matrix;
  }
}

void HFM_ANIM_MESH_RENDERER::update_bounding_box() {
  if (mesh == nullptr) return;
  const HFM_MATRIX world = hfm_affine_product(node_matrix, parent_matrix);
  const uint32_t count = lod.lod_levels > 0 ? std::min<uint32_t>(static_cast<uint32_t>(lod_vertex_map.size()), mesh->vertex_count())
                                        : mesh->vertex_count();
  if (count == 0) return;
  std::vector<float> points;
  points.reserve(size_t{count} * 3);
  for (uint32_t i = 0; i < count; ++i) {
    const HFM_RIGID_VERTEX* v = shown_vertex(*mesh, i);
    if (v == nullptr) continue;
    float point[3];
    hfm_transform_point(world, v->position, point);
    points.insert(points.end(), point, point + 3);
  }
  if (!points.empty()) box.set_from_points(points.data(), static_cast<uint32_t>(points.size() / 3), 12);
}

HFM_BOUNDING_BOX HFM_ANIM_MESH_RENDERER::bounding_box() {
  update_bounding_box();
  return box;
}

int32_t HFM_ANIM_MESH_ALPHA_ITEM::vertex_count() const {
  return static_cast<const HFM_ANIM_MESH_RENDERER*>(renderer)->main_vertex_count();
}

void HFM_ANIM_MESH_ALPHA_ITEM::set_distance_from(float x, float y, float z) {
  const auto* anim_mesh = static_cast<const HFM_ANIM_MESH_RENDERER*>(renderer);
  if (anim_mesh->object < 0) hfm_report_error(false, "Error - Shouldn't be in here - See Tools Department", true);
  HFM_MATRIX centre = anim_mesh->node_matrix;
  for (int c = 0; c < 3; ++c) centre.at(3, c) += anim_mesh->key_offset[c];
  distance_value = hfm_squared_distance_to_translation(centre, x, y, z);
}
