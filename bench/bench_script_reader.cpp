// Tokenizing a large data file against a plain memchr scan of the same bytes.
//
// A data file of about 16 MB is generated in the shape of the unit and
// building files (a keyword, blanks or a tab, words and numbers separated by
// commas, comments, blank lines, blocks), once with CR LF and once with LF
// line ends (the LF file takes the extra pass that adds a CR before each LF).
// Measured, in bytes of the file per second:
//   memchr_lines     memchr over the buffer for every LF: the floor
//   load             a reader made over the text, nothing walked: the copy
//                    into its buffer (and the LF file's added CRs)
//   words            every word of every line walked by a reader already
//                    made over the text: the walk alone, the load left out
//   fields_numbers   the same walk reading each line's keyword, then fields
//                    and numbers as the database readers do (walk alone)
// A walk writes zeros into the reader's buffer, so each iteration walks a
// fresh reader; making it (and freeing it) lies outside the timed part, both
// on the thread clock of vs_memchr and in the CPU time Google Benchmark shows.
// The reader benchmarks carry vs_memchr: the memchr scan's time over theirs,
// both measured in the same run (the share of memchr speed they reach).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_clock.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr size_t TARGET_SIZE = 16u << 20;

std::string make_data_file(bool crlf) {
  const char* end = crlf ? "\r\n" : "\n";
  std::string text;
  text.reserve(TARGET_SIZE + 4096);
  char line[256];
  for (int record = 0; text.size() < TARGET_SIZE; ++record) {
    text += "; record ";
    text += std::to_string(record);
    text += end;
    std::snprintf(line, sizeof line, "type             unit_%05d%s", record, end);
    text += line;
    std::snprintf(line, sizeof line, "dictionary       unit_%05d      ; Unit %d%s", record, record, end);
    text += line;
    std::snprintf(line, sizeof line, "category\tinfantry%s", end);
    text += line;
    std::snprintf(line, sizeof line, "soldier          unit_%05d, %d, %d, %.1f%s", record, 40 + record % 80, record % 5,
                  1.5 + (record % 7) * 0.25, end);
    text += line;
    std::snprintf(line, sizeof line, "stat_pri         %d, %d, pilum, 35, 2, thrown, blade, piercing, spear, 25 ,1%s",
                  record % 13, record % 3, end);
    text += line;
    std::snprintf(line, sizeof line, "stat_cost        1, %d, %d, %d, %d, %d%s", 300 + record % 400, 100 + record % 50,
                  record % 30, record % 40, 200 + record % 100, end);
    text += line;
    text += "attributes       sea_faring, hide_forest, can_sap";
    text += end;
    text += "ownership        romans_julii, romans_brutii, romans_scipii";
    text += end;
    text += end;
  }
  return text;
}

const std::string& data_file(bool crlf) {
  static const std::string with_crlf = make_data_file(true);
  static const std::string with_lf = make_data_file(false);
  return crlf ? with_crlf : with_lf;
}

size_t memchr_lines(const std::string& text) {
  size_t lines = 0;
  const char* p = text.data();
  const char* stop = p + text.size();
  while (const void* hit = std::memchr(p, '\n', static_cast<size_t>(stop - p))) {
    ++lines;
    p = static_cast<const char*>(hit) + 1;
  }
  return lines;
}

// Seconds of the memchr scan of text, best of 10.
double memchr_seconds(const std::string& text) {
  return bench_best_seconds(10, [&text] { benchmark::DoNotOptimize(memchr_lines(text)); });
}

// Times the loop of a reader benchmark around body and sets vs_memchr.
template <typename BODY>
void against_memchr(benchmark::State& state, const std::string& text, BODY body) {
  const double reference = memchr_seconds(text);
  double best = 0.0;
  for (auto _ : state) {
    const double begin = bench_thread_seconds();
    body();
    const double seconds = (bench_thread_seconds() - begin);
    if (best == 0.0 || seconds < best) best = seconds;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["vs_memchr"] = reference / best;
}

// The same for a walk over a reader made over text before the timed part.
template <typename BODY>
void walk_against_memchr(benchmark::State& state, const std::string& text, BODY body) {
  const double reference = memchr_seconds(text);
  const UNISTRING name("descr_bench.txt");
  double best = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto reader = std::make_unique<SCRIPT_READER>(name, text.data(), static_cast<uint32_t>(text.size()));
    state.ResumeTiming();
    const double begin = bench_thread_seconds();
    body(*reader);
    const double seconds = (bench_thread_seconds() - begin);
    state.PauseTiming();
    reader.reset();
    state.ResumeTiming();
    if (best == 0.0 || seconds < best) best = seconds;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["vs_memchr"] = reference / best;
}

void BM_memchr_lines(benchmark::State& state) {
  const std::string& text = data_file(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(memchr_lines(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_script_reader_load(benchmark::State& state) {
  const std::string& text = data_file(state.range(0) != 0);
  UNISTRING name("descr_bench.txt");
  against_memchr(state, text, [&] {
    SCRIPT_READER reader(name, text.data(), static_cast<uint32_t>(text.size()));
    benchmark::DoNotOptimize(reader.cursor());
  });
}

void BM_script_reader_words(benchmark::State& state) {
  const std::string& text = data_file(state.range(0) != 0);
  walk_against_memchr(state, text, [](SCRIPT_READER& reader) {
    size_t words = 0;
    bool more = !reader.at_word_end() || reader.next_line();
    while (more) {
      while (!reader.at_word_end()) {
        benchmark::DoNotOptimize(reader.read_word_and_advance());
        ++words;
      }
      more = reader.next_line();
    }
    benchmark::DoNotOptimize(words);
  });
}

void BM_script_reader_fields_numbers(benchmark::State& state) {
  const std::string& text = data_file(state.range(0) != 0);
  walk_against_memchr(state, text, [](SCRIPT_READER& reader) {
    int64_t sum = 0;
    double total = 0.0;
    bool more = !reader.at_word_end() || reader.next_line();
    while (more) {
      bool numbers = reader.is_keyword("stat_cost") || reader.is_keyword("soldier");
      reader.read_word();
      reader.next_token();
      while (!reader.at_line_end() && reader.cursor() < reader.end()) {
        if (numbers && reader.at_number()) {
          total += reader.read_float();
        } else if (reader.at_number()) {
          sum += reader.read_int();
        } else {
          benchmark::DoNotOptimize(reader.read_field());
        }
        if (!reader.next_field()) break;
      }
      more = reader.next_line();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(total);
  });
}

}  // namespace

// Argument: 1 = CR LF line ends, 0 = LF.
BENCHMARK(BM_memchr_lines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_script_reader_load)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_script_reader_words)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_script_reader_fields_numbers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
