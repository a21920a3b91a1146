// A character changing sides, capturing a place, leaving play as a lesser
// character, and the aftermath's moves.
#include <memory>

#include "game/campaign/character/character.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/db/campaign/character_db.h"
#include "game/util/enums/enum_character.h"

void CHARACTER::change_faction(FACTION* to) {
  FACTION* from = ::get_faction(get_faction());
  if (to == nullptr || from == to) return;
  if (from != nullptr) {
    from->remove_character_from_list(this);
    from->characters_changed = 1;
  }
  to->add_character(this);
  if (record == nullptr) return;
  record->set_flag(CHARACTER_RECORD_LEADER | CHARACTER_RECORD_HEIR, false);
  if (from != nullptr) {
    if (from->leader == record) from->leader = nullptr;
    if (from->heir == record) from->heir = nullptr;
    for (std::unique_ptr<CHARACTER_RECORD>& held : from->character_records) {
      if (held.get() != record) continue;
      CHARACTER_RECORD* moving = held.release();
      held = std::move(from->character_records.back());
      from->character_records.pop_back();
      to->add_character_record(moving);
      return;
    }
  }
  record->faction = to->index;
}

void CHARACTER::capture(GARRISON_OBJECT* place, int32_t reason) {
  if (place == nullptr) return;
  captures.push_back({place, reason});
  place->set_owner(false, get_faction(), reason);
}

void CHARACTER::remove_lesser_character() {
  siege_target = nullptr;
  if (STRATEGY_MAP* map = get_strategy_map()) map->remove_object(this);
  tile_x = -1;
  tile_y = -1;
  if (record != nullptr) record->death_type = DET_LESSER_CHARACTER_REMOVAL;
  kill();
}

void CHARACTER::move_onto_tile(int32_t x, int32_t y) {
  if (STRATEGY_MAP* map = get_strategy_map()) {
    map->place_object(this, x, y);
  } else {
    tile_x = x;
    tile_y = y;
  }
}

bool CHARACTER::is_army_commander_type() const {
  const int32_t type = get_type();
  return type == CHARACTER_TYPE_GENERAL || type == CHARACTER_TYPE_NAMED;
}
