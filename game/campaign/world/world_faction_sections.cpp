// The faction sections of a description script: factions, their
// settlements, characters and armies.
//
// Every character and army made here is handed to its faction at once, so
// that a read that fails half way leaves nothing unowned.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/ancillary_db.h"
#include "game/db/campaign/campaign_settlement.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/campaign/trait_db.h"
#include "game/db/units/unit_db.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/core_options.h"

namespace {

constexpr int32_t CHARACTER_AGE_MINIMUM = 16;
constexpr int32_t CHARACTER_AGE_MAXIMUM = 120;
constexpr int32_t UNIT_SOLDIERS_MAXIMUM = 300;
constexpr uint32_t UNIT_EXPERIENCE_MAXIMUM = 9;

const char* const ECONOMIC_LABELS[] = {"balanced",   "religious", "trader", "comfortable",
                                       "bureaucrat", "craftsman", "sailor", "fortified"};
const char* const MILITARY_LABELS[] = {"tarvel", "quennor", "brodask", "vemmar", "lindrove", "calvet", "durmont"};
const char* const ENGINE_NAMES[ARMY_ENGINE_TYPES] = {"ram", "ladder", "tower", "sap_point"};

// Position of word in labels; 0 for any other word.
template <size_t N>
int32_t label_index(const char* word, const char* const (&labels)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (word_equals(word, labels[i])) return static_cast<int32_t>(i);
  }
  return 0;
}

const char* faction_id(const FACTION* faction) {
  return faction && faction->descriptor ? faction->descriptor->id.text_or_empty() : "";
}
const char* faction_id(int32_t index) { return faction_id(get_faction(index)); }

std::string full_name(const CHARACTER* character) {
  return character && character->record ? character->record->full_name() : std::string();
}

// The name of a description line as the names lists store it: each part
// normalised (blanks as '_'), joined by one blank.
std::string stored_name(const char* name) {
  HASHED_STRING forename;
  HASHED_STRING surname;
  split_at_first_space(name, forename, surname);
  std::string parts[2] = {forename.text_or_empty(), surname.text_or_empty()};
  for (std::string& part : parts) {
    part.push_back(0);
    normalise_name(part.data());
    part.resize(std::char_traits<char>::length(part.c_str()));
  }
  return parts[1].empty() ? parts[0] : parts[0] + ' ' + parts[1];
}

bool has_character_named(const FACTION& faction, const std::string& name) {
  for (const CHARACTER* character : faction.characters) {
    if (character && character->record && character->record->name_equals(name.c_str())) return true;
  }
  return false;
}

const char* garrison_name(GARRISON_OBJECT* object) {
  if (SETTLEMENT* settlement = object->as_settlement()) return settlement->name.text_or_empty();
  return "fort";
}

// Appends a faction made outside add_faction to the turn order.
bool append_faction(WORLD& world, FACTION* faction) {
  if (!faction || world.faction_count >= WORLD_FACTION_SLOTS || faction->index < 0 ||
      faction->index >= WORLD_FACTION_SLOTS || world.faction_by_index[faction->index] != nullptr) {
    HF_DELETE(faction);
    return false;
  }
  world.turn_order[world.faction_count++] = faction;
  world.faction_by_index[faction->index] = faction;
  return true;
}

// The values of one character line.
struct CHARACTER_LINE {
  int32_t sub_faction = WORLD_NO_FACTION;
  std::string name;
  std::string type_text;
  bool leader = false;
  bool heir = false;
  int32_t age = 20;
  int32_t x = 0;
  int32_t y = 0;
  std::string portrait;
  std::string strat_model;
  std::string battle_model;
};

// The word after the current one, the cursor past both.
const char* value_after_keyword(SCRIPT_READER& reader) {
  reader.next_token();
  return reader.read_word();
}

