// The faction's campaign update: the aftermath of the engagement the
// strategy map is resolving (withdrawals, results, captures, statistics,
// post-battle events and offers), the armies left to disband, the removal
// of dead characters, and the settlements' and forts' update steps.
#include <algorithm>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/faction_family.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/script/triggers/faction_event_log.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"

namespace {

// Battle results and engagement steps.
constexpr int32_t RESULT_LOST = 0;
constexpr int32_t RESULT_DRAWN = 1;
constexpr int32_t RESULT_WON = 2;
constexpr int32_t STEP_JOINED = 1;
constexpr int32_t STEP_WITHDRAWING = 2;
constexpr int32_t STEP_SETTLED = 3;
// Engagement states of the strategy map.
constexpr int32_t ENGAGEMENT_FIGHTING = 1;
constexpr int32_t ENGAGEMENT_WITHDRAWALS = 2;
constexpr int32_t ENGAGEMENT_RESULTS = 3;
constexpr int32_t ENGAGEMENT_DONE = 4;
// Engagement kinds settled apart.
constexpr int32_t ENGAGEMENT_KIND_2 = 2;
constexpr int32_t ENGAGEMENT_RESIDENCE_ASSAULT = 3;
constexpr int32_t ENGAGEMENT_PLACE_ON_TILE = 4;
constexpr int32_t ENGAGEMENT_KIND_6 = 6;
// A side's result record that moves readiness, and its bounds.
constexpr int32_t DECISIVE_RESULT = 3;
constexpr int32_t READINESS_MAXIMUM = 150;
// Reasons of a capture after a battle.
constexpr int32_t REASON_RESIDENCE_CAPTURED = 4;
constexpr int32_t REASON_PLACE_CAPTURED = 8;
constexpr int32_t VOICE_CANNOT_WITHDRAW = 3;
constexpr int32_t VOICE_VICTORY_IN_PLACE = 4;
constexpr int32_t MESSAGE_MAN_OF_THE_HOUR = 83;
constexpr int32_t INFO_LEVEL_FULL = 3;
constexpr int32_t FREE_TILE_RINGS = 2;

// The armies an update collects to disband; emptied at the start of each
// update.
std::vector<TRACKED_POINTER<ARMY>>& disband_list() {
  static std::vector<TRACKED_POINTER<ARMY>> list = [] {
    std::vector<TRACKED_POINTER<ARMY>> made;
    made.reserve(8);
    return made;
  }();
  return list;
}

// What one army's step of the aftermath reads.
struct ENGAGEMENT {
  STRATEGY_MAP* map;
  BATTLE* battle;
  int32_t side;   // the army's side, 0 or 1
  int32_t other;  // the other side
};

GARRISON_OBJECT* place_at(const STRATEGY_MAP* map, int32_t x, int32_t y) {
  return map != nullptr ? map->get_garrison_object_at(x, y) : nullptr;
}

bool on_place_tile(const STRATEGY_MAP* map, const CHARACTER& character) {
  return place_at(map, character.tile_x, character.tile_y) != nullptr;
}

ARMY* first_army(const BATTLE::CAMPAIGN_SIDE& side) {
  return side.armies.empty() ? nullptr : side.armies[0].get();
}

// Every army of both sides has reached at least step.
bool sides_reached(const BATTLE& battle, int32_t step, bool skip_first) {
  for (const BATTLE::CAMPAIGN_SIDE& side : battle.sides) {
    for (size_t i = skip_first ? 1 : 0; i < side.armies.size(); ++i) {
      const ARMY* army = side.armies[i].get();
      if (army != nullptr && army->engagement_step < step) return false;
    }
  }
  return true;
}

// The general of an army that could not withdraw: his voice, then beside
// the other side's first general or, without one, into that army's
// settlement (not in an engagement of kind 6).
void fall_back(const ENGAGEMENT& at, CHARACTER& general) {
  play_character_voice_event(VOICE_CANNOT_WITHDRAW, &general, 0);
  ARMY* front = first_army(at.battle->sides[at.other]);
  if (front == nullptr) return;
  if (front->general != nullptr) {
    general.move_next_to(front->general);
  } else if (at.battle->engagement_type != ENGAGEMENT_KIND_6 && front->settlement != nullptr) {
    general.move_next_to(front->settlement);
  }
}

// The beaten army withdraws: marked to leave when it can (the opponent
// hears of the lost battle on answer 2), else its general falls back.
void withdraw_beaten(const ENGAGEMENT& at, ARMY& army) {
  const int32_t withdrawn = army.withdraw();
  if (withdrawn != 0) {
    army.marked_for_removal = 1;
    if (withdrawn == 2 && army.opponent) army.opponent->raise_lost_battle_notice();
  } else if (army.general != nullptr) {
    fall_back(at, *army.general);
  }
}

void settle_drawn(const ENGAGEMENT& at, FACTION& faction, ARMY& army) {
  CHARACTER* general = army.general;
  if (at.battle->engagement_type == ENGAGEMENT_PLACE_ON_TILE && general != nullptr) {
    const GARRISON_OBJECT* place = place_at(at.map, at.map->battle_x, at.map->battle_y);
    if (army.has_residence() || (place != nullptr && place->get_faction() == faction.index))
      general->process_arrival();
  }
  army.engagement_step = army.withdrawing != 0 ? STEP_WITHDRAWING : STEP_SETTLED;
}

void settle_lost(const ENGAGEMENT& at, ARMY& army) {
  CHARACTER* general = army.general;
  const int32_t captor = at.battle->sides[at.other].commanding_faction;
  if (army.withdrawing != 0) {
    army.engagement_step = STEP_WITHDRAWING;
    if (general != nullptr && (general->residence != nullptr || on_place_tile(at.map, *general))) {
      general->process_arrival();
    } else {
      withdraw_beaten(at, army);
    }
    return;
  }
  if (general != nullptr && general->residence == nullptr) {
    if (GARRISON_OBJECT* place = place_at(at.map, general->tile_x, general->tile_y)) {
      if (at.battle->engagement_type == ENGAGEMENT_PLACE_ON_TILE) {
        place->set_owner(false, captor, REASON_PLACE_CAPTURED);
        place->under_attack = 0;
      }
    } else {
      const int32_t withdrawn = army.withdraw();
      if (withdrawn != 0) {
        army.marked_for_removal = 1;
        if (withdrawn == 2 && army.opponent) army.opponent->raise_lost_battle_notice();
      } else {
        play_character_voice_event(VOICE_CANNOT_WITHDRAW, general, 0);
        ARMY* front = first_army(at.battle->sides[at.other]);
        ARMY* opponent = army.opponent.get();
        if (front != nullptr && front->general != nullptr) {
          general->move_next_to(front->general);
        } else if (opponent != nullptr && opponent->settlement != nullptr) {
          general->move_next_to(opponent->settlement);
        } else if (opponent != nullptr && opponent->fort != nullptr) {
          general->move_next_to(opponent->fort);
        }
      }
    }
  } else if (general != nullptr) {
    if (at.battle->engagement_type == ENGAGEMENT_RESIDENCE_ASSAULT) {
      if (auto* residence = dynamic_cast<GARRISON_OBJECT*>(general->residence)) {
        residence->set_owner(false, captor, REASON_RESIDENCE_CAPTURED);
        residence->under_attack = 0;
      }
    }
  } else if (army.has_residence()) {
    army.marked_for_removal = 1;
  }
  if (at.battle->sides[at.side].result_record == DECISIVE_RESULT) army.readiness = army.readiness * 4 / 5;
  army.engagement_step = STEP_SETTLED;
}

void settle_won(const ENGAGEMENT& at, FACTION& faction, ARMY& army) {
  const ARMY* opponent = army.opponent.get();
  if (army.withdrawing == 0 && opponent != nullptr && opponent->engagement_step != STEP_SETTLED) return;
  CHARACTER* general = army.general;
  if (army.withdrawing != 0) {
    army.engagement_step = STEP_WITHDRAWING;
    if (general != nullptr) general->busy = 0;
    return;
  }
  if (general != nullptr) {
    const int32_t x = at.map->battle_x, y = at.map->battle_y;
    GARRISON_OBJECT* place = place_at(at.map, x, y);
    bool captured = false, moved = false;
    if (place != nullptr && place->get_faction() != faction.index) {
      general->capture(place, at.battle->engagement_type == ENGAGEMENT_RESIDENCE_ASSAULT
                                  ? REASON_RESIDENCE_CAPTURED
                                  : REASON_PLACE_CAPTURED);
      place->under_attack = 0;
      captured = true;
    } else if ((general->tile_x != x || general->tile_y != y) && !on_place_tile(at.map, *general) &&
               at.map->get_port_at(x, y) == nullptr) {
      general->move_onto_tile(x, y);
      moved = true;
    }
    general->busy = 0;
    if (!captured && !moved) {
      general->restart_map_animation();
      play_character_voice_event(VOICE_VICTORY_IN_PLACE, general, 0);
    }
  }
  if (at.battle->sides[at.side].result_record == DECISIVE_RESULT)
    army.readiness = std::min(READINESS_MAXIMUM, army.readiness * 6 / 5);
  army.engagement_step = STEP_SETTLED;
}

// A withdrawing army recovers; by its result and aftermath kind it is
// collected to disband; its general stops.
void settle_withdrawal(const ENGAGEMENT& at, ARMY& army) {
  army.recover_after_battle();
  const int32_t kind = army.aftermath_kind();
  const bool beaten = army.battle_result() == RESULT_LOST;
  if (army.unit_count == 0 || kind == 2 || kind == 3 || (kind == 4 && beaten)) {
    disband_list().emplace_back(&army);
  }
  if (CHARACTER* general = army.general) {
    general->leave_pending_moves();
    at.map->remove_moving_character(general);
  }
  if (kind == 2 && army.opponent) army.opponent->raise_lost_battle_notice();
  army.engagement_step = STEP_SETTLED;
}

bool stands_in_place(const CHARACTER& character) { return character.residence != nullptr; }

// After the battle: "PostBattle", a victorious player's man of the hour
// offered for adoption, and a general inside a settlement or fort killed.
void post_battle_events(const ENGAGEMENT& at, CHARACTER* character) {
  if (character == nullptr || character->killed != 0) return;
  FACTION* faction = get_faction(character->get_faction());
  const int32_t kind = at.battle->engagement_type;
  character->end_movement();
  if (kind != ENGAGEMENT_KIND_6) raise_event({"PostBattle", character->record});
  const ARMY* army = character->get_army();
  const bool won = army != nullptr && army->battle_result() == RESULT_WON;
  const bool afloat = army != nullptr && (army->is_fleet != 0 || army->carrier != nullptr);
  if (won && faction != nullptr && kind != ENGAGEMENT_RESIDENCE_ASSAULT && kind != ENGAGEMENT_PLACE_ON_TILE &&
      kind != ENGAGEMENT_KIND_6 && character->is_army_commander_type() && character->record != nullptr &&
      !character->record->in_family_tree() && faction->controlled_by_player != 0 &&
      !stands_in_place(*character) && !on_place_tile(at.map, *character) && !afloat) {
    if (CHARACTER_RECORD* adopter = faction->family.find_adopter_for_victor(*character)) {
      CHARACTER_RECORD* candidate = character->record;
      if (character->get_type() == CHARACTER_TYPE_GENERAL) {
        candidate = faction->new_record();
        candidate->copy_from(*character->record);
        raise_event({"LesserGeneralOfferedForAdoption", candidate});
      }
      faction->family.adoption_offer = new ADOPTION_OFFER(*faction, candidate, adopter, character);
      EVENT_MESSAGES::raise(MESSAGE_MAN_OF_THE_HOUR, faction->index, candidate, adopter);
    }
  }
  if (character->get_type() == CHARACTER_TYPE_GENERAL && stands_in_place(*character)) character->kill();
}

// The results are recorded: statistics, post-battle events, the
// engagement data cleared, the characters in places settled, knowledge of
// each other; the engagement is done.
void record_results(const ENGAGEMENT& at, FACTION& faction, ARMY& army) {
  ARMY* opponent = army.opponent.get();
  const int32_t opposing =
      opponent != nullptr ? opponent->get_faction_id() : at.battle->sides[at.other].commanding_faction;
  faction.record_battle_statistics(army, opposing);
  post_battle_events(at, army.general);
  if (opponent != nullptr) post_battle_events(at, opponent->general);

  const int32_t kind = at.battle->engagement_type;
  for (BATTLE::CAMPAIGN_SIDE& side : at.battle->sides) {
    for (TRACKED_POINTER<ARMY>& held : side.armies) {
      ARMY* member = held.get();
      if (member == nullptr) continue;
      member->clear_engagement();
      if (kind == ENGAGEMENT_PLACE_ON_TILE && member->settlement != nullptr)
        member->settlement->note_attacked();
      CHARACTER* general = member->general;
      if (general == nullptr || !stands_in_place(*general)) continue;
      if (kind == ENGAGEMENT_KIND_2 || kind == ENGAGEMENT_PLACE_ON_TILE || kind == ENGAGEMENT_KIND_6) {
        if (general->killed == 0 && general->movement_state == 0) general->process_arrival();
      } else if (kind == ENGAGEMENT_RESIDENCE_ASSAULT) {
        general->clear_army();
        if (general->get_type() == CHARACTER_TYPE_GENERAL) {
          general->remove_lesser_character();
        } else {
          general->process_arrival();
        }
      }
    }
  }
  if (opponent != nullptr) opponent->set_info_level(faction.index, INFO_LEVEL_FULL);
  army.set_info_level(opposing, INFO_LEVEL_FULL);
  at.map->engagement_state = ENGAGEMENT_DONE;
  at.map->clear_engagement();
}

// One fought army's step by the strategy map's engagement state.
void settle_army(const ENGAGEMENT& at, FACTION& faction, ARMY& army) {
  int32_t& state = at.map->engagement_state;
  if (state == ENGAGEMENT_FIGHTING && sides_reached(*at.battle, STEP_WITHDRAWING, false)) {
    const bool single = at.battle->sides[0].armies.size() <= 1 && at.battle->sides[1].armies.size() <= 1;
    state = single ? ENGAGEMENT_RESULTS : ENGAGEMENT_WITHDRAWALS;
  } else if (state == ENGAGEMENT_WITHDRAWALS && sides_reached(*at.battle, STEP_SETTLED, true)) {
    state = ENGAGEMENT_RESULTS;
  }
  if (state == ENGAGEMENT_WITHDRAWALS) {
    if (army.withdrawing != 0 && army.engagement_step == STEP_WITHDRAWING) settle_withdrawal(at, army);
  } else if (state == ENGAGEMENT_RESULTS) {
    if (army.withdrawing == 0) record_results(at, faction, army);
  } else if (state == ENGAGEMENT_FIGHTING && army.engagement_step <= STEP_JOINED) {
    switch (army.battle_result()) {
      case RESULT_DRAWN:
        settle_drawn(at, faction, army);
        break;
      case RESULT_LOST:
        settle_lost(at, army);
        break;
      case RESULT_WON:
        settle_won(at, faction, army);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void FACTION::record_battle_statistics(const ARMY& army, int32_t opponent_faction) {
  const int32_t result = army.battle_result();
  if (result == RESULT_DRAWN) return;
  const bool won = result == RESULT_WON;
  FACTION* opponent = get_faction(opponent_faction);
  if (WORLD* world = get_world()) {
    if (won) {
      world->diplomacy.count_battle_won(index, opponent_faction);
    } else {
      world->diplomacy.count_battle_won(opponent_faction, index);
    }
  }
  (won ? battles_won : battles_lost) += 1;
  if (opponent_faction >= 0 && static_cast<size_t>(opponent_faction) < battle_records.size()) {
    FACTION_BATTLE_RECORD& record = battle_records[static_cast<size_t>(opponent_faction)];
    (won ? record.wins : record.losses) += 1;
    record.last_result = won ? RESULT_WON : RESULT_LOST;
  }
  last_battle_opponent = opponent_faction;
  if (opponent != nullptr) {
    (won ? opponent->battles_lost : opponent->battles_won) += 1;
    if (static_cast<size_t>(index) < opponent->battle_records.size()) {
      FACTION_BATTLE_RECORD& record = opponent->battle_records[static_cast<size_t>(index)];
      (won ? record.losses : record.wins) += 1;
      record.last_result = won ? RESULT_LOST : RESULT_WON;
    }
    opponent->last_battle_opponent = index;
  }
  // The capture the strategy map names, of the beaten faction, after a win
  // of an army marked to capture.
  const STRATEGY_MAP* map = get_strategy_map();
  const ARMY* winner = won ? &army : army.opponent.get();
  const int32_t beaten = won ? opponent_faction : index;
  if (winner != nullptr && winner->capture_marker != 0 && map != nullptr &&
      map->captured_character != nullptr && map->captured_character->get_faction() == beaten) {
    record_capture_after_battle(map->captured_character);
  }
}

bool FACTION::update() {
  bool done = true;
  bool removal_waited = false;
  const BATTLE* running = get_battle();
  const bool battle_mode = running != nullptr && running->campaign_battle_mode != 0;
  if (!battle_mode) {
    disband_list().clear();
    STRATEGY_MAP* map = get_strategy_map();
    BATTLE* battle = get_battle();
    // 2. The engagement's armies; the index stays where an army left.
    for (size_t i = 0; i < armies.size();) {
      ARMY* army = armies[i];
      if (!army->check_viable(*this)) continue;
      if (army->in_engagement == 0) {
        ++i;
        continue;
      }
      done = false;
      CHARACTER* general = army->general;
      if (general != nullptr && general->killed != 0) {
        bool in_aftermath = true, keep_army = false;
        if (army->battle_result() == RESULT_LOST &&
            (!army->survives_battle() ||
             (!general->has_free_tile_within(FREE_TILE_RINGS) && army->aftermath_marker == 2))) {
          in_aftermath = false;
          keep_army = true;
        }
        if (army->has_residence()) in_aftermath = keep_army = false;
        if (remove_character(general, in_aftermath, keep_army)) {
          // A defeated faction's removal leaves the army's link to it.
          if (army->general == general) army->general = nullptr;
          continue;
        }
        ++i;
        continue;
      }
      const int32_t side = battle != nullptr ? battle->side_of(army) : -1;
      if (map != nullptr && side >= 0) settle_army({map, battle, side, 1 - side}, *this, *army);
      ++i;
    }
    // 3
    for (TRACKED_POINTER<ARMY>& collected : disband_list()) {
      if (collected) disband_defeated_army(collected.get());
    }
    disband_list().clear();
    if (battle != nullptr) {
      for (BATTLE::CAMPAIGN_SIDE& side : battle->sides) {
        for (TRACKED_POINTER<ARMY>& loser : side.losers) {
          if (loser && loser->unit_count == 0) disband_defeated_army(loser.get());
        }
      }
    }
    // 4
    for (size_t i = 0; i < characters.size();) {
      CHARACTER* character = characters[i];
      const ARMY* led = character->get_army();
      if (character->killed != 0 && character->movement_state < 2 &&
          (led == nullptr || led->in_engagement == 0)) {
        if (remove_character(character, true, false)) continue;
        removal_waited = true;
      } else {
        character->update_step();
      }
      ++i;
    }
  } else {
    for (CHARACTER* character : characters) character->update_step();
  }
  // 5
  if (settlements.empty() && capital != nullptr) {
    capital->is_capital = 0;
    capital = nullptr;
  }
  // 6
  for (SETTLEMENT* settlement : settlements) settlement->update_step();
  for (FORT* fort : forts) fort->update_step();
  // 7
  if (characters_changed != 0) {
    economics.recompute(false, false);
    characters_changed = 0;
  }
  // 8
  return done && !removal_waited;
}
