#include "game/shell/database_loader.h"

#include "game/util/text/version_registry.h"

#include <cstdio>
#include <cstring>

#include "game/battle/battlefield/geography_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/formations_stand_in.h"
#include "game/campaign/map/ambient_settlements.h"
#include "game/campaign/map/battle_building_ground_models.h"
#include "game/campaign/map/general_features.h"
#include "game/campaign/map/ground_roads.h"
#include "game/campaign/map/terrain_generation_db.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/solar_system.h"
#include "game/campaign/world/triumph_settings.h"
#include "game/db/campaign/ancillary_db.h"
#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/daytype_db.h"
#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/event_images_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/landmark_db.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/movement_modifier_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/db/campaign/trait_db.h"
#include "game/db/units/ship_db.h"
#include "game/db/units/unit_db.h"
#include "game/db/units/unit_group_formation_db.h"
#include "game/db/units/info_level_masks.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/units/strat_sundries_db.h"
#include "game/display/campaign_map/aerial_map_stand_in.h"
#include "game/display/database/display_db_stand_in.h"
#include "game/display/models/scene_lighting_stand_in.h"
#include "game/display/vegetation/vegetation_db_stand_in.h"
#include "game/front_end/front_end_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/multiplayer/chat_filter_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/script/commands/script_commands_stand_in.h"
#include "game/script/triggers/advice_stand_in.h"
#include "game/util/text/byte_form.h"
#include "game/shell/data_paths.h"
#include "game/shell/game_setup.h"
#include "game/shell/shell_options.h"
#include "game/shell/static_blocks.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/ui/framework/ui_data_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/faction_set.h"
#include "game/util/text/script_reader.h"
#include "game/util/tetris_set.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/maths/maths_calculus.h"
#include "zi_dudi/maths/maths_trig.h"

uint8_t database_load_failed = 0;

