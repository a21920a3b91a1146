#include "tools/hfm_view/hfm_view.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hfm/loader/hfm_file.h"
#include "hfm/render/hfm_model_render.h"
#include "platform/gfx/gfx_device.h"
#include "platform/sys/sys_file.h"
#include "platform/win/win_events.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_lighting.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/display_window.h"
#include "zi_dudi/display/tga_file.h"

namespace {

// Light 0 on, normals renormalised, depth test: the pass state the viewer
// adds to every renderer's own bits (translucent records, drawn last, still
// write no depth).
constexpr uint32_t VIEW_STATE_WORD = (1u << 20) | (1u << 18) | (1u << 3);

}  // namespace

struct HFM_VIEW::STATE {
  HFM_VIEW_OPTIONS options;
  bool display_open = false;
  GFX_SURFACE* target = nullptr;
  GFX_SURFACE* depth = nullptr;
  HFM_MODEL_RENDERER renderer;
  HFM_ANIM_DATA animation{UNISTRING()};
  HFM_ARRAY<HFM_ANIM_MESH_DATA> meshes;
  float first_key = 0.0f;
  float last_key = 0.0f;
  float material_time = 0.0f;
  GFX_VECTOR eye{0, 0, -5};
  GFX_VECTOR centre{0, 0, 0};
  float radius = 1.0f;
};

HFM_VIEW::HFM_VIEW() = default;

HFM_VIEW::~HFM_VIEW() { close(); }

namespace {

// The earliest and latest key time of a track.
void widen_keys(const HFM_BASIC_ANIM& track, float* first, float* last, bool* any) {
  if (track.key_count == 0 || track.key_times == nullptr) return;
  const float from = track.key_times[0];
  const float to = track.key_times[track.key_count - 1];
  *first = *any ? std::min(*first, from) : from;
  *last = *any ? std::max(*last, to) : to;
  *any = true;
}

// A track at time seconds after its own first key, clamped to its keys.
void move_track(HFM_BASIC_ANIM& track, float time) {
  track.reset();
  track.step_time(time);
  track.apply_key();
}

}  // namespace

bool HFM_VIEW::open(const HFM_VIEW_OPTIONS& options, std::string* error) {
  close();
  state_ = std::make_unique<STATE>();
  STATE& s = *state_;
  s.options = options;
  if (options.size < 16 || options.size > 2048) {
    *error = "the picture size must lie between 16 and 2048";
    return false;
  }
  win_use_recording_backend(true);
  gfx_select_backend(GFX_BACKEND_EGL);
  if (!display_create_window("hfm_view") || !display_create([] { return true; }, nullptr, false)) {
    *error = "no OpenGL 3.3 device on EGL here";
    return false;
  }
  s.display_open = true;
  if (!display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 0, 1, false) ||
      gfx_failed(display_device->create_render_target(options.size, options.size, GFX_FMT_X8R8G8B8, 0, true, &s.target)) ||
      gfx_failed(display_device->create_depth_stencil_surface(options.size, options.size, GFX_FMT_D24S8, 0, &s.depth)) ||
      gfx_failed(display_device->set_render_target(s.target, s.depth))) {
    *error = "the device refused the picture's render target";
    return false;
  }
  display_set_viewport_values(0, 0, options.size, options.size, 0.0f, 1.0f);

  // The owner's calling order: build from a temporary file, keep copies of
  // the animation and the animated meshes, bind them, empty the file.
  HFM_FILE file;
  if (!file.load(options.model.c_str(), true)) {
    *error = "cannot load " + options.model;
    return false;
  }
  s.renderer.build(file.model_data, options.lod_fraction >= 0.0f, options.glyphs);
  s.animation.assign(file.animation);
  for (const HFM_ANIM_MESH_DATA& mesh : file.model_data.anim_mesh_records) s.meshes.emplace().assign(mesh);
  bool any = false;
  widen_keys(s.animation, &s.first_key, &s.last_key, &any);
  for (const HFM_ANIM_MESH_DATA& mesh : s.meshes) widen_keys(mesh, &s.first_key, &s.last_key, &any);
  s.renderer.update_from_animation(s.animation);
  s.renderer.bind_anim_meshes(s.meshes);
  file.clear();
  s.renderer.reset_material_animations();

  // The camera frames the boxes of every mesh renderer at the first key.
  float low[3] = {0, 0, 0};
  float high[3] = {0, 0, 0};
  bool boxed = false;
  s.renderer.for_each_mesh_renderer([&](HFM_GEOMETRY_RENDERER& r) {
    r.draw_with_state(HFM_MATRIX(), 0, false, 0.0f, true, true);  // fixes the parent matrix boxes use
    const HFM_BOUNDING_BOX box = r.bounding_box();
    for (int c = 0; c < 3; ++c) {
      const float a = box.centre[c] - box.size[c] * 0.5f;
      const float b = box.centre[c] + box.size[c] * 0.5f;
      low[c] = boxed ? std::min(low[c], a) : a;
      high[c] = boxed ? std::max(high[c], b) : b;
    }
    boxed = true;
  });
  s.centre = {(low[0] + high[0]) * 0.5f, (low[1] + high[1]) * 0.5f, (low[2] + high[2]) * 0.5f};
  const float dx = high[0] - low[0], dy = high[1] - low[1], dz = high[2] - low[2];
  s.radius = std::max(0.5f * std::sqrt(dx * dx + dy * dy + dz * dz), 0.01f);
  s.eye = {s.centre.x + 0.6f * s.radius, s.centre.y + 0.5f * s.radius, s.centre.z - 2.1f * s.radius};
  return true;
}

