#include "zi_dudi/display/display_video.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/gfx/gfx_device.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_pump.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/pixel_format.h"

namespace {

constexpr auto STOP_WAIT_LIMIT = std::chrono::seconds(5);

}  // namespace

const VIDEO_LAYOUT video_layouts[VIDEO_LAYOUT_COUNT] = {
    {320, 240, 5, {64, 64, 64, 64, 256}, 9,
     {{32, 0, 64, 64, false, 0, 0, 32, 64, 0},
      {0, 0, 32, 64, false, 288, 0, 320, 64, 0},
      {32, 0, 64, 64, false, 0, 64, 32, 128, 1},
      {0, 0, 32, 64, false, 288, 64, 320, 128, 1},
      {32, 0, 64, 64, false, 0, 128, 32, 192, 2},
      {0, 0, 32, 64, false, 288, 128, 320, 192, 2},
      {32, 0, 64, 48, false, 0, 192, 32, 240, 3},
      {0, 0, 32, 48, false, 288, 192, 320, 240, 3},
      {0, 0, 256, 240, false, 32, 0, 288, 240, 4}}},
    {640, 480, 5, {256, 256, 256, 256, 256}, 6,
     {{0, 0, 256, 256, false, 0, 0, 256, 256, 0},
      {0, 0, 256, 256, false, 256, 0, 512, 256, 1},
      {0, 0, 128, 256, false, 512, 0, 640, 256, 2},
      {128, 0, 256, 224, false, 0, 256, 128, 480, 2},
      {0, 0, 256, 224, false, 128, 256, 384, 480, 3},
      {0, 0, 256, 224, false, 384, 256, 640, 480, 4}}},
    {720, 480, 6, {256, 256, 256, 256, 256, 256}, 6,
     {{0, 0, 256, 256, false, 0, 0, 256, 256, 0},
      {0, 0, 256, 256, false, 256, 0, 512, 256, 1},
      {0, 0, 208, 256, false, 512, 0, 720, 256, 2},
      {0, 0, 256, 224, false, 0, 256, 256, 480, 3},
      {0, 0, 256, 224, false, 256, 256, 512, 480, 4},
      {0, 0, 208, 224, false, 512, 256, 720, 480, 5}}},
    {720, 576, 9, {256, 256, 256, 256, 256, 256, 128, 128, 128}, 12,
     {{0, 0, 256, 256, false, 0, 0, 256, 256, 0},
      {0, 0, 256, 256, false, 256, 0, 512, 256, 1},
      {0, 0, 208, 256, false, 512, 0, 720, 256, 2},
      {0, 0, 256, 256, false, 0, 256, 256, 512, 3},
      {0, 0, 256, 256, false, 256, 256, 512, 512, 4},
      {0, 0, 208, 256, false, 512, 256, 720, 512, 5},
      {0, 0, 128, 64, false, 0, 512, 128, 576, 6},
      {0, 64, 128, 128, true, 128, 0, 256, 64, 6},
      {0, 0, 128, 64, false, 256, 512, 384, 576, 7},
      {0, 64, 128, 128, true, 384, 0, 512, 64, 7},
      {0, 0, 128, 64, false, 512, 512, 640, 576, 8},
      {0, 64, 80, 128, true, 640, 0, 720, 64, 8}}},
};

bool video_initialise() { return true; }

VIDEO::VIDEO(bool sixteen_bit) : sixteen_bit_only(sixteen_bit) {}

VIDEO* open_video(const UNISTRING& file_name, bool sixteen_bit_only) {
  INPUT_FILE file;
  if (!file.open(file_name, true)) return nullptr;
  uint32_t size = file.size();
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
  bool read = file.read(bytes.get(), size) == size;
  file.close();
  if (!read) return nullptr;
  VIDEO* video = new VIDEO(sixteen_bit_only);
  // The decode thread reads the bytes from memory: the file layer is the
  // main thread's.
  video->player = media_open(media_memory_source(std::move(bytes), size), video);
  if (!video->player) {
    delete video;
    return nullptr;
  }
  return video;
}

VIDEO::~VIDEO() {
  if (player) {
    if (player->stop() != MEDIA_FALSE) {
      wait_until_stopped(true);
      player->set_position(0);
    }
    // The decode thread ends with the player (at most 5 s).
    player.reset();
  }
  drop_frame();
  release_textures();
}

void VIDEO::release_textures() {
  if (single_texture) single_texture->release();
  single_texture = nullptr;
  for (int32_t i = 8; i >= 0; --i) {
    if (layout_textures[i]) layout_textures[i]->release();
    layout_textures[i] = nullptr;
  }
}

