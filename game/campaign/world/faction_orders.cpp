// Unit group orders: chosen units of one army, fleet or garrison moved to a
// tile or sent against what stands there without the rest, and the re-sort
// of two neighbouring stacks that the exchange panel asks for. The orders
// belong to the faction because they make new armies for it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/script/commands/ui_shells_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/ui/framework/ui_requests_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The priority the exchange panel's request is posted with.
constexpr int32_t EXCHANGE_REQUEST_PRIORITY = 2;

Point position_of(const ARMY& army) {
  Point tile{-1, -1};
  army.get_position(tile.x, tile.y);
  return tile;
}

// One of the eight neighbours: not the tile itself, each coordinate at most
// one apart.
bool is_adjacent(Point a, Point b) {
  if (a == b) return false;
  const int64_t dx = static_cast<int64_t>(a.x) - b.x;
  const int64_t dy = static_cast<int64_t>(a.y) - b.y;
  return dx * dx <= 1 && dy * dy <= 1;
}

bool is_admiral(const CHARACTER* character) {
  return character != nullptr && character->get_type() == CHARACTER_TYPE_ADMIRAL;
}

bool is_faction_leader(const CHARACTER& character) {
  return character.record != nullptr && character.record->is_faction_leader();
}

int32_t battle_command(const CHARACTER& character) {
  return character.record != nullptr ? character.record->get_battle_command(nullptr) : 0;
}

bool is_besieged(const GARRISON_OBJECT& place) {
  const SETTLEMENT* settlement = dynamic_cast<const SETTLEMENT*>(&place);
  return place.is_besieged() || (settlement != nullptr && settlement->siege_count != 0);
}

// A group the orders accept: units, none twice, all of army (the interface
// and the computer only ever hand such groups; anything else is ignored,
// so that no unit of another army is moved or lost).
bool is_group_of(const std::vector<UNIT*>& units, const ARMY* army) {
  if (army == nullptr || units.empty() || units.size() > army->unit_count) return false;
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i] == nullptr || units[i]->army != army) return false;
    if (std::find(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(i), units[i]) !=
        units.begin() + static_cast<std::ptrdiff_t>(i))
      return false;
  }
  return true;
}

// The character leaves the army it leads and the army it travels with.
void leave_armies(CHARACTER& character) {
  if (character.army != nullptr) character.clear_army();
  if (character.travelling_with != nullptr) character.travelling_with->remove_character(&character);
}

// A general given to a new army fades in and is selected in the interface.
void present_new_general(CHARACTER* general) {
  if (general == nullptr) return;
  general->alpha = std::min(0.0f, 1.0f);
  general->set_fade_state(1);
  UISHELL shell;
  shell.set_character(general);
  ui_notify_select_alt_and_refresh(shell);
}

// A leaderless army left behind gets a general: one of its own travellers,
// else a new one on the tile. The new leader, null when none could be had.
CHARACTER* give_leader(ARMY& army, Point tile) {
  if (army.get_general() != nullptr) return nullptr;
  army.choose_general();
  if (CHARACTER* chosen = army.get_general()) return chosen;
  return army.create_leader(tile.x, tile.y);
}

// Agents travelling with a land army whose units all leave step onto the
// nearest free tiles, those that move at once first in the moving list.
void drop_agents(ARMY& army, STRATEGY_MAP& map) {
  while (army.count_agents() > 0) {
    CHARACTER* agent = army.get_agent(0);
    army.remove_character(agent);
    if (agent->move_to_nearest_free_tile() && agent->wants_movement_slot()) map.push_front_moving(agent);
  }
}

// The action that joins what stands at a place: its settlement or fort
// when there is one, else the other stack's leader; null without either.
std::unique_ptr<CHARACTER_ACTION_DETAILS> exchange_action(GARRISON_OBJECT* place, CHARACTER* other) {
  if (place != nullptr) {
    if (SETTLEMENT* settlement = place->as_settlement())
      return std::make_unique<CHARACTER_ACTION_EXCHANGE_AT_SETTLEMENT>(settlement);
    if (FORT* fort = dynamic_cast<FORT*>(place))
      return std::make_unique<CHARACTER_ACTION_EXCHANGE_AT_FORT>(fort);
  }
  if (other == nullptr) return nullptr;
  return std::make_unique<CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER>(other);
}

