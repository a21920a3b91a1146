// Display adapters and modes: what the device system answers about each
// adapter and its full-screen modes, kept in two tables filled once at
// start-up by display_enumerate_modes (from display_create) and never
// sorted: entries keep the order the system reports them, HAL records and
// modes first, then (with include_reference) the REF ones.
//
// DEPTH_FORMAT: 0 none, 1 D16, 2 D32, 3 D15S1, 4 D24S8, 5 D24X8 (3 and 4
// have stencil, so their clears also clear it).
//
// Format bit sets (texture_formats, render_*_formats) list the eight
// uncompressed PIXEL_FORMATs in this bit order: 0 555, 1 565, 2 1555,
// 3 4444, 4 888, 5 X888, 6 8888, 7 GREY (bits 5 and 6 run the other way
// from PIXEL_FORMAT).
//
// DISPLAY_MODE fields, in order:
//   texture_formats        - format bits usable as textures in this mode
//   compressed_formats     - bit 0 DXT1, 1 DXT3, 2 DXT5 usable as textures
//   width, height          - pixels
//   multisample_types      - bit n-2 set when n samples (2-16) work full screen
//   render_texture_formats - format bits usable as render-target textures
//   pixel_format           - the mode's own PIXEL_FORMAT (13 when it has none)
//   render_surface_formats - format bits usable as render-target surfaces
//   refresh_rate           - Hz, low 8 bits (300 Hz is kept as 44); 0 default
//   depth_formats          - bit k-1 set when DEPTH_FORMAT k can be made
//   adapter                - index of the mode's adapter record
//   device_type            - 1 HAL, 2 REF
//
// DISPLAY_ADAPTER_INFO: one record per adapter and device type, a copy of
// the caps the library reads (fields below, in the order of the record).
// The adapter table starts with room for 4 records, the mode table for 32;
// both double when full. Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/pixel_format.h"

class GFX_SYSTEM;
struct GFX_CAPS;
struct GFX_DISPLAY_MODE;

enum DEPTH_FORMAT : int32_t {
  DEPTH_FORMAT_NONE = 0,
  DEPTH_FORMAT_D16 = 1,
  DEPTH_FORMAT_D32 = 2,
  DEPTH_FORMAT_D15S1 = 3,
  DEPTH_FORMAT_D24S8 = 4,
  DEPTH_FORMAT_D24X8 = 5,
};

// The device format of a depth format (0 for none and values outside 0-5).
uint32_t display_depth_format_to_d3d_format(DEPTH_FORMAT depth);

// The bit of a PIXEL_FORMAT in a format bit set (0 for compressed formats).
uint8_t display_format_bit(PIXEL_FORMAT format);

struct DISPLAY_MODE {
  uint8_t texture_formats;
  uint8_t compressed_formats;
  uint16_t width;
  uint16_t multisample_types;
  uint16_t height;
  uint8_t render_texture_formats;
  uint8_t pixel_format;
  uint8_t render_surface_formats;
  uint8_t refresh_rate;
  uint8_t depth_formats;
  uint8_t adapter;
  uint32_t device_type;
};

struct DISPLAY_ADAPTER_INFO {
  uint32_t device_type;      // 1 HAL, 2 REF
  uint32_t adapter_ordinal;  // 0 the primary adapter
  char description[512];     // the adapter's description, cut to the field
  char driver[512];          // "<file> <product>.<version>.<sub>.<build> WHQL|beta"
  uint8_t driver_not_certified;
  uint8_t hardware_transform_and_lighting;
  uint8_t hardware_rasterization;  // decides HAL or REF at device creation
  uint8_t no_depth_buffer_needed;
  uint32_t vertex_shader_version;  // major low 16 bits, minor high 16 bits
  uint32_t max_vertex_shader_constants;
  uint32_t assumed_vertex_shader_constants;  // always 96
  uint32_t pixel_shader_version;             // major low 16 bits, minor high 16 bits
  float max_pixel_shader_value;
  uint32_t max_streams;  // at most 8
  uint32_t max_stream_stride;
  uint32_t max_primitive_count;
  uint32_t max_vertex_index;
  uint8_t can_render_windowed;
  uint8_t edge_antialiasing;
  float guard_band_left, guard_band_top, guard_band_right, guard_band_bottom;  // all non-zero: a guard band
  uint8_t vertex_fog;
  uint8_t range_fog;
  uint8_t table_fog[3];  // the same flag three times
  uint8_t directional_lights, positional_lights;
  uint8_t directional_and_positional_lights;
  uint8_t local_viewer;
  uint32_t max_active_lights;
  uint8_t material_source;
  uint8_t texture_coordinate_generation;
  uint8_t tweening;
  float max_point_size;
  uint32_t max_vertex_blend_matrices;
  uint32_t max_vertex_blend_matrix_index;
  uint8_t always_one;  // always 1
  uint8_t textures_supported;
  uint8_t dynamic_textures;
  uint8_t square_textures_only;
  uint8_t pow2_textures_only;
  uint8_t mipmapped_textures;
  uint8_t texture_filters[6];  // min point, mip point, mag point, min linear, mip linear, mag linear
  uint32_t max_texture_width, max_texture_height;
  uint32_t max_texture_aspect_ratio;
  uint32_t max_texture_coordinate_sets;  // at most 8
  uint32_t max_texture_blend_stages;     // the stages the library uses
  uint32_t max_simultaneous_textures;
  uint8_t texture_repeat_not_scaled;
  uint32_t max_texture_repeat;
  // modulate, 2x, 4x, blend diffuse alpha, blend texture alpha, blend current
  // alpha, blend factor alpha, add, subtract, dot product 3
  uint8_t texture_operations[10];
  uint8_t cube_textures[10];    // supported, square (1), pow2 only, mip-maps, six filters
  uint8_t volume_textures[10];  // supported, 1, mip-maps, pow2 only, six filters
  uint32_t max_volume_extent;
  uint8_t alpha_compare_greater;
  // three identical groups: decrement, decrement-saturate, increment,
  // increment-saturate, invert, keep, replace, zero
  uint8_t stencil_operations[3][8];
};

// Empties both tables and fills them; true when a mode was found. False at
// once when no device system exists.
bool display_enumerate_modes(bool include_reference);
void display_build_adapter_info(DISPLAY_ADAPTER_INFO* out, GFX_SYSTEM* system, const GFX_CAPS& caps);
void display_build_mode(DISPLAY_MODE* out, GFX_SYSTEM* system, const GFX_DISPLAY_MODE& mode,
                        uint32_t adapter_ordinal, uint8_t adapter_index, uint32_t device_type);

// Table access. Outside the table an empty record answers (format 13).
DISPLAY_MODE display_get_mode(int32_t index);
DISPLAY_ADAPTER_INFO display_get_adapter(int32_t index);
uint32_t display_get_mode_count();
uint32_t display_get_adapter_count();
// Empties both tables (display_destroy).
void display_clear_mode_tables();

// Of the current mode (display_device.h); empty records when none.
DISPLAY_MODE display_get_current_mode();
DISPLAY_ADAPTER_INFO display_get_current_adapter();
PIXEL_FORMAT display_get_back_buffer_format();
DEPTH_FORMAT display_get_depth_format();
bool display_is_windowed();
// Thin accessors: the current mode's pixel format, its depth format.
inline PIXEL_FORMAT display_get_mode_pixel_format() { return display_get_back_buffer_format(); }
inline DEPTH_FORMAT display_get_depth_kind() { return display_get_depth_format(); }
