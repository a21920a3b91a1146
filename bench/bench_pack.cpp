// Pack lookups and whole-file reads.
//
// A pack of 2,000 small entries plus one 1 MB entry is written with the pack
// writer into a private temporary folder and mounted once; a 1 MB disk file
// lies beside it. Measured: pack_contains for names the pack holds (asked in
// mixed case with '/' separators, as readers ask) and for names it does not
// hold, and opening a 1 MB file whole (one read into one buffer) from the
// pack and from disk, and reading the pack entry through the 2048-byte window.
//
// Reference for the lookups, measured in the same run: a
// std::unordered_map<std::u16string, entry range> of the same names, asked the
// same keys already normalised and made into strings (BM_MapHit, BM_MapMiss;
// the pack lookup normalises each name as well). The counter vs_map is the
// pack lookup's time over the map's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/bench_clock.h"
#include "platform/sys/sys_path.h"
#include "tools/pack/pack_writer.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/pack_file.h"

namespace {

constexpr int NAME_COUNT = 2000;
constexpr uint32_t BIG_SIZE = 1 << 20;

struct BENCH_PACK {
  std::string folder;
  std::vector<std::u16string> names;    // held by the pack, asked as readers ask
  std::vector<std::u16string> missing;  // not in the pack
  std::u16string big_entry;             // 1 MB entry name
  std::u16string big_disk;              // 1 MB disk file
  PACK_FILE* pack = nullptr;

  BENCH_PACK() {
    char pattern[] = "/tmp/bench_pack_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    std::vector<uint8_t> small(64, 'x');
    std::vector<uint8_t> big(BIG_SIZE);
    for (uint32_t i = 0; i < BIG_SIZE; ++i) big[i] = static_cast<uint8_t>(i * 31);
    PACK_WRITER writer;
    if (!writer.set_format('1', 16)) std::abort();
    char text[96];
    for (int i = 0; i < NAME_COUNT; ++i) {
      std::snprintf(text, sizeof text, "data/Folder%02d/Unit_File_%04d.txt", i % 40, i);
      names.push_back(sys_utf8_to_utf16(text));
      if (!writer.add_bytes(names.back().c_str(), small.data(), small.size())) std::abort();
      std::snprintf(text, sizeof text, "data/Folder%02d/Unit_File_%04d.tga", i % 40, i);
      missing.push_back(sys_utf8_to_utf16(text));
    }
    big_entry = u"data/big.bin";
    if (!writer.add_bytes(big_entry.c_str(), big.data(), big.size())) std::abort();
    const std::string pack_path = folder + "/bench.pak";
    if (!writer.write(pack_path.c_str())) std::abort();
    const std::string disk_path = folder + "/big.bin";
    FILE* out = std::fopen(disk_path.c_str(), "wb");
    if (!out || std::fwrite(big.data(), 1, big.size(), out) != big.size()) std::abort();
    std::fclose(out);
    big_disk = sys_utf8_to_utf16(disk_path.c_str());
    pack = pack_mount(sys_utf8_to_utf16(pack_path.c_str()).c_str(), 0);
    if (!pack) std::abort();
  }
  ~BENCH_PACK() {
    pack_unmount(pack);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
};

BENCH_PACK& bench_pack() {
  static BENCH_PACK pack;
  return pack;
}

using MAP = std::unordered_map<std::u16string, std::pair<uint32_t, uint32_t>>;

// The reference map: every name of the pack under its normalised key.
const MAP& reference_map() {
  static const MAP map = [] {
    MAP made;
    char16_t key[PACK_KEY_LENGTH_MAXIMUM + 1];
    for (const std::u16string& name : bench_pack().names) {
      pack_normalise_name(name.c_str(), key);
      made.emplace(key, std::make_pair(0u, 64u));
    }
    return made;
  }();
  return map;
}

// The normalised keys of names, as map keys.
std::vector<std::u16string> keys_of(const std::vector<std::u16string>& names) {
  std::vector<std::u16string> keys;
  char16_t key[PACK_KEY_LENGTH_MAXIMUM + 1];
  for (const std::u16string& name : names) {
    pack_normalise_name(name.c_str(), key);
    keys.emplace_back(key);
  }
  return keys;
}

// Seconds per lookup of each of names through lookup, best of 5 passes.
template <typename LOOKUP>
double seconds_per_lookup(const std::vector<std::u16string>& names, LOOKUP lookup) {
  double best = 0.0;
  for (int pass = 0; pass < 5; ++pass) {
    const double begin = bench_thread_seconds();
    for (int round = 0; round < 20; ++round) {
      for (const std::u16string& name : names) benchmark::DoNotOptimize(lookup(name));
    }
    const double seconds = (bench_thread_seconds() - begin) / (20.0 * names.size());
    if (pass == 0 || seconds < best) best = seconds;
  }
  return best;
}

void lookups(benchmark::State& state, const std::vector<std::u16string>& names, bool through_pack) {
  const MAP& map = reference_map();
  const std::vector<std::u16string> keys = keys_of(names);
  const auto in_pack = [](const std::u16string& name) { return pack_contains(name.c_str()); };
  const auto in_map = [&map](const std::u16string& key) { return map.find(key) != map.end(); };
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(through_pack ? in_pack(names[i]) : in_map(keys[i]));
    if (++i == names.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  if (through_pack) state.counters["vs_map"] = seconds_per_lookup(names, in_pack) / seconds_per_lookup(keys, in_map);
}

void BM_PackContainsHit(benchmark::State& state) { lookups(state, bench_pack().names, true); }
BENCHMARK(BM_PackContainsHit);

void BM_PackContainsMiss(benchmark::State& state) { lookups(state, bench_pack().missing, true); }
BENCHMARK(BM_PackContainsMiss);

void BM_MapHit(benchmark::State& state) { lookups(state, bench_pack().names, false); }
BENCHMARK(BM_MapHit);

void BM_MapMiss(benchmark::State& state) { lookups(state, bench_pack().missing, false); }
BENCHMARK(BM_MapMiss);

void read_whole(benchmark::State& state, const std::u16string& name) {
  for (auto _ : state) {
    INPUT_FILE file;
    if (!file.open(name.c_str(), true)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(file.get_byte());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BIG_SIZE));
}

void BM_ReadWholePackEntry1MB(benchmark::State& state) { read_whole(state, bench_pack().big_entry); }
BENCHMARK(BM_ReadWholePackEntry1MB);

void BM_ReadWholeDiskFile1MB(benchmark::State& state) { read_whole(state, bench_pack().big_disk); }
BENCHMARK(BM_ReadWholeDiskFile1MB);

void BM_ReadPackEntryWindowed1MB(benchmark::State& state) {
  const std::u16string& name = bench_pack().big_entry;
  uint8_t chunk[64];
  for (auto _ : state) {
    INPUT_FILE file;
    if (!file.open(name.c_str(), false)) state.SkipWithError("open failed");
    while (file.read(chunk, sizeof chunk) == sizeof chunk) {
    }
    benchmark::DoNotOptimize(chunk[0]);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BIG_SIZE));
}
BENCHMARK(BM_ReadPackEntryWindowed1MB);

}  // namespace
