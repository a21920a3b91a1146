// Pixel layouts of the facade's formats, shared by the backends and the
// surface helpers: bytes per pixel and per row (DXT: per row of 4 x 4
// blocks), one pixel to RGBA bytes and back, DXT1/3/5 blocks to RGBA
// (libsquish), and where a lock rectangle starts.
//
// RGBA expansion replicates the high bits (5 bits: v * 255 / 31 rounded),
// reduction rounds to nearest; 1-bit alpha is set from 128 up; grey (L8)
// takes the green channel when written and repeats itself when read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx_types.h"

// The eight uncompressed colour formats.
bool gfx_is_colour_format(uint32_t format);
bool gfx_is_dxt_format(uint32_t format);
bool gfx_is_depth_format(uint32_t format);
// Colour and depth formats; 2 for anything else.
uint32_t gfx_bytes_per_pixel(uint32_t format);
uint32_t gfx_row_bytes(uint32_t format, uint32_t width);
uint32_t gfx_row_count(uint32_t format, uint32_t height);

void gfx_pixel_to_rgba(uint32_t format, const uint8_t* in, uint8_t* out);
void gfx_pixel_from_rgba(uint32_t format, const uint8_t* in, uint8_t* out);

// Decodes a DXT1/3/5 level of width x height into RGBA bytes, rows packed.
void gfx_decode_dxt(uint32_t format, const uint8_t* blocks, uint32_t width, uint32_t height, uint8_t* rgba);

// The byte offset of the rectangle's first pixel in a surface of the format
// and size with the pitch; false when the rectangle is empty or not wholly
// inside (DXT rectangles start on a block). Null: the whole surface, offset 0.
bool gfx_rect_offset(uint32_t format, uint32_t width, uint32_t height, uint32_t pitch, const GFX_RECT* rect,
                     size_t* out_offset);