void VIDEO::drop_frame() {
  MEDIA_SAMPLE* sample = waiting.exchange(nullptr, std::memory_order_acq_rel);
  if (sample) sample->release();
}

bool VIDEO::wait_until_stopped(bool sleep) {
  auto give_up = std::chrono::steady_clock::now() + STOP_WAIT_LIMIT;
  for (;;) {
    MEDIA_STATE state = MEDIA_STATE_RUNNING;
    if (player->get_state(0, &state) == MEDIA_OK && state == MEDIA_STATE_STOPPED && !has_frame()) return true;
    if (std::chrono::steady_clock::now() > give_up) {
      log_write("VIDEO: the player did not stop within 5 s\n");
      return false;
    }
    drop_frame();
    core_pump_messages_repost_quit();
    if (sleep) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool VIDEO::play() { return player->run() == MEDIA_OK; }

bool VIDEO::stop() {
  if (player->stop() == MEDIA_FALSE) return false;
  wait_until_stopped(true);
  return player->set_position(0) == MEDIA_OK;
}

bool VIDEO::seek_ms(int32_t milliseconds) {
  MEDIA_RESULT result = player->set_position(static_cast<int64_t>(milliseconds) * 10000);
  return result == MEDIA_OK || result == MEDIA_FALSE;
}

int32_t VIDEO::get_position_ms() {
  int64_t time = 0;
  if (player->get_position(&time) != MEDIA_OK) return -1;
  return static_cast<int32_t>(time / 10000);
}

int32_t VIDEO::get_duration_ms() {
  int64_t time = 0;
  if (player->get_duration(&time) != MEDIA_OK) return -1;
  return static_cast<int32_t>(time / 10000);
}

bool VIDEO::is_playing() {
  MEDIA_STATE state;
  return player->get_state(0, &state) == MEDIA_OK && state == MEDIA_STATE_RUNNING;
}

bool VIDEO::is_stopped() {
  MEDIA_STATE state;
  return player->get_state(0, &state) == MEDIA_OK && state == MEDIA_STATE_STOPPED;
}

bool VIDEO::is_changing_state() {
  MEDIA_STATE state;
  return player->get_state(0, &state) == MEDIA_STATE_INTERMEDIATE;
}

bool VIDEO::has_frame() const { return waiting.load(std::memory_order_acquire) != nullptr; }

bool VIDEO::set_volume(float decibels) {
  return player->set_volume(static_cast<int32_t>(std::lround(decibels * 100.0f))) == MEDIA_OK;
}

namespace {

// The texture format a frame subtype needs, and whether it may be used.
PIXEL_FORMAT subtype_texture_format(MEDIA_SUBTYPE subtype, bool sixteen_bit_only) {
  switch (subtype) {
    case MEDIA_SUBTYPE_RGB565:
      return PIXEL_FORMAT_565;
    case MEDIA_SUBTYPE_RGB555:
      return PIXEL_FORMAT_555;
    case MEDIA_SUBTYPE_RGB24:
      return sixteen_bit_only ? PIXEL_FORMAT_COUNT : PIXEL_FORMAT_888;
    case MEDIA_SUBTYPE_RGB32:
      return sixteen_bit_only ? PIXEL_FORMAT_COUNT : PIXEL_FORMAT_X888;
    case MEDIA_SUBTYPE_ARGB32:
      return sixteen_bit_only ? PIXEL_FORMAT_COUNT : PIXEL_FORMAT_8888;
    default:
      return PIXEL_FORMAT_COUNT;
  }
}

}  // namespace

bool VIDEO::check_media_type(const MEDIA_TYPE& type) {
  if (type.major != MEDIA_MAJOR_VIDEO || !type.video_info) return false;
  PIXEL_FORMAT format = subtype_texture_format(type.subtype, sixteen_bit_only);
  return format != PIXEL_FORMAT_COUNT && display_is_texture_format_supported(format);
}

bool VIDEO::set_media_type(const MEDIA_TYPE& type) {
  PIXEL_FORMAT format = subtype_texture_format(type.subtype, false);
  if (format == PIXEL_FORMAT_COUNT || !display_device) return false;
  texture_format = pixel_format_to_d3d_format(format);
  bytes_per_pixel = media_subtype_bytes(type.subtype);
  frame_width = type.source_right != 0 ? type.source_right - type.source_left : type.bitmap_width;
  frame_height = type.source_right != 0 ? type.source_bottom - type.source_top : type.bitmap_height;
  if (frame_width <= 0 || frame_height <= 0) return false;
  row_size = frame_width * static_cast<int32_t>(bytes_per_pixel);

  DISPLAY_ADAPTER_INFO adapter = display_get_current_adapter();
  int64_t width = frame_width, height = frame_height;
  if (adapter.pow2_textures_only) {
    width = height = 16;
    if (adapter.square_textures_only) {
      while (width < frame_width || height < frame_height) width = height = width * 2;
    } else {
      while (width < frame_width) width *= 2;
      while (height < frame_height) height *= 2;
    }
  }
  dynamic = adapter.dynamic_textures != 0;
  uint32_t usage = dynamic ? GFX_USAGE_DYNAMIC : 0;
  release_textures();
  if (width <= adapter.max_texture_width && height <= adapter.max_texture_height) {
    GFX_TEXTURE* texture = nullptr;
    if (display_device->create_texture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, usage,
                                       texture_format, GFX_POOL_DEFAULT, &texture) != GFX_OK) {
      return false;
    }
    single_texture = texture;
    u_scale = static_cast<float>(frame_width) / static_cast<float>(width);
    v_scale = static_cast<float>(frame_height) / static_cast<float>(height);
    layout_index = VIDEO_SINGLE_TEXTURE;
    return true;
  }
  for (int32_t index = 0; index < VIDEO_LAYOUT_COUNT; ++index) {
    const VIDEO_LAYOUT& layout = video_layouts[index];
    if (layout.frame_width != frame_width || layout.frame_height != frame_height) continue;
    for (int32_t t = 0; t < layout.texture_count; ++t) {
      uint32_t side = static_cast<uint32_t>(layout.texture_sides[t]);
      if (display_device->create_texture(side, side, 1, usage, texture_format, GFX_POOL_MANAGED,
                                         &layout_textures[t]) != GFX_OK) {
        layout_textures[t] = nullptr;
        release_textures();
        return false;
      }
    }
    layout_index = index;
    return true;
  }
  // Too large for one texture and none of the layouts: it cannot be shown.
  return false;
}

void VIDEO::render_sample(MEDIA_SAMPLE* sample) {
  // Kept only when the slot is empty; later frames are dropped until the
  // main thread has shown this one.
  sample->add_ref();
  MEDIA_SAMPLE* empty = nullptr;
  if (!waiting.compare_exchange_strong(empty, sample, std::memory_order_acq_rel)) sample->release();
}

bool VIDEO::copy_rect(GFX_TEXTURE* texture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* first_row,
                      int64_t pitch) {
  GFX_SURFACE* surface = texture->get_surface_level(0);
  if (!surface) return false;
  GFX_RECT rect{x0, y0, x1, y1};
  GFX_LOCKED_RECT locked{};
  bool copied = surface->lock_rect(&locked, &rect, 0) == GFX_OK;
  if (copied) {
    size_t bytes = static_cast<size_t>(x1 - x0) * bytes_per_pixel;
    uint8_t* out = static_cast<uint8_t*>(locked.bits);
    for (int32_t row = 0; row < y1 - y0; ++row) {
      std::memcpy(out + static_cast<int64_t>(row) * locked.pitch, first_row + row * pitch, bytes);
    }
    copied = surface->unlock_rect() == GFX_OK;
  }
  surface->release();
  return copied;
}

bool VIDEO::upload_frame() {
  MEDIA_SAMPLE* sample = waiting.load(std::memory_order_acquire);
  if (!sample) return true;
  if (sample->size() < static_cast<size_t>(row_size) * static_cast<size_t>(frame_height)) return false;
  display_frame_counters.dynamic_bytes += static_cast<uint32_t>(row_size) * static_cast<uint32_t>(frame_height);
  const uint8_t* data = sample->data();
  // A bottom-up bitmap: the picture's top row is the buffer's last.
  const uint8_t* last_row = data + static_cast<size_t>(row_size) * static_cast<size_t>(frame_height - 1);
  if (layout_index == VIDEO_SINGLE_TEXTURE) {
    if (!single_texture) return false;
    if (dynamic) {
      GFX_LOCKED_RECT locked{};
      if (single_texture->lock_rect(0, &locked, GFX_LOCK_DISCARD) != GFX_OK) return false;
      uint8_t* out = static_cast<uint8_t*>(locked.bits);
      for (int32_t row = 0; row < frame_height; ++row) {
        std::memcpy(out + static_cast<int64_t>(row) * locked.pitch, last_row - static_cast<int64_t>(row) * row_size,
                    static_cast<size_t>(row_size));
      }
      if (single_texture->unlock_rect(0) != GFX_OK) return false;
    } else if (!copy_rect(single_texture, 0, 0, frame_width, frame_height, last_row, -row_size)) {
      return false;
    }
  } else {
    const VIDEO_LAYOUT& layout = video_layouts[layout_index];
    for (int32_t p = 0; p < layout.piece_count; ++p) {
      const VIDEO_PIECE& piece = layout.pieces[p];
      // Ordinary pieces count frame rows from the top (from the last row up);
      // bottom-up pieces from the bottom (the first row on), stored upside down.
      const uint8_t* first = piece.bottom_up ? data + static_cast<int64_t>(piece.frame_y0) * row_size
                                             : last_row - static_cast<int64_t>(piece.frame_y0) * row_size;
      first += static_cast<int64_t>(piece.frame_x0) * bytes_per_pixel;
      if (!copy_rect(layout_textures[piece.texture_index], piece.texture_x0, piece.texture_y0, piece.texture_x1,
                     piece.texture_y1, first, piece.bottom_up ? row_size : -row_size)) {
        return false;
      }
    }
  }
  drop_frame();
  return true;
}

namespace {

// Queues one quad of the picture by draw mode.
bool queue_quad(int32_t mode, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub,
                float vb) {
  switch (mode) {
    case 0:
      return sprite_emit_quad(x0, y0, x1, y1, ua, va, ub, vb);
    case 1:
      return sprite_draw_clipped(x0, y0, x1, y1, ua, va, ub, vb);
    default:
      return sprite_draw(x0, y0, x1, y1, ua, va, ub, vb);
  }
}

// Binds a texture to stage 0 past the stage cache (the batcher's own
// texture is none meanwhile); a failure leaves stage 0 unbound.
bool bind_stage_0(GFX_TEXTURE* texture) {
  sprite_flush();
  if (display_device->set_texture(0, texture) == GFX_OK) return true;
  display_device->set_texture(0, nullptr);
  return false;
}

}  // namespace

bool VIDEO::draw(int32_t x, int32_t y, int32_t width, int32_t height) {
  const SPRITE_RECT& clip = sprite_get_clip_rect();
  int32_t mode = 0;
  if (width < 0 || height < 0) {
    mode = 2;
  } else if (x < clip.x || y < clip.y || x + width > clip.x + clip.width || y + height > clip.y + clip.height) {
    mode = 1;
  }
  return draw_frame(x, y, width, height, mode);
}

bool VIDEO::draw_full() {
  const SPRITE_RECT clip = sprite_get_clip_rect();
  return draw_frame(clip.x, clip.y, clip.width, clip.height, 0);
}

bool VIDEO::draw_frame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mode) {
  if (!display_device || !upload_frame()) return false;
  const uint32_t word = display_get_render_state_word();
  if (!sprite_set_texture(nullptr) || !sprite_set_render_options((word & 0x60u) != 0, (word & 0x100u) != 0, true)) {
    return false;
  }
  bool queued = true;
  if (layout_index == VIDEO_SINGLE_TEXTURE) {
    if (!single_texture || !bind_stage_0(single_texture)) return false;
    queued = queue_quad(mode, x, y, x + width, y + height, 0.0f, 0.0f, u_scale, v_scale);
  } else {
    const VIDEO_LAYOUT& layout = video_layouts[layout_index];
    const float x_scale = static_cast<float>(width) / static_cast<float>(layout.frame_width);
    const float y_scale = static_cast<float>(height) / static_cast<float>(layout.frame_height);
    int32_t bound = -1;
    for (int32_t p = 0; p < layout.piece_count; ++p) {
      const VIDEO_PIECE& piece = layout.pieces[p];
      if (piece.texture_index != bound) {
        bound = piece.texture_index;
        if (!bind_stage_0(layout_textures[bound])) return false;
      }
      const auto screen_x = [&](int32_t frame_x) {
        return static_cast<int32_t>(std::lround(static_cast<float>(frame_x) * x_scale + static_cast<float>(x)));
      };
      const auto screen_y = [&](int32_t frame_y) {
        const float scaled = static_cast<float>(frame_y) * y_scale;
        return static_cast<int32_t>(std::lround(piece.bottom_up ? static_cast<float>(height + y) - scaled
                                                                : scaled + static_cast<float>(y)));
      };
      const float side = static_cast<float>(layout.texture_sides[bound]);
      const float texel = 0.9999f / side;
      queued = queue_quad(mode, screen_x(piece.frame_x0), screen_y(piece.frame_y0), screen_x(piece.frame_x1),
                          screen_y(piece.frame_y1), static_cast<float>(piece.texture_x0) * texel,
                          static_cast<float>(piece.texture_y0) * texel, static_cast<float>(piece.texture_x1) * texel,
                          static_cast<float>(piece.texture_y1) * texel) &&
               queued;
    }
  }
  sprite_flush();
  const bool unbound = display_device->set_texture(0, nullptr) == GFX_OK;
  return sprite_set_texture(nullptr) && unbound && queued;
}