// The attack on what the tile offers, by the target's kind; null for an
// object no attack is made on.
std::unique_ptr<CHARACTER_ACTION_DETAILS> attack_action(STRATEGY_MAP_OBJECT& target) {
  if (CHARACTER* character = target.as_character())
    return std::make_unique<CHARACTER_ACTION_ATTACK>(character, character->get_faction(), 0);
  if (SETTLEMENT* settlement = target.as_settlement())
    return std::make_unique<CHARACTER_ACTION_ATTACK_SETTLEMENT>(settlement);
  if (FORT* fort = dynamic_cast<FORT*>(&target)) return std::make_unique<CHARACTER_ACTION_ATTACK_FORT>(fort);
  if (PORT* port = dynamic_cast<PORT*>(&target))
    return std::make_unique<CHARACTER_ACTION_BLOCKADE_PORT>(port);
  return nullptr;
}

// What an order changes before it knows that its plan goes ahead: the new
// army, the general made for it and where each commander of the group
// stood. undo puts all of it back, so a refused order leaves the faction as
// it was.
class GROUP_ORDER_UNDO {
 public:
  explicit GROUP_ORDER_UNDO(FACTION& owner) : faction(owner) {}

  void note_commanders(const std::vector<UNIT*>& units) {
    for (const UNIT* unit : units) {
      if (CHARACTER* commander = unit->character)
        notes.push_back({commander, commander->army, commander->travelling_with});
    }
  }

  void undo() {
    if (created != nullptr) {
      created->clear_army();
      faction.remove_character_from_list(created);
      CHARACTER_RECORD* record = created->record;
      HF_DELETE(created);  // leaves the map with it
      if (record != nullptr) faction.remove_character_record(record);
    }
    for (auto note = notes.rbegin(); note != notes.rend(); ++note) {
      CHARACTER& commander = *note->character;
      if (army != nullptr && commander.army == army) commander.clear_army();
      if (army != nullptr && commander.travelling_with == army) army->remove_character(&commander);
      if (note->led != nullptr && commander.army != note->led) commander.set_army(note->led);
      if (note->travelling != nullptr && commander.travelling_with != note->travelling)
        note->travelling->add_character(&commander);
    }
    if (army != nullptr) faction.remove_army(army);
    army = nullptr;
    created = nullptr;
    notes.clear();
  }

  ARMY* army = nullptr;          // made by the order, null none
  CHARACTER* created = nullptr;  // the general made for it, null none

 private:
  struct NOTE {
    CHARACTER* character;
    ARMY* led;
    ARMY* travelling;
  };
  FACTION& faction;
  std::vector<NOTE> notes;
};

// The exchange panel a person's group opens instead of moving onto a
// neighbouring own stack that cannot take it (source is the group's army,
// previous its general).
void open_exchange_panel(STRATEGY_MAP& map, ARMY& source, CHARACTER* previous, GARRISON_OBJECT* place,
                         CHARACTER* stack_leader) {
  auto request = std::make_unique<UI_REQUEST_EXCHANGE>();
  CHARACTER* first = previous;
  CHARACTER* const carrier_general = source.carrier != nullptr ? source.carrier->get_general() : nullptr;
  bool first_loses_path = true;
  if (stack_leader != nullptr) {
    GARRISON_OBJECT* holder = source.get_holder();
    if (previous == nullptr && holder != nullptr) {
      request->characters[0].set_character(stack_leader);
      if (SETTLEMENT* settlement = holder->as_settlement()) {
        request->settlement.set_settlement(settlement);
      } else {
        request->fort = dynamic_cast<const FORT*>(holder);
      }
      first_loses_path = false;
    } else {
      if (previous == nullptr) first = carrier_general;
      request->characters[0].set_character(first);
      request->characters[1].set_character(stack_leader);
    }
  } else {
    if (first == nullptr) first = carrier_general;
    request->characters[0].set_character(first);
    if (SETTLEMENT* settlement = place->as_settlement()) {
      request->settlement.set_settlement(settlement);
    } else {
      request->fort = dynamic_cast<const FORT*>(place);
    }
    request->garrison = 1;
  }
  UI_REQUEST_MANAGER::post(std::move(request), EXCHANGE_REQUEST_PRIORITY);
  map.pending_interface = 1;
  if (first_loses_path && first != nullptr) first->clear_path_and_marker();
}

