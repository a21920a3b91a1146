// The faction's family: leader and heir and their succession, the removal
// of characters who die or leave play, pending characters placed at the
// capital, and FACTION_FAMILY's measures and offers.
#include "game/campaign/world/faction_family.h"

#include <algorithm>
#include <utility>

#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

void raise_record_event(const char* name, const CHARACTER_RECORD* record) {
  TRIGGER_EVENT event;
  event.name = name;
  event.record = record;
  raise_event(event);
}

void post_family(int32_t kind, const FACTION& faction, const CHARACTER_RECORD* first,
                 const CHARACTER_RECORD* second = nullptr) {
  post_family_message({kind, faction.index, first, second});
}

// The title (leader or heir) held in holder passes to record.
void give_title(CHARACTER_RECORD*& holder, CHARACTER_RECORD* record, uint32_t flag, const char* ceased,
                const char* becomes) {
  if (record != nullptr && !record->in_family_tree()) return;
  if (holder != nullptr) raise_record_event(ceased, holder);
  holder = record;
  if (record == nullptr) return;
  record->set_flag(flag, true);
  raise_record_event(becomes, record);
}

// The best family member on the map for a title, in list order: ratings
// clamped to 0..10, a candidate replacing the best when the best's rating is
// 0 or below its own (the first of equal positive ones wins, the last of
// zeros). skip_leader passes over the leader's record.
CHARACTER_RECORD* best_family_member(const FACTION& faction, bool skip_leader) {
  CHARACTER_RECORD* best = nullptr;
  int32_t best_rating = 0;
  for (CHARACTER* character : faction.characters) {
    CHARACTER_RECORD* candidate = character->record;
    if (candidate == nullptr || !candidate->in_family_tree() || !candidate->is_alive() ||
        character->killed != 0)
      continue;
    if (skip_leader && (candidate->flags & CHARACTER_RECORD_LEADER) != 0) continue;
    const int32_t rating = candidate->clamped_rating();
    if (best == nullptr || best_rating == 0 || best_rating < rating) {
      best = candidate;
      best_rating = rating;
    }
  }
  return best;
}

bool is_family_man(const CHARACTER_RECORD& record) {
  return record.is_alive() && record.is_male() && record.in_family_tree() && record.age >= FAMILY_MAN_AGE &&
         record.child_count < FAMILY_CHILD_LIMIT;
}

// The living named family men on the map (the offers' first choice).
bool is_named_family_man(const CHARACTER* character) {
  return character->record != nullptr && character->is_named() && is_family_man(*character->record);
}

bool is_free_bride(const CHARACTER_RECORD& record) {
  return record.is_alive() && !record.is_male() && record.spouse == nullptr &&
         record.age >= FAMILY_WOMAN_AGE && record.age <= FAMILY_BRIDE_AGE_MAXIMUM;
}

// Takes the army out of play: marked for removal when it took part in the
// engagement being resolved (the battle aftermath removes it, and the fleet
// carrying it with it), else disbanded now.
void end_army(ARMY& army) {
  if (army.in_engagement != 0) {
    army.marked_for_removal = 1;
    if (army.carrier != nullptr) army.carrier->marked_for_removal = 1;
    return;
  }
  army.disband(1, 1, 3, 1);
}

// A named character's own unit leaves the army with him.
void take_unit_of(ARMY& army, CHARACTER& character) {
  if (!character.is_named() || character.unit == nullptr) return;
  UNIT* unit = character.unit;
  if (!army.remove_unit(unit)) return;
  character.set_unit(nullptr);
  HF_DELETE(unit);
}

}  // namespace

// ---------------------------------------------------------------- titles

void FACTION::set_leader(CHARACTER_RECORD* record) {
  give_title(leader, record, CHARACTER_RECORD_LEADER, "CeasedFactionLeader", "BecomesFactionLeader");
}

void FACTION::set_heir(CHARACTER_RECORD* record) {
  give_title(heir, record, CHARACTER_RECORD_HEIR, "CeasedFactionHeir", "BecomesFactionHeir");
}

