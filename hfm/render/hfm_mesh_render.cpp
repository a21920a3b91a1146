#include "hfm/render/hfm_mesh_render.h"

#include "hfm/render/hfm_render_material.h"
#include "hfm/render/hfm_render_maths.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_transforms.h"

void hfm_set_world_matrix(const HFM_MATRIX& matrix) { display_set_world_matrix(hfm_to_gfx_matrix(matrix)); }

HFM_MESH_RENDERER::~HFM_MESH_RENDERER() { release_resources(); }

void HFM_MESH_RENDERER::reset_material_animation() {
  if (material != nullptr) material->reset_animation();
}

float HFM_MESH_RENDERER::advance_material_animation(float step) {
  return material != nullptr ? material->advance_animation(step) : 0.0f;
}

int32_t HFM_MESH_RENDERER::main_vertex_count() const {
  return vertex_buffer != nullptr ? static_cast<int32_t>(vertex_buffer->get_count()) : 0;
}

bool HFM_MESH_RENDERER::has_uv() const { return material != nullptr && material->has_frames(); }

void HFM_MESH_RENDERER::release_resources() {
  if (index_buffer != nullptr) destroy_index_buffer(index_buffer);
  if (vertex_buffer != nullptr) destroy_vertex_buffer(vertex_buffer);
  index_buffer = nullptr;
  vertex_buffer = nullptr;
  lod.release();
  glyphs.release();
  hfm_render_material_destroy(material);
  material = nullptr;
}

void HFM_MESH_RENDERER::begin_create(const HFM_GEOMETRY_DATA& record, const HFM_GROUP_SET& group_ids) {
  has_colours = record.has_vertex_colours();
  excluded_lights = group_ids;
  if (record.material() != nullptr) material = hfm_render_material_create(*record.material());
  state_bits = hfm_renderer_state_bits(has_colours, material);
}

VERTEX_LOCK* HFM_MESH_RENDERER::make_locked_buffers(const HFM_GEOMETRY_DATA& record, uint32_t count,
                                                    bool blend_weight) {
  index_buffer = hfm_make_index_buffer(record.triangles(), record.triangle_count());
  if (index_buffer == nullptr) return nullptr;
  VERTEX_FORMAT_CODE code = hfm_mesh_vertex_code(has_colours, has_uv());
  if (blend_weight) code.byte[1] = 0x22;  // position and one weight
  vertex_buffer = create_vertex_buffer(code, count, false, 3, true, false, 0);
  if (vertex_buffer == nullptr) return nullptr;
  VERTEX_LOCK& lock = vertex_buffer->lock_discard();
  if (lock.vertices == nullptr) {
    destroy_vertex_buffer(vertex_buffer);
    vertex_buffer = nullptr;
    return nullptr;
  }
  return &lock;
}

void HFM_MESH_RENDERER::apply_state(uint32_t state_word, bool exclude_lights, bool keep_device_state,
                                    bool no_material) const {
  if (keep_device_state) return;
  uint32_t state = state_word | state_bits;
  if (exclude_lights) state = hfm_exclude_lights(state, excluded_lights);
  display_set_render_state_word(&state);
  hfm_bind_material_texture(material);
  hfm_set_display_material(no_material ? nullptr : material);
}

VERTEX_LOCK* HFM_MESH_RENDERER::lock_draw_vertices(uint32_t level) {
  VERTEX_LOCK& lock = lod.lod_levels > 0
                          ? lod.lod_vertex_buffer->lock_range_discard(0, vertex_buffer->get_count() - level)
                          : vertex_buffer->lock_discard();
  return lock.vertices != nullptr ? &lock : nullptr;
}

void HFM_MESH_RENDERER::unlock_draw_vertices() {
  if (lod.lod_levels > 0) {
    lod.lod_vertex_buffer->unlock();
  } else {
    vertex_buffer->unlock();
  }
}

bool HFM_MESH_RENDERER::draw_level(uint32_t level) {
  const uint32_t n = vertex_buffer->get_count();
  const uint32_t triangles = index_buffer->get_count() / 3;
  const bool drawn = lod.lod_levels > 0 ? lod.draw_level(static_cast<uint16_t>(level), n)
                                        : vertex_buffer->draw_indexed_all(index_buffer, 0);
  if (!drawn) return false;
  drawn_vertices = static_cast<uint16_t>(n - level);
  drawn_triangles = static_cast<uint16_t>(triangles - 2 * level);
  return true;
}

void HFM_MESH_RENDERER::apply_glyph_state(const HFM_MATRIX& world, uint32_t state_word) {
  const uint32_t state = state_word | state_bits;
  display_set_render_state_word(&state);
  glyphs.set_device_state();
  hfm_set_world_matrix(world);
}