// The exchange's moves: a plain move of the leader to a tile, or the
// exchange action that joins what stands there; each taken only when
// planned with a step.
void plan_move(CHARACTER* leader, Point tile) {
  if (leader == nullptr) return;
  CHARACTER_ACTION_MOVING_NORMAL action;
  if (leader->order_move(action, tile, false, false) && action.path_steps > 0) leader->set_action(action);
}

void plan_exchange(STRATEGY_MAP& map, CHARACTER* leader, Point tile, CHARACTER* other) {
  if (leader == nullptr) return;
  std::unique_ptr<CHARACTER_ACTION_DETAILS> action =
      exchange_action(map.get_garrison_object_at(tile.x, tile.y), other);
  if (action != nullptr && leader->carry_out_action(*action, true) && action->path_steps > 0)
    leader->set_action(*action);
}

// One side of an exchange: its army (or the army its fleet carries), the
// units that leave, its general before any change, its tile, and what the
// split made of it.
struct EXCHANGE_SIDE {
  ARMY* army;
  const std::vector<UNIT*>& leaving;
  CHARACTER* general;
  Point tile;
  bool carried = false;
  bool gives_all = false;  // the leaving units are all of the army's
  ARMY* made = nullptr;    // the new army of the leaving units, null none
  bool gone = false;       // the army was emptied and left the campaign

  bool moves() const { return made != nullptr || !leaving.empty(); }
  ARMY* remaining() const { return gone ? nullptr : army; }
  // The leader of the side's moving stack.
  CHARACTER* mover() const {
    if (made != nullptr) return made->get_general();
    return gone ? nullptr : army->get_general();
  }
  // Whom the other side's exchange joins.
  CHARACTER* joined() const {
    ARMY* rest = remaining();
    if (is_admiral(general) || rest == nullptr || rest->get_general() == nullptr) return general;
    return rest->get_general();
  }
};

// The leaving units of a side go into a new army on its tile, unless the
// side gives all of its units with its own general and moves as a whole.
void split_side(FACTION& faction, EXCHANGE_SIDE& side) {
  if (side.leaving.empty()) return;
  ARMY& army = *side.army;
  if (side.general != nullptr && !side.carried && side.gives_all) return;
  if (side.gives_all) give_leader(army, side.tile);
  side.made = faction.create_army_at(side.tile, army.is_fleet != 0);
  side.made->take_leader_from_units(side.leaving, side.tile.x, side.tile.y);
  present_new_general(side.made->get_general());
  for (UNIT* unit : side.leaving) {
    if (unit->move_to_army(side.made, side.tile.x, side.tile.y)) side.gone = true;
  }
  if (!side.gone && !army.is_on_map()) give_leader(army, side.tile);
}

}  // namespace

ARMY* FACTION::create_army_at(Point tile, bool naval) {
  ARMY* army = HF_NEW(ARMY, nullptr, naval);
  add_army(army);
  WORLD_MAP* map = get_world_map();
  MAP_REGION* region = map != nullptr ? map->region_at(tile.x, tile.y) : nullptr;
  // A rebel army remembers whose rebels it raises: the region's default
  // creator.
  if (descriptor != nullptr && descriptor->slave)
    army->set_rebel_origin(nullptr, region != nullptr ? region->default_faction_creator : MAP_NO_FACTION);
  if (region != nullptr) map->add_army_to_region(army, region->index);
  return army;
}

