#include "zi_dudi/display/display_state.h"

#include <cstring>

#include "platform/gfx/gfx_device.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"

uint32_t display_current_vertex_shader = 0;
uint32_t display_override_vertex_shader = 0;

namespace {

struct RENDER_STATE_CACHE {
  uint32_t values[GFX_RENDER_STATE_COUNT];
  bool valid[GFX_RENDER_STATE_COUNT];
};

struct STATE {
  RENDER_STATE_CACHE cache{};
  uint32_t last_word = 0;
  uint8_t alpha_reference = 0;
  const MATERIAL* material = nullptr;
  bool specular = false;
  uint8_t ambient[3] = {255, 255, 255};  // blue, green, red
  uint8_t fog_colour[3] = {0, 0, 0};
  float fog_start = 0.0f;
  float fog_end = 0.0f;
  GFX_LIGHT lights[8];
  DISPLAY_STAGE_STATE stages[GFX_STAGE_COUNT];
  COLOUR texture_factor = COLOUR::from_argb(0xFFFFFFFFu);
};

DISPLAY_STAGE_STATE default_stage(int32_t stage) {
  DISPLAY_STAGE_STATE s{};
  s.colour_op = stage == 0 ? GFX_TOP_SELECTARG1 : GFX_TOP_DISABLE;
  s.colour_arg1 = GFX_TA_TEXTURE;
  s.colour_arg2 = GFX_TA_CURRENT;
  s.alpha_op = GFX_TOP_SELECTARG1;
  s.alpha_arg1 = GFX_TA_TEXTURE;
  s.alpha_arg2 = stage == 0 ? GFX_TA_CURRENT : GFX_TA_DIFFUSE;
  s.result = GFX_TA_CURRENT;
  s.coord_source = stage;
  return s;
}

STATE make_state() {
  STATE state;
  for (GFX_LIGHT& light : state.lights) {
    light = GFX_LIGHT{};
    light.type = 0x7FFFFFFFu;
    light.diffuse.a = light.specular.a = light.ambient.a = 1.0f;
    light.falloff = 1.0f;
  }
  for (int32_t stage = 0; stage < GFX_STAGE_COUNT; ++stage) state.stages[stage] = default_stage(stage);
  // At program start the stage-1 alpha argument 2 is "current" like stage 0:
  // only the device reset sends "diffuse".
  for (int32_t stage = 1; stage < GFX_STAGE_COUNT; ++stage) state.stages[stage].alpha_arg2 = GFX_TA_CURRENT;
  return state;
}

STATE state = make_state();

constexpr uint32_t OPERATIONS[13] = {GFX_TOP_MODULATE,          GFX_TOP_MODULATE2X,        GFX_TOP_MODULATE4X,
                                     GFX_TOP_ADD,               GFX_TOP_SUBTRACT,          GFX_TOP_ADDSMOOTH,
                                     GFX_TOP_BLENDDIFFUSEALPHA, GFX_TOP_BLENDTEXTUREALPHA, GFX_TOP_BLENDFACTORALPHA,
                                     GFX_TOP_BLENDCURRENTALPHA, GFX_TOP_DOTPRODUCT3,       GFX_TOP_SELECTARG1,
                                     GFX_TOP_SELECTARG2};
constexpr uint32_t ARGUMENTS[6] = {GFX_TA_DIFFUSE, GFX_TA_CURRENT, GFX_TA_TEXTURE,
                                   GFX_TA_TFACTOR, GFX_TA_SPECULAR, GFX_TA_TEMP};
constexpr uint32_t RESULTS[2] = {GFX_TA_CURRENT, GFX_TA_TEMP};
constexpr uint32_t COORD_SOURCES[11] = {0, 1, 2, 3, 4, 5, 6, 7, GFX_TCI_CAMERASPACENORMAL,
                                        GFX_TCI_CAMERASPACEPOSITION, GFX_TCI_CAMERASPACEREFLECTIONVECTOR};

bool stage_ok(int32_t stage) { return stage >= 0 && stage < GFX_STAGE_COUNT; }
bool index_ok(int32_t index, int32_t count) { return index >= 0 && index < count; }

uint32_t float_bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

bool send_render_state(uint32_t state_number, uint32_t value) {
  return display_device != nullptr && !gfx_failed(display_device->set_render_state(state_number, value));
}

// One stage state through its entry: equal costs nothing; otherwise the
// entry takes the value first, then it is sent.
bool set_stage_entry(int32_t stage, uint32_t* entry, uint32_t stage_state, uint32_t value) {
  if (*entry == value) return true;
  *entry = value;
  return display_device != nullptr &&
         !gfx_failed(display_device->set_texture_stage_state(static_cast<uint32_t>(stage), stage_state, value));
}

bool send_stage_state(int32_t stage, uint32_t stage_state, uint32_t value) {
  return display_device != nullptr &&
         !gfx_failed(display_device->set_texture_stage_state(static_cast<uint32_t>(stage), stage_state, value));
}

uint32_t colour24(const uint8_t bgr[3]) {
  return uint32_t{bgr[0]} | (uint32_t{bgr[1]} << 8) | (uint32_t{bgr[2]} << 16);
}

// The stage set-up of the combined setters; a negative index leaves the
// state unsent and its entry untouched.
bool send_stage_ops(int32_t stage, uint32_t colour_op, int64_t colour_arg1, int64_t colour_arg2, uint32_t alpha_op,
                    int64_t alpha_arg1, int64_t alpha_arg2, uint32_t result) {
  DISPLAY_STAGE_STATE& s = state.stages[stage];
  if (!set_stage_entry(stage, &s.colour_op, GFX_TSS_COLOROP, colour_op)) return false;
  if (colour_arg1 >= 0 && !set_stage_entry(stage, &s.colour_arg1, GFX_TSS_COLORARG1, uint32_t(colour_arg1))) return false;
  if (colour_arg2 >= 0 && !set_stage_entry(stage, &s.colour_arg2, GFX_TSS_COLORARG2, uint32_t(colour_arg2))) return false;
  if (!set_stage_entry(stage, &s.alpha_op, GFX_TSS_ALPHAOP, alpha_op)) return false;
  if (alpha_arg1 >= 0 && !set_stage_entry(stage, &s.alpha_arg1, GFX_TSS_ALPHAARG1, uint32_t(alpha_arg1))) return false;
  if (alpha_arg2 >= 0 && !set_stage_entry(stage, &s.alpha_arg2, GFX_TSS_ALPHAARG2, uint32_t(alpha_arg2))) return false;
  return set_stage_entry(stage, &s.result, GFX_TSS_RESULTARG, result);
}

bool fog_common(COLOUR colour, uint32_t vertex_mode, uint32_t table_mode) {
  state.fog_colour[0] = colour.blue;
  state.fog_colour[1] = colour.green;
  state.fog_colour[2] = colour.red;
  return display_set_render_state(GFX_RS_FOGVERTEXMODE, vertex_mode) &&
         display_set_render_state(GFX_RS_FOGTABLEMODE, table_mode) &&
         display_set_render_state(GFX_RS_RANGEFOGENABLE, 0);
}

bool linear_fog(COLOUR colour, float start, float end, uint32_t vertex_mode, uint32_t table_mode) {
  const float far_plane = display_get_far_plane();
  state.fog_start = far_plane * start;
  state.fog_end = far_plane * end;
  return fog_common(colour, vertex_mode, table_mode) &&
         display_set_render_state_float(GFX_RS_FOGSTART, state.fog_start) &&
         display_set_render_state_float(GFX_RS_FOGEND, state.fog_end) &&
         display_set_render_state(GFX_RS_FOGCOLOR, colour24(state.fog_colour));
}

}  // namespace

