#include "game/campaign/settlement/building_condition.h"

#include <cstdio>

#include "game/db/campaign/building_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/util/text/data_error.h"

namespace {

FACTION_SET all_factions() {
  FACTION_SET set;
  set.set_all();
  return set;
}

}  // namespace

bool BUILDING_CONDITION::evaluate(const SETTLEMENT* settlement) const {
  (void)settlement;
  return false;
}

FACTION_SET BUILDING_CONDITION::available_factions() const { return all_factions(); }

int32_t BUILDING_CONDITION::explain(const SETTLEMENT* settlement, UNISTRING& text) const {
  (void)text;
  return evaluate(settlement) ? 1 : 0;
}

FACTION_SET FACTIONS_CONDITION::faction_set() const {
  FACTION_SET set = factions;
  for (uint32_t c = 0; c < culture_db().count(); ++c) {
    if (cultures.contains(static_cast<int32_t>(c)))
      set.bits |= culture_db().culture(static_cast<int32_t>(c))->factions.bits;
  }
  if (negate) set.invert();
  return set;
}

FACTION_SET FACTIONS_CONDITION::available_factions() const {
  // building_factions tests the faction that built the building, not the
  // owner, so it keeps no owner from a level.
  return kind == BUILDING_CONDITION_BUILDING_FACTIONS ? all_factions() : faction_set();
}

void FACTIONS_CONDITION::set_all() {
  factions.set_all();
  cultures.set_all();
}

bool BUILDING_PRESENT_CONDITION::resolve() {
  char message[DATA_ERROR_TEXT_SIZE];
  if (level_name.is_empty()) {
    if (building_db().find_type_by_name(type_name.text_or_empty(), &type)) return true;
    std::snprintf(
        message, sizeof(message),
        "Generic Error:\n\nBuilding descriptions:  unrecognised building name '%s' found at line %d column "
        "%d\n",
        type_name.text_or_empty(), line, column);
  } else {
    if (building_db().find_type_and_level(type_name.text_or_empty(), level_name.text_or_empty(), &type,
                                          &level))
      return true;
    std::snprintf(
        message, sizeof(message),
        "Generic Error:\n\nBuilding descriptions:  unrecognised building name '%s' or level '%s' found at "
        "line %d column %d\n",
        type_name.text_or_empty(), level_name.text_or_empty(), line, column);
  }
  report_generic_data_error("%s", message);
  return false;
}

FACTION_SET NOT_CONDITION::available_factions() const {
  if (operand->kind != BUILDING_CONDITION_FACTIONS) return all_factions();
  FACTION_SET set = operand->available_factions();
  set.invert();
  return set;
}

int32_t NOT_CONDITION::explain(const SETTLEMENT* settlement, UNISTRING& text) const {
  (void)text;
  return evaluate(settlement) ? 1 : 0;
}

bool AND_OR_CONDITION::evaluate(const SETTLEMENT* settlement) const {
  return is_or ? left->evaluate(settlement) || right->evaluate(settlement)
               : left->evaluate(settlement) && right->evaluate(settlement);
}

FACTION_SET AND_OR_CONDITION::available_factions() const {
  FACTION_SET set = left->available_factions();
  FACTION_SET other = right->available_factions();
  set.bits = is_or ? set.bits | other.bits : set.bits & other.bits;
  return set;
}

int32_t AND_OR_CONDITION::explain(const SETTLEMENT* settlement, UNISTRING& text) const {
  (void)text;
  return evaluate(settlement) ? 1 : 0;
}
