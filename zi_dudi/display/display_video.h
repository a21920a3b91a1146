// VIDEO: one video file playing into textures, the program's handle and the
// player's renderer at once (platform/media does the decoding).
//
// open_video reads the file through the engine's file layer (packs first,
// then disk, any case) and hands its bytes to the player, which offers the
// frame types; check_media_type takes them by this table:
//   RGB565  when 565 textures can be made                         2 bytes
//   RGB555  when 555 textures can be made                         2 bytes
//   RGB24   not 16-bit-only, when 888 textures can be made        3 bytes
//   RGB32   not 16-bit-only, when X888 textures can be made       4 bytes
//   ARGB32  not 16-bit-only, when 8888 textures can be made       4 bytes
// (the player offers RGB32, RGB24, RGB565, RGB555, ARGB32 in that order).
// set_media_type makes the textures: one texture (default pool, dynamic when
// the adapter has dynamic textures, sides rounded up to powers of two from 16
// when the adapter needs them, both together when it needs squares) when it
// fits the adapter's largest texture; otherwise the layout whose frame size
// is the frame's exactly (managed pool), pieces packed into textures of at
// most 256 x 256; a frame that fits neither is refused, so the file fails
// to open.
//
// VIDEO fields, in order: the player; the waiting frame (a one-slot mailbox
// filled by the decode thread only when empty, emptied by the main thread
// only after an upload); frame width and height (pixels); row size (bytes);
// the single texture (null with a layout); u and v scale (frame side over
// texture side); up to 9 layout textures; the layout index (0-3, 4 = single
// texture); the device texture format; the 16-bit-only flag; bytes per pixel.
//
// Times: positions and durations in milliseconds (the player's 100 ns units
// divided by 10,000); volume in decibels (0 full, -100 silence).
// stop and destruction wait at most 5 s for the player (a log line when they
// give up), releasing the waiting frame and pumping messages meanwhile.
// Main thread only, except render_sample (the decode thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/media/media_player.h"

class GFX_TEXTURE;
class UNISTRING;

// One piece of a layout: texture rectangle (pixels in its texture), whether
// it is stored upside down with its frame rows counted from the bottom, the
// frame rectangle and the texture index.
struct VIDEO_PIECE {
  int32_t texture_x0, texture_y0, texture_x1, texture_y1;
  bool bottom_up;
  int32_t frame_x0, frame_y0, frame_x1, frame_y1;
  int32_t texture_index;
};

// A layout: frame size, texture sizes (square sides), pieces.
struct VIDEO_LAYOUT {
  int32_t frame_width, frame_height;
  int32_t texture_count;
  int32_t texture_sides[9];
  int32_t piece_count;
  VIDEO_PIECE pieces[12];
};

constexpr int32_t VIDEO_LAYOUT_COUNT = 4;
constexpr int32_t VIDEO_SINGLE_TEXTURE = 4;  // layout index of the single texture
extern const VIDEO_LAYOUT video_layouts[VIDEO_LAYOUT_COUNT];

class VIDEO : public MEDIA_RENDERER {
 public:
  ~VIDEO() override;
  VIDEO(const VIDEO&) = delete;
  VIDEO& operator=(const VIDEO&) = delete;

  bool play();
  // Stops, waits until the player has stopped and no frame waits, rewinds.
  // False at once while the player is still changing state.
  bool stop();
  bool seek_ms(int32_t milliseconds);
  // -1 when the player refuses.
  int32_t get_position_ms();
  int32_t get_duration_ms();
  bool is_playing();
  bool is_stopped();
  bool is_changing_state();
  bool has_frame() const;
  // Decibels, 0 full volume, -100 silence; false without sound.
  bool set_volume(float decibels);

  // Copies the waiting frame into the textures and lets it go (its bytes
  // count as dynamic bytes of the frame); true when nothing waits. On a
  // failure the frame stays waiting.
  bool upload_frame();

  // Inside sprite_begin ... sprite_end, in virtual units: uploads the waiting
  // frame and draws the picture over (x, y, width, height), mirrored when a
  // side is negative, clipped to the clip rectangle when it leaves it.
  // draw_full fills the clip rectangle. False on a failure, with stage 0
  // unbound.
  bool draw(int32_t x, int32_t y, int32_t width, int32_t height);
  bool draw_full();

  // The renderer side, called by the player.
  bool check_media_type(const MEDIA_TYPE& type) override;
  bool set_media_type(const MEDIA_TYPE& type) override;
  void render_sample(MEDIA_SAMPLE* sample) override;

  // For the drawing code and tests.
  int32_t get_layout_index() const { return layout_index; }
  GFX_TEXTURE* get_texture(int32_t index) const { return index < 0 ? single_texture : layout_textures[index]; }
  float get_u_scale() const { return u_scale; }
  float get_v_scale() const { return v_scale; }
  uint32_t get_texture_format() const { return texture_format; }

 private:
  friend VIDEO* open_video(const UNISTRING& file_name, bool sixteen_bit_only);
  explicit VIDEO(bool sixteen_bit);
  // Releases the waiting frame, if any.
  void drop_frame();
  // Waits until the player reports stopped and no frame waits (at most 5 s);
  // sleeps 1 ms between looks when asked.
  bool wait_until_stopped(bool sleep);
  bool copy_rect(GFX_TEXTURE* texture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* first_row,
                 int64_t pitch);
  void release_textures();
  // Draws the picture once uploaded; mode 0 inside the clip rectangle, 1
  // clipped, 2 mirrored.
  bool draw_frame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mode);

  std::unique_ptr<MEDIA_PLAYER> player;              // null until the open worked
  std::atomic<MEDIA_SAMPLE*> waiting{nullptr};       // the mailbox
  int32_t frame_width = 0, frame_height = 0;         // pixels
  int32_t row_size = 0;                              // bytes
  GFX_TEXTURE* single_texture = nullptr;             // owned
  float u_scale = 0.0f, v_scale = 0.0f;              // frame side / texture side
  GFX_TEXTURE* layout_textures[9] = {};              // owned
  int32_t layout_index = VIDEO_SINGLE_TEXTURE;       // 0-3, or 4
  uint32_t texture_format = 0;                       // device format number
  bool sixteen_bit_only;                             // only 565 or 555 frames
  uint32_t bytes_per_pixel = 0;                      // of the frames
  bool dynamic = false;                              // the single texture is dynamic
};

// Start-up hook of display_create: nothing to prepare.
bool video_initialise();
// Null when the file cannot be read, no demuxer takes it, no frame type is
// accepted or its textures cannot be made.
VIDEO* open_video(const UNISTRING& file_name, bool sixteen_bit_only);
