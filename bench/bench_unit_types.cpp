// Reading a generated "export_descr_unit.txt" of 500 types (the table's
// capacity) against the tokenizer's word walk over the same bytes.
//
// The types cycle through five kinds of record (heavy infantry with officers,
// archers with a projectile and a secondary weapon, horse cavalry with a
// mount effect, elephants with a mount weapon, war dogs with their animals)
// over the fixed tables of unit_fixture.h, so every record runs its mount,
// projectile, animal and battle-model checks as a real load does.
// Measured, on the thread's CPU clock:
//   words       a reader over the text walking every word of every line: the floor
//   unit_types  UNIT_DB::load_from over the same text; counters types_per_s
//               and vs_words (the word walk's time over the load's, both
//               measured in the same run)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/bench_clock.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/db/units/unit_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

constexpr int32_t TYPE_COUNT = 500;

const char* const KIND_LINES[5] = {
    "category\tinfantry\nclass\t\theavy\nsoldier\t\tkeshan_infantry, 40, 0, 1.0, 0.4, 1.7\n"
    "officer\t\tkeshan_officer\nofficer\t\tkeshan_officer\n",
    "category\tinfantry\nclass\t\tmissile\nsoldier\t\tfen_skirmisher, 40, 0\n",
    "category\tcavalry\nclass\t\tlight\nsoldier\t\tkeshan_rider, 24, 0\nmount\t\thorse\n"
    "mount_effect\telephant -2, camel +1\n",
    "category\tcavalry\nclass\t\theavy\nsoldier\t\tkeshan_rider, 12, 6\nmount\t\telephant\n",
    "category\thandler\nclass\t\tlight\nsoldier\t\tfen_peasant, 10, 30\nanimal\t\twardogs\n",
};

const char* const KIND_WEAPONS[5] = {
    "stat_pri\t9, 3, no, 0, 0, melee, blade, slashing, sword, 25, 1\nstat_pri_attr\tap\n",
    "stat_pri\t6, 2, arrow, 120, 30, missile, archery, piercing, none, 25, 1\nstat_pri_attr\tno\n"
    "stat_sec\t4, 1, no, 0, 0, melee, blade, slashing, knife, 25, 1\nstat_sec_attr\tno\n",
    "stat_pri\t7, 5, no, 0, 0, melee, simple, piercing, spear, 25, 1\nstat_pri_attr\tspear\n"
    "stat_sec\t5, 2, no, 0, 0, melee, blade, slashing, sword, 25, 1\nstat_sec_attr\tno\n",
    "stat_pri\t6, 2, arrow, 100, 20, missile, archery, piercing, none, 25, 1\nstat_pri_attr\tno\n"
    "stat_sec\t14, 20, no, 0, 0, melee, simple, blunt, none, 25, 1\nstat_sec_attr\tarea\n",
    "stat_pri\t3, 1, no, 0, 0, melee, simple, slashing, knife, 25, 1\nstat_pri_attr\tno\n"
    "stat_sec\t8, 6, no, 0, 0, melee, simple, slashing, none, 25, 1\nstat_sec_attr\tno\n",
};

std::string make_unit_file() {
  std::string text = "; generated unit types\n\n";
  for (int32_t i = 0; i < TYPE_COUNT; ++i) {
    const int32_t kind = i % 5;
    const std::string number = std::to_string(i);
    text += "type\t\t\tbench unit " + number + "\ndictionary\t\tbench_unit_" + number + "\n";
    text += KIND_LINES[kind];
    text += "attributes\t\thardy, can_withdraw, hide_forest, legionary_name\n";
    text += "formation\t\t1, 1, 2, 2, 4, square, horde\nstat_health\t\t1, 1\n";
    text += KIND_WEAPONS[kind];
    text +=
        "stat_pri_armour\t\t6, 5, 5, metal\nstat_sec_armour\t\t2, 1, flesh\nstat_heat\t\t2\n"
        "stat_ground\t\t0, 1, -1, -2\nstat_mental\t\t10, disciplined, highly_trained\nstat_charge_dist\t30\n"
        "stat_fire_delay\t\t0\nstat_food\t\t60, 300\nstat_cost\t\t1, 600, 150, 40, 60, " +
        number + "\nownership\t\tkeshan, slave\n\n";
  }
  return text;
}

const std::string& unit_file() {
  static std::string file;
  if (!file.empty()) return file;
  if (!trig_tables_build(TRIG_TABLE_SINE) || !load_unit_fixture_tables()) std::abort();
  file = make_unit_file();
  return file;
}

uint64_t walk_words(const std::string& file) {
  SCRIPT_READER reader(UNISTRING("export_descr_unit.txt"), file.data(), static_cast<uint32_t>(file.size()));
  uint64_t count = 0;
  do {
    while (!reader.at_line_end()) {
      count += static_cast<uint64_t>(reader.token_length());
      if (!reader.next_token()) break;
    }
  } while (reader.next_line());
  return count;
}

// Seconds of the word walk, best of 10.
double words_seconds(const std::string& file) {
  return bench_best_seconds(10, [&file] { benchmark::DoNotOptimize(walk_words(file)); });
}

void words(benchmark::State& state) {
  const std::string& file = unit_file();
  for (auto _ : state) benchmark::DoNotOptimize(walk_words(file));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}

void unit_types(benchmark::State& state) {
  const std::string& file = unit_file();
  const double reference = words_seconds(file);
  double best = 0.0;
  for (auto _ : state) {
    data_error_reset();
    const double begin = bench_thread_seconds();
    SCRIPT_READER reader(UNISTRING("export_descr_unit.txt"), file.data(), static_cast<uint32_t>(file.size()));
    const bool loaded = unit_db().load_from(reader);
    const double seconds = bench_thread_seconds() - begin;
    if (!loaded || unit_db().get_count() != TYPE_COUNT) {
      state.SkipWithError(data_error_text());
      break;
    }
    if (best == 0.0 || seconds < best) best = seconds;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
  if (best > 0.0) {
    state.counters["types_per_s"] = TYPE_COUNT / best;
    state.counters["vs_words"] = reference / best;
  }
}

}  // namespace

BENCHMARK(words)->Unit(benchmark::kMillisecond);
BENCHMARK(unit_types)->Unit(benchmark::kMillisecond);