void FACTION::choose_heir(CHARACTER_RECORD* record, bool announce) {
  if (heir != nullptr) {
    heir->set_flag(CHARACTER_RECORD_HEIR, false);
    raise_record_event("CeasedFactionHeir", heir);
    heir = nullptr;
  }
  set_heir(record != nullptr ? record : best_family_member(*this, true));
  if (heir != nullptr && announce) post_family(FAMILY_MESSAGE_NEW_HEIR, *this, heir);
}

void FACTION::choose_leader() {
  if (leader != nullptr) {
    raise_record_event("CeasedFactionLeader", leader);
    leader = nullptr;
  }
  set_leader(heir != nullptr ? heir : best_family_member(*this, false));
  choose_heir(nullptr, false);
  if (leader != nullptr) post_family(FAMILY_MESSAGE_NEW_LEADER, *this, leader);
}

void FACTION::remove_character_record(CHARACTER_RECORD* record) {
  for (size_t i = 0; i < character_records.size(); ++i) {
    if (character_records[i].get() != record) continue;
    record->remove();
    if (leader == record) leader = nullptr;
    if (heir == record) heir = nullptr;
    std::swap(character_records[i], character_records.back());
    character_records.pop_back();
    return;
  }
}

// ------------------------------------------------------------ characters

bool FACTION::remove_character(CHARACTER* character, bool in_aftermath, bool keep_army) {
  if (character == nullptr) return true;
  const auto listed = std::find(characters.begin(), characters.end(), character);
  if (listed == characters.end()) return true;
  CHARACTER_RECORD* record = character->record;
  const int32_t death_type = record != nullptr ? record->death_type : 0;
  const bool admiral = character->get_type() == CHARACTER_TYPE_ADMIRAL;
  ARMY* led = character->army;

  // 1. Out of the pending moves; on screen, the removal waits.
  if (death_type == 9 || death_type == 11 || death_type == 13 || death_type == 14) {
    in_aftermath = false;
    keep_army = false;
    character->leave_pending_moves();
  } else if (death_type != 4 && in_aftermath && led != nullptr && !admiral) {
    keep_army = false;
    character->leave_pending_moves();
  } else if (death_type != 4 && admiral && (death_type == 10 || (in_aftermath && led != nullptr))) {
    keep_army = false;
    character->leave_pending_moves();
  } else if (tile_shown_on_screen(character->tile_x, character->tile_y)) {
    if (!character->is_hidden()) {
      character->leave_pending_moves();
      character->action.queue_moving = in_aftermath ? 1 : 0;
      character->clear_path();
      return false;
    }
    if (character->movement_state > 1) return false;
  } else {
    character->leave_pending_moves();
  }

  // 2. The death message of a named character.
  if (record != nullptr && character->is_named() && (death_type == 3 || death_type == 14)) {
    if (death_type == 14) record->death_type = 2;
    post_family(FAMILY_MESSAGE_DEATH, *this, record);
  }

  // 3. Off its tile, out of the army it travels with, no longer governor.
  STRATEGY_MAP* strategy = get_strategy_map();
  if (strategy != nullptr) strategy->remove_object(character);
  if (ARMY* host = character->travelling_with; host != nullptr && host->general != character) {
    host->remove_character(character);
    character->travelling_with = nullptr;
    CHARACTER* general = host->general;
    if (strategy != nullptr && general != nullptr && general->killed == 0 && general->tile_x >= 0)
      strategy->place_object(general, general->tile_x, general->tile_y);
  }
  for (SETTLEMENT* settlement : settlements) {
    if (settlement->governor == character) settlement->drop_governor();
  }

  // 4. Titles and the army it leads.
  if (state == 0 && record != nullptr) {
    if ((record->flags & CHARACTER_RECORD_LEADER) != 0) {
      character->end_leader_status();
      choose_leader();
    }
    if ((record->flags & CHARACTER_RECORD_HEIR) != 0) {
      record->set_flag(CHARACTER_RECORD_HEIR, false);
      raise_record_event("CeasedFactionHeir", record);
      heir = nullptr;
      choose_heir(nullptr, true);
    }
  }
  if (state == 0 && led != nullptr && led->general == character) {
    take_unit_of(*led, *character);
    if (!admiral) character->clear_army();
    if (!in_aftermath || keep_army) {
      if (keep_army || led->unit_count == 0) end_army(*led);
    } else if (led->unit_count > 0) {
      led->choose_general();
    } else {
      end_army(*led);
    }
  }

  // 5. Its markers, the selection, its tile and its sight.
  if (strategy != nullptr) {
    for (const int32_t kind : {3, 2, 8}) strategy->remove_character_markers(kind, character);
    strategy->update_character_tile(character);
  }
  STRATEGY_SELECTION::forget_character(character);
  if (fog_of_war != nullptr) fog_of_war->apply_sight(*character, false);

  // 6. Out of the faction's list and the windows; the record dies or goes.
  *listed = characters.back();
  characters.pop_back();
  ui_notify_character_removed(character);
  if (record != nullptr) {
    record->character = nullptr;
    character->record = nullptr;
    if (character->is_named()) {
      record->enter_dead_state();
      CHARACTER_DB::character_died(character);
    } else {
      ADOPTION_OFFER* offer = family.adoption_offer;
      if (offer != nullptr && (offer->character == nullptr || offer->character == character)) {
        if (offer->candidate != nullptr) {
          offer->candidate->set_flag(CHARACTER_RECORD_ALIVE, false);
          offer->candidate->death_type = 0;
        }
        offer->character = nullptr;
      }
      remove_character_record(record);
    }
  }

  // 7. Gone.
  characters_changed = 1;
  HF_DELETE(character);
  return true;
}

