// The numbers of the 3D device facade: results, formats, render states,
// texture-stage states, transforms, pools, usages, lock flags and the value
// records (viewport, material, light, caps, mode, adapter identifier) that
// cross the facade. The values are those the engine's display code was
// written against (a Direct3D-8-style device), under our own names; the
// backends (gfx_gl_device.cpp, gfx_recording_device.cpp) translate them.
//
// Conventions at the facade: left-handed, row vectors (v' = v M, translation
// in the fourth row), clip depth 0..1, top-left origin, pixel centres on
// integer coordinates, colours 0xAARRGGBB (bytes B, G, R, A in memory),
// pre-transformed vertices (XYZRHW) in target pixels.
#pragma once

#include <cstdint>

// Results. 0 is success; the failures are the device's own codes.
using GFX_RESULT = int32_t;
constexpr GFX_RESULT GFX_OK = 0;
constexpr GFX_RESULT GFX_FAIL = static_cast<int32_t>(0x80004005u);
constexpr GFX_RESULT GFX_ERR_DEVICELOST = static_cast<int32_t>(0x88760868u);
constexpr GFX_RESULT GFX_ERR_DEVICENOTRESET = static_cast<int32_t>(0x88760869u);
constexpr GFX_RESULT GFX_ERR_NOTAVAILABLE = static_cast<int32_t>(0x8876086Au);
constexpr GFX_RESULT GFX_ERR_OUTOFVIDEOMEMORY = static_cast<int32_t>(0x8876017Cu);
constexpr GFX_RESULT GFX_ERR_INVALIDCALL = static_cast<int32_t>(0x8876086Cu);
constexpr GFX_RESULT GFX_ERR_NOTFOUND = static_cast<int32_t>(0x88760866u);
inline bool gfx_failed(GFX_RESULT result) { return result < 0; }

// Device types.
constexpr uint32_t GFX_DEVTYPE_HAL = 1;
constexpr uint32_t GFX_DEVTYPE_REF = 2;

// Formats (colour formats match zi_dudi/display/pixel_format.h).
constexpr uint32_t GFX_FMT_UNKNOWN = 0;
constexpr uint32_t GFX_FMT_R8G8B8 = 20;
constexpr uint32_t GFX_FMT_A8R8G8B8 = 21;
constexpr uint32_t GFX_FMT_X8R8G8B8 = 22;
constexpr uint32_t GFX_FMT_R5G6B5 = 23;
constexpr uint32_t GFX_FMT_X1R5G5B5 = 24;
constexpr uint32_t GFX_FMT_A1R5G5B5 = 25;
constexpr uint32_t GFX_FMT_A4R4G4B4 = 26;
constexpr uint32_t GFX_FMT_L8 = 50;
constexpr uint32_t GFX_FMT_D32 = 71;
constexpr uint32_t GFX_FMT_D15S1 = 73;
constexpr uint32_t GFX_FMT_D24S8 = 75;
constexpr uint32_t GFX_FMT_D16 = 80;
constexpr uint32_t GFX_FMT_D24X8 = 77;
constexpr uint32_t gfx_four_cc(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
         (uint32_t(uint8_t(d)) << 24);
}
constexpr uint32_t GFX_FMT_DXT1 = gfx_four_cc('D', 'X', 'T', '1');
constexpr uint32_t GFX_FMT_DXT2 = gfx_four_cc('D', 'X', 'T', '2');
constexpr uint32_t GFX_FMT_DXT3 = gfx_four_cc('D', 'X', 'T', '3');
constexpr uint32_t GFX_FMT_DXT4 = gfx_four_cc('D', 'X', 'T', '4');
constexpr uint32_t GFX_FMT_DXT5 = gfx_four_cc('D', 'X', 'T', '5');

// Resource types of format checks.
constexpr uint32_t GFX_RTYPE_SURFACE = 1;
constexpr uint32_t GFX_RTYPE_TEXTURE = 3;
constexpr uint32_t GFX_RTYPE_CUBETEXTURE = 5;

