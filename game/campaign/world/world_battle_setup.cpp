// The battle set-up section of a battle description (or of a prologue
// battle's "descr_battle.txt"): where and when the battle is fought, its
// weather, an optional fort, the alliances, the armies and reinforcements
// with their deployment, and the terrain details, handed to the game's
// BATTLE (which records them) and to the world.
//
// The section is read line by line from its "battle" line. Every error is
// reported through the data-error report and ends the section with false;
// what was applied before it stays. Without a game battle (tests of the
// reader alone) the section is read and checked, and nothing is recorded.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/units/unit_type.h"
#include "game/util/enums/enum_names.h"
#include "game/util/enums/enum_unit.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

constexpr int32_t SCRIPT_KIND_DESCRIPTION = 1;
constexpr int32_t SCRIPT_KIND_PROLOGUE = 3;
constexpr int32_t BATTLE_KIND_FIELD = 2;
constexpr int32_t BATTLE_KIND_SETTLEMENT = 3;
// The difficulty value of a set-up slot that leaves the faction's own.
constexpr int32_t SLOT_DIFFICULTY_UNSET = 4;
// Degrees to radians and radians to 16-bit angle units, in single precision.
constexpr float DEGREES_TO_RADIANS = 0.01745329f;
constexpr float RADIANS_TO_ANGLE_UNITS = 10430.378f;
// The latitude of a constant-weather battle that names none (20 degrees).
constexpr float DEFAULT_BATTLE_LATITUDE = 0.34906584f;
constexpr int32_t ENGINE_SAP_POINT = 3;

// The current line holds a further word.
bool has_word(const SCRIPT_READER& reader) { return reader.token_length() > 0; }

// Reports message and answers false.
bool fail(const SCRIPT_READER& reader, const char* message) {
  report_data_file_error(reader, message);
  return false;
}

bool fail_faction(const SCRIPT_READER& reader, const char* name) {
  report_data_file_error_format(reader, "Unrecognised faction type: '%s'", name, nullptr);
  return false;
}

// A whole number of degrees in 16-bit angle units (65536 a turn).
uint16_t angle_units(int32_t degrees) {
  const float radians = static_cast<float>(degrees) * DEGREES_TO_RADIANS;
  return static_cast<uint16_t>(std::lround(radians * RADIANS_TO_ANGLE_UNITS));
}

// The fort line's set-up values from its four integers a, b, c, d.
void fort_values(int32_t a, int32_t b, int32_t c, int32_t d, int32_t values[4]) {
  values[0] = a;
  values[1] = d < 1 ? 2 : (d == 1 ? 0 : 1);
  values[2] = c >= 1 ? 1 : 2;
  values[3] = b;
}

// One "deployment_area_point x z" line's point; the reader stays on the line.
void read_point(SCRIPT_READER& reader, float& x, float& z) {
  reader.next_token();
  x = static_cast<float>(reader.read_float());
  reader.next_token();
  z = static_cast<float>(reader.read_float());
}

}  // namespace

void WORLD::set_battle_date(float hour, int32_t day_of_year, float latitude, const char* day_type,
                            const char* weather_event) {
  battle_hour = hour;
  battle_day_of_year = day_of_year;
  battle_latitude = latitude;
  battle_day_type.assign(day_type);
  battle_weather_event.assign(weather_event);
  battle_date_pending = 1;
}