void FACTION::place_pending_character(CHARACTER* character) {
  if (capital == nullptr) return;
  const auto found = std::find(pending_characters.begin(), pending_characters.end(), character);
  if (found == pending_characters.end()) return;
  pending_characters.erase(found);
  if (STRATEGY_MAP* strategy = get_strategy_map()) {
    strategy->remove_object(character);
    strategy->place_object(character, capital->tile_x, capital->tile_y);
  } else {
    character->tile_x = capital->tile_x;
    character->tile_y = capital->tile_y;
  }
  character->visible = 1;
  character->clear_path();
}

namespace {

// The neighbours of a tile in the map analysis' order.
constexpr int32_t NEIGHBOUR_DX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t NEIGHBOUR_DY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// The movement kind the strategy map's stand test takes for a land character.
constexpr int32_t STAND_ON_LAND = 5;
constexpr uint32_t HIGHEST_UPGRADE = 7;

// A tile a character coming of age may stand on alone: on the map, land a
// character may stand on, with no free character, settlement, fort, port or
// watchtower.
bool is_free_land_tile(const WORLD_MAP& map, const STRATEGY_MAP& strategy, int32_t x, int32_t y) {
  if (!map.tile_inside(x, y) || map.is_sea_tile(x, y) || map.tile(x, y).port != 0) return false;
  return strategy.can_stand(x, y, STAND_ON_LAND, 1) && strategy.get_free_character_at(x, y) == nullptr &&
         strategy.get_garrison_object_at(x, y) == nullptr && strategy.get_watchtower_at(x, y) == nullptr;
}

// The first army standing on the tile: the army of the first character
// there that leads one.
ARMY* army_at(const STRATEGY_MAP& strategy, int32_t x, int32_t y) {
  std::vector<CHARACTER*> leaders;
  strategy.collect_army_leaders_at(x, y, leaders);
  for (CHARACTER* leader : leaders) {
    if (leader->army != nullptr) return leader->army;
  }
  return nullptr;
}

}  // namespace