namespace {

constexpr int32_t DATABASE_LOAD_STEP_COUNT = 49;
// Entries of the shaping table the program asks the library for.
constexpr int32_t MATH_FLOAT_TABLE_ENTRIES = 1000;

TETRIS_SET* shape_set = nullptr;
GEOGRAPHY_TABLE* geography_table = nullptr;
VEGETATION_DB* vegetation_db = nullptr;
SUBTITLES_PANEL* subtitles_panel = nullptr;

// The step being loaded (0 outside a load), and whether a stand-in ran in
// the current part (noted by the table after the part, or by the part itself
// where only it knows).
int32_t current_step = 0;
bool part_ran_stand_in = false;

// What the loader checks after a part: the records of a table that later
// code cannot do without.
using RECORD_COUNT = uint32_t (*)();

// One part of a load step.
struct LOAD_PART {
  int32_t step;                 // 1..49
  const char* name;             // what it loads
  bool stops;                   // false answer stops the load
  bool (*run)();                // the part
  RECORD_COUNT required;        // a table that must not stay empty, or null
  const char* stand_ins[2];     // what the part's stand-in loaders read nothing for, in the
                                // order they run (null: the part is real, or says so itself)
};

// Logs that a stand-in of the current step read nothing.
void note_stand_in(const char* what) {
  part_ran_stand_in = true;
  log_write("Database step %d: %s is a stand-in, nothing read\n", current_step, what);
}

// ---- the parts that are more than one call

bool front_end_block() {
  // The front-end handler, the menu game set-up and the interface singletons
  // (the UI manager with its "object_manager" shortcut target among them).
  create_front_end_block();
  return true;
}

bool string_pool_room() {
  // The original grew the string pool here before walking folders, because
  // its walks held raw string addresses. UNISTRING handles stay valid when
  // the pool grows, so there is nothing to do.
  return true;
}

bool network_defaults() {
  // bytes 0 and 0 (one word), 127, 6, bytes 1 and 0 (one word), then the
  // check-log settings at their defaults, one word a field.
  const CHECK_LOG_SETTINGS log;
  const uint32_t words[NETWORK_DEFAULT_SETTINGS_WORDS] = {0,
                                                          127,
                                                          6,
                                                          1,
                                                          log.use_check_mask,
                                                          log.check_mask,
                                                          static_cast<uint32_t>(log.value_a),
                                                          log.flag_b,
                                                          log.value_c,
                                                          log.full_log_mask,
                                                          log.log_every_tick,
                                                          log.log_from_tick,
                                                          log.log_to_tick,
                                                          log.log_at_tick_0,
                                                          log.mask_at_tick_0,
                                                          log.flag_j};
  get_network_manager()->set_default_settings(words);
  return true;
}

bool fonts() { return load_fonts(); }
bool ui_animations() { return load_ui_animations("data/descr_ui_animations.txt"); }

bool create_shape_set() {
  if (!shape_set) shape_set = HF_NEW(TETRIS_SET);
  return shape_set != nullptr;
}

bool empty_battle_object_grid() {
  // The battlefield object grid lives in the battle block, not built yet:
  // a stand-in in the table.
  return true;
}

bool geography() {
  if (!geography_table) geography_table = HF_NEW(GEOGRAPHY_TABLE);
  if (!geography_table) return false;
  load_geography_cache(geography_table, false);
  return true;
}

bool landscape_object() {
  // The landscape object's first flag belongs to an object not built yet.
  // The battle block's buildings are the groups the battlefield ground sets
  // into the ground; the roads take the block's flag.
  BATTLE* battle = get_battle();
  BATTLE_BUILDING_GROUND_MODELS::attach(battle != nullptr ? &battle->buildings : nullptr);
  GROUND_ROADS::flag = 1;
  return true;
}

bool landscape_features() { return general_feature_db().load(&climate_db()); }
bool ambient_settlements_first() { return ambient_settlement_db().load(&climate_db()); }
// Every plan name of the ambient settlements must be an ambient plan.
bool ambient_settlements_second() { return ambient_settlement_db().validate_plans(); }
bool animation_packs() { return load_animation_packs(!util_animdb); }
bool unit_texts_release() {
  release_unit_text_keys();
  return true;
}
bool battle_models() { return load_battle_models(resolve_data_file_path("descr_model_battle.txt")); }
bool formations() { return player_group_formations().load("descr_formations.txt"); }
bool ai_formations() { return ai_group_formations().load("descr_formations_ai.txt"); }
bool buildings() { return building_db().load(); }
bool soldier_layouts() { return load_soldier_layout_tables(); }
bool day_types() { return daytype_db().load(); }
bool aerial_map_components() {
  init_aerial_map_components();
  return true;
}

bool vegetation() {
  if (!vegetation_db) vegetation_db = HF_NEW(VEGETATION_DB);
  if (!vegetation_db) return false;
  return vegetation_db->load();
}

bool unlock_file() {
  if (!unlock_campaign) return true;
  char path[PATH_BUFFER_SIZE];
  if (std::snprintf(path, sizeof path, "%s/world/maps/campaign/%s/unlocked.txt", get_data_folder(),
                    default_campaign) >= static_cast<int>(sizeof path)) {
    log_write("Campaign unlock file not written: path too long\n");
    return false;
  }
  FACTION_SET every_faction;
  every_faction.set_all();
  OUTPUT_FILE file(UNISTRING(path), false);
  bool written = file.is_open() && write_u32(file, every_faction.bits);
  written = file.close() && written;
  if (!written) log_write("Campaign unlock file not written: %s\n", path);
  return written;
}

bool sound_database() {
  if (no_audio) return true;
  if (!load_sound_database(!util_sound)) {
    core_fatal_message(true, "%s", "Failed to open sound database!");
    return false;
  }
  // The sound database is a stand-in; only this part knows whether it ran.
  note_stand_in("sound database");
  // The music controller would pick the track lists of culture 0 here; the
  // sound subsystem has no music controller yet.
  return true;
}

bool cursor_actions() {
  // The front-end block's classic-controls switch does not exist yet: the
  // standard controls are in force.
  const bool classic_controls = false;
  bool ok = load_cursor_actions(resolve_data_file_path(classic_controls ? "descr_cursor_actions_classic.txt"
                                                                        : "descr_cursor_actions.txt"));
  // The battle cursor actions come from the classic file whichever controls
  // are chosen.
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_cursor_actions_battle_classic.txt")), 0);
  return load_battle_cursor_actions(reader) && ok;
}

bool create_subtitles_panel() {
  if (!subtitles_panel) subtitles_panel = HF_NEW(SUBTITLES_PANEL);
  return subtitles_panel != nullptr;
}

bool run_void(void (*function)()) {
  function();
  return true;
}

uint32_t faction_count() { return faction_db().count(); }
uint32_t culture_count() { return culture_db().count(); }
uint32_t day_type_count() { return daytype_db().count(); }
uint32_t climate_count() { return static_cast<uint32_t>(climate_db().climate_count()); }

// clang-format off
const LOAD_PART LOAD_PARTS[] = {
    {1, "front-end static block", false, front_end_block, nullptr, {}},
    {2, "string pool room", false, string_pool_room, nullptr, {}},
    {3, "script-UI objects", false, [] { return run_void(clear_script_ui_objects); }, nullptr, {}},
    {4, "network manager defaults", false, network_defaults, nullptr, {"network manager defaults"}},
    {5, "chat filter", true, load_chat_filter, nullptr, {"chat filter"}},
    {6, "fonts", false, fonts, nullptr, {"fonts"}},
    {6, "UI animations", false, ui_animations, nullptr, {"UI animations"}},
    {7, "shape set", false, create_shape_set, nullptr, {}},
    {8, "battlefield object grid", false, empty_battle_object_grid, nullptr, {"battlefield object grid"}},
    {9, "scene lighting", true, load_lighting, nullptr, {"scene lighting"}},
    {10, "solar system", false, [] { return solar_system().load(); }, nullptr, {}},
    {11, "beliefs", false, load_belief_database, nullptr, {}},
    {12, "climates", false, [] { return climate_db().load(); }, climate_count, {}},
    {13, "geography", false, geography, nullptr, {"geography"}},
    {14, "landscape object", false, landscape_object, nullptr, {"landscape object flag"}},
    {15, "landscape features", false, landscape_features, nullptr, {}},
    {16, "aerial-map bases", true, load_aerial_map_bases, nullptr, {"aerial-map bases"}},
    {17, "cultures", false, load_cultures, culture_count, {}},
    {18, "ambient settlements", false, ambient_settlements_first, nullptr, {}},
    {19, "water", false, load_water, nullptr, {"water"}},
    {20, "senate settings", true, load_senate_settings, nullptr, {"senate settings"}},
    {21, "triumphs", true, [] { return read_triumph_settings(); }, nullptr, {}},
    {22, "projectiles", true, load_projectiles, nullptr, {}},
    {23, "animals", true, load_animal_database, nullptr, {}},
    {24, "grass", true, load_grass, nullptr, {"grass"}},
    {25, "engine skeleton outlines", true, load_engine_skeleton_outlines, nullptr, {"engine skeleton outlines"}},
    {26, "ships", true, load_ships, nullptr, {}},
    {27, "event pictures", true, load_event_images, nullptr, {}},
    {28, "animation packs", true, animation_packs, nullptr, {"animation packs"}},
    {29, "battle models", true, battle_models, nullptr, {}},
    {30, "mounts", true, load_mounts, nullptr, {}},
    {31, "engine skeletons", true, load_engine_skeletons, nullptr, {"engine skeletons"}},
    {32, "engines", true, load_engines, nullptr, {}},
    {33, "factions", false, load_factions, faction_count, {}},
    {34, "unit texts", false, load_unit_texts, nullptr, {}},
    {34, "units", true, load_unit_types, nullptr, {}},
    {34, "unit texts release", false, unit_texts_release, nullptr, {}},
    {35, "horde settings", false, [] { return faction_db().load_horde_settings(); }, nullptr, {}},
    {35, "rebel factions", false, [] { return rebel_faction_db().load(); }, nullptr, {}},
    {36, "particles", true, load_particles, nullptr, {"particles"}},
    {37, "formations", true, formations, nullptr, {}},
    {37, "AI formations", true, ai_formations, nullptr, {}},
    {38, "buildings", true, buildings, nullptr, {"item database", "walls database"}},
    {39, "character types", false, load_character_types, character_type_count, {}},
    {39, "traits", false, load_traits, nullptr, {"trait triggers"}},
    {39, "ancillaries", false, load_ancillaries, nullptr, {"ancillary triggers"}},
    {39, "advice", true, load_advice, nullptr, {"advice"}},
    {40, "landmarks", false, load_landmarks, nullptr, {}},
    {40, "resources", false, load_resources, nullptr, {}},
    {40, "strategic sundries", false, load_strat_sundries, nullptr, {}},
    {40, "names", false, load_names, nullptr, {}},
    {40, "settlement plans", true, [] { return SETTLEMENT_PLAN_DB::load(); }, nullptr, {}},
    {40, "information masks", false, INFO_LEVEL_MASKS::build, nullptr, {}},
    {41, "ambient settlements second pass", true, ambient_settlements_second, nullptr, {}},
    {42, "strategic sundry models", false, load_strat_sundry_models, nullptr, {}},
    {42, "soldier layout tables", false, soldier_layouts, nullptr, {"soldier layout tables"}},
    {42, "day types", false, day_types, day_type_count, {}},
    {42, "aerial-map components", false, aerial_map_components, nullptr, {"aerial-map components"}},
    {43, "vegetation", false, vegetation, nullptr, {"vegetation"}},
    {44, "terrain generation", true, [] { return terrain_generation_db().load(); }, nullptr, {}},
    {45, "campaign unlock file", false, unlock_file, nullptr, {}},
    {46, "sound database", true, sound_database, nullptr, {}},
    {47, "cursor actions", false, cursor_actions, nullptr, {"cursor actions", "battle cursor actions"}},
    {48, "battle-map movement modifiers", true, load_movement_modifiers, nullptr, {}},
    {49, "subtitles panel", false, create_subtitles_panel, nullptr, {"subtitles panel"}},
};
// clang-format on
constexpr int32_t LOAD_PART_COUNT = static_cast<int32_t>(sizeof LOAD_PARTS / sizeof LOAD_PARTS[0]);

// ---- test hooks and the trace

struct REPLACEMENT {
  int32_t step;
  int32_t part;
  bool (*function)();
};
int32_t injected_step = 0;
int32_t injected_part = 0;
REPLACEMENT replacements[8];
int32_t replacement_count = 0;

DATABASE_LOAD_TRACE_ENTRY trace[LOAD_PART_COUNT];
int32_t trace_count = 0;

// Index of part `part` of step `step` in LOAD_PARTS, or -1.
int32_t part_index(int32_t step, int32_t part) {
  int32_t seen = 0;
  for (int32_t i = 0; i < LOAD_PART_COUNT; ++i) {
    if (LOAD_PARTS[i].step != step) continue;
    if (seen++ == part) return i;
  }
  return -1;
}

bool (*replacement_for(int32_t step, int32_t part))() {
  for (int32_t i = 0; i < replacement_count; ++i) {
    if (replacements[i].step == step && replacements[i].part == part) return replacements[i].function;
  }
  return nullptr;
}

bool fail_load() {
  database_load_failed = 1;
  return false;
}

}  // namespace