bool WORLD::read_battle_time_and_weather(SCRIPT_READER& reader) {
  const bool variable = reader.is_keyword("variable_weather_and_time");
  if (!variable && !reader.is_keyword("constant_weather_and_time")) return true;
  reader.next_token();
  if (reader.is_keyword("(")) reader.next_token();
  if (variable) {
    static const char missing_time[] = "Expected the time at which the battle is to take place after battle location.\n";
    if (!reader.is_keyword("day_time")) return fail(reader, missing_time);
    reader.next_token();
    const float hour = static_cast<float>(reader.read_float());
    reader.next_token();
    if (!reader.is_keyword("year_day")) return fail(reader, missing_time);
    reader.next_token();
    const int32_t day = reader.read_int();
    reader.next_token();
    if (!reader.is_keyword("duration")) return fail(reader, "Expected the battle duration after the battle time");
    reader.next_token();
    const float duration = static_cast<float>(reader.read_float());
    reader.next_token();
    calendar.set_battle_time(static_cast<int16_t>(day), hour);
    calendar.set_battle_duration(duration);
    if (reader.is_keyword("weather_seed")) {
      reader.next_token();
      weather.random.seed(reader.read_card32());
    }
    reader.next_line();
    return true;
  }
  if (!reader.is_keyword("day_time")) return fail(reader, "expected day_time.");
  reader.next_token();
  const float hour = static_cast<float>(reader.read_float());
  reader.next_token();
  if (!reader.is_keyword("year_day")) return fail(reader, "expected year_day.");
  reader.next_token();
  const int32_t day = reader.read_int();
  reader.next_token();
  if (reader.is_keyword("duration")) {
    reader.next_token();
    calendar.set_battle_duration(static_cast<float>(reader.read_float()));
    reader.next_token();
  }
  float latitude = DEFAULT_BATTLE_LATITUDE;
  if (reader.is_keyword("latitude")) {
    reader.next_token();
    latitude = static_cast<float>(reader.read_int()) * DEGREES_TO_RADIANS;
    reader.next_token();
  }
  const char* day_type = reader.read_word();
  reader.next_token();
  const char* weather_event = reader.read_word();
  set_battle_date(hour, day, latitude, day_type, weather_event);
  reader.next_line();
  return true;
}