CHARACTER* FACTION::bring_character_of_age(CHARACTER_RECORD* record) {
  STRATEGY_MAP* strategy = get_strategy_map();
  WORLD_MAP* map = get_world_map();
  if (record == nullptr || strategy == nullptr || map == nullptr) return nullptr;
  bool placed = false;
  int32_t x = 0, y = 0;
  ARMY* joining = nullptr;
  // 1. Where his father is offered.
  SETTLEMENT* home = nullptr;
  if (record->father != nullptr) {
    GARRISON_OBJECT* place = family.offer_location(*record->father);
    home = place != nullptr ? place->as_settlement() : nullptr;
  }
  if (home != nullptr && home->find_placement(x, y)) {
    placed = true;
    joining = home->garrison_army;
    if (x != home->tile_x || y != home->tile_y) joining = army_at(*strategy, x, y);
  } else {
    home = nullptr;
  }
  // 2. With the leader's army, the first army with room, or beside an army.
  if (!placed) {
    const CHARACTER* ruler = leader != nullptr ? leader->character : nullptr;
    if (ruler != nullptr && ruler->army != nullptr && ruler->army->has_room_for(1)) {
      joining = ruler->army;
    } else if (ruler != nullptr && ruler->travelling_with != nullptr &&
               ruler->travelling_with->has_room_for(1)) {
      joining = ruler->travelling_with;
    } else {
      for (ARMY* army : armies) {
        if (army->disbanded == 0 && army->has_room_for(1)) {
          joining = army;
          break;
        }
      }
    }
    if (joining != nullptr) {
      joining->get_position(x, y);
      placed = map->tile_inside(x, y);
    }
    for (size_t i = 0; !placed && i < armies.size(); ++i) {
      int32_t ax = 0, ay = 0;
      armies[i]->get_position(ax, ay);
      for (int32_t k = 0; k < 8 && !placed; ++k) {
        if (!is_free_land_tile(*map, *strategy, ax + NEIGHBOUR_DX[k], ay + NEIGHBOUR_DY[k])) continue;
        x = ax + NEIGHBOUR_DX[k];
        y = ay + NEIGHBOUR_DY[k];
        placed = true;
      }
    }
  }
  // 3. Onto the map with his own army and bodyguard.
  if (!placed) return nullptr;
  CHARACTER* character = create_named_character_for_record(record);
  if (character == nullptr) return nullptr;
  add_character(character);
  post_family(FAMILY_MESSAGE_COMING_OF_AGE, *this, record);
  strategy->place_object(character, x, y);
  ARMY* army = create_army(character);
  UNIT* bodyguard = army->create_unit(character);
  if (bodyguard == nullptr) {
    character->kill();
    return nullptr;
  }
  if (index == faction_db().get_slave_index()) {
    const MAP_REGION* region = map->region_at(x, y);
    army->set_rebel_origin(army->rebel_type, region != nullptr ? region->index : -1);
  }
  if (fog_of_war != nullptr) fog_of_war->apply_sight(*character, true);
  if (joining != nullptr && joining != army) joining->add_character(character);
  character->process_arrival();
  if (home != nullptr) {
    bodyguard->set_weapon_level(
        std::min(std::max(bodyguard->weapon_level, home->weapon_training_level), HIGHEST_UPGRADE));
    bodyguard->set_armour_level(
        std::min(std::max(bodyguard->armour_level, home->armour_training_level), HIGHEST_UPGRADE));
  }
  return character;
}

// ---------------------------------------------------------------- offers

void MARRIAGE_OFFER::accept() {
  answered = 1;
  accepted = 1;
  if (suitor->is_alive()) {
    suitor->marry(*daughter);
    if (suitor->character != nullptr) post_family(FAMILY_MESSAGE_MARRIAGE, *faction, suitor, daughter);
  } else {
    post_family(FAMILY_MESSAGE_OFFER_LAPSED, *faction, suitor);
  }
  faction->family.marriage_offer = nullptr;
  destroy();
}

void MARRIAGE_OFFER::decline() {
  answered = 1;
  faction->remove_character_record(suitor);
  suitor = nullptr;
  faction->family.marriage_offer = nullptr;
  destroy();
}

void ADOPTION_OFFER::accept() {
  answered = 1;
  accepted = 1;
  if (!candidate->is_alive() && candidate->death_type != DEATH_TYPE_OFFER_LAPSED) {
    post_family(FAMILY_MESSAGE_OFFER_LAPSED, *faction, candidate);
  } else if (candidate->character != nullptr) {
    adopter->adopt(*candidate);
  } else if (character != nullptr) {
    CHARACTER_RECORD* joining = character->record;
    if (joining != nullptr) {
      int32_t age_difference = 0;
      if (CHARACTER_RECORD* father = faction->family.find_father_for(*joining, &age_difference)) {
        father->adopt(*joining);
      } else if (CHARACTER_RECORD* bride = faction->family.find_bride()) {
        joining->marry(*bride);
        joining->set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
      }
      if (faction->controlled_by_player == 0) raise_record_event("LesserGeneralOfferedForAdoption", joining);
    }
    faction->remove_character_record(candidate);
    candidate = nullptr;
  } else {
    adopter->adopt(*candidate);
  }
  faction->family.adoption_offer = nullptr;
  destroy();
}