float HFM_VIEW::duration() const { return state_ ? state_->last_key - state_->first_key : 0.0f; }

bool HFM_VIEW::render(float time, HFM_VIEW_PICTURE* picture) {
  if (!state_ || state_->target == nullptr) return false;
  STATE& s = *state_;
  move_track(s.animation, time);
  for (HFM_ANIM_MESH_DATA& mesh : s.meshes) move_track(mesh, time);
  s.renderer.update_from_animation(s.animation);
  s.renderer.bind_anim_meshes(s.meshes);
  s.renderer.advance_material_animations(time - s.material_time);
  s.material_time = time;

  display_set_texel_offsets_3d(0.0f, 0.0f);
  display_set_projection(s.radius * 0.1f, s.radius * 10.0f, 0.9f);
  display_set_view_look_at(s.eye, s.centre, {0, 1, 0});
  display_set_ambient_colour(COLOUR::from_argb(0xFF606060u));
  LIGHT light(0);
  const float white[3] = {1.0f, 1.0f, 1.0f};
  light.set_directional(white, {-0.3f, -0.5f, 0.8f});
  display_set_light(0, light);
  display_set_clear_colour(0xFF283040u);
  if (!display_begin_scene(true, true)) return false;
  // The alpha render's order: the opaque lists by kind, then the items.
  const float lod = std::max(s.options.lod_fraction, 0.0f);
  bool drawn = true;
  for (CHUNKED_ARRAY<HFM_GEOMETRY_RENDERER*>& list : s.renderer.alpha.opaque) {
    list.for_each([&](HFM_GEOMETRY_RENDERER* r) {
      drawn = r->draw_with_state(HFM_MATRIX(), VIEW_STATE_WORD, false, lod, false, false) && drawn;
    });
  }
  for (uint32_t i = 0; i < s.renderer.alpha.item_count; ++i) {
    drawn = s.renderer.alpha.items[i]->draw_with_state(HFM_MATRIX(), VIEW_STATE_WORD, false, lod, false, false) && drawn;
  }
  if (s.options.glyphs) {
    s.renderer.for_each_mesh_renderer(
        [&](HFM_GEOMETRY_RENDERER& r) { drawn = r.draw_normals(HFM_MATRIX(), VIEW_STATE_WORD) && drawn; });
  }
  display_set_material(nullptr);
  if (!display_end_scene() || !drawn) return false;

  const GFX_SURFACE_DESC desc = s.target->get_desc();
  GFX_LOCKED_RECT locked{};
  if (gfx_failed(s.target->lock_rect(&locked, nullptr, GFX_LOCK_READONLY))) return false;
  picture->width = desc.width;
  picture->height = desc.height;
  picture->pixels.resize(size_t{desc.width} * desc.height);
  for (uint32_t row = 0; row < desc.height; ++row) {
    std::memcpy(&picture->pixels[size_t{row} * desc.width],
                static_cast<const uint8_t*>(locked.bits) + size_t{row} * locked.pitch, size_t{desc.width} * 4);
  }
  s.target->unlock_rect();
  for (uint32_t& pixel : picture->pixels) pixel |= 0xFF000000u;
  return true;
}