bool load_all_databases() {
  trace_count = 0;
  int32_t part_of_step = 0;
  for (int32_t i = 0; i < LOAD_PART_COUNT; ++i) {
    const LOAD_PART& part = LOAD_PARTS[i];
    part_of_step = (i > 0 && LOAD_PARTS[i - 1].step == part.step) ? part_of_step + 1 : 0;
    current_step = part.step;
    part_ran_stand_in = false;
    bool (*replacement)() = replacement_for(part.step, part_of_step);
    bool result;
    if (part.step == injected_step && part_of_step == injected_part) {
      report_generic_data_error("Generic Error:\n\nDatabase step %d (%s) failed.\n", part.step, part.name);
      result = false;
    } else if (replacement) {
      result = replacement();
    } else {
      result = part.run();
      // A stand-in reads nothing and answers true; the table names it.
      for (const char* what : part.stand_ins) {
        if (result && what) note_stand_in(what);
      }
    }
    trace[trace_count++] = {part.step, part_of_step, part.name, result, part_ran_stand_in};
    if (!result) {
      log_write("Database step %d (%s) failed\n", part.step, part.name);
      // A table the game needs stops the load whether its reader reported a
      // data error or read nothing.
      if (part.required && !data_error_reported()) {
        report_generic_data_error("Generic Error:\n\nNo records read for the %s database.\n", part.name);
      }
      if (part.stops || part.required) {
        current_step = 0;
        return fail_load();
      }
      continue;
    }
    // A reader that answered success but left a table the game needs empty
    // (a missing file reads as an empty one) stops the load here, rather
    // than letting every later lookup fail.
    if (part.required && !part_ran_stand_in && part.required() == 0) {
      report_generic_data_error("Generic Error:\n\nNo records read for the %s database.\n", part.name);
      trace[trace_count - 1].result = false;
      current_step = 0;
      return fail_load();
    }
  }
  current_step = 0;
  return true;
}