void ADOPTION_OFFER::decline() {
  answered = 1;
  if (candidate != nullptr && candidate->character == nullptr) {
    faction->remove_character_record(candidate);
    candidate = nullptr;
  }
  faction->family.adoption_offer = nullptr;
  destroy();
}

FACTION_FAMILY::~FACTION_FAMILY() { drop_offers(); }

void FACTION_FAMILY::drop_offers() {
  delete marriage_offer;
  delete adoption_offer;
  marriage_offer = nullptr;
  adoption_offer = nullptr;
}

void FACTION_FAMILY::consider_offers() {
  RANDOM_GENERATOR& random = get_campaign_random();
  if (random.next_up_to(3) == 0 && marriage_offer == nullptr) {
    if (CHARACTER_RECORD* daughter = find_placed_bride()) {
      CHARACTER_RECORD* suitor = create_suitor_record(*faction, *daughter);
      marriage_offer = new MARRIAGE_OFFER(*faction, suitor, daughter);
      post_family(FAMILY_MESSAGE_MARRIAGE_OFFER, *faction, daughter, suitor);
    }
  }
  if (marriage_offer != nullptr || adoption_offer != nullptr) return;
  const float ratio = family_ratio();
  bool wanted = ratio < FAMILY_RATIO_LOW;
  if (!wanted && ratio < FAMILY_RATIO_HIGH) wanted = random.next_percent() < FAMILY_ADOPTION_CHANCE;
  if (!wanted) return;
  for (CHARACTER* character : faction->characters) {
    if (!is_named_family_man(character) || !offer_location_qualifies(*character->record)) continue;
    CHARACTER_RECORD* candidate = create_candidate_record(*faction);
    adoption_offer = new ADOPTION_OFFER(*faction, candidate, character->record, nullptr);
    post_family(FAMILY_MESSAGE_ADOPTION_OFFER, *faction, candidate, character->record);
    return;
  }
}

void FACTION_FAMILY::announce_pending_offers() {
  if (marriage_offer != nullptr)
    post_family(FAMILY_MESSAGE_MARRIAGE_OFFER, *faction, marriage_offer->daughter, marriage_offer->suitor);
  if (adoption_offer != nullptr) {
    const int32_t kind =
        adoption_offer->character != nullptr ? FAMILY_MESSAGE_MAN_OF_THE_HOUR : FAMILY_MESSAGE_ADOPTION_OFFER;
    post_family(kind, *faction, adoption_offer->candidate, adoption_offer->adopter);
  }
}

// -------------------------------------------------------------- measures