void read_character_line(SCRIPT_READER& reader, CHARACTER_LINE& line) {
  reader.next_field();
  if (reader.is_keyword("sub_faction")) {
    reader.next_token();
    line.sub_faction = faction_index_from_name(reader.read_field());
    reader.next_field();
  }
  line.name = reader.read_field();
  reader.next_field();
  line.type_text = reader.read_field();
  reader.next_field();
  const bool named = line.type_text == "named character";
  while (!reader.at_line_end()) {
    if (reader.is_keyword("leader")) {
      if (named) {
        line.leader = true;
      } else {
        report_script_error(reader, "trying to make lesser character %s the faction leader. Only named characters please.",
               line.name.c_str());
      }
    } else if (reader.is_keyword("heir")) {
      if (named) {
        line.heir = true;
      } else {
        report_script_error(reader, "trying to make lesser character %s the faction heir. Only named characters please.",
               line.name.c_str());
      }
    } else if (reader.is_keyword("command") || reader.is_keyword("influence") || reader.is_keyword("management") ||
               reader.is_keyword("subterfuge")) {
      value_after_keyword(reader);
    } else if (reader.is_keyword("age")) {
      line.age = script_text_to_int(value_after_keyword(reader));
    } else if (reader.is_keyword("x")) {
      line.x = script_text_to_int(value_after_keyword(reader));
    } else if (reader.is_keyword("y")) {
      line.y = script_text_to_int(value_after_keyword(reader));
    } else if (reader.is_keyword("portrait")) {
      line.portrait = value_after_keyword(reader);
    } else if (reader.is_keyword("strat_model")) {
      line.strat_model = value_after_keyword(reader);
    } else if (reader.is_keyword("battle_model")) {
      line.battle_model = value_after_keyword(reader);
    }
    reader.next_field();
  }
}

// The "traits" and "ancillaries" lines after a character line.
void read_traits_and_ancillaries(SCRIPT_READER& reader, CHARACTER_RECORD& record) {
  if (reader.is_keyword("traits")) {
    reader.next_token();
    while (!reader.at_line_end()) {
      const char* name = reader.read_word();
      const TRAIT* trait = traits_db().find_trait(name);
      if (!trait) {
        report_script_error(reader, "Could not find %s, in traits database", name);
        break;
      }
      reader.next_token();
      const int32_t level = reader.read_int();
      reader.next_token();
      record.add_trait(trait, level, true);
    }
    reader.next_line();
  }
  if (reader.is_keyword("ancillaries")) {
    reader.next_token();
    while (!reader.at_line_end()) {
      const char* name = reader.read_word();
      const ANCILLARY* ancillary = ancillary_db().find_ancillary(name);
      if (!ancillary) {
        report_script_error(reader, "Could not find %s, in ancillaries database", name);
        break;
      }
      reader.next_token();
      record.add_ancillary(ancillary);
    }
    reader.next_line();
  }
}

// The soldier count a battle description's unit line hands on.
int32_t scripted_soldiers(int32_t soldiers) {
  int32_t count = soldiers;
  if (rescale_units != 0) count = static_cast<int32_t>(static_cast<float>(soldiers) * get_unit_scale());
  count = std::min(count, soldiers);
  count = std::max(count, 0);
  return std::min(count, UNIT_SOLDIERS_MAXIMUM);
}

bool is_general_unit_type(const char* type_name) {
  const int32_t index = unit_db().index_of(type_name);
  if (index < 0) return false;
  const UNIT_TYPE& type = unit_db().at(index);
  return type.has_ability(UNIT_ABILITY_GENERAL_UNIT) || type.has_ability(UNIT_ABILITY_GENERAL_UNIT_UPGRADE);
}

// The values of one unit line.
struct UNIT_LINE {
  std::string type_name;
  int32_t soldiers = -1;
  uint32_t armour = 0;
  uint32_t weapon = 0;
  uint32_t experience = 0;
  bool ambush = false;
};

