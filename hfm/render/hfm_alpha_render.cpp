#include "hfm/render/hfm_alpha_render.h"

#include "hfm/loader/hfm_model_data.h"
#include "hfm/render/hfm_model_render.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Pointers to the first (count - translucent) renderers go to the opaque
// list, an item for each of the rest to the item list; a translucent count
// above the renderers makes them all translucent.
template <class RENDERER, class ITEM>
void divide(CHUNKED_ARRAY<RENDERER>& pool, uint32_t translucent, CHUNKED_ARRAY<HFM_GEOMETRY_RENDERER*>& opaque,
            CHUNKED_ARRAY<ITEM>& items) {
  const uint32_t total = pool.count();
  const uint32_t first_translucent = translucent < total ? total - translucent : 0;
  uint32_t i = 0;
  pool.for_each([&](RENDERER& renderer) {
    if (i++ < first_translucent) {
      opaque.append(&renderer);
    } else {
      items.append(&renderer);
    }
  });
}

template <class ITEM>
void collect(CHUNKED_ARRAY<ITEM>& items, HFM_ALPHA_ITEM** out, uint32_t& n) {
  items.for_each([&](ITEM& item) { out[n++] = &item; });
}

}  // namespace

void HFM_ALPHA_RENDER::clear() {
  HF_DELETE_ARRAY(items);
  items = nullptr;
  item_count = 0;
  for (CHUNKED_ARRAY<HFM_GEOMETRY_RENDERER*>& list : opaque) list.empty();
  rigid_items.empty();
  bezier_items.empty();
  flexi_items.empty();
  weighted_items.empty();
  anim_mesh_items.empty();
}

void HFM_ALPHA_RENDER::build(const HFM_MODEL_DATA& model, HFM_MODEL_RENDERER& renderer) {
  clear();
  divide(renderer.rigid, model.rigid_translucent_count, opaque[0], rigid_items);
  divide(renderer.bezier, model.bezier_translucent_count, opaque[1], bezier_items);
  divide(renderer.flexi, model.flexi_translucent_count, opaque[2], flexi_items);
  divide(renderer.weighted, model.weighted_translucent_count, opaque[3], weighted_items);
  divide(renderer.anim_mesh, model.anim_mesh_translucent_count, opaque[4], anim_mesh_items);
  const uint32_t total = rigid_items.count() + bezier_items.count() + flexi_items.count() + weighted_items.count() +
                         anim_mesh_items.count();
  if (total == 0) return;
  items = HF_NEW_ARRAY(HFM_ALPHA_ITEM*, total);
  collect(rigid_items, items, item_count);
  collect(bezier_items, items, item_count);
  collect(flexi_items, items, item_count);
  collect(weighted_items, items, item_count);
  collect(anim_mesh_items, items, item_count);
}

bool HFM_ALPHA_RENDER::draw(const HFM_MATRIX& matrix) {
  for (CHUNKED_ARRAY<HFM_GEOMETRY_RENDERER*>& list : opaque) {
    for (auto* chunk = list.first_chunk(); chunk; chunk = chunk->next) {
      for (uint32_t i = 0; i < chunk->count; ++i) {
        if (!chunk->data[i]->draw(matrix)) return false;
      }
    }
  }
  for (uint32_t i = 0; i < item_count; ++i) {
    if (!items[i]->draw(matrix)) return false;
  }
  return true;
}