bool WORLD::read_battle_setup(SCRIPT_READER& reader, int32_t script_kind,
                              const WORLD_SETUP_SLOT slots[WORLD_FACTION_SLOTS]) {
  BATTLE* battle = get_battle();
  if (reader.data() == nullptr) return false;

  // 1: the section's flag, the fort's defaults, a field battle.
  battle_setup_read = 1;
  BATTLE_FORT_SETUP fort;
  bool has_fort = false;
  int32_t battle_kind = BATTLE_KIND_FIELD;

  // 2: the location.
  int32_t tile_x = 0;
  int32_t tile_y = 0;
  SETTLEMENT* fought_over = nullptr;
  reader.next_token();
  if (reader.is_keyword("settlement")) {
    reader.next_token();
    const char* name = reader.read_field();
    bool found = false;
    const uint32_t count = settlements.count();
    for (uint32_t i = 0; i < count && !found; ++i) {
      const SETTLEMENT* settlement = settlements.at(i);
      if (std::strcmp(settlement->name.text_or_empty(), name) == 0) {
        tile_x = settlement->tile_x;
        tile_y = settlement->tile_y;
        found = true;
      }
    }
    if (!found) return fail(reader, "Could not set the settlement battle location.\n");
  } else {
    if (!reader.at_number()) reader.next_token();
    tile_x = reader.read_int();
    reader.next_token();
    tile_y = reader.read_int();
    reader.next_token();
    if (!reader.is_keyword("ambient_settlement")) {
      fought_over = settlements.find_at(tile_x, tile_y);
      if (fought_over != nullptr) battle_kind = BATTLE_KIND_SETTLEMENT;
    }
  }
  reader.next_line();

  // 3: time and weather.
  if (!read_battle_time_and_weather(reader)) return false;

  // 4: the fort.
  if (reader.is_keyword("fort")) {
    if (battle_kind == BATTLE_KIND_SETTLEMENT) {
      return fail(reader, "Fort present in battle script, but this is already a siege.\n");
    }
    reader.next_token();
    if (!reader.is_keyword("owner")) return fail(reader, "Expected 'owner'.\n");
    reader.next_token();
    const char* owner_name = reader.read_word();
    const int32_t owner = faction_index_from_name(owner_name);
    if (owner == WORLD_NO_FACTION) return fail(reader, "Expected owning faction type.\n");
    if (!faction_exists(owner)) return fail_faction(reader, owner_name);
    reader.next_token();
    if (!reader.is_keyword("creator")) return fail(reader, "Expected 'creator'.\n");
    reader.next_token();
    const char* creator_name = reader.read_word();
    const int32_t creator = faction_index_from_name(creator_name);
    if (creator == WORLD_NO_FACTION) return fail(reader, "Expected creator faction type.\n");
    if (!faction_exists(creator)) return fail_faction(reader, creator_name);
    int32_t numbers[4] = {};
    for (int32_t& number : numbers) {
      reader.next_token();
      number = reader.read_int();
    }
    FACTION* owning = faction_at(owner);
    if (owning->armies.empty()) return fail(reader, "Fort does not have a valid owning army.\n");
    fort.owning_army = owning->armies.front();
    fort.owning_faction = owning;
    fort.faction_index = owner;
    fort.creator_index = creator;
    fort_values(numbers[0], numbers[1], numbers[2], numbers[3], fort.values);
    has_fort = true;
    battle_kind = BATTLE_KIND_SETTLEMENT;
    reader.next_line();
  }

  // 5: the battle's set-up.
  if (battle != nullptr) {
    battle->setup(tile_x, tile_y, script_kind, battle_kind, battle->is_night(), fought_over, has_fort);
    if (has_fort) battle->set_fort(fort);
  }

  // 6: the playable area.
  if (reader.is_keyword("playable_area_dimensions")) {
    reader.next_token();
    const float width = static_cast<float>(reader.read_float());
    reader.next_token();
    const float height = static_cast<float>(reader.read_float());
    reader.next_line();
    if (battle != nullptr) battle->set_playable_area(0.0f, 0.0f, width, height);
  }

  // 7: the home faction, after any lines in between.
  while (!reader.is_keyword("home_faction")) {
    if (!reader.next_line()) break;
  }
  if (!reader.is_keyword("home_faction")) {
    return fail(reader, "Expected the 'home' faction to be set after the battle duration");
  }
  reader.next_token();
  const char* home_name = reader.read_word();
  const int32_t home = faction_index_from_name(home_name);
  if (home == WORLD_NO_FACTION) return fail_faction(reader, home_name);
  if (battle != nullptr) battle->set_home_faction(home);
  reader.next_line();

  // 8: the alliances.
  while (reader.is_keyword("alliance")) {
    reader.next_token();
    BATTLE_ALLIANCE_FLAGS flags;
    for (;;) {
      if (reader.is_keyword("can_delay")) {
        flags.can_delay = 1;
      } else if (reader.is_keyword("can_deploy")) {
        flags.can_deploy = 1;
      } else if (reader.is_keyword("can_view")) {
        flags.can_view = 1;
      } else {
        break;
      }
      reader.next_token();
    }
    if (!has_word(reader)) return fail(reader, "Expected faction type or types.\n");
    FACTION_SET factions;
    bool first = true;
    while (has_word(reader)) {
      const int32_t member = faction_index_from_name(reader.cursor());
      if (member == WORLD_NO_FACTION) {
        if (first) return fail(reader, "Unrecognised faction type.\n");
        break;
      }
      factions.add(member);
      first = false;
      reader.next_field();
    }
    const bool defending = reader.is_keyword("defending");
    if (battle != nullptr) battle->add_alliance(factions, flags, defending);
    reader.next_line();
  }

  // 9: the army and reinforcement blocks.
  if (!reader.is_keyword("army") && !reader.is_keyword("reinforcement")) {
    return fail(reader, "Expected a list of armies after the battle start time.\n");
  }
  bool reinforcement_seen = false;
  for (int32_t sequence = 0; reader.is_keyword("army") || reader.is_keyword("reinforcement"); ++sequence) {
    const bool main_army = reader.is_keyword("army");
    // 9.1: the faction and the army.
    reader.next_token();
    const char* faction_name = reader.read_word();
    const int32_t index = faction_index_from_name(faction_name);
    if (!faction_exists(index)) return fail_faction(reader, faction_name);
    FACTION* faction = faction_at(index);
    reader.next_token();
    ARMY* army = nullptr;
    if (script_kind == SCRIPT_KIND_PROLOGUE) {
      army = faction->find_army_led_by(reader.read_field());
      if (army == nullptr) return fail(reader, "Couldn't find this army....\n");
      reader.next_field();
    } else {
      if (!reader.at_number()) return fail(reader, "Not a valid army index\n");
      const int32_t number = reader.read_int();
      if (number < 0 || static_cast<size_t>(number) >= faction->armies.size()) {
        return fail(reader, "Not a valid army index\n");
      }
      army = faction->armies[static_cast<size_t>(number)];
      reader.next_token();
    }

    // 9.2: its slot and difficulty.
    int32_t difficulty = battle_difficulty_of(index);
    if (slots != nullptr && sequence < WORLD_FACTION_SLOTS &&
        slots[sequence].battle_difficulty != SLOT_DIFFICULTY_UNSET) {
      difficulty = slots[sequence].battle_difficulty;
    }
    army->set_battle_slot(sequence, difficulty);
    bool placed[ARMY_MAX_UNITS] = {};

    // 9.3: withdrawal, supporting armies, the reform point.
    bool no_withdraw = false;
    if (reader.is_keyword("no_withdraw")) {
      no_withdraw = true;
      reader.next_token();
    }
    army->set_can_withdraw(!no_withdraw);
    int32_t supporting = 0;
    if (reader.is_keyword("supporting_armies")) {
      reader.next_token();
      supporting = reader.read_int();
      reader.next_token();
    }
    army->set_supporting_armies(supporting);
    bool has_reform_point = false;
    float reform_x = 0.0f;
    float reform_z = 0.0f;
    if (reader.is_keyword("reform_point")) {
      has_reform_point = true;
      read_point(reader, reform_x, reform_z);
    }

    const int32_t alliance_index = battle != nullptr ? battle->get_alliance_of_faction(index) : -1;
    const BATTLE_SETUP_ALLIANCE* alliance = battle != nullptr ? battle->get_alliance(alliance_index) : nullptr;
    if (main_army) {
      // 9.4: a main army.
      if (script_kind == SCRIPT_KIND_DESCRIPTION && reinforcement_seen) {
        return fail(reader, "Reinforcements must be specified after all armies have been specified.\n");
      }
      if (script_kind == SCRIPT_KIND_PROLOGUE && alliance != nullptr) {
        for (const BATTLE_ARMY_ENTRY& entry : alliance->entries) {
          if (entry.reinforcement == 0) {
            return fail(reader,
                        "You cannot have more than one main army per side in a prologue scripted battle.\n"
                        "Any additional armies in the alliance must be reinforcements.\n");
          }
        }
      }
      reader.next_line();
      if (battle != nullptr) battle->add_army(army);
    } else {
      // 9.5: a reinforcement and its arrival time.
      if (script_kind == SCRIPT_KIND_DESCRIPTION) reinforcement_seen = true;
      reader.next_line();
      if (!reader.is_keyword("reinforcement_time")) return fail(reader, "Expected reinforcement_time.\n");
      reader.next_token();
      if (!reader.at_number()) return fail(reader, "Expected reinforcement_time.\n");
      const float time = static_cast<float>(reader.read_float());
      reader.next_line();
      ARMY* supported = nullptr;
      if (alliance != nullptr) {
        for (const BATTLE_ARMY_ENTRY& entry : alliance->entries) {
          if (entry.reinforcement == 0) {
            supported = entry.army;
            break;
          }
        }
      }
      if (battle != nullptr) battle->add_reinforcement(army, supported, time);
    }

    // 9.6: the reform point.
    if (has_reform_point && battle != nullptr) battle->set_reform_point(army, reform_x, reform_z);

    // 9.7: the deployment areas and their units.
    if (!reader.is_keyword("deployment_area_point")) {
      return fail(reader, "Expected at least one deployment area for this army.\n");
    }
    while (reader.is_keyword("deployment_area_point")) {
      float x = 0.0f;
      float z = 0.0f;
      read_point(reader, x, z);
      if (battle != nullptr) battle->begin_deployment_area(army, x, z);
      int32_t points = 1;
      reader.next_line();
      while (reader.is_keyword("deployment_area_point")) {
        read_point(reader, x, z);
        if (battle != nullptr) battle->add_deployment_point(army, x, z);
        ++points;
        reader.next_line();
      }
      if (points < 3) return fail(reader, "Expected at least three points for this deployment area.\n");
      if (!reader.is_keyword("unit")) {
        return fail(reader, "Expected a list of units to be deployed in this deployment area.\n");
      }
      while (reader.is_keyword("unit")) {
        reader.next_token();
        const int32_t unit_index = reader.read_int();
        reader.next_token();
        const float unit_x = static_cast<float>(reader.read_float());
        reader.next_token();
        const float unit_z = static_cast<float>(reader.read_float());
        reader.next_token();
        const uint16_t angle = angle_units(reader.read_int());
        reader.next_token();
        const bool valid = unit_index >= 0 && static_cast<uint32_t>(unit_index) < army->unit_count;
        const UNIT* unit = valid ? army->units[unit_index] : nullptr;
        int32_t formation = -1;
        if (reader.is_keyword("formation_type")) {
          reader.next_token();
          formation = formation_from_name(reader.read_word());
          reader.next_token();
        }
        float width = -1.0f;
        if (reader.is_keyword("formation_width")) {
          reader.next_token();
          width = static_cast<float>(reader.read_float());
          reader.next_token();
        }
        int32_t engine = -1;
        if (reader.is_keyword("attach_engine")) {
          reader.next_token();
          const char* engine_name = reader.read_word();
          engine = siege_equipment_from_name(engine_name);
          if (engine == ENGINE_SAP_POINT) {
            const char* type_name = unit != nullptr && unit->get_type() != nullptr
                                        ? unit->get_type()->id.text_or_empty()
                                        : engine_name;
            report_data_file_error_format(reader, "Cannot attach sap point to unit: %s\n", type_name, nullptr);
            return false;
          }
          if (engine > ENGINE_SAP_POINT) {
            report_data_file_error_format(reader, "Unknown engine type: %s\n", engine_name, nullptr);
            return false;
          }
        }
        if (!valid) {
          char message[DATA_ERROR_TEXT_SIZE];
          std::snprintf(message, sizeof(message), "Trying to deploy unit %d from an army with only %d units",
                        static_cast<int>(unit_index), static_cast<int>(army->unit_count));
          return fail(reader, message);
        }
        if (formation < 0) formation = unit->current_formation();
        placed[unit_index] = true;
        if (battle != nullptr) {
          if (engine >= 0) battle->attach_engine(army, unit_index, engine);
          battle->deploy_unit(army, unit_index, unit_x, unit_z, angle, formation, width);
        }
        reader.next_line();
      }
    }

    // 9.8: every unit placed.
    for (uint32_t u = 0; u < army->unit_count; ++u) {
      if (!placed[u]) {
        return fail(reader,
                    "Not all units in in one of the armies involved in the battle were placed on the battlefield.\n");
      }
    }
  }

  // 10-12: lights, objectives, scripts.
  if (reader.is_keyword("lights")) {
    reader.next_line();
    if (battle != nullptr && !battle->read_lights(reader)) return false;
  }
  if (reader.is_keyword("objectives")) {
    reader.next_line();
    if (battle != nullptr && !battle->read_objectives(reader)) return false;
  }
  if (reader.is_keyword("scripts")) {
    reader.next_line();
    reader.next_line();
    reader.next_line();
    if (battle != nullptr && !battle->read_scripts(reader)) return false;
  }

  // 13: volcanoes.
  while (reader.is_keyword("volcano")) {
    reader.next_token();
    if (!has_word(reader)) return fail(reader, "Must supply an x ordinate for a volcano.\n");
    VOLCANO_POINT volcano;
    volcano.x = reader.read_int();
    reader.next_token();
    if (!has_word(reader)) return fail(reader, "Must supply a z ordinate for a volcano.\n");
    volcano.z = reader.read_int();
    volcanoes.push_back(volcano);
    reader.next_line();
  }

  // 14: fords.
  while (reader.is_keyword("ford")) {
    static const char* const missing[5] = {
        "Must supply a start x ordinate for a ford.\n", "Must supply a start z ordinate for a ford.\n",
        "Must supply an end x ordinate for a ford.\n", "Must supply an end z ordinate for a ford.\n",
        "Must supply a width for a ford.\n"};
    float values[5] = {};
    for (int32_t i = 0; i < 5; ++i) {
      reader.next_token();
      if (!has_word(reader)) return fail(reader, missing[i]);
      values[i] = static_cast<float>(reader.read_float());
    }
    fords.push_back(FORD{values[0], values[1], values[2], values[3], values[4]});
    reader.next_line();
  }

  // 15: the water boundary.
  if (reader.is_keyword("water_boundary_height_adjust")) {
    reader.next_token();
    if (!has_word(reader)) return fail(reader, "Must supply a height adjust for water boundary.\n");
    water_boundary_height_adjust = static_cast<float>(reader.read_float());
    reader.next_line();
  }
  return true;
}