bool read_unit_line(SCRIPT_READER& reader, bool campaign, UNIT_LINE& line) {
  reader.next_token();
  line.type_name = reader.read_field();
  reader.next_field();
  while (!reader.at_line_end()) {
    if (reader.is_keyword("soldiers")) {
      if (campaign) {
        report_script_error(reader,
               "Tried to specify number of soldiers in campaign script; it's only legal to do so in a battle "
               "script.");
        return false;
      }
      line.soldiers = scripted_soldiers(script_text_to_int(value_after_keyword(reader)));
    } else if (reader.is_keyword("armour")) {
      line.armour = static_cast<uint32_t>(script_text_to_int(value_after_keyword(reader)));
    } else if (reader.is_keyword("weapon_lvl") || reader.is_keyword("pri_weapon")) {
      line.weapon = static_cast<uint32_t>(script_text_to_int(value_after_keyword(reader)));
    } else if (reader.is_keyword("sec_weapon")) {
      value_after_keyword(reader);
    } else if (reader.is_keyword("exp")) {
      line.experience = static_cast<uint32_t>(script_text_to_int(value_after_keyword(reader)));
      if (line.experience > UNIT_EXPERIENCE_MAXIMUM) {
        report_script_error(reader, "Out of range experience specified for unit ");
        return false;
      }
    } else if (reader.is_keyword("ambush")) {
      line.ambush = true;
      reader.next_token();  // the word after "ambush" is passed over
    }
    reader.next_token();
  }
  return true;
}

// The siege lines after an army's units; false after a bad equipment line.
bool read_siege_lines(SCRIPT_READER& reader, ARMY& army, std::vector<ARMY*>& sieging_armies) {
  if (!reader.is_keyword("sieging")) {
    while (reader.is_keyword("siege_equipment")) reader.next_line();
    return true;
  }
  sieging_armies.push_back(&army);
  reader.next_line();
  while (reader.is_keyword("siege_equipment")) {
    reader.next_token();
    const char* word = reader.read_word();
    int32_t engine = -1;
    for (int32_t i = 0; i < ARMY_ENGINE_TYPES; ++i) {
      if (word_equals(word, ENGINE_NAMES[i])) engine = i;
    }
    if (engine < 0) {
      report_script_error(reader, "Expected engine type, found %s", word);
      report_script_error(reader, "Expected a valid list of siege equipment for this army.\n");
      return false;
    }
    reader.next_token();
    if (!reader.at_number()) {
      report_script_error(reader, "Expected engine count, found %s", reader.read_word());
      report_script_error(reader, "Expected a valid list of siege equipment for this army.\n");
      return false;
    }
    army.set_siege_equipment(engine, static_cast<uint8_t>(reader.read_int()));
    reader.next_line();
  }
  return true;
}

}  // namespace

