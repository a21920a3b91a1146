#include "game/db/campaign/building_browser.h"

#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/db/campaign/building_db.h"

namespace {

bool listed(const std::vector<CONSTRUCTION_ITEM>& items, const BUILDING_TYPE& type, int32_t level) {
  for (const CONSTRUCTION_ITEM& item : items) {
    if (item.type == &type && item.level == level) return true;
  }
  return false;
}

const HASHED_STRING& culture_picture(const HASHED_STRING* slots, int32_t culture) {
  if (culture >= 0 && culture < BUILDING_CULTURE_SLOTS && !slots[culture].is_empty()) return slots[culture];
  return slots[BUILDING_CULTURE_SLOTS];
}

}  // namespace

void BUILDING_BROWSER::build(SETTLEMENT* settlement) {
  rows.clear();
  std::vector<CONSTRUCTION_ITEM> constructible;
  std::vector<CONSTRUCTION_ITEM> relaxed;
  BUILDING_DB& db = building_db();
  db.add_construction_options(settlement, constructible, 0, false, false);
  db.add_construction_options(settlement, relaxed, 0, false, true);
  const BUILDING_TYPE* core = db.core_building_type();
  if (core) row(settlement, *core, constructible, relaxed, 0);
  for (uint32_t i = 0; i < db.count(); ++i) {
    const BUILDING_TYPE* type = db.type_at(static_cast<int32_t>(i));
    if (type != core) row(settlement, *type, constructible, relaxed, 1);
  }
}

void BUILDING_BROWSER::row(SETTLEMENT* settlement, const BUILDING_TYPE& type,
                           const std::vector<CONSTRUCTION_ITEM>& constructible,
                           const std::vector<CONSTRUCTION_ITEM>& relaxed, int32_t settlement_level) {
  BUILDING_BROWSER_ROW& made = rows.emplace_back();
  if (type.localised_name) made.type_name = *type.localised_name;
  const int32_t owner = settlement->get_owner();
  int32_t level = 0;
  for (int32_t column = settlement_level; column <= 5; ++column) {
    bool filled = false;
    while (level < type.level_count) {
      const BUILDING_LEVEL& record = type.levels[level];
      if (record.settlement_min < column) {
        ++level;
      } else if (record.settlement_min == column && BUILDING_DB::level_available(type, level, owner)) {
        made.entries.push_back(entry(type, level, settlement, constructible, relaxed));
        filled = true;
        ++level;
      } else {
        break;
      }
    }
    if (!filled) made.entries.emplace_back();
  }
}

BUILDING_BROWSER_ENTRY BUILDING_BROWSER::entry(const BUILDING_TYPE& type, int32_t level,
                                               SETTLEMENT* settlement,
                                               const std::vector<CONSTRUCTION_ITEM>& constructible,
                                               const std::vector<CONSTRUCTION_ITEM>& relaxed) const {
  const BUILDING_LEVEL& record = type.levels[level];
  BUILDING_BROWSER_ENTRY made;
  made.type = type.index;
  made.level = level;
  made.cost = record.cost;
  made.construction = record.construction;
  if (settlement->has_building_level(type.index, level))
    made.status = 0;
  else if (listed(constructible, type, level))
    made.status = 1;
  else if (listed(relaxed, type, level))
    made.status = 3;
  else
    made.status = 2;
  if (record.requirement) {
    const int32_t answer = record.requirement->explain(settlement, made.explanation);
    if (answer == 0) made.status = 4;
    if (answer == 2) made.explained = true;
  }
  const int32_t owner = settlement->get_owner();
  if (owner >= 0 && owner < FACTION_COUNT_MAXIMUM) {
    if (record.texts.name[owner]) made.name = *record.texts.name[owner];
    if (record.texts.description[owner]) made.description = *record.texts.description[owner];
  }
  const int32_t culture = settlement->get_culture();
  made.constructed.copy(culture_picture(record.texts.constructed, culture));
  made.preconstructed.copy(culture_picture(record.texts.preconstructed, culture));
  return made;
}