// Usages, pools, lock flags.
constexpr uint32_t GFX_USAGE_RENDERTARGET = 0x1;
constexpr uint32_t GFX_USAGE_DEPTHSTENCIL = 0x2;
constexpr uint32_t GFX_USAGE_WRITEONLY = 0x8;
constexpr uint32_t GFX_USAGE_SOFTWAREPROCESSING = 0x10;
constexpr uint32_t GFX_USAGE_DYNAMIC = 0x200;
constexpr uint32_t GFX_POOL_DEFAULT = 0;
constexpr uint32_t GFX_POOL_MANAGED = 1;
constexpr uint32_t GFX_POOL_SYSTEMMEM = 2;
constexpr uint32_t GFX_LOCK_READONLY = 0x10;
constexpr uint32_t GFX_LOCK_NOSYSLOCK = 0x800;
constexpr uint32_t GFX_LOCK_NOOVERWRITE = 0x1000;
constexpr uint32_t GFX_LOCK_DISCARD = 0x2000;
constexpr uint32_t GFX_LOCK_NO_DIRTY_UPDATE = 0x8000;

// Clear flags.
constexpr uint32_t GFX_CLEAR_TARGET = 1;
constexpr uint32_t GFX_CLEAR_ZBUFFER = 2;
constexpr uint32_t GFX_CLEAR_STENCIL = 4;

// Swap effect and presentation intervals.
constexpr uint32_t GFX_SWAPEFFECT_DISCARD = 1;
constexpr uint32_t GFX_PRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t GFX_PRESENT_INTERVAL_ONE = 1;
constexpr uint32_t GFX_PRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Vertex processing of device creation.
constexpr uint32_t GFX_CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t GFX_CREATE_MIXED_VERTEXPROCESSING = 0x80;

// Render states.
enum GFX_RENDER_STATE : uint32_t {
  GFX_RS_ZENABLE = 7,
  GFX_RS_FILLMODE = 8,
  GFX_RS_SHADEMODE = 9,
  GFX_RS_LINEPATTERN = 10,
  GFX_RS_ZWRITEENABLE = 14,
  GFX_RS_ALPHATESTENABLE = 15,
  GFX_RS_LASTPIXEL = 16,
  GFX_RS_SRCBLEND = 19,
  GFX_RS_DESTBLEND = 20,
  GFX_RS_CULLMODE = 22,
  GFX_RS_ZFUNC = 23,
  GFX_RS_ALPHAREF = 24,
  GFX_RS_ALPHAFUNC = 25,
  GFX_RS_DITHERENABLE = 26,
  GFX_RS_ALPHABLENDENABLE = 27,
  GFX_RS_FOGENABLE = 28,
  GFX_RS_SPECULARENABLE = 29,
  GFX_RS_FOGCOLOR = 34,
  GFX_RS_FOGTABLEMODE = 35,
  GFX_RS_FOGSTART = 36,
  GFX_RS_FOGEND = 37,
  GFX_RS_FOGDENSITY = 38,
  GFX_RS_EDGEANTIALIAS = 40,
  GFX_RS_ZBIAS = 47,
  GFX_RS_RANGEFOGENABLE = 48,
  GFX_RS_STENCILENABLE = 52,
  GFX_RS_STENCILFAIL = 53,
  GFX_RS_STENCILZFAIL = 54,
  GFX_RS_STENCILPASS = 55,
  GFX_RS_STENCILFUNC = 56,
  GFX_RS_STENCILREF = 57,
  GFX_RS_STENCILMASK = 58,
  GFX_RS_STENCILWRITEMASK = 59,
  GFX_RS_TEXTUREFACTOR = 60,
  GFX_RS_WRAP0 = 128,
  GFX_RS_CLIPPING = 136,
  GFX_RS_LIGHTING = 137,
  GFX_RS_AMBIENT = 139,
  GFX_RS_FOGVERTEXMODE = 140,
  GFX_RS_COLORVERTEX = 141,
  GFX_RS_LOCALVIEWER = 142,
  GFX_RS_NORMALIZENORMALS = 143,
  GFX_RS_DIFFUSEMATERIALSOURCE = 145,
  GFX_RS_SPECULARMATERIALSOURCE = 146,
  GFX_RS_AMBIENTMATERIALSOURCE = 147,
  GFX_RS_EMISSIVEMATERIALSOURCE = 148,
  GFX_RS_VERTEXBLEND = 151,
  GFX_RS_CLIPPLANEENABLE = 152,
  GFX_RS_SOFTWAREVERTEXPROCESSING = 153,
  GFX_RS_POINTSIZE = 154,
  GFX_RS_POINTSIZE_MIN = 155,
  GFX_RS_POINTSPRITEENABLE = 156,
  GFX_RS_POINTSCALEENABLE = 157,
  GFX_RS_POINTSCALE_A = 158,
  GFX_RS_POINTSCALE_B = 159,
  GFX_RS_POINTSCALE_C = 160,
  GFX_RS_MULTISAMPLEANTIALIAS = 161,
  GFX_RS_MULTISAMPLEMASK = 162,
  GFX_RS_PATCHEDGESTYLE = 163,
  GFX_RS_PATCHSEGMENTS = 164,
  GFX_RS_DEBUGMONITORTOKEN = 165,
  GFX_RS_POINTSIZE_MAX = 166,
  GFX_RS_INDEXEDVERTEXBLENDENABLE = 167,
  GFX_RS_COLORWRITEENABLE = 168,
  GFX_RS_TWEENFACTOR = 170,
  GFX_RS_BLENDOP = 171,
};
constexpr uint32_t GFX_RENDER_STATE_COUNT = 256;