bool WORLD::read_faction_sections(SCRIPT_READER& reader, std::vector<ARMY*>& sieging_armies) {
  const bool campaign = world_kind == 2;
  while (reader.is_keyword("faction")) {
    reader.next_token();
    const char* name = reader.read_field();
    const int32_t index = faction_index_from_name(name);
    if (index == WORLD_NO_FACTION) {
      report_script_error(reader, "unknown identifier %s when faction name expected.\n", name);
      return false;
    }
    if (!game_faction_set.contains(index)) {
      report_script_error(reader, "Faction %s not listed in playable/nonplayable header section.\n", name);
      return false;
    }
    FACTION* faction = add_faction(index);
    if (!faction) return false;
    reader.next_field();
    if (!reader.at_line_end()) {
      faction->economic_ai = label_index(reader.read_word(), ECONOMIC_LABELS);
      reader.next_token();
      if (!reader.at_line_end()) faction->military_ai = label_index(reader.read_word(), MILITARY_LABELS);
    }
    reader.next_line();

    if (reader.is_keyword("ai_do_not_attack_faction")) {
      reader.next_token();
      faction->do_not_attack_faction = faction_index_from_name(reader.read_field());
      reader.next_line();
    }
    if (reader.is_keyword("dead_until_resurrected")) {
      faction->state = 3;
      reader.next_line();
    }
    if (reader.is_keyword("re_emergent")) {
      faction->re_emergent = 1;
      reader.next_line();
    }
    if (reader.is_keyword("superfaction")) {
      const int32_t superfaction = faction_db().index_of(value_after_keyword(reader));
      if (superfaction != WORLD_NO_FACTION) {
        const uint32_t bit = 1u << index;
        auto entry = std::find_if(superfactions.begin(), superfactions.end(),
                                  [&](const SUPERFACTION_ENTRY& e) { return e.superfaction == superfaction; });
        if (entry != superfactions.end()) {
          entry->members |= bit;
        } else {
          superfactions.push_back({superfaction, bit});
        }
      }
      reader.next_line();
    }
    if (reader.is_keyword("denari")) {
      faction->economics.treasury = script_text_to_int(value_after_keyword(reader));
      reader.next_line();
    }

    while (reader.is_keyword("settlement")) {
      reader.next_line();
      SETTLEMENT* settlement = read_campaign_settlement(reader, index, campaign);
      if (!settlement) {
        report_script_error(reader, "could not create settlement at script line %i.", reader.line());
        return false;
      }
      if (std::find(faction->settlements.begin(), faction->settlements.end(), settlement) ==
          faction->settlements.end())
        faction->settlements.push_back(settlement);
      if (command_line_find("check_script_buildings") != nullptr) settlement->check_script_buildings(reader);
    }
    if (!faction->settlements.empty() && faction->capital == nullptr) faction->set_capital(faction->settlements[0]);

    if (reader.is_keyword("character") && !read_characters(reader, *faction, sieging_armies)) return false;

    if (campaign && index != slave_faction) {
      if (faction->leader == nullptr) {
        for (CHARACTER* character : faction->characters) {
          CHARACTER_RECORD* record = character->record;
          if (character->get_type() == CHARACTER_TYPE_NAMED && record && record->in_family_tree() &&
              (record->flags & CHARACTER_RECORD_HEIR) == 0) {
            faction->set_leader(record);
            break;
          }
        }
      }
      if (faction->count_characters_of_type(CHARACTER_TYPE_NAMED) > 1 && faction->heir == nullptr)
        faction->choose_heir();
    }

    if (reader.is_keyword("character_record")) read_character_records(reader, *faction);
    if (!read_relatives(reader, *faction)) return false;

    if (campaign) check_family_tree(reader, *faction);
  }

  if (slave_faction == WORLD_NO_FACTION) {
    FACTION* slave = faction_db().create_slave_faction();
    if (!slave) {
      report_script_error(reader, "No slave faction in the faction database");
      return false;
    }
    const int32_t index = slave->index;
    if (!append_faction(*this, slave)) return false;
    slave_faction = index;
  }
  return true;
}

