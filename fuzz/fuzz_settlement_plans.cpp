// Fuzz target: the settlement plan readers.
//
// At start the target copies the sample game's data folder into a fresh
// temporary folder, makes it the working folder and reads the cultures,
// factions, beliefs, buildings and climates the plans name. The first byte
// of an input chooses the reader (its value modulo the number of readers,
// so that readers can be added at the end):
//   0  the whole plan file ("descr_settlement_plan.txt") through
//      SETTLEMENT_PLAN_DB::load_from, then a plan-set choice;
//   1  a plan body: the input stands in for town_b.txt inside the sample
//      plan file (the sample's groups and slots are defined before it);
//   2  a borders line and its wall-feature block, limits required when the
//      second byte is odd;
//   3  the strategic sundries file ("descr_strat_sundries.txt") through
//      STRAT_SUNDRIES_DB::read; for a file that loads, the models and a
//      marker and a linked marker of every type, made and destroyed.
// Checks that a loaded database keeps its limits (at most 50 slots and
// gateway slots a plan, 299 wall features, clockwise limits of 3 or more
// points; at most 13 sundry types of one model line each, a failed read
// reported as a data error, marker serials running on from the type count). Any read outside the buffer, undefined behaviour or leak is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/campaign/world/climates.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/campaign/strategy_map/sundry.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/units/settlement_plan_reader.h"
#include "game/db/units/strat_sundries_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/random_generator.h"

namespace {

std::string& sample_plan_text() {
  static std::string text;
  return text;
}

bool make_game_folder() {
  char folder[] = "/tmp/fuzz_settlement_plans_XXXXXX";
  if (!mkdtemp(folder)) return false;
  std::error_code error;
  std::filesystem::copy(std::filesystem::path(VALDREC_SOURCE_DIR) / "data", std::filesystem::path(folder) / "data",
                        std::filesystem::copy_options::recursive, error);
  if (error) return false;
  std::filesystem::current_path(folder);
  std::ifstream in("data/descr_settlement_plan.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  sample_plan_text() = text.str();
  load_string_tables();
  return load_cultures() && load_factions() && load_belief_database() && building_db().load() &&
         climate_db().load();
}

void check_plans() {
  for (int32_t i = 0; i < SETTLEMENT_PLAN_DB::plan_count(); ++i) {
    const SETTLEMENT_PLAN& plan = *SETTLEMENT_PLAN_DB::plan_at(i);
    if (plan.slots.size() > 50 || plan.ambients.size() > 50 || plan.group.child_count() > 1500) std::abort();
    if (plan.borders.feature_count > 299) std::abort();
    if (plan.borders.feature_count > 0 &&
        (plan.borders.limits.point_count() < 3 || !plan.borders.limits.is_clockwise())) {
      std::abort();
    }
  }
}

void read_plan_file(const uint8_t* data, size_t size) {
  SCRIPT_READER reader(UNISTRING("descr_settlement_plan.txt"), data, static_cast<uint32_t>(size));
  if (SETTLEMENT_PLAN_DB::load_from(reader)) {
    check_plans();
    RANDOM_GENERATOR generator;
    generator.seed(static_cast<uint32_t>(size));
    SETTLEMENT_PLAN_DB::choose_plan_set(SETTLEMENT_PLAN_KEY(), &generator);
    SETTLEMENT_PLAN_DB::choose_fort_plan(0, SETTLEMENT_PLAN_KEY(), &generator);
  }
  SETTLEMENT_PLAN_DB::unload();
}

void read_plan_body(const uint8_t* data, size_t size) {
  {
    std::ofstream out("data/settlement_plans/town_b.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string& text = sample_plan_text();
  SCRIPT_READER reader(UNISTRING("descr_settlement_plan.txt"), text.data(), static_cast<uint32_t>(text.size()));
  if (SETTLEMENT_PLAN_DB::load_from(reader)) check_plans();
  SETTLEMENT_PLAN_DB::unload();
}

void read_borders(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const bool limits_required = (data[0] & 1) != 0;
  SCRIPT_READER reader(UNISTRING("borders.txt"), data + 1, static_cast<uint32_t>(size - 1));
  PLAN_BORDERS borders;
  if (read_plan_borders(reader, borders, limits_required) && borders.feature_count > 0 &&
      borders.limits.point_count() < 3) {
    std::abort();
  }
}

void read_sundries(const uint8_t* data, size_t size) {
  STRAT_SUNDRIES_DB& db = strat_sundries_db();
  SCRIPT_READER reader(UNISTRING("descr_strat_sundries.txt"), data, static_cast<uint32_t>(size));
  if (db.read(reader)) {
    if (db.type_count() < 0 || db.type_count() > STRAT_SUNDRY_TYPE_MAXIMUM) std::abort();
    db.create_models();
    if (db.serial_counter() != db.type_count()) std::abort();
    for (int32_t i = 0; i < db.type_count(); ++i) {
      if (db.type(i).model_count != 1) std::abort();
      SUNDRY* marker = db.create_marker(db.type(i).name);
      STRAT_SUNDRY* linked = db.create_linked_marker(db.type(i).name);
      if (!marker || !linked || linked->serial != marker->serial + 1 || linked->path_display != -1) std::abort();
      HF_DELETE(marker);
      HF_DELETE(linked);
    }
  } else if (!data_error_reported()) {
    std::abort();
  }
  db.unload();
  model_db_clear_created();
}

using READER = void (*)(const uint8_t*, size_t);
const READER READERS[] = {read_plan_file, read_plan_body, read_borders, read_sundries};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = make_game_folder();
  if (!ready) std::abort();
  if (size == 0) return 0;
  data_error_reset();
  READERS[data[0] % (sizeof READERS / sizeof READERS[0])](data + 1, size - 1);
  data_error_reset();
  return 0;
}
