// Reading a large "export_descr_buildings.txt" against the tokenizer's word
// walk over the same bytes.
//
// The file is generated at the size limit of the format: 64 types of 9
// levels, each with 9 plugins of 9 levels, every level holding capability
// lines with guards, a requirement and upgrades (about 1.8 MB). The game
// folder is building_game_folder.h's with the texts of the level names, so
// every level also looks up its texts and tries its pictures on disk as a
// real load does.
// Measured, in bytes of the building file per second:
//   words      a reader over the text walking every word of every line: the floor
//   buildings  BUILDING_DB::load_from over the same text (picture variants,
//              text tables, types, checks after loading)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/db/campaign/building_db.h"
#include "game/db/campaign/tests/building_game_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

const char UI_BUILDINGS[] = "lookup_variants\n{\nfen keshan\n}\n";

// requirement: the condition of every level but the first.
std::string level_block(const std::string& name, int32_t index, int32_t count, bool plugin,
                        const char* requirement = "factions { keshan, green, } or port") {
  std::string text = "\t\t" + name;
  text.append(index ? " requires " : "").append(index ? requirement : "").append("\n");
  text += "\t\t{\n";
  if (plugin) {
    text += "\t\t\tbuilding_min l0\n";
  } else {
    text += "\t\t\tcapability\n\t\t\t{\n";
    for (int32_t c = 0; c < 12; ++c) {
      text += "\t\t\t\tlaw_bonus bonus " + std::to_string(c) + " requires building_present_min_level t0 l0\n";
      text += "\t\t\t\tagent spy 1 requires not marian_reforms and building_factions { red, }\n";
    }
    text += "\t\t\t}\n";
  }
  text += "\t\t\tconstruction 2\n\t\t\tcost 400\n\t\t\tsettlement_min village\n\t\t\tupgrades\n\t\t\t{\n";
  const char* prefix = plugin ? "p" : "l";
  if (index + 1 < count) text += std::string("\t\t\t\t") + prefix + std::to_string(index + 1) + "\n";
  text += "\t\t\t}\n\t\t}\n";
  return text;
}

std::string make_buildings_file() {
  std::string text = "hidden_resources river_port sacred_grove\n";
  const char* const strands[4] = {"t0", "core_building", "defenses", "port_buildings"};
  for (int32_t t = 0; t < 64; ++t) {
    const std::string number = std::to_string(t);
    text.append("building ").append(t < 4 ? strands[t] : "t").append(t < 4 ? "" : number.c_str());
    text.append("\n{\n\tlevels");
    // The core building fits the cultures: two levels for keshan, one for fen.
    const int32_t levels = t == 1 ? 2 : 9;
    const char* requirement = t == 1 ? "factions { keshan, }" : "factions { keshan, green, } or port";
    for (int32_t l = 0; l < levels; ++l) text.append(" l").append(std::to_string(l));
    text.append("\n\t{\n");
    for (int32_t l = 0; l < levels; ++l) {
      text.append(level_block(std::string(1, 'l').append(std::to_string(l)), l, levels, false, requirement));
    }
    text.append("\t}\n\tplugins");
    for (int32_t p = 0; p < 9; ++p) text.append(" plugin").append(std::to_string(p));
    text.append("\n\t{\n");
    for (int32_t p = 0; p < 9; ++p) {
      text.append("\tplugin")
          .append(std::to_string(p))
          .append("\n\t{\n\tlevels p0 p1 p2 p3 p4 p5 p6 p7 p8\n\t{\n");
      for (int32_t l = 0; l < 9; ++l)
        text.append(level_block(std::string(1, 'p').append(std::to_string(l)), l, 9, true));
      text.append("\t}\n\t}\n");
    }
    text.append("\t}\n}\n");
  }
  return text;
}

// The game folder, made once; the generated file.
const std::string& game_folder_and_file() {
  static std::string file;
  if (!file.empty()) return file;
  if (!make_building_game_folder("/tmp/bench_buildings_XXXXXX",
                                 {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "p0", "p1", "p2",
                                  "p3", "p4", "p5", "p6", "p7", "p8"}))
    std::abort();
  file = make_buildings_file();
  return file;
}

void words(benchmark::State& state) {
  const std::string& file = game_folder_and_file();
  uint64_t count = 0;
  for (auto _ : state) {
    SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), file.data(),
                         static_cast<uint32_t>(file.size()));
    do {
      while (!reader.at_line_end()) {
        count += static_cast<uint64_t>(reader.token_length());
        if (!reader.next_token()) break;
      }
    } while (reader.next_line());
  }
  benchmark::DoNotOptimize(count);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}

void buildings(benchmark::State& state) {
  const std::string& file = game_folder_and_file();
  for (auto _ : state) {
    data_error_reset();
    SCRIPT_READER ui(UNISTRING("descr_ui_buildings.txt"), UI_BUILDINGS, sizeof(UI_BUILDINGS) - 1);
    SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), file.data(),
                         static_cast<uint32_t>(file.size()));
    if (!building_db().load_from(ui, reader)) {
      state.SkipWithError(data_error_text());
      break;
    }
    state.PauseTiming();
    building_db().unload();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}

}  // namespace

BENCHMARK(words)->Unit(benchmark::kMillisecond);
BENCHMARK(buildings)->Unit(benchmark::kMillisecond);