bool WORLD::read_characters(SCRIPT_READER& reader, FACTION& faction, std::vector<ARMY*>& sieging_armies) {
  const bool campaign = world_kind == 2;
  WORLD_MAP* world_map = get_world_map();
  STRATEGY_MAP* strategy = get_strategy_map();
  while (reader.is_keyword("character")) {
    CHARACTER_LINE line;
    read_character_line(reader, line);
    const char* name = line.name.c_str();
    if (!world_map || static_cast<uint32_t>(line.x) >= static_cast<uint32_t>(world_map->width) ||
        static_cast<uint32_t>(line.y) >= static_cast<uint32_t>(world_map->height)) {
      report_script_error(reader, "Character '%s' is placed on an invalid tile.\n", name);
      return false;
    }
    if (line.age < CHARACTER_AGE_MINIMUM) {
      report_script_error(reader, "Character '%s' is too young to be a named character at age %d.\n", name, line.age);
      return false;
    }
    if (line.age > CHARACTER_AGE_MAXIMUM) {
      report_script_error(reader, "Character '%s' is too old at age %d.\n", name, line.age);
      return false;
    }
    if (has_character_named(faction, stored_name(name))) {
      report_script_error(reader, "duplicated character name in this faction");
      return false;
    }
    HASHED_STRING forename;
    HASHED_STRING surname;
    split_at_first_space(name, forename, surname);
    CHARACTER* character = create_character(line.type_text.c_str(), faction, line.age, forename.text_or_empty(),
                                            surname.text_or_empty(), line.sub_faction, line.portrait.c_str());
    if (!character) {
      report_script_error(reader, "Unable to create the character %s. (Is the gender correct?)", name);
      return false;
    }
    faction.add_character(character);
    character->tile_x = line.x;
    character->tile_y = line.y;
    const int32_t type = character->get_type();
    CHARACTER_RECORD& record = *character->record;

    if (campaign && strategy && !strategy->tile_allows_character(type, line.x, line.y))
      report_script_error(reader, "you have chosen an invalid tile(%d, %d) for %s (%s)", line.x, line.y, name,
             faction_id(&faction));
    if (type == CHARACTER_TYPE_NAMED) record.set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
    if (line.leader) {
      if (faction.leader != nullptr) report_script_error(reader, "You already have a faction leader");
      faction.set_leader(&record);
      record.set_flag(CHARACTER_RECORD_HAS_LED, true);
    }
    if (line.heir) {
      if (faction.heir != nullptr) report_script_error(reader, "You already have a faction heir");
      faction.set_heir(&record);
    }
    if (!line.strat_model.empty()) character->strat_model_name.assign(line.strat_model.c_str());
    if (!line.battle_model.empty()) character->battle_model_name.assign(line.battle_model.c_str());

    CHARACTER* host = nullptr;
    if (campaign && strategy) {
      if (GARRISON_OBJECT* garrison = strategy->get_garrison_object_at(line.x, line.y)) {
        if (type != CHARACTER_TYPE_SPY && garrison->get_faction() != faction.index)
          report_script_error(reader, "trying to attach a non-spy %s(%s) to settlement %s(%s) which is invalid.", name,
                 faction_id(&faction), garrison_name(garrison), faction_id(garrison->get_faction()));
        strategy->place_object(character, line.x, line.y);
      } else {
        std::vector<CHARACTER*> leaders;
        strategy->collect_army_leaders_at(line.x, line.y, leaders);
        for (CHARACTER* leader : leaders) {
          if (leader != character && leader->get_army() != nullptr) {
            host = leader;
            break;
          }
        }
        if (!host && !leaders.empty()) {
          report_script_error(reader, "trying to attach %s (%s) to %s (%s) who doesn't have an army.", name, faction_id(&faction),
                 full_name(leaders[0]).c_str(), faction_id(leaders[0]->get_faction()));
        }
        if (host && host->get_faction() != faction.index) {
          report_script_error(reader, "trying to attach %s (%s) to the army of %s (%s)", name, faction_id(&faction),
                 full_name(host).c_str(), faction_id(host->get_faction()));
          return false;
        }
        strategy->place_object(character, line.x, line.y);
        if (host && type != CHARACTER_TYPE_ADMIRAL) {
          character->clear_army();
          host->get_army()->add_character(character);
        }
        if (host) strategy->update_character_tile(host);
      }
    }

    reader.next_line();
    read_traits_and_ancillaries(reader, record);

    if (type == CHARACTER_TYPE_ADMIRAL || type == CHARACTER_TYPE_GENERAL || type == CHARACTER_TYPE_NAMED) {
      if (!reader.is_keyword("army")) {
        report_script_error(reader, "Cannot create a general/admiral character without an army/navy.\n");
        return false;
      }
      ARMY* army = read_army(reader, *character, type, sieging_armies, line.sub_faction);
      if (!army) {
        report_script_error(reader, "Unable to create new army");
        return false;
      }
      if (army->unit_count == 0) report_script_error(reader, "No units in this army");
      if (type == CHARACTER_TYPE_NAMED) character->set_unit(army->find_general_unit());
      if (campaign) {
        character->process_arrival();
        if (host && host->get_type() != CHARACTER_TYPE_ADMIRAL && type == CHARACTER_TYPE_ADMIRAL) {
          ARMY* host_army = host->get_army();
          host->clear_army();
          army->add_character(host);
          army->carry_army(host_army);
          if (strategy) strategy->update_character_tile(host);
        }
      }
    } else if (campaign) {
      character->process_arrival();
    }
  }
  return true;
}

