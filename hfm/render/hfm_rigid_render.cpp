#include "hfm/render/hfm_rigid_render.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_read.h"
#include "hfm/loader/hfm_rigid_data.h"
#include "hfm/render/hfm_render_material.h"
#include "hfm/render/hfm_render_lod.h"
#include "hfm/render/hfm_render_maths.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_lod.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_transforms.h"

namespace {

// The progressive mesh of the record's vertices (colours with alpha 255, as
// the vertex buffer has them) and triangles, with one level per removal.
DISPLAY_LOD_MESH* make_lod_mesh(const HFM_RIGID_DATA& record, bool has_colours, bool has_uv, uint16_t levels) {
  std::vector<HFM_RIGID_VERTEX> vertices(record.vertex_list());
  for (HFM_RIGID_VERTEX& v : vertices) v.colour[3] = 255;
  std::vector<uint16_t> indices;
  indices.reserve(size_t{record.triangle_count()} * 3);
  for (const HFM_TRIANGLE& t : record.triangle_list()) indices.insert(indices.end(), t.corner, t.corner + 3);
  LOD_VERTEX_SOURCE source;
  source.data = reinterpret_cast<const uint8_t*>(vertices.data());
  source.stride = sizeof(HFM_RIGID_VERTEX);
  source.normal_offset = offsetof(HFM_RIGID_VERTEX, normal);
  source.colour_offset = has_colours ? offsetof(HFM_RIGID_VERTEX, colour) : 0;
  source.uv_offset = has_uv ? offsetof(HFM_RIGID_VERTEX, uv) : 0;
  return display_lod_create_mesh(source, static_cast<uint32_t>(vertices.size()), indices.data(),
                                 static_cast<uint32_t>(indices.size()), levels, false, true, nullptr);
}

}  // namespace

HFM_RIGID_RENDERER::~HFM_RIGID_RENDERER() { HFM_RIGID_RENDERER::release(); }

bool HFM_RIGID_RENDERER::create(const HFM_RIGID_DATA& record, bool build_lod, uint16_t minimum_vertices) {
  release();
  const bool has_colours = record.has_vertex_colours();
  object_index = record.object_index();
  object_matrix = record.object_matrix();
  excluded_lights = record.group_ids();
  if (record.material() != nullptr) material = hfm_render_material_create(*record.material());
  state_bits = hfm_renderer_state_bits(has_colours, material);

  const uint32_t triangle_count = record.triangle_count();
  if (triangle_count == 0) return true;
  const HFM_TRIANGLE* triangles = record.triangles();
  index_buffer = hfm_make_index_buffer(triangles, triangle_count);

  const bool has_uv = material != nullptr && material->has_frames();
  const uint32_t vertex_count = record.vertex_count();
  vertex_buffer = create_vertex_buffer(hfm_mesh_vertex_code(has_colours, has_uv), vertex_count, false, 3, true,
                                       false, 1);
  if (vertex_buffer != nullptr) {
    const VERTEX_LOCK& lock = vertex_buffer->lock_discard();
    if (lock.vertices == nullptr) {
      destroy_vertex_buffer(vertex_buffer);
      vertex_buffer = nullptr;
    } else {
      for (uint32_t i = 0; i < vertex_count; ++i) hfm_write_mesh_vertex(lock, i, *record.vertex(i), has_colours, has_uv);
      vertex_buffer->unlock();
    }
  }
  if (vertex_count > 0) {
    local_box.set_from_points(record.vertex(0), vertex_count, sizeof(HFM_RIGID_VERTEX));
  }
  if (build_lod && lod_mesh == nullptr && vertex_count != minimum_vertices) {
    lod_mesh = make_lod_mesh(record, has_colours, has_uv, static_cast<uint16_t>(vertex_count - minimum_vertices));
    return lod_mesh != nullptr;
  }
  return vertex_buffer != nullptr && index_buffer != nullptr;
}

bool HFM_RIGID_RENDERER::build_normal_geometry(const HFM_RIGID_DATA& record) {
  return glyphs.build(HFM_GLYPH_RIGID, record, nullptr, 0);
}

void HFM_RIGID_RENDERER::release() {
  if (index_buffer) destroy_index_buffer(index_buffer);
  if (vertex_buffer) destroy_vertex_buffer(vertex_buffer);
  display_lod_destroy_mesh(lod_mesh);
  lod_mesh = nullptr;
  index_buffer = nullptr;
  vertex_buffer = nullptr;
  glyphs.release();
  hfm_render_material_destroy(material);
  material = nullptr;
}

