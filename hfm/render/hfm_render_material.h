// HFM_RENDER_MATERIAL: a renderer's private copy of a material group with
// one device texture handle per frame image; the three texture hooks through
// which every texture is made, released and bound; and the default hooks'
// texture cache.
//
// HFM_RENDER_MATERIAL fields: those of HFM_MATERIAL_GROUP (frames with
// cloned images, frame animation, lighting_material, single_sided), then
//   textures  growable array of handles (capacity 8); entry k belongs to the
//             k-th frame that has an image; 0 where creation failed
//
// Handles are opaque non-zero words, 0 none. An embedding program may install
// its own hooks (for example texture-table indices plus one) before it builds
// models; handles are released and bound through the hooks that made them.
//
// The default hooks share textures by name in HFM_TEXTURE_CACHE, a chunked
// array of entries (name: 256 bytes, texture or none; first chunk of 8,
// doubling). Names compare byte for byte; "TGA stored in HFM file." never
// shares; a failed creation is remembered and answered with 0 from then on.
// A default handle is the entry number plus one (low 24 bits) tagged with the
// cache generation (high 8 bits): hfm_texture_cache_release_all destroys
// every texture, empties the cache and moves to the next generation, so a
// handle from before binds nothing rather than a destroyed texture (tags
// repeat after 255 releases). The cache holds at most 2^24 - 1 entries; a
// request beyond that answers 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_array.h"
#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "zi_dudi/display/pixel_format.h"

class IMAGE;
class TEXTURE;

using HFM_CREATE_TEXTURE_HOOK = uint32_t (*)(IMAGE* image, const char* name, PIXEL_FORMAT format);
using HFM_RELEASE_TEXTURE_HOOK = void (*)(uint32_t handle);
using HFM_BIND_TEXTURE_HOOK = void (*)(uint32_t handle);

extern HFM_CREATE_TEXTURE_HOOK hfm_create_texture_hook;    // default hfm_texture_cache_create
extern HFM_RELEASE_TEXTURE_HOOK hfm_release_texture_hook;  // default hfm_texture_cache_release_all
extern HFM_BIND_TEXTURE_HOOK hfm_bind_texture_hook;        // default hfm_bind_texture_stage0
// Puts the three defaults back.
void hfm_install_default_texture_hooks();

// The cached texture of the name, or a new one from the image in the format
// (made even when creation fails, so the failure is remembered); its handle,
// 0 when the entry holds no texture.
uint32_t hfm_texture_cache_create(IMAGE* image, const char* name, PIXEL_FORMAT format);
// Destroys every cached texture and empties the cache; the handle is unused.
void hfm_texture_cache_release_all(uint32_t handle);
// display_set_texture on stage 0 with the handle's texture, none for 0 or a
// handle of an earlier generation.
void hfm_bind_texture_stage0(uint32_t handle);
// The texture behind a default handle, null when it binds nothing.
TEXTURE* hfm_texture_cache_texture(uint32_t handle);
// Entries in the cache now.
uint32_t hfm_texture_cache_count();

class HFM_RENDER_MATERIAL : public HFM_MATERIAL_GROUP {
 public:
  HFM_RENDER_MATERIAL() = default;
  HFM_RENDER_MATERIAL(const HFM_RENDER_MATERIAL&) = delete;
  HFM_RENDER_MATERIAL& operator=(const HFM_RENDER_MATERIAL&) = delete;
  ~HFM_RENDER_MATERIAL() { release_textures(); }

  // Releases the handles held, then makes one per frame image through the
  // create hook in the image's format or its first supported fallback;
  // reports "Texture create failed on <name>\n\nTexture may be an illegal
  // size." for each 0. Always true.
  bool create_textures();
  // Passes every handle, last first, to the release hook; empties textures.
  void release_textures();
  // The handle of the current frame, 0 when there is none.
  uint32_t current_texture() const;
  // True when the copy has at least one frame (vertices carry uv then).
  bool has_frames() const { return materials.count() > 0; }

  HFM_ARRAY<uint32_t> textures;  // handles, entry k for the k-th frame with an image
};

// A new tracked copy of the group with its textures made.
HFM_RENDER_MATERIAL* hfm_render_material_create(const HFM_MATERIAL_GROUP& group);
// Releases the handles and frame images and frees the copy (null allowed).
void hfm_render_material_destroy(HFM_RENDER_MATERIAL* material);

// What every mesh renderer shares when it draws.
// Own render-state bits: 0x964, 0x2964 with vertex colours; + 0x18 with no
// material or a diffuse alpha of exactly 1.0; + 0x2 with no material or a
// single-sided one.
uint32_t hfm_renderer_state_bits(bool has_colours, const HFM_RENDER_MATERIAL* material);
// Clears bit 20 + id for every id 0-7 in the set.
uint32_t hfm_exclude_lights(uint32_t state_word, const HFM_GROUP_SET& lights);
// Binds the current frame's texture (none without one) through the bind hook.
void hfm_bind_material_texture(const HFM_RENDER_MATERIAL* material);
// display_set_material with the copy's lighting material, none without one.
void hfm_set_display_material(const HFM_RENDER_MATERIAL* material);
// Blue, green, red bytes of a vertex colour and 255 alpha, as a device word.
uint32_t hfm_vertex_colour_word(const uint8_t colour[4]);
