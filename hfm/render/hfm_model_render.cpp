#include "hfm/render/hfm_model_render.h"

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_model_data.h"
#include "hfm/loader/hfm_read.h"

namespace {

// The curves' sampling angle in radians.
const float CURVE_ANGLE = 0.006f;

// One renderer per record, in list order; failures leave the renderer in place.
template <class RENDERER, class RECORD>
void add_renderers(CHUNKED_ARRAY<RENDERER>& pool, const HFM_ARRAY<RECORD>& records, bool build_lod,
                   bool build_normals) {
  for (const RECORD& record : records) {
    RENDERER* renderer = pool.append();
    renderer->create(record, build_lod, 0);
    if (build_normals) renderer->build_normal_geometry(record);
  }
}

}  // namespace

void HFM_MODEL_RENDERER::clear() {
  alpha.clear();
  rigid.empty();
  bezier.empty();
  flexi.empty();
  weighted.empty();
  anim_mesh.empty();
  curves.empty();
  pieces.for_each([](HFM_PIECE_RENDERER*& piece) { HF_DELETE(piece); });
  pieces.empty();
}

void HFM_MODEL_RENDERER::build(const HFM_MODEL_DATA& model, bool build_lod, bool build_normals) {
  clear();
  add_renderers(rigid, model.rigid_records, build_lod, build_normals);
  add_renderers(bezier, model.bezier_records, build_lod, build_normals);
  add_renderers(flexi, model.flexi_records, build_lod, build_normals);
  add_renderers(weighted, model.weighted_records, build_lod, build_normals);
  add_renderers(anim_mesh, model.anim_mesh_records, build_lod, build_normals);
  for (const HFM_CURVE_DATA& curve : model.curves) curves.append()->create(curve, CURVE_ANGLE);
  for (const HFM_MODEL_PIECE& source : model.pieces) {
    HFM_PIECE_RENDERER* piece = HF_NEW(HFM_PIECE_RENDERER);
    pieces.append(piece);
    piece->create(source);
    if (build_normals) piece->build_normal_geometry();
  }
  alpha.build(model, *this);
}

bool HFM_MODEL_RENDERER::update_from_animation(const HFM_ANIM_DATA& animation) {
  if (animation.objects.count() == 0) return true;
  for_each_mesh_renderer([&](HFM_GEOMETRY_RENDERER& renderer) { renderer.update_from_animation(animation); });
  return true;
}

bool HFM_MODEL_RENDERER::bind_anim_meshes(const HFM_ARRAY<HFM_ANIM_MESH_DATA>& records) {
  const uint32_t renderers = anim_mesh.count();
  if (renderers != records.count()) hfm_report_error(false, "Error: Animated mesh lists do not match", true);
  for (uint32_t i = 0; i < renderers; ++i) {
    if (i >= records.count()) return false;
    anim_mesh[i].update_mesh(records[i]);
  }
  return renderers == records.count();
}

void HFM_MODEL_RENDERER::reset_material_animations() {
  for_each_mesh_renderer([](HFM_GEOMETRY_RENDERER& renderer) { renderer.reset_material_animation(); });
}

void HFM_MODEL_RENDERER::advance_material_animations(float step) {
  for_each_mesh_renderer([&](HFM_GEOMETRY_RENDERER& renderer) { renderer.advance_material_animation(step); });
}
