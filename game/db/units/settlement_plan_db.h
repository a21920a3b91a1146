// SETTLEMENT_PLAN_DB: how towns, camps, baggage trains, forts and pieces of
// landscape are laid out on a battlefield, read once at start-up from
// "descr_settlement_plan.txt" (through resolve_data_file_path, so a mod may
// replace it) and the plan files of "settlement_plans/".
//
// The file holds, in this order, sections "primary", "climate_groups",
// "ambient_groups", "culture_groups", "slots", "gateway_slots" (optional),
// "plans", "plans_by_level", "plan_sets", "camps", "baggage_trains", "forts",
// "ambient_plans", each a keyword line and a "{" ... "}" block; text after
// the last block is not read. Names are found only when defined further up;
// a group never names itself ("Unable to find ambient id or building
// battle description: "). A list holds at most 1000 names ("Too many names,
// the maximum is 1000"), a climate group 50 entries ("Too many entries in
// climate group %s, the maximum is 50").
//
// Tables (chunked: elements never move; emptied by unload in this order):
//   models (one per building battle description of the building database,
//   which is read first), ambient groups, culture groups, climate groups,
//   slots, plans, plan levels, plan sets, camps, forts, baggage trains,
//   ambient plans, gateway slots.
//
// Every error is the once-only data error with the reader's file, line and
// column, and the load answers false; records made before it stay until
// unload. Static state, main thread only.
#pragma once

#include <cstdint>

#include "game/db/units/settlement_plan.h"

class SCRIPT_READER;
struct RANDOM_GENERATOR;

class SETTLEMENT_PLAN_DB {
 public:
  // Reads "descr_settlement_plan.txt"; false after a data error.
  static bool load();
  // The same from a reader over any text (tests, fuzzing).
  static bool load_from(SCRIPT_READER& reader);
  static void unload();

  // The plan set of the name; null when none.
  static const SETTLEMENT_PLAN_SET* find_plan_set(const HASHED_STRING& name);
  // The index-th plan set; null at or past the count.
  static const SETTLEMENT_PLAN_SET* plan_set_at(int32_t index);
  static int32_t plan_set_count();
  // The plan set whose locale best fits wanted: the first of the best score
  // without a generator, else a drawn one of them.
  static const SETTLEMENT_PLAN_SET* choose_plan_set(const SETTLEMENT_PLAN_KEY& wanted, RANDOM_GENERATOR* generator);
  // The fort for culture and locale: the culture's own before any other,
  // then the best locale; with a generator a draw of 0 .. count + 1 among the
  // equals (the first kept when it reaches count). Null when there is no fort.
  static const CULTURE_PLAN* choose_fort_plan(int32_t culture, const SETTLEMENT_PLAN_KEY& locale,
                                              RANDOM_GENERATOR* generator);
  // The ambient plan of the lookup name; null when none.
  static const AMBIENT_PLAN* find_ambient_plan(const HASHED_STRING& name);
  // Its index, or the count when there is none.
  static int32_t ambient_plan_index(const HASHED_STRING& name);
  static bool has_ambient_plan(const HASHED_STRING& name);

  // The tables, for the battlefield builders and the tests.
  static int32_t plan_count();
  static const SETTLEMENT_PLAN* plan_at(int32_t index);
  static int32_t plan_levels_count();
  static const PLAN_LEVELS* plan_levels_at(int32_t index);
  static int32_t slot_count();
  static const SETTLEMENT_PLAN_SLOT* slot_at(int32_t index);
  static int32_t gateway_slot_count();
  static const SETTLEMENT_PLAN_AMBIENT* gateway_slot_at(int32_t index);
  static int32_t model_count();
  static const SETTLEMENT_PLAN_MODEL* model_at(int32_t index);
  static int32_t ambient_group_count();
  static const SETTLEMENT_PLAN_GROUP* ambient_group_at(int32_t index);
  static int32_t culture_group_count();
  static const SETTLEMENT_PLAN_CULTURE_CHOICE* culture_group_at(int32_t index);
  static int32_t climate_group_count();
  static const SETTLEMENT_PLAN_VARIANT_CHOICE* climate_group_at(int32_t index);
  // which: 0 camps, 1 baggage trains, 2 forts.
  static int32_t culture_plan_count(int32_t which);
  static const CULTURE_PLAN* culture_plan_at(int32_t which, int32_t index);
  static int32_t ambient_plan_count();
  static const AMBIENT_PLAN* ambient_plan_at(int32_t index);

  // Empties the plan sets and adds bare ones of the names (fixtures of
  // other areas that need a plan set by name without the whole file).
  static void set_plan_set_names(const char* const* names, uint32_t count);

  // The folders the battlefield builders read plan textures and layouts from.
  static constexpr const char* overlay_folder = "data/settlement_plans/overlays/";
  static constexpr const char* underlay_folder = "data/settlement_plans/underlays/";
  static constexpr const char* slot_overlay_folder = "data/settlement_plans/slot_overlays/";
  static constexpr const char* slot_underlay_folder = "data/settlement_plans/slot_underlays/";
  static constexpr const char* street_plan_folder = "data/settlement_plans/street_plans/";
  static constexpr const char* ground_type_folder = "data/settlement_plans/ground_types/";
};
