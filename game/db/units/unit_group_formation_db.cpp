#include "game/db/units/unit_group_formation_db.h"

#include <utility>

#include "game/battle/core/battle.h"
#include "game/battle/unit/group_formation_parser.h"
#include "game/battle/unit/group_formation_slots.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/units/unit_type.h"
#include "game/shell/data_paths.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The unit categories the coverage test asks for: infantry, cavalry, siege
// and handler (non_combatant and ship units stand in no group formation).
constexpr int32_t COVERED_CATEGORIES[] = {0, 1, 2, 5};
constexpr int32_t COVERED_CLASS_COUNT = 5;
// The swimming ability bit, which no unit file word sets.
constexpr int32_t UNIT_ABILITY_SWIMMING = 6;

}  // namespace

UNIT_PREFERENCE UNIT_PREFERENCE::of_kind(int32_t kind, float priority) {
  UNIT_PREFERENCE preference;
  preference.kind = kind;
  preference.priority = priority;
  return preference;
}

UNIT_PREFERENCE UNIT_PREFERENCE::of_kind_and_special(int32_t kind, int32_t special, float priority) {
  UNIT_PREFERENCE preference = of_kind(kind, priority);
  preference.engine_type = special;
  return preference;
}

UNIT_PREFERENCE UNIT_PREFERENCE::of_class_and_category(int32_t unit_class, int32_t category, float priority) {
  UNIT_PREFERENCE preference = of_kind(UNIT_PREFERENCE_CLASS_CATEGORY, priority);
  preference.unit_class = unit_class;
  preference.category = category;
  return preference;
}

bool UNIT_PREFERENCE::matches_class(int32_t unit_class_value, int32_t unit_category) const {
  if (kind == UNIT_PREFERENCE_ANY) return true;
  if (kind != UNIT_PREFERENCE_CLASS_CATEGORY) return false;
  return (unit_class == UNIT_PREFERENCE_ANY_CLASS || unit_class == unit_class_value) &&
         (category == UNIT_PREFERENCE_ANY_CATEGORY || category == unit_category);
}

bool UNIT_PREFERENCE::matches(const UNIT& unit) const {
  if (kind == UNIT_PREFERENCE_ANY) return true;
  if (kind == UNIT_PREFERENCE_GENERAL_UNIT) return unit.is_generals_unit();
  const UNIT_TYPE* type = unit.get_type();
  if (!type) return false;
  const int32_t unit_class_value = unit.get_class();
  const int32_t unit_category = unit.get_category();
  const int32_t special = unit.get_special_ability();
  const int32_t mount_class = type->mount ? type->mount->mount_class : MOUNT_CLASS_NONE;
  const UNIT_WEAPON& primary = type->primary_weapon;
  const bool infantry = unit_category == UNIT_CATEGORY_INFANTRY;
  const bool cavalry = unit_category == UNIT_CATEGORY_CAVALRY;
  const bool prec = (primary.flags_a() & WEAPON_A_PREC) != 0;
  switch (kind) {
    case UNIT_PREFERENCE_CLASS_CATEGORY:
      return matches_class(unit_class_value, unit_category);
    case UNIT_PREFERENCE_CARRYING_SIEGE_ENGINE:
      return false;  // units carry no siege engines yet
    case UNIT_PREFERENCE_PHALANX:
      return special == UNIT_SPECIAL_PHALANX;
    case UNIT_PREFERENCE_NON_PHALANX_SPEAR:
      return unit_class_value == UNIT_CLASS_SPEARMEN && special != UNIT_SPECIAL_PHALANX;
    case UNIT_PREFERENCE_SHIELD_WALL:
      return special == UNIT_SPECIAL_SHIELD_WALL;
    case UNIT_PREFERENCE_CHANTING_SCREECHING:
      return special == UNIT_SPECIAL_CHANTING_DRUID || special == UNIT_SPECIAL_CHANTING_WOMEN;
    case UNIT_PREFERENCE_RANGED_MISSILE_INFANTRY:
      return infantry && primary.is_missile() && primary.range() >= 75;
    case UNIT_PREFERENCE_ELEPHANTS:
      return cavalry && mount_class == MOUNT_ELEPHANT;
    case UNIT_PREFERENCE_HEAVY_CHARIOTS:
      return cavalry && unit_class_value != UNIT_CLASS_MISSILE && mount_class == MOUNT_CHARIOT;
    case UNIT_PREFERENCE_LIGHT_PILUM_INFANTRY:
      return infantry && unit_class_value == UNIT_CLASS_LIGHT && prec;
    case UNIT_PREFERENCE_HEAVY_PILUM_INFANTRY:
      return infantry && unit_class_value == UNIT_CLASS_HEAVY && prec;
    case UNIT_PREFERENCE_SPEARMEN_PILUM_INFANTRY:
      return infantry && unit_class_value == UNIT_CLASS_SPEARMEN && prec;
    case UNIT_PREFERENCE_SWIMMING:
      return type->has_ability(UNIT_ABILITY_SWIMMING);
    default:
      return false;
  }
}