CHARACTER_RECORD* FACTION_FAMILY::find_father_for(const CHARACTER_RECORD& record,
                                                  int32_t* age_difference) const {
  for (CHARACTER* character : faction->characters) {
    CHARACTER_RECORD* father = character->record;
    if (!is_named_family_man(character) || father == &record || father->age <= record.age) continue;
    if (age_difference != nullptr) *age_difference = father->age - record.age;
    return father;
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION_FAMILY::find_bride() const {
  for (const auto& record : faction->character_records) {
    if (is_free_bride(*record)) return record.get();
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION_FAMILY::find_placed_bride() const {
  for (const auto& record : faction->character_records) {
    if (is_free_bride(*record) && offer_location_qualifies(*record)) return record.get();
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION_FAMILY::find_adopter(const CHARACTER_RECORD& record) const {
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (CHARACTER* character : faction->characters) {
      CHARACTER_RECORD* adopter = character->record;
      if (!is_named_family_man(character) || adopter == &record) continue;
      if (pass == 0 && adopter->age >= record.age) continue;
      return adopter;
    }
  }
  for (const auto& adopter : faction->character_records) {
    if (adopter.get() != &record && is_family_man(*adopter)) return adopter.get();
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION_FAMILY::find_adopter_for_victor(const CHARACTER& general) const {
  const CHARACTER_RECORD* record = general.record;
  if (adoption_offer != nullptr || record == nullptr || !record->may_be_adopted()) return nullptr;
  for (CHARACTER* character : faction->characters) {
    CHARACTER_RECORD* adopter = character->record;
    if (!is_named_family_man(character) || adopter->age <= record->age) continue;
    return family_ratio() < FAMILY_RATIO_HIGH ? adopter : nullptr;
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION_FAMILY::find_young_father(bool need_place, bool need_older,
                                                    const CHARACTER_RECORD* record) const {
  for (CHARACTER* character : faction->characters) {
    CHARACTER_RECORD* father = character->record;
    if (!is_named_family_man(character)) continue;
    if (need_older && record != nullptr && father->age >= record->age) continue;
    if (need_place && !offer_location_qualifies(*father)) continue;
    return father;
  }
  return nullptr;
}

void FACTION_FAMILY::bring_into_family(CHARACTER& character) {
  CHARACTER_RECORD* record = character.record;
  if (record == nullptr) return;
  if (CHARACTER_RECORD* adopter = find_adopter(*record)) {
    adopter->adopt(*record);
  } else if (CHARACTER_RECORD* bride = find_placed_bride()) {
    record->marry(*bride);
    record->set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
  }
}

bool FACTION_FAMILY::can_bring_into_family(const CHARACTER& character) const {
  return character.record != nullptr &&
         (find_adopter(*character.record) != nullptr || find_placed_bride() != nullptr);
}

int32_t FACTION_FAMILY::eligible_count() const {
  int32_t count = 0;
  for (const auto& record : faction->character_records) {
    if (!record->is_alive() || !record->in_family_tree()) continue;
    if (record->is_male() && !record->is_child()) {
      count += record->character != nullptr && record->character->is_named() ? 1 : 0;
    } else if (record->is_male()) {
      count += record->age >= FAMILY_BOY_ELIGIBLE_AGE ? 1 : 0;
    } else {
      count += record->age >= FAMILY_WOMAN_AGE && record->spouse == nullptr ? 1 : 0;
    }
  }
  return count;
}

float FACTION_FAMILY::family_ratio() const {
  const float places = 0.75f * static_cast<float>(faction->settlements.size()) + 1.0f;
  return static_cast<float>(eligible_count()) / places;
}

int32_t FACTION_FAMILY::free_child_places() const {
  int32_t places = 0;
  for (CHARACTER* character : faction->characters) {
    if (is_named_family_man(character)) places += FAMILY_CHILD_LIMIT - character->record->child_count;
  }
  return places;
}

int32_t FACTION_FAMILY::total_free_child_places() const {
  const auto& records = faction->character_records;
  if (std::none_of(records.begin(), records.end(),
                   [](const auto& record) { return record->is_family_root(); }))
    return 1;
  int32_t places = 0;
  for (const auto& record : records) {
    if (is_family_man(*record)) places += FAMILY_CHILD_LIMIT - record->child_count;
  }
  return places;
}

bool FACTION_FAMILY::any_marriageable_daughter() const {
  return std::any_of(faction->characters.begin(), faction->characters.end(), [](const CHARACTER* character) {
    return character->record != nullptr && character->record->is_marriageable_daughter();
  });
}

GARRISON_OBJECT* FACTION_FAMILY::offer_location(const CHARACTER_RECORD& member) const {
  const CHARACTER* character = member.character;
  if (character != nullptr && member.faction == faction->index) {
    if (character->residence != nullptr && character->residence->as_settlement() != nullptr)
      return character->residence->as_settlement();
    if (const STRATEGY_MAP* strategy = get_strategy_map()) {
      GARRISON_OBJECT* place = strategy->get_garrison_object_at(character->tile_x, character->tile_y);
      if (place != nullptr && place->get_faction() == faction->index) return place;
    }
  }
  return faction->capital;
}

bool FACTION_FAMILY::offer_location_qualifies(const CHARACTER_RECORD& member) const {
  const GARRISON_OBJECT* place = offer_location(member);
  return place != nullptr && !place->is_besieged() && place->has_room_for_characters(1);
}