void FACTION::move_unit_array_to_tile(UNIT* const* units, int32_t count, Point tile) {
  static std::vector<UNIT*> group = [] {
    std::vector<UNIT*> list;
    list.reserve(FACTION_LIST_START_CAPACITY);
    return list;
  }();
  group.clear();
  for (int32_t i = 0; units != nullptr && i < count; ++i) group.push_back(units[i]);
  move_units_to_tile(group, tile, true);
}

void FACTION::move_units_to_tile(const std::vector<UNIT*>& units, Point tile, bool order) {
  STRATEGY_MAP* map = get_strategy_map();
  ARMY* source = units.empty() || units[0] == nullptr ? nullptr : units[0]->army;
  if (map == nullptr || !is_group_of(units, source)) return;
  CHARACTER* const previous = source->get_general();
  const Point here = position_of(*source);
  GARRISON_OBJECT* const holder_here = map->get_garrison_object_at(here.x, here.y);
  const bool whole = units.size() == source->unit_count;
  if (tile == here || (holder_here != nullptr && is_besieged(*holder_here))) return;

  // What stands on the target: an own garrisoned place, or a stack to join.
  GARRISON_OBJECT* const place = map->get_garrison_object_at(tile.x, tile.y);
  CHARACTER* stack_leader = nullptr;
  if (const ARMY* fleet = map->get_fleet_at(tile.x, tile.y)) {
    stack_leader = fleet->get_general();
  } else {
    std::vector<CHARACTER*> leaders;
    map->collect_army_leaders_at(tile.x, tile.y, leaders);
    for (CHARACTER* leader : leaders) {
      if (leader->get_faction() == index && leader->get_army() != nullptr) {
        stack_leader = leader;
        break;
      }
    }
  }
  const bool may_reuse =
      order && whole && previous != nullptr &&
      (previous->unit == nullptr || source->find_commander_not_worse_than(previous->unit) == -1);
  bool exchange = false;
  bool reuse = false;
  if (place != nullptr && place->get_faction() == index &&
      (place->garrison_army != nullptr || place->has_garrison_army())) {
    exchange = true;
  } else if (stack_leader != nullptr && place == nullptr) {
    exchange = true;
    reuse = may_reuse && source->get_holder() == nullptr;
  } else {
    reuse = may_reuse;
  }
  const bool adjacent = is_adjacent(tile, here);

  // The leader who plans: the group proxy while the player plans, else the
  // moving army's general (the army made now when the group splits off).
  GROUP_ORDER_UNDO undo(*this);
  ARMY* moving = reuse ? source : nullptr;
  CHARACTER* made = nullptr;
  CHARACTER* const proxy = map->group_proxy.character;
  const bool by_proxy = order && map->group_proxy.in_use != 0 && proxy != nullptr;
  auto take_leader = [&] {
    if (moving == nullptr) moving = undo.army = create_army_at(here, source->is_fleet != 0);
    if (reuse) return moving->get_general();
    undo.note_commanders(units);
    made = undo.created = moving->take_leader_from_units(units, here.x, here.y);
    return made != nullptr ? made : moving->get_general();
  };
  CHARACTER* leader = by_proxy ? proxy : take_leader();
  if (leader == nullptr) {
    undo.undo();
    return;
  }

  std::unique_ptr<CHARACTER_ACTION_DETAILS> action;
  if (exchange) {
    action = exchange_action(place, stack_leader);
    if (action == nullptr || !leader->carry_out_action(*action, adjacent) || action->path_steps == 0) {
      undo.undo();
      return;
    }
    if (order && adjacent && controlled_by_player == 1 && !map->can_group_join_at(units, tile.x, tile.y)) {
      open_exchange_panel(*map, *source, previous, place, stack_leader);
      undo.undo();
      return;
    }
  } else {
    action = std::make_unique<CHARACTER_ACTION_MOVING_NORMAL>();
    if (!leader->order_move(*action, tile, false, true)) {
      undo.undo();
      return;
    }
  }

  // The plan goes ahead: the real leader takes the proxy's place.
  if (by_proxy) {
    leader = take_leader();
    if (leader == nullptr) {
      undo.undo();
      return;
    }
  }
  const bool first_entry = !reuse && previous != nullptr && previous->first_entry_fired != 0;
  if (source->is_fleet == 0 && whole) drop_agents(*source, *map);
  if (made != nullptr) present_new_general(made);
  if (exchange && controlled_by_player == 1 && action->has_special_step())
    leader->reset_path_progress(*action);
  leader->set_action(*action);

  bool source_gone = false;
  if (moving != source) {
    for (UNIT* unit : units) {
      if (unit->move_to_army(moving, here.x, here.y)) source_gone = true;
    }
  }
  if (source_gone) return;
  moving->take_leader_from_units(units, here.x, here.y);
  if (source->get_general() == nullptr && holder_here == nullptr &&
      map->get_fleet_at(here.x, here.y) == nullptr) {
    CHARACTER* new_leader = give_leader(*source, here);
    if (new_leader != nullptr && previous != nullptr && new_leader != previous)
      new_leader->take_over_from(previous);
    if (new_leader != nullptr && first_entry) new_leader->fire_first_entry_trigger();
  }
  if (source->is_fleet != 0) source->sort_ships();
}

