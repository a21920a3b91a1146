// The records of the settlement plan database ("descr_settlement_plan.txt"
// and the plan files of "settlement_plans/").
//
// SETTLEMENT_PLAN, fields in order:
//   kind            "Settlement", "Camp" (camps, baggage trains, forts) or "Ambient"
//   name            empty for camps, baggage trains and forts
//   file_name       the plan file's word, empty for a plan written inline
//   floor_underlay, floor_overlay, street_plan   files, empty for none
//   slots, slot_transforms          at most 50
//   ambients, ambient_transforms    the gateway slots, at most 50
//   group           every other placed item (models, groups), at most 1500
//   borders         PLAN_BORDERS
//   target          kind 1 circle or 2 rectangle, sizes, centre, rotation;
//                   a new plan: a rectangle 100 by 100 at the origin
//   ground_types, ground_area       file (empty for none) and least x, least
//                                   z, greatest x, greatest z
//
// PLAN_BORDERS: an outline kept for the battlefield builders (never filled
// here), the limits (clockwise), the wall line, up to 299 wall features,
// whether the limits came from a model file, the boundary outlines of that
// file and the gateways. GATEWAY_POSITION: x, height, z, orientation in
// quarter turns (0..3; 10 for a rotation that is none of them), a reserved 0.
//
// PLAN_LEVELS: the plan of each settlement level (village 0 .. huge_city 5).
// CULTURE_PLAN: a camp, baggage train or fort: plan, locale, culture (0..6,
// 7 any). AMBIENT_PLAN: a plan and its lookup name.
//
// PLAN_NAME_REGISTRY: the names a load has met, each list the n-th name of
// its table; at most 1000 names a list. Exists only during a load.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/settlement/point_outline.h"
#include "game/campaign/settlement/settlement_plan_elements.h"
#include "game/campaign/settlement/wall_feature_templates.h"
#include "game/util/text/hashed_string.h"

class SCRIPT_READER;

constexpr int32_t PLAN_SLOT_MAXIMUM = 50;
constexpr int32_t PLAN_GATEWAY_SLOT_MAXIMUM = 50;
constexpr int32_t PLAN_AMBIENT_MAXIMUM = 1500;
constexpr int32_t PLAN_WALL_FEATURE_ROOM = 300;
constexpr int32_t PLAN_NAME_MAXIMUM = 1000;
constexpr int32_t PLAN_CLIMATE_GROUP_ENTRY_MAXIMUM = 50;
constexpr int32_t SETTLEMENT_LEVELS = 6;
constexpr int32_t GATEWAY_ORIENTATION_BAD = 10;
constexpr int32_t PLAN_TARGET_CIRCLE = 1;
constexpr int32_t PLAN_TARGET_RECTANGLE = 2;
// Culture of a culture plan that serves every culture.
constexpr int32_t PLAN_CULTURE_ANY = 7;

struct WALL_FEATURE {
  float x = 0.0f;
  float y = 0.0f;  // height
  float z = 0.0f;
  float angle = 0.0f;  // radians, minus the file's degrees
  int32_t kind = WALL_PIECE_NONE;
  float points[3][2] = {};  // the first template set in world position (validation)
};

struct GATEWAY_POSITION {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  int32_t orientation = 0;  // quarter turns 0..3, 10 bad
  int32_t reserved = 0;
};

struct PLAN_BORDERS {
  POINT_OUTLINE outline;  // for the battlefield builders
  POINT_OUTLINE limits;
  POINT_OUTLINE walls;
  WALL_FEATURE features[PLAN_WALL_FEATURE_ROOM];
  int32_t feature_count = 0;
  uint8_t limits_from_file = 0;
  std::vector<POINT_OUTLINE> boundaries;
  std::vector<GATEWAY_POSITION> gateways;

  void clear();
  // The feature at index; null at or past the count.
  const WALL_FEATURE* piece_at(int32_t index) const;
};

struct PLAN_TARGET {
  int32_t kind = PLAN_TARGET_RECTANGLE;
  float width = 100.0f;
  float height = 100.0f;
  float radius = 0.0f;
  float x = 0.0f;
  float y = 0.0f;  // always 0
  float z = 0.0f;
  float rotation = 0.0f;
};

class SETTLEMENT_PLAN {
 public:
  SETTLEMENT_PLAN() = default;
  SETTLEMENT_PLAN(const SETTLEMENT_PLAN&) = delete;
  SETTLEMENT_PLAN& operator=(const SETTLEMENT_PLAN&) = delete;
  // Back to a new plan.
  void clear();

  HASHED_STRING kind;
  HASHED_STRING name;
  HASHED_STRING file_name;
  HASHED_STRING floor_underlay;
  HASHED_STRING floor_overlay;
  HASHED_STRING street_plan;
  std::vector<const SETTLEMENT_PLAN_SLOT*> slots;
  std::vector<SETTLEMENT_PLAN_TRANSFORM> slot_transforms;
  std::vector<const SETTLEMENT_PLAN_AMBIENT*> ambients;
  std::vector<SETTLEMENT_PLAN_TRANSFORM> ambient_transforms;
  SETTLEMENT_PLAN_GROUP group;
  PLAN_BORDERS borders;
  PLAN_TARGET target;
  HASHED_STRING ground_types;
  float ground_area[4] = {};  // least x, least z, greatest x, greatest z
};

struct PLAN_LEVELS {
  const SETTLEMENT_PLAN* plans[SETTLEMENT_LEVELS] = {};
  void set_level(int32_t level, const SETTLEMENT_PLAN* plan) { plans[level] = plan; }
};

struct CULTURE_PLAN {
  SETTLEMENT_PLAN plan;
  SETTLEMENT_PLAN_KEY locale;
  int32_t culture = PLAN_CULTURE_ANY;
};

struct AMBIENT_PLAN {
  SETTLEMENT_PLAN plan;
  HASHED_STRING name;
};

enum PLAN_NAME_LIST : int32_t {
  PLAN_NAMES_SLOTS,
  PLAN_NAMES_GATEWAY_SLOTS,
  PLAN_NAMES_BUILDINGS,
  PLAN_NAMES_CULTURE_GROUPS,
  PLAN_NAMES_AMBIENT_GROUPS,
  PLAN_NAMES_CLIMATE_GROUPS,
  PLAN_NAMES_PLANS,
  PLAN_NAMES_PLAN_LEVELS,
  PLAN_NAME_LIST_COUNT,
};

// A name and the record it names (null until the record is stored, so a
// group cannot name itself).
struct PLAN_NAME_ENTRY {
  HASHED_STRING name;
  const void* item = nullptr;
};

struct PLAN_NAME_REGISTRY {
  std::vector<PLAN_NAME_ENTRY> lists[PLAN_NAME_LIST_COUNT];

  // Position of name in the list, -1 when absent (hash first, then text).
  int32_t find(int32_t list, const HASHED_STRING& name) const;
  // The record of the name in the list; null when absent or not stored yet.
  const void* item(int32_t list, const HASHED_STRING& name) const;
  // In any of the first six lists.
  bool is_used(const HASHED_STRING& name) const;
  // Appends the name; the 1001st is the data error "Too many names, the
  // maximum is 1000" and false.
  bool add(SCRIPT_READER& reader, int32_t list, const HASHED_STRING& name);
  // The record of the list's last name.
  void set_last_item(int32_t list, const void* record) { lists[list].back().item = record; }
};
