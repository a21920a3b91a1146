// Model file loading.
//
// A generated model of about 20 MB (an animation of 200 nodes over 100 keys
// and some 3,700 rigid tubes of 128 vertices, each on its own node) is written
// by tools/hfm_gen into a private temporary folder. BM_LoadModel loads it
// through HFM_FILE::load (buffered reads, every chunk reader, the link after
// the load); BM_ReadWholeFile reads the same file whole with stdio, the
// reference measured in the same run. Both report MB/s of file bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hfm/loader/hfm_file.h"
#include "tools/hfm_gen/hfm_gen_model.h"

namespace {

struct BENCH_MODEL {
  std::string folder;
  std::string path;
  size_t size = 0;

  BENCH_MODEL() {
    char pattern[] = "/tmp/bench_hfm_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    path = folder + "/big.hfm";
    HFM_GEN_MODEL model;
    HFM_GEN_ANIMATION animation;
    for (int k = 0; k < 100; ++k) animation.key_times.push_back(static_cast<float>(k));
    for (int n = 0; n < 200; ++n) {
      HFM_GEN_NODE node;
      node.name = "node" + std::to_string(n);
      node.parent = n - 1;
      for (int k = 0; k < 100; ++k) {
        node.rotations.push_back(HFM_QUATERNION{0.0f, 0.0f, 0.01f * static_cast<float>(k % 7), 1.0f});
        node.positions.push_back({0.0f, 0.01f * static_cast<float>(k), 0.0f});
      }
      animation.nodes.push_back(node);
    }
    model.animations.push_back(animation);
    const HFM_RIGID_DATA tube = hfm_gen_tube("tube", 1.0f, 0.0f, 2.0f, 64, 0);
    const size_t tube_bytes = hfm_gen_record_bytes(tube).size();
    const size_t tubes = (20u << 20) / tube_bytes;
    for (size_t i = 0; i < tubes; ++i) {
      model.rigid_records.push_back(tube);
      model.rigid_records.back().set_object_index(static_cast<int32_t>(i % 200));
    }
    if (!hfm_gen_write_model(model, path)) std::abort();
    size = std::filesystem::file_size(path);
  }
  ~BENCH_MODEL() { std::filesystem::remove_all(folder); }
};

BENCH_MODEL& bench_model() {
  static BENCH_MODEL instance;
  return instance;
}

void BM_LoadModel(benchmark::State& state) {
  const BENCH_MODEL& model = bench_model();  // made before the clock runs
  HFM_FILE file;
  for (auto _ : state) {
    if (!file.load(model.path.c_str(), false)) std::abort();
    benchmark::DoNotOptimize(file.model_data.rigid_records.count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(model.size));
}

void BM_ReadWholeFile(benchmark::State& state) {
  const BENCH_MODEL& model = bench_model();
  std::vector<char> buffer(model.size);
  for (auto _ : state) {
    FILE* in = std::fopen(model.path.c_str(), "rb");
    if (!in || std::fread(buffer.data(), 1, buffer.size(), in) != buffer.size()) std::abort();
    std::fclose(in);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(model.size));
}

BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