void unload_all_databases() {
  HF_DELETE(subtitles_panel);
  subtitles_panel = nullptr;
  unload_senate_settings();
  HF_DELETE(shape_set);
  shape_set = nullptr;
  solar_system().unload();
  climate_db().unload();
  HF_DELETE(geography_table);
  geography_table = nullptr;
  BATTLE_BUILDING_GROUND_MODELS::reset();
  general_feature_db().unload();
  ambient_settlement_db().unload();
  unload_water();
  unload_unit_types();
  rebel_faction_db().unload();
  unload_mounts();
  unload_ships();
  unload_event_images();
  unload_projectiles();
  unload_animal_database();
  unload_engine_skeleton_outlines();
  unload_character_types();
  unload_traits();
  unload_ancillaries();
  unload_advice();
  release_condition_registry_data();
  unload_landmarks();
  unload_resources();
  unload_cultures();
  unload_belief_database();
  unload_aerial_map_bases();
  unload_strat_sundries();
  unload_animation_packs();
  unload_battle_models();
  unload_engine_skeletons();
  unload_engines();
  unload_senate_missions();
  daytype_db().unload();
  GROUND_ROADS::unload();
  unload_aerial_map_components();
  if (vegetation_db) vegetation_db->clear();
  HF_DELETE(vegetation_db);
  vegetation_db = nullptr;
  terrain_generation_db().unload();
  player_group_formations().free_all();
  ai_group_formations().free_all();
  building_db().unload();
  SETTLEMENT_PLAN_DB::unload();
  INFO_LEVEL_MASKS::clear();
  unload_factions();
  unload_names();
  unload_particles();
  release_string_tables();
  // The music controller has nothing to release.
  unload_cursor_actions();
  unload_movement_modifiers();
  // Made again, with every registration, on its next use.
  VERSION_REGISTRY::release_instance();
  free_event_registry();
  unload_fonts();
  unload_chat_filter();
  free_script_command_registry();
  destroy_front_end_block();
}