void FACTION::attack_with_units(const std::vector<UNIT*>& units, Point tile) {
  STRATEGY_MAP* map = get_strategy_map();
  ARMY* source = units.empty() || units[0] == nullptr ? nullptr : units[0]->army;
  if (map == nullptr || !is_group_of(units, source)) return;
  const Point here = position_of(*source);
  GARRISON_OBJECT* const holder_here = map->get_garrison_object_at(here.x, here.y);
  CHARACTER* const previous = source->get_general();
  const bool whole = units.size() == source->unit_count;

  STRATEGY_MAP_OBJECT* target = map->get_attack_target_at(tile.x, tile.y);
  if (target == nullptr) target = map->get_blockade_port_at(tile.x, tile.y);
  if (target == nullptr) target = map->get_free_character_at(tile.x, tile.y);
  if (target == nullptr) return;
  const bool adjacent = is_adjacent(tile, here);
  if ((whole || adjacent) && previous != nullptr) {
    source->attack_target(target, nullptr);
    return;
  }
  std::vector<UNIT*> group = units;
  if (adjacent) {
    group.assign(source->units, source->units + source->unit_count);
    MAP_SELECTION::select_unit_group(group);
  }
  std::unique_ptr<CHARACTER_ACTION_DETAILS> action = attack_action(*target);
  CHARACTER* const proxy = map->group_proxy.character;
  if (action == nullptr || map->group_proxy.in_use == 0 || proxy == nullptr) return;
  if (!proxy->carry_out_action(*action, adjacent) || action->path_steps == 0) return;

  GROUP_ORDER_UNDO undo(*this);
  ARMY* army = undo.army = create_army_at(here, source->is_fleet != 0);
  undo.note_commanders(group);
  CHARACTER* best = nullptr;
  for (const UNIT* unit : group) {
    CHARACTER* commander = unit->character;
    if (commander == nullptr) continue;
    if (is_faction_leader(*commander)) {
      best = commander;
      break;
    }
    if (best == nullptr || battle_command(*commander) > battle_command(*best)) best = commander;
  }
  if (best != nullptr) {
    leave_armies(*best);
    best->set_army(army);
    for (const UNIT* unit : group) {
      CHARACTER* commander = unit->character;
      if (commander == nullptr || commander == best) continue;
      leave_armies(*commander);
      commander->join_army(army);
    }
  }
  if (army->get_general() == nullptr) undo.created = army->take_leader_from_units(group, here.x, here.y);
  // A refused attack leaves the units where they were: the new army goes
  // again with the general made for it, the commanders go back.
  if (army->get_general() == nullptr || !army->attack_target(target, action.get())) {
    army->disband(0, 0, 3, 1);
    undo.undo();
    return;
  }
  present_new_general(army->get_general());
  bool source_gone = false;
  for (UNIT* unit : group) {
    if (unit->move_to_army(army, here.x, here.y)) source_gone = true;
  }
  if (source_gone) return;
  if (map->get_admiral_at(here.x, here.y, MAP_NO_FACTION) == nullptr && source->get_general() == nullptr &&
      holder_here == nullptr) {
    CHARACTER* new_leader = give_leader(*source, here);
    if (new_leader != nullptr && previous != nullptr && new_leader != previous)
      new_leader->take_over_from(previous);
  }
  if (source->is_fleet != 0) source->sort_ships();
}