// Values of render states.
constexpr uint32_t GFX_BLEND_ZERO = 1, GFX_BLEND_ONE = 2, GFX_BLEND_SRCCOLOR = 3, GFX_BLEND_INVSRCCOLOR = 4,
                   GFX_BLEND_SRCALPHA = 5, GFX_BLEND_INVSRCALPHA = 6, GFX_BLEND_DESTALPHA = 7,
                   GFX_BLEND_INVDESTALPHA = 8, GFX_BLEND_DESTCOLOR = 9, GFX_BLEND_INVDESTCOLOR = 10;
constexpr uint32_t GFX_BLENDOP_ADD = 1, GFX_BLENDOP_SUBTRACT = 2, GFX_BLENDOP_REVSUBTRACT = 3,
                   GFX_BLENDOP_MIN = 4, GFX_BLENDOP_MAX = 5;
constexpr uint32_t GFX_CMP_NEVER = 1, GFX_CMP_LESS = 2, GFX_CMP_EQUAL = 3, GFX_CMP_LESSEQUAL = 4,
                   GFX_CMP_GREATER = 5, GFX_CMP_NOTEQUAL = 6, GFX_CMP_GREATEREQUAL = 7, GFX_CMP_ALWAYS = 8;
constexpr uint32_t GFX_CULL_NONE = 1, GFX_CULL_CW = 2, GFX_CULL_CCW = 3;
constexpr uint32_t GFX_FOG_NONE = 0, GFX_FOG_EXP = 1, GFX_FOG_EXP2 = 2, GFX_FOG_LINEAR = 3;
constexpr uint32_t GFX_MCS_MATERIAL = 0, GFX_MCS_COLOR1 = 1, GFX_MCS_COLOR2 = 2;
constexpr uint32_t GFX_SHADE_GOURAUD = 2;
constexpr uint32_t GFX_FILL_SOLID = 3;
constexpr uint32_t GFX_STENCILOP_KEEP = 1;
constexpr uint32_t GFX_STENCILOP_ZERO = 2, GFX_STENCILOP_REPLACE = 3, GFX_STENCILOP_INCRSAT = 4,
                   GFX_STENCILOP_DECRSAT = 5, GFX_STENCILOP_INVERT = 6, GFX_STENCILOP_INCR = 7, GFX_STENCILOP_DECR = 8;
constexpr uint32_t GFX_PATCHEDGE_DISCRETE = 0;

// Texture-stage states and their values.
enum GFX_STAGE_STATE : uint32_t {
  GFX_TSS_COLOROP = 1,
  GFX_TSS_COLORARG1 = 2,
  GFX_TSS_COLORARG2 = 3,
  GFX_TSS_ALPHAOP = 4,
  GFX_TSS_ALPHAARG1 = 5,
  GFX_TSS_ALPHAARG2 = 6,
  GFX_TSS_BUMPENVMAT00 = 7,
  GFX_TSS_BUMPENVMAT01 = 8,
  GFX_TSS_BUMPENVMAT10 = 9,
  GFX_TSS_BUMPENVMAT11 = 10,
  GFX_TSS_TEXCOORDINDEX = 11,
  GFX_TSS_ADDRESSU = 13,
  GFX_TSS_ADDRESSV = 14,
  GFX_TSS_BORDERCOLOR = 15,
  GFX_TSS_MAGFILTER = 16,
  GFX_TSS_MINFILTER = 17,
  GFX_TSS_MIPFILTER = 18,
  GFX_TSS_MIPMAPLODBIAS = 19,
  GFX_TSS_MAXMIPLEVEL = 20,
  GFX_TSS_MAXANISOTROPY = 21,
  GFX_TSS_BUMPENVLSCALE = 22,
  GFX_TSS_BUMPENVLOFFSET = 23,
  GFX_TSS_TEXTURETRANSFORMFLAGS = 24,
  GFX_TSS_ADDRESSW = 25,
  GFX_TSS_COLORARG0 = 26,
  GFX_TSS_ALPHAARG0 = 27,
  GFX_TSS_RESULTARG = 28,
};
constexpr uint32_t GFX_STAGE_STATE_COUNT = 29;
constexpr int32_t GFX_STAGE_COUNT = 8;