bool build_math_tables() {
  trig_tables_build(TRIG_TABLE_ALL);
  shaping_table_build(MATH_FLOAT_TABLE_ENTRIES);
  return true;
}

void free_math_tables() {
  trig_tables_free();
  shaping_table_free();
}

TETRIS_SET* get_shape_set() { return shape_set; }
GEOGRAPHY_TABLE* get_geography_table() { return geography_table; }
VEGETATION_DB* get_vegetation_db() { return vegetation_db; }
SUBTITLES_PANEL* get_subtitles_panel() { return subtitles_panel; }

int32_t database_load_trace_count() { return trace_count; }

const DATABASE_LOAD_TRACE_ENTRY* database_load_trace(int32_t index) {
  return index >= 0 && index < trace_count ? &trace[index] : nullptr;
}

void database_load_inject_failure(int32_t step, int32_t part) {
  injected_step = step;
  injected_part = part;
}

void database_load_replace_part(int32_t step, int32_t part, bool (*function)()) {
  for (int32_t i = 0; i < replacement_count; ++i) {
    if (replacements[i].step != step || replacements[i].part != part) continue;
    if (function) {
      replacements[i].function = function;
    } else {
      replacements[i] = replacements[--replacement_count];
    }
    return;
  }
  if (function && replacement_count < static_cast<int32_t>(sizeof replacements / sizeof replacements[0])) {
    replacements[replacement_count++] = {step, part, function};
  }
}

void database_load_reset_test_hooks() {
  injected_step = 0;
  injected_part = 0;
  replacement_count = 0;
}

int32_t database_load_part_count(int32_t step) {
  if (step < 1 || step > DATABASE_LOAD_STEP_COUNT) return 0;
  int32_t count = 0;
  for (const LOAD_PART& part : LOAD_PARTS) count += part.step == step ? 1 : 0;
  return count;
}

const char* database_load_part_name(int32_t step, int32_t part) {
  int32_t i = part_index(step, part);
  return i < 0 ? nullptr : LOAD_PARTS[i].name;
}

bool database_load_part_stops(int32_t step, int32_t part) {
  int32_t i = part_index(step, part);
  return i >= 0 && (LOAD_PARTS[i].stops || LOAD_PARTS[i].required);
}