void HFM_VIEW::close() {
  if (!state_) return;
  STATE& s = *state_;
  s.renderer.clear();
  s.meshes.clear();
  if (display_device != nullptr) display_device->set_render_target(nullptr, nullptr);
  if (s.target != nullptr) s.target->release();
  if (s.depth != nullptr) s.depth->release();
  if (s.display_open) {
    display_destroy();
    display_destroy_window();
    gfx_select_backend(GFX_BACKEND_AUTOMATIC);
    win_use_recording_backend(false);
  }
  state_.reset();
}

namespace {

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  OUTPUT_FILE file;
  const UNISTRING name = UNISTRING::construct_from_system_text(path.c_str());
  if (!file.open(name.chars(), false)) return false;
  const bool written = file.write(bytes.data(), bytes.size()) == bytes.size();
  return file.close() && written;
}

void png_append(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

}  // namespace

bool hfm_view_write_png(const std::string& path, const HFM_VIEW_PICTURE& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> row(size_t{picture.width} * 3);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, png_append, nullptr);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < picture.height; ++y) {
    for (uint32_t x = 0; x < picture.width; ++x) {
      const uint32_t pixel = picture.pixels[size_t{y} * picture.width + x];
      row[x * 3] = static_cast<uint8_t>(pixel >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(pixel);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return write_bytes(path, bytes);
}

bool hfm_view_write_tga(const std::string& path, const HFM_VIEW_PICTURE& picture) {
  std::vector<uint32_t> pixels = picture.pixels;
  PIXEL_RECT rect{};
  rect.bits = reinterpret_cast<uint8_t*>(pixels.data());
  rect.width = picture.width;
  rect.height = picture.height;
  rect.pitch = picture.width * 4;
  IMAGE_VIEW view;
  view.rect = &rect;
  view.format = PIXEL_FORMAT_8888;
  OUTPUT_FILE file;
  const UNISTRING name = UNISTRING::construct_from_system_text(path.c_str());
  if (!file.open(name.chars(), false)) return false;
  const bool written = write_tga(file, PIXEL_FORMAT_888, view, false, true) && !file.has_error();
  return file.close() && written;
}

int hfm_view_command(const std::vector<std::string>& arguments) {
  HFM_VIEW_OPTIONS options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool has_value = i + 1 < arguments.size();
    if (a == "-frames" && has_value) {
      options.frames = static_cast<uint32_t>(std::strtoul(arguments[++i].c_str(), nullptr, 10));
    } else if (a == "-out" && has_value) {
      options.out = arguments[++i];
    } else if (a == "-size" && has_value) {
      options.size = static_cast<uint32_t>(std::strtoul(arguments[++i].c_str(), nullptr, 10));
    } else if (a == "-lod" && has_value) {
      options.lod_fraction = std::strtof(arguments[++i].c_str(), nullptr);
    } else if (a == "-glyphs") {
      options.glyphs = true;
    } else if (options.model.empty() && !a.empty() && a[0] != '-') {
      options.model = a;
    } else {
      std::fprintf(stderr, "hfm_view: unknown or incomplete option %s\n", a.c_str());
      return 1;
    }
  }
  if (options.model.empty() || options.frames == 0 || options.frames > 1000) {
    std::fprintf(stderr,
                 "usage: hfm_view <model.hfm> [-frames 1-1000] [-out <folder>] [-size 16-2048] [-lod F] [-glyphs]\n");
    return 1;
  }
  const UNISTRING folder = UNISTRING::construct_from_system_text(options.out.c_str());
  sys_folder_create(folder.chars());  // fails harmlessly when it exists
  HFM_VIEW view;
  std::string error;
  if (!view.open(options, &error)) {
    std::fprintf(stderr, "hfm_view: %s\n", error.c_str());
    return 1;
  }
  for (uint32_t f = 0; f < options.frames; ++f) {
    const float time = view.duration() * static_cast<float>(f) / static_cast<float>(options.frames);
    HFM_VIEW_PICTURE picture;
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%02u", f);
    const std::string base = options.out + name;
    if (!view.render(time, &picture)) {
      std::fprintf(stderr, "hfm_view: frame %u could not be drawn\n", f);
      return 1;
    }
    if (!hfm_view_write_png(base + ".png", picture) || !hfm_view_write_tga(base + ".tga", picture)) {
      std::fprintf(stderr, "hfm_view: cannot write %s\n", base.c_str());
      return 1;
    }
  }
  return 0;
}
