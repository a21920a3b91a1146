// The sprite batcher and text.
//   sprites_recording  1,000 textured quads through sprite_begin ... sprite_end
//                      on the recording device (the batcher's own work)
//   sprites_gl         the same on the GL backend (EGL, llvmpipe in CI) at
//                      1024 x 768, with the scene and the present
//   draw_text          a 64-character line of the sample font through a
//                      display font whose glyphs are cached (recording device)
// Counters: items_per_second = quads or glyphs per second; vs_memcpy = the
// time per quad over the time of copying a quad's 128 vertex bytes with
// memcpy, measured in the same run (the least any batcher must do).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_display_open.h"
#include "platform/sys/sys_path.h"
#include "tools/font_gen/font_gen.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/core_font.h"
#include "zi_dudi/display/display_font.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_texture.h"

namespace {

constexpr int32_t QUADS = 1000;

// Seconds per quad of copying its 128 vertex bytes, over many quads.
double reference_seconds_per_quad() {
  std::vector<uint8_t> from(size_t{QUADS} * 128, 7), to(from.size());
  const double start = bench_thread_seconds();
  constexpr int32_t ROUNDS = 2000;
  for (int32_t round = 0; round < ROUNDS; ++round) {
    for (int32_t q = 0; q < QUADS; ++q) std::memcpy(to.data() + q * 128, from.data() + q * 128, 128);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return (bench_thread_seconds() - start) / (double{ROUNDS} * QUADS);
}

TEXTURE* white_texture() {
  IMAGE* image = create_image(8, 8, PIXEL_FORMAT_8888);
  image->lock_write().fill(0, 0, 8, 8, COLOUR{255, 255, 255, 255});
  TEXTURE* texture = texture_from_image(image, PIXEL_FORMAT_8888, false, 1);
  destroy_image(image);
  return texture;
}

void draw_quads() {
  for (int32_t q = 0; q < QUADS; ++q) {
    const int32_t x = (q * 37) % 600, y = (q * 53) % 440;
    sprite_draw(x, y, x + 24, y + 24, 0.0f, 0.0f, 1.0f, 1.0f);
  }
}

void report(benchmark::State& state, double seconds, int64_t items) {
  state.SetItemsProcessed(items);
  const double per_item = seconds / static_cast<double>(items);
  state.counters["vs_memcpy"] = per_item / reference_seconds_per_quad();
}

// 1,000 quads a frame; on a real device inside a scene, presented.
void sprite_frames(benchmark::State& state, GFX_BACKEND backend, int32_t width) {
  if (!bench_open_display(backend, width)) return state.SkipWithError("no display of this backend");
  const bool real = backend != GFX_BACKEND_RECORDING;
  TEXTURE* texture = white_texture();
  sprite_set_texture(texture);
  sprite_set_render_options(true, true, false);
  double seconds = 0;
  for (auto _ : state) {
    if (!real) gfx_recording_clear_log();
    const double start = bench_thread_seconds();
    if (real) display_begin_scene(true, true);
    sprite_begin();
    draw_quads();
    sprite_end();
    if (real) {
      display_end_scene();
      display_present();
    }
    seconds += bench_thread_seconds() - start;
  }
  sprite_set_texture(nullptr);
  destroy_texture(texture);
  report(state, seconds, state.iterations() * QUADS);
  bench_close_display();
}

void sprites_recording(benchmark::State& state) { sprite_frames(state, GFX_BACKEND_RECORDING, 640); }
void sprites_gl(benchmark::State& state) { sprite_frames(state, GFX_BACKEND_EGL, 1024); }

void draw_text(benchmark::State& state) {
  if (!bench_open_display(GFX_BACKEND_RECORDING, 640)) return state.SkipWithError("no display");
  const std::vector<uint8_t> bytes = font_gen_font_file(14);
  // The reader takes files: the sample font goes through a temporary one.
  const char* name = "/tmp/valdrec_bench_font_14.cuf";
  FILE* out = std::fopen(name, "wb");
  if (out != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  INPUT_FILE file;
  CORE_FONT* core = file.open(sys_utf8_to_utf16(name).c_str(), false) ? create_core_font(file, nullptr) : nullptr;
  file.close();
  std::remove(name);
  DISPLAY_FONT* font = core != nullptr ? create_display_font(core, PIXEL_FORMAT_8888, 0, 1) : nullptr;
  if (font == nullptr) {
    destroy_core_font(core);
    bench_close_display();
    return state.SkipWithError("no font");
  }
  core->build_kerning(33, 94, 192, 1, 0);
  const char16_t* line = u"The quick brown fox jumps over the lazy dog; 0123456789 AVAWAY!";
  const int64_t glyphs = 63 - 9;  // spaces are blanks
  sprite_begin();
  font->draw_text(0, 20, line);  // fills the cache
  double seconds = 0;
  for (auto _ : state) {
    gfx_recording_clear_log();
    const double start = bench_thread_seconds();
    font->draw_text(0, 20, line);
    seconds += bench_thread_seconds() - start;
  }
  sprite_end();
  destroy_display_font(font);
  destroy_core_font(core);
  report(state, seconds, state.iterations() * glyphs);
  bench_close_display();
}

BENCHMARK(sprites_recording)->Unit(benchmark::kMicrosecond);
BENCHMARK(sprites_gl)->Unit(benchmark::kMillisecond);
BENCHMARK(draw_text)->Unit(benchmark::kMicrosecond);

}  // namespace