void HFM_RIGID_RENDERER::set_world_matrix() const {
  display_set_world_matrix(hfm_to_gfx_matrix(hfm_affine_product(object_matrix, last_parent)));
}

bool HFM_RIGID_RENDERER::draw_buffers(uint16_t level) {
  if (lod_mesh != nullptr ? !display_lod_draw(lod_mesh, level) : !vertex_buffer->draw_indexed_all(index_buffer, 0)) {
    return false;
  }
  drawn_vertices = static_cast<uint16_t>(vertex_buffer->get_count() - level);
  drawn_triangles = static_cast<uint16_t>(index_buffer->get_count() / 3 - 2u * level);
  return true;
}

bool HFM_RIGID_RENDERER::draw(const HFM_MATRIX& parent) {
  last_parent = parent;
  if (vertex_buffer == nullptr || index_buffer == nullptr) return true;
  hfm_bind_material_texture(material);
  hfm_set_display_material(material);
  set_world_matrix();
  return draw_buffers(0);
}

bool HFM_RIGID_RENDERER::draw_with_state(const HFM_MATRIX& parent, uint32_t state_word, bool exclude_lights,
                                         float lod_fraction, bool keep_device_state, bool no_material) {
  if (vertex_buffer == nullptr || index_buffer == nullptr) return true;
  uint32_t word = state_word | state_bits;
  if (exclude_lights) word = hfm_exclude_lights(word, excluded_lights);
  if (!keep_device_state) {
    display_set_render_state_word(&word);
    hfm_bind_material_texture(material);
    hfm_set_display_material(no_material ? nullptr : material);
  }
  display_set_world_matrix(hfm_to_gfx_matrix(hfm_affine_product(object_matrix, parent)));
  return draw_buffers(lod_mesh != nullptr ? hfm_lod_level_for_fraction(lod_level_count(), lod_fraction) : 0);
}

bool HFM_RIGID_RENDERER::draw_normals(const HFM_MATRIX& parent, uint32_t state_word) {
  if (!glyphs.exists()) return true;
  const uint32_t word = state_word | state_bits;
  display_set_render_state_word(&word);
  glyphs.set_device_state();
  display_set_world_matrix(hfm_to_gfx_matrix(hfm_affine_product(object_matrix, parent)));
  return glyphs.draw();
}

void HFM_RIGID_RENDERER::update_from_animation(const HFM_ANIM_DATA& animation) {
  if (object_index >= 0 && static_cast<uint32_t>(object_index) < animation.objects.count()) {
    object_matrix = animation.objects[static_cast<uint32_t>(object_index)].matrix;
  } else {
    object_matrix = hfm_identity_matrix();
  }
}

void HFM_RIGID_RENDERER::reset_material_animation() {
  if (material) material->reset_animation();
}

float HFM_RIGID_RENDERER::advance_material_animation(float step) {
  return material ? material->advance_animation(step) : 0.0f;
}

uint16_t HFM_RIGID_RENDERER::lod_level_count() const { return display_lod_get_level_count(lod_mesh); }

HFM_BOUNDING_BOX HFM_RIGID_RENDERER::bounding_box() {
  const HFM_MATRIX world = hfm_affine_product(object_matrix, last_parent);
  float corners[8][3];
  for (int c = 0; c < 8; ++c) {
    float local[3];
    for (int axis = 0; axis < 3; ++axis) {
      const float half = local_box.size[axis] * 0.5f;
      local[axis] = (c >> axis) & 1 ? local_box.centre[axis] + half : local_box.centre[axis] - half;
    }
    hfm_transform_point(world, local, corners[c]);
  }
  world_box.set_from_points(corners, 8, sizeof corners[0]);
  return world_box;
}

int32_t HFM_RIGID_ALPHA_ITEM::vertex_count() const {
  const VERTEX_BUFFER* buffer = static_cast<const HFM_RIGID_RENDERER*>(renderer)->vertex_buffer;
  return buffer ? static_cast<int32_t>(buffer->get_count()) : 0;
}

void HFM_RIGID_ALPHA_ITEM::set_distance_from(float x, float y, float z) {
  const HFM_RIGID_RENDERER* rigid = static_cast<const HFM_RIGID_RENDERER*>(renderer);
  if (rigid->vertex_buffer == nullptr) {
    distance_value = 0.0f;
    return;
  }
  if (rigid->object_index < 0) hfm_report_error(false, "Error - Shouldn't be in here - See Tools Department", true);
  distance_value = hfm_squared_distance_to_translation(rigid->object_matrix, x, y, z);
}
