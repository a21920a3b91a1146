// Textures and cube textures on the device, with their mip levels: made
// from images, TGA and DDS streams, as render targets, or (cube maps) from
// DDS cube files read through the engine's file layer (packs first, then
// disk, any case).
//
// TEXTURE_RECORD fields, in order: the surface record of display_surface.h
// describing level 0 (its lock record and lock state unused; never a
// render-target entry; a depth entry for a render texture made with a depth
// format), then
//   last_level  levels minus 1 (0 for one level)
//   texture     the device texture again, through which levels are reached
//
// Rules: a full mip chain (levels 0) stands only on an adapter that reports
// mip-maps and for a square power-of-two side; otherwise one level. Creating
// outside the managed pool (1) first asks the device to evict managed
// resources. Pools: 0 default, 1 managed, 2 system memory.
//
// DDS texture and surface files: DXT1/3/5 only, no cube bits, header size
// 124; a zero side or one above the adapter's largest texture is refused;
// the stream is put back on every failure (dds_file.h).
//
// Destroying a texture unbinds it from every stage that holds it.
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_surface.h"

class GFX_BASE_TEXTURE;
class GFX_TEXTURE;
class INPUT_STREAM;

struct TEXTURE_RECORD : SURFACE_RECORD {
  uint32_t last_level = 0;
  GFX_BASE_TEXTURE* texture = nullptr;
};

class TEXTURE : public DISPLAY_RESOURCE {
 public:
  explicit TEXTURE(const TEXTURE_RECORD& texture_record) : record(texture_record) {}
  TEXTURE(const TEXTURE&) = delete;
  TEXTURE& operator=(const TEXTURE&) = delete;
  ~TEXTURE() override;

  PIXEL_FORMAT get_pixel_format() const { return record.pixel_format; }
  void get_size(uint32_t* out_width, uint32_t* out_height) const {
    *out_width = record.width;
    *out_height = record.height;
  }
  // Levels below level 0.
  uint32_t get_mip_level_count() const { return record.last_level; }

  // Copies a surface of level 0's size and format into level 0 and makes
  // the lower levels by halving it (the surface is left halved). False for a
  // texture of one level.
  bool load_from_surface(SURFACE* surface);
  bool copy_surface_to_level(uint32_t level, SURFACE* surface);
  bool copy_surface_to_level_at(uint32_t level, int32_t x, int32_t y, SURFACE* surface);
  bool copy_surface_rect_to_level(uint32_t level, int32_t x, int32_t y, SURFACE* surface, const LOCK_RECT& area);
  bool copy_level_from(uint32_t level, TEXTURE* source, uint32_t source_level);
  // Every level of the source (as a rule a system-memory texture) into this one.
  bool update_from(TEXTURE* source);
  // Draws into a level of a render texture (display_surface.h for the rules).
  bool begin_render(uint32_t level, bool clear_colour, bool clear_depth, const LOCK_RECT* viewport);
  bool end_render();

  GFX_TEXTURE* device_texture() const;

  TEXTURE_RECORD record;
};

class CUBE_TEXTURE : public DISPLAY_RESOURCE {
 public:
  explicit CUBE_TEXTURE(const TEXTURE_RECORD& texture_record) : record(texture_record) {}
  CUBE_TEXTURE(const CUBE_TEXTURE&) = delete;
  CUBE_TEXTURE& operator=(const CUBE_TEXTURE&) = delete;
  ~CUBE_TEXTURE() override;

  PIXEL_FORMAT get_pixel_format() const { return record.pixel_format; }

  TEXTURE_RECORD record;  // level 0 of one face
};

// levels: 0 a full chain (when allowed), else 1.
TEXTURE* create_texture_ex(uint32_t width, uint32_t height, PIXEL_FORMAT format, uint32_t levels, bool render_target,
                           DEPTH_FORMAT depth, int32_t pool);
TEXTURE* create_texture(uint32_t width, uint32_t height, PIXEL_FORMAT format, bool mip_mapped, int32_t pool);
// A render target in the default pool; the current mode must list the
// format among its render texture formats (and the depth format).
TEXTURE* create_render_texture(uint32_t width, uint32_t height, PIXEL_FORMAT format, DEPTH_FORMAT depth,
                               bool mip_mapped);
void destroy_texture(TEXTURE* texture);
// Deletes a texture, cube texture or surface (null allowed).
void delete_display_object(DISPLAY_RESOURCE* object);

TEXTURE* texture_from_image(IMAGE* image, PIXEL_FORMAT format, bool mip_mapped, int32_t pool);
TEXTURE* texture_from_image_native(IMAGE* image, bool mip_mapped, int32_t pool);
// One TGA picture scaled to width x height with the filter when its size differs.
TEXTURE* texture_from_tga(INPUT_STREAM& stream, uint32_t width, uint32_t height, PIXEL_FORMAT format,
                          bool mip_mapped, int32_t filter, int32_t pool);

// skip: top levels to leave out (cut to the usable levels less one).
TEXTURE* load_dds_texture(PIXEL_FORMAT format, INPUT_STREAM& stream, uint32_t skip, bool mip_mapped, int32_t pool);
TEXTURE* load_dds_texture_native(INPUT_STREAM& stream, uint32_t skip, bool mip_mapped, int32_t pool);
// One level of a DDS file in an image surface of the format; skip must be
// below the usable levels.
SURFACE* load_dds_surface(PIXEL_FORMAT format, INPUT_STREAM& stream, uint32_t skip);

// A cube texture from a DDS cube file; null when the adapter has no cube
// textures or the file is not a complete cube.
CUBE_TEXTURE* load_cube_texture(const char16_t* file_name, int32_t pool);
// The same from a stream at the file's start (the fuzz target's way in).
CUBE_TEXTURE* load_cube_texture_from(INPUT_STREAM& stream, int32_t pool);
