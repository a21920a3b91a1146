// Reading a large "export_descr_buildings.txt" against the tokenizer's word
// walk over the same bytes.
//
// The file is generated at the size limit of the format: 64 types of 9
// levels, each with 9 plugins of 9 levels, every level holding capability
// lines with guards, a requirement and upgrades (about 6 MB). The game folder
// is a temporary folder with two cultures, four factions, the text table of
// the level names and the generic construction picture, so every level also
// looks up its texts and tries its pictures on disk as a real load does.
// Measured, in bytes of the building file per second:
//   words      a reader over the text walking every word of every line: the floor
//   buildings  BUILDING_DB::load_from over the same text (picture variants,
//              text tables, types, checks after loading)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/db/campaign/building_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/front_end/shared_text.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

const char CULTURES[] =
    "symbol s\nsiege s\nblockade b\nculture keshan\nportrait_mapping keshan\n{\nvillage\n{\nnormal v\ncard v\n}\n"
    "town\n{\nnormal v\ncard v\n}\n}\nport_land a\nport_sea b\nport_land a\nport_sea b\nport_land a\nport_sea b\n"
    "spy a b c 1 1 1\nassassin a b c 1 1 1\ndiplomat a b c 1 1 1\nadmiral a b c 1 1 1\nculture fen\n"
    "portrait_mapping keshan\n{\nvillage\n{\nnormal v\ncard v\n}\ntown\n{\nnormal v\ncard v\n}\n}\nport_land a\nport_sea b\nport_land a\n"
    "port_sea b\nport_land a\nport_sea b\nspy a b c 1 1 1\nassassin a b c 1 1 1\ndiplomat a b c 1 1 1\n"
    "admiral a b c 1 1 1\n";
const char FACTIONS[] = "faction red\nculture keshan\nfaction blue\nculture keshan\nfaction green\nculture fen\n"
                        "faction slave\nculture fen\n";
const char UI_BUILDINGS[] = "lookup_variants\n{\nfen keshan\n}\n";

std::string level_block(const std::string& name, int32_t index, int32_t count, bool plugin) {
  std::string text = "\t\t" + name + (index ? " requires factions { keshan, green, } or port\n" : "\n");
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
  for (int32_t t = 0; t < 64; ++t) {
    std::string name = t == 0 ? "t0" : t == 1 ? "core_building" : t == 2 ? "defenses" : t == 3 ? "port_buildings"
                                                                                          : "t" + std::to_string(t);
    text += "building " + name + "\n{\n\tlevels";
    const int32_t levels = t == 1 ? 1 : 9;
    for (int32_t l = 0; l < levels; ++l) text += " l" + std::to_string(l);
    text += "\n\t{\n";
    for (int32_t l = 0; l < levels; ++l) text += level_block("l" + std::to_string(l), l, levels, false);
    text += "\t}\n\tplugins";
    for (int32_t p = 0; p < 9; ++p) text += " plugin" + std::to_string(p);
    text += "\n\t{\n";
    for (int32_t p = 0; p < 9; ++p) {
      text += "\tplugin" + std::to_string(p) + "\n\t{\n\tlevels p0 p1 p2 p3 p4 p5 p6 p7 p8\n\t{\n";
      for (int32_t l = 0; l < 9; ++l) text += level_block("p" + std::to_string(l), l, 9, true);
      text += "\t}\n\t}\n";
    }
    text += "\t}\n}\n";
  }
  return text;
}

void write_utf16(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
  for (char c : text) out.put(c == '~' ? static_cast<char>(0xAC) : c).put(0);
}

// The game folder, made once; the generated file.
const std::string& game_folder_and_file() {
  static std::string file;
  if (!file.empty()) return file;
  char folder[] = "/tmp/bench_buildings_XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  std::filesystem::create_directories(std::string(folder) + "/data/text");
  std::filesystem::create_directories(std::string(folder) + "/data/ui/generic");
  std::filesystem::current_path(folder);
  std::ofstream("data/ui/generic/#generic_construction.tga") << "picture";
  std::string texts = "~{generic_repair}R~{generic_repair_desc}R~{generic_dismantle}D~{generic_dismantle_desc}D";
  for (const char* prefix : {"l", "p"}) {
    for (int32_t i = 0; i < 9; ++i) {
      std::string key = prefix + std::to_string(i);
      texts += "~{" + key + "}" + key + "~{" + key + "_desc}d~{" + key + "_desc_short}s";
    }
  }
  write_utf16("data/text/export_buildings.txt", texts);
  load_string_tables();
  SCRIPT_READER cultures(UNISTRING("descr_cultures.txt"), CULTURES, sizeof(CULTURES) - 1);
  SCRIPT_READER factions(UNISTRING("descr_sm_factions.txt"), FACTIONS, sizeof(FACTIONS) - 1);
  if (!culture_db().load(cultures) || !faction_db().load(factions)) std::abort();
  file = make_buildings_file();
  return file;
}

void words(benchmark::State& state) {
  const std::string& file = game_folder_and_file();
  uint64_t count = 0;
  for (auto _ : state) {
    SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), file.data(), static_cast<uint32_t>(file.size()));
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
    SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), file.data(), static_cast<uint32_t>(file.size()));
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