constexpr uint32_t GFX_TOP_DISABLE = 1, GFX_TOP_SELECTARG1 = 2, GFX_TOP_SELECTARG2 = 3, GFX_TOP_MODULATE = 4,
                   GFX_TOP_MODULATE2X = 5, GFX_TOP_MODULATE4X = 6, GFX_TOP_ADD = 7, GFX_TOP_SUBTRACT = 10,
                   GFX_TOP_ADDSMOOTH = 11, GFX_TOP_BLENDDIFFUSEALPHA = 12, GFX_TOP_BLENDTEXTUREALPHA = 13,
                   GFX_TOP_BLENDFACTORALPHA = 14, GFX_TOP_BLENDCURRENTALPHA = 16, GFX_TOP_DOTPRODUCT3 = 24;
constexpr uint32_t GFX_TA_DIFFUSE = 0, GFX_TA_CURRENT = 1, GFX_TA_TEXTURE = 2, GFX_TA_TFACTOR = 3,
                   GFX_TA_SPECULAR = 4, GFX_TA_TEMP = 5;
constexpr uint32_t GFX_TEXF_NONE = 0, GFX_TEXF_POINT = 1, GFX_TEXF_LINEAR = 2;
constexpr uint32_t GFX_TADDRESS_WRAP = 1, GFX_TADDRESS_CLAMP = 3;
constexpr uint32_t GFX_TTFF_DISABLE = 0, GFX_TTFF_COUNT3 = 3;
constexpr uint32_t GFX_TCI_CAMERASPACENORMAL = 0x10000, GFX_TCI_CAMERASPACEPOSITION = 0x20000,
                   GFX_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;

// Transforms.
constexpr uint32_t GFX_TS_VIEW = 2;
constexpr uint32_t GFX_TS_PROJECTION = 3;
constexpr uint32_t GFX_TS_TEXTURE0 = 16;
constexpr uint32_t GFX_TS_WORLD = 256;

// Light kinds.
constexpr uint32_t GFX_LIGHT_POINT = 1, GFX_LIGHT_SPOT = 2, GFX_LIGHT_DIRECTIONAL = 3;

// Vertex-format bits of the fixed-function vertex shaders.
constexpr uint32_t GFX_FVF_XYZ = 0x002;
constexpr uint32_t GFX_FVF_XYZRHW = 0x004;
constexpr uint32_t GFX_FVF_NORMAL = 0x010;
constexpr uint32_t GFX_FVF_DIFFUSE = 0x040;
constexpr uint32_t GFX_FVF_SPECULAR = 0x080;
constexpr uint32_t GFX_FVF_TEXCOUNT_SHIFT = 8;

// Primitive kinds.
constexpr uint32_t GFX_PT_POINTLIST = 1, GFX_PT_LINELIST = 2, GFX_PT_LINESTRIP = 3, GFX_PT_TRIANGLELIST = 4,
                   GFX_PT_TRIANGLESTRIP = 5, GFX_PT_TRIANGLEFAN = 6;

struct GFX_MATRIX {
  float m[4][4];  // row-vector convention: translation in m[3][0..2]
};

struct GFX_COLOUR_VALUE {
  float r, g, b, a;  // 0..1 nominal
};

struct GFX_VECTOR {
  float x, y, z;
};

struct GFX_VIEWPORT {
  uint32_t x, y;           // top-left corner in target pixels
  uint32_t width, height;  // pixels
  float min_z, max_z;      // depth range, 0..1
  bool operator==(const GFX_VIEWPORT&) const = default;
};