void GROUP_FORMATION_BLOCK::sort_preferences() {
  const size_t count = preferences.size();
  for (size_t i = 0; i < count; ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < count; ++j) {
      if (preferences[j].priority >= preferences[best].priority) best = j;
    }
    if (best != i) std::swap(preferences[i], preferences[best]);
  }
}

void GROUP_FORMATION_BLOCK::clear() { *this = GROUP_FORMATION_BLOCK(); }

void GROUP_FORMATION_DEFINITION::add_block(GROUP_FORMATION_BLOCK& block) {
  block.sort_preferences();
  if (blocks_.capacity() == 0) blocks_.reserve(8);
  blocks_.push_back(block);
}

bool GROUP_FORMATION_DEFINITION::covers_all_unit_types() const {
  for (int32_t unit_class = 0; unit_class < COVERED_CLASS_COUNT; ++unit_class) {
    for (int32_t category : COVERED_CATEGORIES) {
      bool covered = false;
      for (const GROUP_FORMATION_BLOCK& block : blocks_) {
        for (const UNIT_PREFERENCE& preference : block.preferences) {
          covered = covered || (preference.priority > 0.0f && preference.matches_class(unit_class, category));
        }
      }
      if (!covered) return false;
    }
  }
  return true;
}

bool UNIT_GROUP_FORMATION_DB::load(const char* file_name) {
  GROUP_FORMATION_PARSER parser;
  parser.open(resolve_data_file_path(file_name));
  return load(parser);
}

bool UNIT_GROUP_FORMATION_DB::load(GROUP_FORMATION_PARSER& parser) {
  bool read_one = false;
  while (GROUP_FORMATION_DEFINITION* definition = parser.read_formation()) {
    definition->set_index(static_cast<int32_t>(definitions_.size()));
    definitions_.push_back(definition);
    read_one = true;
  }
  parser.close();
  return read_one;
}

void UNIT_GROUP_FORMATION_DB::free_all() {
  for (GROUP_FORMATION_DEFINITION* definition : definitions_) HF_DELETE(definition);
  definitions_.clear();
}

const GROUP_FORMATION_DEFINITION* UNIT_GROUP_FORMATION_DB::find(const HASHED_STRING& name) const {
  if (name.is_empty()) return nullptr;
  for (const GROUP_FORMATION_DEFINITION* definition : definitions_) {
    if (definition->name().equals(name)) return definition;
  }
  return nullptr;
}

const GROUP_FORMATION_DEFINITION* UNIT_GROUP_FORMATION_DB::at(uint32_t index) const {
  return index < definitions_.size() ? definitions_[index] : nullptr;
}

const GROUP_FORMATION_DEFINITION* UNIT_GROUP_FORMATION_DB::choose(const UNIT* const* units,
                                                                  uint32_t unit_count,
                                                                  uint32_t purpose_mask) const {
  // With no units there is no first unit to take the faction from.
  if (!units || unit_count == 0 || !units[0]) return nullptr;
  const int32_t faction = units[0]->faction;
  const GROUP_FORMATION_DEFINITION* best = nullptr;
  float best_score = -1.0f;
  for (const GROUP_FORMATION_DEFINITION* definition : definitions_) {
    if (!definition->supported_factions().contains(faction)) continue;
    if ((definition->purpose_bits() & purpose_mask) != purpose_mask) continue;
    if (unit_count < definition->min_units() || unit_count > definition->max_units()) continue;
    GROUP_FORMATION_SLOTS slots;
    const float score = slots.evaluate(*definition, units, unit_count);
    slots.clear();
    if (score > best_score) {
      best = definition;
      best_score = score;
    }
  }
  return best;
}

UNIT_GROUP_FORMATION_DB& player_group_formations() {
  static UNIT_GROUP_FORMATION_DB list;
  return list;
}

UNIT_GROUP_FORMATION_DB& ai_group_formations() {
  static UNIT_GROUP_FORMATION_DB list;
  return list;
}
