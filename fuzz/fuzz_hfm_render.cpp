// Fuzz target: the model renderers over a loaded model file.
//
// The input is an ".hfm" file. The target loads it from memory (without
// textures), builds its HFM_MODEL_RENDERER on the recording device with LOD
// meshes and normal glyphs, keeps copies of the animation and the animated
// meshes as the movie models do, then for a few animation steps updates the
// renderers, binds the animated meshes, draws through the alpha render and
// through every opaque renderer and item at several LOD fractions (below 0,
// 0, between, 1 and above), draws the glyphs, and asks every renderer's
// bounding box. Message boxes are recorded, never shown.
#include <cstdint>

#include "fuzz/fuzz_display_device.h"
#include "fuzz/fuzz_memory_stream.h"
#include "hfm/loader/hfm_file.h"
#include "hfm/render/hfm_model_render.h"
#include "platform/win/win_message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_display_open()) return 0;
  HFM_MODEL_RENDERER renderer;
  HFM_ANIM_DATA animation{UNISTRING()};
  HFM_ARRAY<HFM_ANIM_MESH_DATA> meshes;
  {
    MEMORY_STREAM stream(data, size);
    HFM_FILE file;
    file.load_stream(stream, "fuzz\\model.hfm", false);
    renderer.build(file.model_data, true, true);
    animation.assign(file.animation);
    for (const HFM_ANIM_MESH_DATA& mesh : file.model_data.anim_mesh_records) meshes.emplace().assign(mesh);
  }
  renderer.update_from_animation(animation);
  renderer.bind_anim_meshes(meshes);
  renderer.reset_material_animations();
  HFM_MATRIX parent;
  set_translation(parent, 1.0f, -2.0f, 3.0f);
  for (float step : {0.0f, 0.5f, 7.0f}) {
    animation.advance(step);
    for (HFM_ANIM_MESH_DATA& mesh : meshes) mesh.advance(step);
    renderer.update_from_animation(animation);
    renderer.bind_anim_meshes(meshes);
    renderer.advance_material_animations(step);
    renderer.alpha.draw(parent);
    for (float lod : {-0.5f, 0.0f, 0.37f, 0.999f, 1.0f, 4.0f}) {
      for (CHUNKED_ARRAY<HFM_GEOMETRY_RENDERER*>& list : renderer.alpha.opaque) {
        list.for_each([&](HFM_GEOMETRY_RENDERER* r) { r->draw_with_state(parent, 0x100000u, true, lod, false, false); });
      }
      for (uint32_t i = 0; i < renderer.alpha.item_count; ++i) {
        renderer.alpha.items[i]->set_distance_from(0.0f, 1.0f, 2.0f);
        renderer.alpha.items[i]->draw_with_state(parent, 0, false, lod, lod > 0.5f, true);
      }
    }
    renderer.for_each_mesh_renderer([&](HFM_GEOMETRY_RENDERER& r) {
      r.draw_normals(parent, 0);
      r.bounding_box();
    });
  }
  renderer.clear();
  gfx_recording_clear_log();
  win_recorded_message_boxes_clear();
  return 0;
}