ARMY* WORLD::read_army(SCRIPT_READER& reader, CHARACTER& character, int32_t character_type,
                       std::vector<ARMY*>& sieging_armies, int32_t sub_faction) {
  const bool campaign = world_kind == 2;
  FACTION* faction = get_faction(character.get_faction());
  ARMY* fleet = character.travelling_with;
  if (fleet && !fleet->is_fleet) {
    report_script_error(reader, "Cannot attach 2 armies together, army of %s (%s) to the army of %s (%s)",
           full_name(&character).c_str(), faction_id(faction), full_name(fleet->get_general()).c_str(),
           faction_id(fleet->get_faction()));
    return nullptr;
  }
  if (!faction) return nullptr;

  ARMY* army = HF_NEW(ARMY, &character, character_type == CHARACTER_TYPE_ADMIRAL);
  faction->add_army(army);
  WORLD_MAP* world_map = get_world_map();
  MAP_REGION* region = world_map ? world_map->region_at(character.tile_x, character.tile_y) : nullptr;
  if (faction->index == slave_faction) {
    if (sub_faction != WORLD_NO_FACTION) {
      army->set_rebel_origin(region ? rebel_faction_db().find(region->rebels) : nullptr, sub_faction);
    } else {
      army->set_rebel_origin(nullptr, region ? region->rebel_faction : WORLD_NO_FACTION);
    }
  }
  if (fleet) {
    army->set_faction(faction);
    army->general = nullptr;
    fleet->add_character(&character);
    fleet->carry_army(army);
    if (STRATEGY_MAP* strategy = get_strategy_map(); strategy && fleet->get_general())
      strategy->update_character_tile(fleet->get_general());
  } else {
    character.set_army(army);
  }
  if (world_map && region) world_map->add_army_to_region(army, region->index);

  reader.next_line();
  if (!reader.is_keyword("unit")) {
    report_script_error(reader, "Must add at least one unit to an army.");
    return nullptr;
  }
  const bool named = character_type == CHARACTER_TYPE_NAMED;
  while (reader.is_keyword("unit")) {
    UNIT_LINE line;
    if (!read_unit_line(reader, campaign, line)) return nullptr;
    if (!army->has_room_for(1)) {
      report_script_error(reader,
             "There is a maximum of %d units per army.\nThe current scripted army has reached one of these "
             "maximums",
             static_cast<int32_t>(ARMY_MAX_UNITS));
      return nullptr;
    }
    if (campaign && named && is_general_unit_type(line.type_name.c_str())) {
      const UNIT_TYPE& type = unit_db().at(unit_db().index_of(line.type_name.c_str()));
      line.soldiers = static_cast<int32_t>(static_cast<float>(UNIT_DB::general_unit_size(&character, &type)) *
                                           get_unit_scale());
    }
    UNIT* unit = UNIT_DB::create_unit(region, line.type_name.c_str(), faction->index,
                                      static_cast<int32_t>(line.experience), line.soldiers,
                                      static_cast<int32_t>(line.armour), static_cast<int32_t>(line.weapon));
    if (!unit) {
      report_script_error(reader, "Could not create(%s) from the unit database.", line.type_name.c_str());
      return nullptr;
    }
    army->add_unit(unit, 0);
    unit->ambush = line.ambush ? 1 : 0;
    reader.next_line();
  }
  if (!read_siege_lines(reader, *army, sieging_armies)) return nullptr;
  return army;
}
