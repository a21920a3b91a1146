// Vertex-shader translation: the test fixtures' eight shaders (the render
// core's families: rigid, skinned with one and two bones, shadows, fire, and
// the numeric-rule sampler) assembled from text, read back from their
// tokens and translated to GLSL, as a device does when a pipeline is made.
// Counters: bytes_per_second of shader text; vs_memchr = time per text byte
// over that of a memchr line count of the same texts (the reference, best of
// five in the same run). BM_TranslateOnly starts from the read tokens.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "platform/gfx/gfx_vertex_shader.h"

namespace {

struct FIXTURES {
  std::vector<std::string> texts;
  std::vector<GFX_VS_PROGRAM> programs;
  GFX_VS_DECLARATION declaration;
  size_t bytes = 0;

  FIXTURES() {
    std::string folder(__FILE__);
    folder = folder.substr(0, folder.rfind('/')) + "/../platform/gfx/tests/fixtures/";
    for (const char* name : {"ffp.vsh", "ffp_addlight1_highlight.vsh", "fleximesh0.vsh", "fleximesh1.vsh",
                             "fleximesh0_shadow.vsh", "tree_shadow_shader.vsh", "mesh_fire.vsh", "numeric_rules.vsh"}) {
      std::ifstream in(folder + name, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      texts.push_back(text.str());
      bytes += texts.back().size();
      std::vector<uint32_t> tokens;
      GFX_VS_PROGRAM program;
      if (!gfx_vs_assemble(texts.back().c_str(), texts.back().size(), 0, &tokens) ||
          !gfx_vs_parse(tokens.data(), tokens.size(), &program)) {
        std::abort();
      }
      programs.push_back(program);
    }
    // Every register the fixtures read, as four floats.
    std::vector<uint32_t> tokens = {0x20000000u};
    for (uint32_t input = 0; input < 5; ++input) tokens.push_back(0x40030000u | input);
    tokens.push_back(0xFFFFFFFFu);
    if (!gfx_vs_parse_declaration(tokens.data(), tokens.size(), &declaration)) std::abort();
  }
};

FIXTURES& fixtures() {
  static FIXTURES instance;
  return instance;
}

double memchr_seconds_per_byte() {
  double best = 0;
  for (int run = 0; run < 5; ++run) {
    const double begin = bench_thread_seconds();
    size_t lines = 0;
    for (int repeat = 0; repeat < 1000; ++repeat) {
      for (const std::string& text : fixtures().texts) {
        const char* at = text.data();
        const char* end = at + text.size();
        while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr) {
          ++lines, ++at;
        }
      }
    }
    benchmark::DoNotOptimize(lines);
    const double per_byte = (bench_thread_seconds() - begin) / (1000.0 * static_cast<double>(fixtures().bytes));
    if (run == 0 || per_byte < best) best = per_byte;
  }
  return best;
}

// Runs work once per iteration over all the fixtures and reports the
// text-byte rate and the ratio to the memchr reference.
template <typename WORK>
void measure(benchmark::State& state, WORK work) {
  const double reference = memchr_seconds_per_byte();
  const double begin = bench_thread_seconds();
  for (auto _ : state) work();
  const double per_byte = (bench_thread_seconds() - begin) /
                          (static_cast<double>(state.iterations()) * static_cast<double>(fixtures().bytes));
  state.counters["vs_memchr"] = benchmark::Counter(per_byte / reference);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixtures().bytes));
}

void BM_AssembleAndTranslate(benchmark::State& state) {
  measure(state, [] {
    for (const std::string& text : fixtures().texts) {
      std::vector<uint32_t> tokens;
      GFX_VS_PROGRAM program;
      if (!gfx_vs_assemble(text.c_str(), text.size(), 0, &tokens) || !gfx_vs_parse(tokens.data(), tokens.size(), &program)) {
        std::abort();
      }
      std::string glsl = gfx_vs_to_glsl(program, fixtures().declaration);
      benchmark::DoNotOptimize(glsl.data());
    }
  });
}

void BM_TranslateOnly(benchmark::State& state) {
  measure(state, [] {
    for (const GFX_VS_PROGRAM& program : fixtures().programs) {
      std::string glsl = gfx_vs_to_glsl(program, fixtures().declaration);
      benchmark::DoNotOptimize(glsl.data());
    }
  });
}

BENCHMARK(BM_AssembleAndTranslate);
BENCHMARK(BM_TranslateOnly);

}  // namespace