// The device's material record: colours red, green, blue, alpha, then the
// specular power.
struct GFX_MATERIAL {
  GFX_COLOUR_VALUE diffuse, ambient, specular, emissive;
  float power;
};

// The device's light record.
struct GFX_LIGHT {
  uint32_t type;  // GFX_LIGHT_*, 0x7FFFFFFF none
  GFX_COLOUR_VALUE diffuse, specular, ambient;
  GFX_VECTOR position, direction;
  float range, falloff;
  float attenuation0, attenuation1, attenuation2;
  float theta, phi;  // inner and outer cone, radians
};

// One display mode of an adapter.
struct GFX_DISPLAY_MODE {
  uint32_t width, height;
  uint32_t refresh_rate;  // Hz, 0 adapter default
  uint32_t format;        // GFX_FMT_*
};

// The identity of an adapter and its driver.
struct GFX_ADAPTER_IDENTIFIER {
  char driver[512];
  char description[512];
  uint16_t product, version, sub_version, build;  // the four parts of the driver version, high to low
  uint8_t device_identifier[16];
  uint32_t whql_level;  // 0 not certified
};

// What a device can do, one field per capability the display library reads.
struct GFX_CAPS {
  uint32_t device_type;
  uint32_t adapter_ordinal;
  bool hardware_transform_and_lighting, hardware_rasterization, no_depth_buffer_needed;
  uint32_t vertex_shader_version;  // 0xFFFE0000 | major << 8 | minor
  uint32_t max_vertex_shader_constants;
  uint32_t pixel_shader_version;
  float max_pixel_shader_value;
  uint32_t max_streams, max_stream_stride, max_primitive_count, max_vertex_index;
  bool can_render_windowed, edge_antialiasing;
  float guard_band_left, guard_band_top, guard_band_right, guard_band_bottom;
  bool vertex_fog, range_fog, table_fog, z_fog;
  bool directional_lights, positional_lights, local_viewer, material_source, texture_coordinate_generation,
      tweening;
  uint32_t max_active_lights;
  float max_point_size;
  uint32_t max_vertex_blend_matrices, max_vertex_blend_matrix_index;
  bool dynamic_textures, square_textures_only, pow2_textures_only, mipmapped_textures;
  bool filter_min_point, filter_mip_point, filter_mag_point, filter_min_linear, filter_mip_linear,
      filter_mag_linear;
  uint32_t max_texture_width, max_texture_height, max_texture_aspect_ratio;
  uint32_t max_texture_coordinate_sets, max_texture_blend_stages, max_simultaneous_textures;
  bool texture_repeat_not_scaled;
  uint32_t max_texture_repeat;
  bool op_modulate, op_modulate2x, op_modulate4x, op_blend_diffuse_alpha, op_blend_texture_alpha,
      op_blend_current_alpha, op_blend_factor_alpha, op_add, op_subtract, op_dot_product3;
  bool cube_textures, cube_pow2_only, cube_mipmaps;
  bool volume_textures, volume_mipmaps, volume_pow2_only;
  uint32_t max_volume_extent;
  bool alpha_compare_greater;
  bool stencil_decrement, stencil_decrement_saturate, stencil_increment, stencil_increment_saturate,
      stencil_invert, stencil_keep, stencil_replace, stencil_zero;
};

// Presentation parameters of device creation and reset.
struct GFX_PRESENT_PARAMETERS {
  uint32_t back_buffer_width, back_buffer_height, back_buffer_format, back_buffer_count;
  uint32_t multisample_type;  // 0 none, 2..16 samples
  uint32_t swap_effect;
  bool windowed;
  bool enable_auto_depth_stencil;
  uint32_t auto_depth_stencil_format;
  uint32_t flags;
  uint32_t refresh_rate;          // full screen only, 0 default
  uint32_t presentation_interval;  // GFX_PRESENT_INTERVAL_*
};

// A locked rectangle: the first byte and the bytes from one row to the next.
struct GFX_LOCKED_RECT {
  int32_t pitch;
  void* bits;
};

// A rectangle of a lock or a copy: right and bottom are one past the last
// column and row.
struct GFX_RECT {
  int32_t left, top, right, bottom;
};

// A point a copy lands on.
struct GFX_POINT {
  int32_t x, y;
};

// Description of a surface or texture level.
struct GFX_SURFACE_DESC {
  uint32_t format, usage, pool, multisample_type, width, height;
};
