#include "hfm/render/hfm_render_material.h"

#include <cstring>
#include <string>

#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/texture_formats.h"
#include "zi_dudi/hf_include/chunked_array.h"

HFM_CREATE_TEXTURE_HOOK hfm_create_texture_hook = hfm_texture_cache_create;
HFM_RELEASE_TEXTURE_HOOK hfm_release_texture_hook = hfm_texture_cache_release_all;
HFM_BIND_TEXTURE_HOOK hfm_bind_texture_hook = hfm_bind_texture_stage0;

namespace {

constexpr const char* STORED_TEXTURE_NAME = "TGA stored in HFM file.";
constexpr uint32_t ENTRY_BITS = 24;
constexpr uint32_t ENTRY_MASK = (1u << ENTRY_BITS) - 1;

struct HFM_TEXTURE_CACHE_ENTRY {
  char name[256];     // zero-terminated
  TEXTURE* texture;   // none when creation failed
};

struct HFM_TEXTURE_CACHE {
  CHUNKED_ARRAY<HFM_TEXTURE_CACHE_ENTRY> entries{8, true};
  uint32_t generation = 1;  // 1-255, tags the handles given out
};

HFM_TEXTURE_CACHE& cache() {
  static HFM_TEXTURE_CACHE the_cache;
  return the_cache;
}

uint32_t handle_of(uint32_t entry) { return (cache().generation << ENTRY_BITS) | (entry + 1); }

}  // namespace

void hfm_install_default_texture_hooks() {
  hfm_create_texture_hook = hfm_texture_cache_create;
  hfm_release_texture_hook = hfm_texture_cache_release_all;
  hfm_bind_texture_hook = hfm_bind_texture_stage0;
}

uint32_t hfm_texture_cache_create(IMAGE* image, const char* name, PIXEL_FORMAT format) {
  HFM_TEXTURE_CACHE& c = cache();
  char key[256] = {};
  std::strncpy(key, name ? name : "", sizeof key - 1);
  const bool shares = std::strcmp(key, STORED_TEXTURE_NAME) != 0;
  if (shares) {
    const uint32_t count = c.entries.count();
    for (uint32_t i = 0; i < count; ++i) {
      const HFM_TEXTURE_CACHE_ENTRY& entry = c.entries[i];
      if (std::memcmp(entry.name, key, sizeof key) == 0) return entry.texture ? handle_of(i) : 0;
    }
  }
  if (c.entries.count() >= ENTRY_MASK) return 0;
  HFM_TEXTURE_CACHE_ENTRY* entry = c.entries.append();
  std::memcpy(entry->name, key, sizeof key);
  entry->texture = texture_from_image(image, format, true, 0);
  return entry->texture ? handle_of(c.entries.count() - 1) : 0;
}

void hfm_texture_cache_release_all(uint32_t) {
  HFM_TEXTURE_CACHE& c = cache();
  c.entries.for_each([](HFM_TEXTURE_CACHE_ENTRY& entry) {
    if (entry.texture) destroy_texture(entry.texture);
    entry.texture = nullptr;
  });
  c.entries.empty();
  c.generation = c.generation == 255 ? 1 : c.generation + 1;
}

TEXTURE* hfm_texture_cache_texture(uint32_t handle) {
  HFM_TEXTURE_CACHE& c = cache();
  const uint32_t entry = handle & ENTRY_MASK;
  if (entry == 0 || (handle >> ENTRY_BITS) != c.generation || entry > c.entries.count()) return nullptr;
  return c.entries[entry - 1].texture;
}

uint32_t hfm_texture_cache_count() { return cache().entries.count(); }

void hfm_bind_texture_stage0(uint32_t handle) {
  TEXTURE* texture = hfm_texture_cache_texture(handle);
  if (texture) {
    display_set_texture(texture, 0);
  } else {
    display_set_texture(nullptr, 0);
  }
}

bool HFM_RENDER_MATERIAL::create_textures() {
  release_textures();
  textures.reserve_exact(materials.count());
  for (HFM_MATERIAL& frame : materials) {
    if (frame.image == nullptr) continue;
    PIXEL_FORMAT format = frame.image->get_pixel_format();
    if (!display_is_texture_format_supported(format)) format = texture_format_choose(format);
    const uint32_t handle = hfm_create_texture_hook(frame.image, frame.name, format);
    textures.append(handle);
    if (handle == 0) {
      const std::string text =
          std::string("Texture create failed on ") + frame.name + "\n\nTexture may be an illegal size.";
      hfm_report_error(false, text.c_str(), true);
    }
  }
  return true;
}

void HFM_RENDER_MATERIAL::release_textures() {
  for (uint32_t i = textures.count(); i > 0; --i) hfm_release_texture_hook(textures[i - 1]);
  textures.clear();
}

uint32_t HFM_RENDER_MATERIAL::current_texture() const {
  return current_frame < textures.count() ? textures[current_frame] : 0;
}

HFM_RENDER_MATERIAL* hfm_render_material_create(const HFM_MATERIAL_GROUP& group) {
  HFM_RENDER_MATERIAL* material = HF_NEW(HFM_RENDER_MATERIAL);
  material->assign(group);
  material->create_textures();
  return material;
}

void hfm_render_material_destroy(HFM_RENDER_MATERIAL* material) {
  if (material == nullptr) return;
  material->release_textures();
  material->clear();
  HF_DELETE(material);
}

uint32_t hfm_renderer_state_bits(bool has_colours, const HFM_RENDER_MATERIAL* material) {
  uint32_t bits = has_colours ? 0x2964u : 0x964u;
  if (material == nullptr || material->lighting_material.diffuse.a == 1.0f) bits |= 0x18u;
  if (material == nullptr || material->single_sided != 0) bits |= 0x2u;
  return bits;
}

uint32_t hfm_exclude_lights(uint32_t state_word, const HFM_GROUP_SET& lights) {
  for (uint32_t i = 0; i < lights.count(); ++i) {
    const uint32_t id = lights.id(i);
    if (id < 8) state_word &= ~(1u << (20 + id));
  }
  return state_word;
}

void hfm_bind_material_texture(const HFM_RENDER_MATERIAL* material) {
  hfm_bind_texture_hook(material ? material->current_texture() : 0);
}

void hfm_set_display_material(const HFM_RENDER_MATERIAL* material) {
  display_set_material(material ? &material->lighting_material : nullptr);
}

uint32_t hfm_vertex_colour_word(const uint8_t colour[4]) {
  return uint32_t{colour[0]} | (uint32_t{colour[1]} << 8) | (uint32_t{colour[2]} << 16) | 0xFF000000u;
}