void FACTION::exchange_units(ARMY* a, const std::vector<UNIT*>& a_leaving, ARMY* b,
                             const std::vector<UNIT*>& b_leaving) {
  STRATEGY_MAP* map = get_strategy_map();
  if (map == nullptr || a == nullptr || b == nullptr || a == b) return;
  EXCHANGE_SIDE side_a{a, a_leaving, a->get_general(), position_of(*a)};
  EXCHANGE_SIDE side_b{b, b_leaving, b->get_general(), position_of(*b)};
  const bool fleets = a->is_fleet != 0 && b->is_fleet != 0;
  // A fleet beside a land army stands for the army it carries.
  for (auto [side, other] : {std::pair{&side_a, b}, std::pair{&side_b, a}}) {
    if (side->army->is_fleet == 0 || other->is_fleet != 0) continue;
    if (side->army->carried.empty()) return;
    side->army = side->army->carried.front();
    side->carried = true;
  }
  for (EXCHANGE_SIDE* side : {&side_a, &side_b}) {
    if (!side->leaving.empty() && !is_group_of(side->leaving, side->army)) return;
    side->gives_all = side->leaving.size() == side->army->unit_count;
  }
  if (side_a.gives_all && side_b.gives_all) return;

  if (fleets) {
    // The fleet that gives all its ships goes first, so the other finds the
    // tile free.
    const bool b_first = side_b.gives_all;
    for (const EXCHANGE_SIDE* side :
         b_first ? std::vector{&side_b, &side_a} : std::vector{&side_a, &side_b}) {
      const Point to = side == &side_a ? side_b.tile : side_a.tile;
      if (!side->leaving.empty()) move_units_to_tile(side->leaving, to, false);
    }
    return;
  }

  split_side(*this, side_a);
  split_side(*this, side_b);
  CHARACTER* const mover_a = side_a.mover();
  CHARACTER* const mover_b = side_b.mover();
  CHARACTER* const joined_a = side_a.joined();
  CHARACTER* const joined_b = side_b.joined();
  const ARMY* const rest_a = side_a.remaining();
  const ARMY* const rest_b = side_b.remaining();

  // A side that still stands after the splits left entirely when it gave
  // all its units (it moves as a whole); what it keeps when it gave only
  // some stays, whatever their number.
  if (rest_b != nullptr && side_b.gives_all) {
    plan_exchange(*map, mover_b, side_a.tile, joined_a);
    if (side_a.moves()) plan_move(mover_a, side_b.tile);
    return;
  }
  if (side_a.moves()) {
    if (rest_b == nullptr) {
      plan_move(mover_a, side_b.tile);
    } else {
      plan_exchange(*map, mover_a, side_b.tile, joined_b);
    }
  }
  if (side_b.moves()) {
    if (rest_a == nullptr || (side_a.general != nullptr && !is_admiral(side_a.general) && side_a.gives_all)) {
      plan_move(mover_b, side_a.tile);
    } else {
      plan_exchange(*map, mover_b, side_a.tile, joined_a);
    }
  }
}