bool display_set_render_state(uint32_t state_number, uint32_t value) {
  if (state_number >= GFX_RENDER_STATE_COUNT) return false;
  if (state.cache.valid[state_number] && state.cache.values[state_number] == value) return true;
  state.cache.values[state_number] = value;
  state.cache.valid[state_number] = true;
  return send_render_state(state_number, value);
}

bool display_set_render_state_float(uint32_t state_number, float value) {
  return display_set_render_state(state_number, float_bits(value));
}

bool display_reset_device_state() {
  bool ok = display_device != nullptr;
  // 1.
  if (ok) ok = !gfx_failed(display_device->set_pixel_shader(0));
  if (ok) ok = !gfx_failed(display_device->set_vertex_shader(display_current_vertex_shader));
  for (uint32_t light = 0; light < 8 && ok; ++light) ok = !gfx_failed(display_device->light_enable(light, false));
  // 2.
  state.last_word = 0;
  state.cache = RENDER_STATE_CACHE{};
  // 3.
  const DISPLAY_ADAPTER_INFO adapter = display_get_current_adapter();
  const auto rs = [&ok](uint32_t number, uint32_t value) {
    if (ok) ok = display_set_render_state(number, value);
  };
  const auto rsf = [&ok](uint32_t number, float value) {
    if (ok) ok = display_set_render_state_float(number, value);
  };
  rs(GFX_RS_TEXTUREFACTOR, 0xFFFFFFFFu);
  state.texture_factor = COLOUR::from_argb(0xFFFFFFFFu);
  for (uint32_t wrap = 0; wrap < 8; ++wrap) rs(GFX_RS_WRAP0 + wrap, 0);
  rs(GFX_RS_ALPHATESTENABLE, 0);
  rs(GFX_RS_ALPHAFUNC, adapter.alpha_compare_greater != 0 ? GFX_CMP_GREATER : GFX_CMP_NOTEQUAL);
  rs(GFX_RS_ALPHAREF, 0);
  state.alpha_reference = 0;
  rs(GFX_RS_ALPHABLENDENABLE, 0);
  rs(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
  rs(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
  rs(GFX_RS_BLENDOP, GFX_BLENDOP_ADD);
  rs(GFX_RS_ZWRITEENABLE, 0);
  rs(GFX_RS_ZENABLE, 0);
  rs(GFX_RS_ZFUNC, GFX_CMP_LESSEQUAL);
  rs(GFX_RS_ZBIAS, 0);
  rs(GFX_RS_LIGHTING, 0);
  rs(GFX_RS_SPECULARENABLE, 0);
  rs(GFX_RS_AMBIENT, 0xFFFFFFFFu);
  state.ambient[0] = state.ambient[1] = state.ambient[2] = 255;
  rs(GFX_RS_COLORVERTEX, 1);
  rs(GFX_RS_LOCALVIEWER, 1);
  rs(GFX_RS_NORMALIZENORMALS, 0);
  rs(GFX_RS_DIFFUSEMATERIALSOURCE, GFX_MCS_MATERIAL);
  rs(GFX_RS_SPECULARMATERIALSOURCE, GFX_MCS_MATERIAL);
  rs(GFX_RS_AMBIENTMATERIALSOURCE, GFX_MCS_MATERIAL);
  rs(GFX_RS_EMISSIVEMATERIALSOURCE, GFX_MCS_MATERIAL);
  rs(GFX_RS_SHADEMODE, GFX_SHADE_GOURAUD);
  rs(GFX_RS_DITHERENABLE, 1);
  rs(GFX_RS_FOGENABLE, 0);
  rs(GFX_RS_RANGEFOGENABLE, 0);
  rs(GFX_RS_FOGVERTEXMODE, GFX_FOG_NONE);
  rs(GFX_RS_FOGCOLOR, 0x00FFFFFFu);
  rs(GFX_RS_FOGTABLEMODE, GFX_FOG_NONE);
  rsf(GFX_RS_FOGSTART, 0.0f);
  rsf(GFX_RS_FOGEND, 0.0f);
  rsf(GFX_RS_FOGDENSITY, 0.0f);
  rs(GFX_RS_STENCILENABLE, 0);
  rs(GFX_RS_STENCILFAIL, GFX_STENCILOP_KEEP);
  rs(GFX_RS_STENCILZFAIL, GFX_STENCILOP_KEEP);
  rs(GFX_RS_STENCILPASS, GFX_STENCILOP_KEEP);
  rs(GFX_RS_STENCILFUNC, GFX_CMP_ALWAYS);
  rs(GFX_RS_STENCILREF, 0);
  rs(GFX_RS_STENCILMASK, 0);
  rs(GFX_RS_STENCILWRITEMASK, 0);
  rs(GFX_RS_MULTISAMPLEANTIALIAS, 1);
  rs(GFX_RS_MULTISAMPLEMASK, 0xFFFFFFFFu);
  rs(GFX_RS_PATCHEDGESTYLE, GFX_PATCHEDGE_DISCRETE);
  rsf(GFX_RS_PATCHSEGMENTS, 1.0f);
  rsf(GFX_RS_POINTSCALE_A, 1.0f);
  rsf(GFX_RS_POINTSCALE_B, 0.0f);
  rsf(GFX_RS_POINTSCALE_C, 0.0f);
  rs(GFX_RS_POINTSCALEENABLE, 0);
  rsf(GFX_RS_POINTSIZE, 1.0f);
  rsf(GFX_RS_POINTSIZE_MAX, 64.0f);
  rsf(GFX_RS_POINTSIZE_MIN, 0.0f);
  rs(GFX_RS_POINTSPRITEENABLE, 1);
  rs(GFX_RS_FILLMODE, GFX_FILL_SOLID);
  rs(GFX_RS_CULLMODE, GFX_CULL_NONE);
  rs(GFX_RS_EDGEANTIALIAS, 0);
  rs(GFX_RS_LINEPATTERN, 0);
  rs(GFX_RS_LASTPIXEL, 1);
  rs(GFX_RS_CLIPPING, 0);
  rs(GFX_RS_CLIPPLANEENABLE, 0);
  rs(GFX_RS_VERTEXBLEND, 0);
  rs(GFX_RS_INDEXEDVERTEXBLENDENABLE, 0);
  rs(GFX_RS_COLORWRITEENABLE, 0xF);
  rs(GFX_RS_DEBUGMONITORTOKEN, 0);
  rs(GFX_RS_SOFTWAREVERTEXPROCESSING, adapter.hardware_transform_and_lighting == 0 ? 1 : 0);
  rsf(GFX_RS_TWEENFACTOR, 0.0f);
  // 4 and 5: every stage to the defaults, the entries with them.
  for (int32_t stage = 0; stage < GFX_STAGE_COUNT; ++stage) {
    const DISPLAY_STAGE_STATE s = default_stage(stage);
    state.stages[stage] = s;
    const uint32_t values[][2] = {
        {GFX_TSS_COLOROP, s.colour_op},   {GFX_TSS_COLORARG1, s.colour_arg1}, {GFX_TSS_COLORARG2, s.colour_arg2},
        {GFX_TSS_ALPHAOP, s.alpha_op},    {GFX_TSS_ALPHAARG1, s.alpha_arg1},  {GFX_TSS_ALPHAARG2, s.alpha_arg2},
        {GFX_TSS_BUMPENVMAT00, 0},        {GFX_TSS_BUMPENVMAT01, 0},          {GFX_TSS_BUMPENVMAT10, 0},
        {GFX_TSS_BUMPENVMAT11, 0},        {GFX_TSS_TEXCOORDINDEX, uint32_t(stage)},
        {GFX_TSS_ADDRESSU, GFX_TADDRESS_WRAP}, {GFX_TSS_ADDRESSV, GFX_TADDRESS_WRAP},
        {GFX_TSS_ADDRESSW, GFX_TADDRESS_WRAP}, {GFX_TSS_BORDERCOLOR, 0},
        {GFX_TSS_MAGFILTER, GFX_TEXF_POINT}, {GFX_TSS_MINFILTER, GFX_TEXF_POINT},
        {GFX_TSS_MIPFILTER, GFX_TEXF_POINT}, {GFX_TSS_MIPMAPLODBIAS, 0}, {GFX_TSS_MAXMIPLEVEL, 0},
        {GFX_TSS_MAXANISOTROPY, 1},       {GFX_TSS_BUMPENVLSCALE, 0},         {GFX_TSS_BUMPENVLOFFSET, 0},
        {GFX_TSS_TEXTURETRANSFORMFLAGS, GFX_TTFF_DISABLE}, {GFX_TSS_COLORARG0, GFX_TA_CURRENT},
        {GFX_TSS_ALPHAARG0, GFX_TA_CURRENT}, {GFX_TSS_RESULTARG, GFX_TA_CURRENT},
    };
    for (const auto& v : values) {
      if (ok) ok = send_stage_state(stage, v[0], v[1]);
    }
    if (ok) ok = !gfx_failed(display_device->set_texture(static_cast<uint32_t>(stage), nullptr));
  }
  // The material goes with the device: forget it without a call.
  state.material = nullptr;
  state.specular = false;
  // 6.
  uint32_t word = 0;
  const bool word_ok = display_set_render_state_word(&word);
  const bool material_ok = display_set_material(nullptr);
  if (!(word_ok && material_ok)) return false;
  display_set_clear_colour(0xFFFFFFFFu);
  return ok;
}

bool display_set_render_state_word(const uint32_t* word_pointer) {
  const uint32_t word = *word_pointer;
  // 1.
  display_set_render_state(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
  display_set_render_state(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
  display_set_render_state(GFX_RS_ALPHATESTENABLE, 1);
  display_set_render_state(GFX_RS_ALPHABLENDENABLE, 1);
  display_set_render_state(GFX_RS_BLENDOP, GFX_BLENDOP_ADD);
  // 2.
  const uint32_t last = state.last_word;
  if (word == last) return true;
  const auto bit = [word](int n) { return ((word >> n) & 1u) != 0; };
  // 4.
  bool ok = display_set_render_state(GFX_RS_CULLMODE, bit(1) ? GFX_CULL_CCW : GFX_CULL_NONE) &&
            display_set_render_state(GFX_RS_CLIPPING, bit(2)) && display_set_render_state(GFX_RS_ZENABLE, bit(3)) &&
            display_set_render_state(GFX_RS_ZWRITEENABLE, bit(4)) &&
            display_set_render_state(GFX_RS_ALPHABLENDENABLE, bit(5)) &&
            display_set_render_state(GFX_RS_ALPHATESTENABLE, bit(6)) &&
            display_set_render_state(GFX_RS_FOGENABLE, bit(7));
  // 5.
  bool texture_ok = false;
  if (ok) {
    texture_ok = true;
    if (((word ^ last) & (1u << 8)) != 0) texture_ok = display_set_texture_filtering(0, bit(8), !bit(8), false);
    if (!display_set_texture_clamp(0, bit(9))) texture_ok = false;
    if (!texture_ok) ok = false;
  }
  // 6.
  if (bit(11)) {
    display_set_texture_stage_ops(0, 2, 0, 0, 2, 0, 0, 0);
  } else {
    display_set_texture_stage_select(0, 2, 2, 0);
  }
  // 7.
  if (texture_ok) {
    ok = display_set_render_state(GFX_RS_AMBIENTMATERIALSOURCE, bit(12) ? GFX_MCS_COLOR1 : GFX_MCS_MATERIAL) &&
         display_set_render_state(GFX_RS_DIFFUSEMATERIALSOURCE, bit(13) ? GFX_MCS_COLOR1 : GFX_MCS_MATERIAL) &&
         display_set_render_state(GFX_RS_SPECULARMATERIALSOURCE, bit(14) ? GFX_MCS_COLOR2 : GFX_MCS_MATERIAL) &&
         display_set_render_state(GFX_RS_EMISSIVEMATERIALSOURCE, bit(15) ? GFX_MCS_COLOR1 : GFX_MCS_MATERIAL) && ok;
  } else {
    ok = false;
  }
  // 8-10.
  if (ok && ((word ^ last) & (1u << 18)) != 0) {
    ok = send_render_state(GFX_RS_NORMALIZENORMALS, bit(18));
    state.cache.values[GFX_RS_NORMALIZENORMALS] = bit(18);
    state.cache.valid[GFX_RS_NORMALIZENORMALS] = true;
  }
  for (int light = 0; light < 8 && ok; ++light) {
    if (((word ^ last) & (1u << (20 + light))) != 0) {
      ok = !gfx_failed(display_device->light_enable(static_cast<uint32_t>(light), bit(20 + light)));
    }
  }
  state.last_word = word;
  return ok;
}

uint32_t display_get_render_state_word() { return state.last_word; }
void display_store_render_state_word(uint32_t word) { state.last_word = word; }

bool display_set_blend_mode(uint32_t source_blend, uint32_t blend_operation, uint32_t destination_blend,
                            bool alpha_test, bool alpha_blend) {
  return display_set_render_state(GFX_RS_SRCBLEND, source_blend) &&
         display_set_render_state(GFX_RS_DESTBLEND, destination_blend) &&
         display_set_render_state(GFX_RS_ALPHATESTENABLE, alpha_test) &&
         display_set_render_state(GFX_RS_ALPHABLENDENABLE, alpha_blend) &&
         display_set_render_state(GFX_RS_BLENDOP, blend_operation);
}

bool display_set_alpha_reference(uint8_t reference) {
  if (reference == state.alpha_reference) return true;
  state.alpha_reference = reference;
  return display_set_render_state(GFX_RS_ALPHAREF, reference);
}

bool display_set_material(const MATERIAL* material) {
  bool ok = true;
  if (material == nullptr) {
    if (state.material != nullptr) ok = display_set_render_state(GFX_RS_LIGHTING, 0);
    ok = display_set_render_state(GFX_RS_SPECULARENABLE, 0) && ok;
    state.material = nullptr;
    state.specular = false;
    return ok;
  }
  if (state.material == nullptr) ok = display_set_render_state(GFX_RS_LIGHTING, 1);
  ok = display_device != nullptr && !gfx_failed(display_device->set_material(*material)) && ok;
  const bool specular = material->power != 0.0f;
  if (specular != state.specular) {
    state.specular = specular;
    if (ok) ok = display_set_render_state(GFX_RS_SPECULARENABLE, specular);
  }
  state.material = material;
  return ok;
}

const MATERIAL* display_get_material() { return state.material; }
bool display_is_specular_enabled() { return state.specular; }

bool display_set_ambient_colour(COLOUR colour) {
  if (state.ambient[0] == colour.blue && state.ambient[1] == colour.green && state.ambient[2] == colour.red) {
    return true;
  }
  state.ambient[0] = colour.blue;
  state.ambient[1] = colour.green;
  state.ambient[2] = colour.red;
  return display_set_render_state(GFX_RS_AMBIENT, colour24(state.ambient));
}

void display_get_ambient_colour(COLOUR* out) {
  out->blue = state.ambient[0];
  out->green = state.ambient[1];
  out->red = state.ambient[2];
}

bool display_set_light(int32_t index, const GFX_LIGHT& light) {
  if (!index_ok(index, 8)) return false;
  state.lights[index] = light;
  return display_device != nullptr && !gfx_failed(display_device->set_light(static_cast<uint32_t>(index), light));
}

const GFX_LIGHT* display_get_light(int32_t index) { return index_ok(index, 8) ? &state.lights[index] : nullptr; }

bool display_set_vertex_fog(COLOUR colour, float start, float end) {
  return linear_fog(colour, start, end, GFX_FOG_LINEAR, GFX_FOG_NONE);
}

bool display_set_pixel_fog(COLOUR colour, float start, float end) {
  return linear_fog(colour, start, end, GFX_FOG_NONE, GFX_FOG_LINEAR);
}

bool display_set_exponential_fog(COLOUR colour, float density) {
  return fog_common(colour, GFX_FOG_NONE, GFX_FOG_EXP) &&
         display_set_render_state_float(GFX_RS_FOGDENSITY, density) &&
         display_set_render_state(GFX_RS_FOGCOLOR, colour24(state.fog_colour));
}

bool display_set_software_vertex_processing(uint8_t on) {
  return display_set_render_state(GFX_RS_SOFTWAREVERTEXPROCESSING, on);
}

const DISPLAY_STAGE_STATE& display_get_stage_state(int32_t stage) {
  return state.stages[stage_ok(stage) ? stage : 0];
}

namespace {

// The one binding routine: owner is the library's texture (null unbinds).
bool bind_texture(const DISPLAY_RESOURCE* owner, GFX_BASE_TEXTURE* texture, int32_t stage) {
  if (!stage_ok(stage)) return false;
  if (texture != nullptr &&
      static_cast<uint32_t>(stage) >= display_get_current_adapter().max_texture_blend_stages) {
    return false;
  }
  if (display_device == nullptr || gfx_failed(display_device->set_texture(static_cast<uint32_t>(stage), texture))) {
    return false;
  }
  state.stages[stage].texture = owner;
  return true;
}

}  // namespace

bool display_set_texture(TEXTURE* texture, int32_t stage) {
  return bind_texture(texture, texture != nullptr ? texture->record.texture : nullptr, stage);
}

bool display_set_texture(CUBE_TEXTURE* texture, int32_t stage) {
  return bind_texture(texture, texture != nullptr ? texture->record.texture : nullptr, stage);
}

bool display_set_texture(std::nullptr_t, int32_t stage) { return bind_texture(nullptr, nullptr, stage); }

bool display_set_texture_factor(COLOUR colour) {
  if (colour == state.texture_factor) return true;
  state.texture_factor = colour;
  state.cache.values[GFX_RS_TEXTUREFACTOR] = colour.argb();
  state.cache.valid[GFX_RS_TEXTUREFACTOR] = true;
  return send_render_state(GFX_RS_TEXTUREFACTOR, colour.argb());
}

COLOUR display_get_texture_factor() { return state.texture_factor; }

bool display_set_mip_lod_bias(int32_t stage, float bias) {
  if (!stage_ok(stage)) return false;
  return set_stage_entry(stage, &state.stages[stage].mip_bias, GFX_TSS_MIPMAPLODBIAS, float_bits(bias));
}

bool display_set_texture_filtering(int32_t stage, bool linear, bool point_mips, bool no_mips) {
  if (!stage_ok(stage)) return false;
  DISPLAY_STAGE_STATE& s = state.stages[stage];
  bool ok = true;
  if (linear != s.linear) {
    s.linear = linear;
    const uint32_t filter = linear ? GFX_TEXF_LINEAR : GFX_TEXF_POINT;
    ok = send_stage_state(stage, GFX_TSS_MAGFILTER, filter) && send_stage_state(stage, GFX_TSS_MINFILTER, filter);
  }
  const bool mips = linear && !point_mips;
  if (mips != s.linear_mips) {
    s.linear_mips = mips;
    if (ok) ok = send_stage_state(stage, GFX_TSS_MIPFILTER, mips ? GFX_TEXF_LINEAR : GFX_TEXF_POINT);
  }
  if (no_mips) {
    s.linear_mips = false;
    if (ok) ok = send_stage_state(stage, GFX_TSS_MIPFILTER, GFX_TEXF_NONE);
  }
  return ok;
}

bool display_set_texture_clamp(int32_t stage, bool clamp) {
  if (!stage_ok(stage)) return false;
  DISPLAY_STAGE_STATE& s = state.stages[stage];
  if (clamp == s.clamp) return true;
  s.clamp = clamp;
  const uint32_t mode = clamp ? GFX_TADDRESS_CLAMP : GFX_TADDRESS_WRAP;
  return send_stage_state(stage, GFX_TSS_ADDRESSU, mode) && send_stage_state(stage, GFX_TSS_ADDRESSV, mode);
}

bool display_set_texture_coord_index(int32_t stage, int32_t source) {
  if (!stage_ok(stage) || !index_ok(source, 11)) return false;
  DISPLAY_STAGE_STATE& s = state.stages[stage];
  if (s.coord_source == source) return true;
  s.coord_source = source;
  return send_stage_state(stage, GFX_TSS_TEXCOORDINDEX, COORD_SOURCES[source]);
}

bool display_set_texture_matrix(int32_t stage, const GFX_MATRIX& matrix) {
  if (!stage_ok(stage)) return false;
  if (!set_stage_entry(stage, &state.stages[stage].transform_flags, GFX_TSS_TEXTURETRANSFORMFLAGS, GFX_TTFF_COUNT3)) {
    return false;
  }
  return display_device != nullptr &&
         !gfx_failed(display_device->set_transform(GFX_TS_TEXTURE0 + static_cast<uint32_t>(stage), matrix));
}

bool display_disable_texture_transform(int32_t stage) {
  if (!stage_ok(stage)) return false;
  return set_stage_entry(stage, &state.stages[stage].transform_flags, GFX_TSS_TEXTURETRANSFORMFLAGS, GFX_TTFF_DISABLE);
}

bool display_disable_texture_stage(int32_t stage) {
  if (!stage_ok(stage)) return false;
  DISPLAY_STAGE_STATE& s = state.stages[stage];
  return set_stage_entry(stage, &s.colour_op, GFX_TSS_COLOROP, GFX_TOP_DISABLE) &&
         set_stage_entry(stage, &s.alpha_op, GFX_TSS_ALPHAOP, GFX_TOP_DISABLE);
}

bool display_set_texture_stage_select(int32_t stage, int32_t colour_arg, int32_t alpha_arg, int32_t result) {
  if (!stage_ok(stage) || !index_ok(colour_arg, 6) || !index_ok(alpha_arg, 6) || !index_ok(result, 2)) return false;
  return send_stage_ops(stage, GFX_TOP_SELECTARG1, ARGUMENTS[colour_arg], -1, GFX_TOP_SELECTARG1, ARGUMENTS[alpha_arg],
                        -1, RESULTS[result]);
}

bool display_set_texture_stage_colour_ops(int32_t stage, int32_t colour_arg1, int32_t colour_op, int32_t colour_arg2,
                                          int32_t alpha_arg1, int32_t result) {
  if (!stage_ok(stage) || !index_ok(colour_arg1, 6) || !index_ok(colour_op, 13) || !index_ok(colour_arg2, 6) ||
      !index_ok(alpha_arg1, 6) || !index_ok(result, 2)) {
    return false;
  }
  return send_stage_ops(stage, OPERATIONS[colour_op], ARGUMENTS[colour_arg1], ARGUMENTS[colour_arg2],
                        GFX_TOP_SELECTARG1, ARGUMENTS[alpha_arg1], -1, RESULTS[result]);
}

bool display_set_texture_stage_alpha_ops(int32_t stage, int32_t colour_arg1, int32_t alpha_arg1, int32_t alpha_op,
                                         int32_t alpha_arg2, int32_t result) {
  if (!stage_ok(stage) || !index_ok(colour_arg1, 6) || !index_ok(alpha_arg1, 6) || !index_ok(alpha_op, 13) ||
      !index_ok(alpha_arg2, 6) || !index_ok(result, 2)) {
    return false;
  }
  return send_stage_ops(stage, GFX_TOP_SELECTARG1, ARGUMENTS[colour_arg1], -1, OPERATIONS[alpha_op],
                        ARGUMENTS[alpha_arg1], ARGUMENTS[alpha_arg2], RESULTS[result]);
}

bool display_set_texture_stage_ops(int32_t stage, int32_t colour_arg1, int32_t colour_op, int32_t colour_arg2,
                                   int32_t alpha_arg1, int32_t alpha_op, int32_t alpha_arg2, int32_t result) {
  if (!stage_ok(stage) || !index_ok(colour_arg1, 6) || !index_ok(colour_op, 13) || !index_ok(colour_arg2, 6) ||
      !index_ok(alpha_arg1, 6) || !index_ok(alpha_op, 13) || !index_ok(alpha_arg2, 6) || !index_ok(result, 2)) {
    return false;
  }
  return send_stage_ops(stage, OPERATIONS[colour_op], ARGUMENTS[colour_arg1], ARGUMENTS[colour_arg2],
                        OPERATIONS[alpha_op], ARGUMENTS[alpha_arg1], ARGUMENTS[alpha_arg2], RESULTS[result]);
}

bool display_reset_texture_coord_indices() {
  const uint32_t stages = display_get_current_adapter().max_texture_blend_stages;
  for (int32_t stage = 0; stage < GFX_STAGE_COUNT && static_cast<uint32_t>(stage) < stages; ++stage) {
    if (!display_set_texture_coord_index(stage, stage)) return false;
  }
  return true;
}

bool display_validate_device() {
  uint32_t passes = 0;
  return display_device != nullptr && !gfx_failed(display_device->validate_device(&passes)) && passes == 1;
}
