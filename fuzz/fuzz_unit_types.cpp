// Fuzz target: the unit file "export_descr_unit.txt" over small fixed tables,
// then the factions' horde pass and the rebel types, which name unit types.
//
// The tables a unit file names are read once (load_unit_fixture_tables:
// four factions in two cultures, two projectiles, a ship, four mounts, two
// animals and the battle models of the sample game's soldiers). The input is
// the unit file, then, after a form feed, the faction file the horde pass
// reads, then, after a second form feed, the rebel faction file (a part
// missing is empty). The unit table is handed to every pass of PASSES in
// order (the checks of the table first; later passes read what the table
// gives them). Any read outside the buffer, undefined behaviour or leak is a
// finding.
#include <cstdint>
#include <cstdlib>

#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/front_end/shared_text.h"
#include "game/db/units/ship_db.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/db/units/unit_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "platform/win/win_events.h"

namespace {

// The faction file and the rebel faction file of the current input.
const uint8_t* horde_text = nullptr;
uint32_t horde_size = 0;
const uint8_t* rebel_text = nullptr;
uint32_t rebel_size = 0;

void set_up_once() {
  static bool done = false;
  if (done) return;
  done = true;
  win_use_recording_backend(true);
  if (!load_unit_fixture_tables()) std::abort();
  KEYED_STRING_TABLE* descriptions = create_empty_keyed_string_table();
  descriptions->insert(UNISTRING("brigands_descr"), UNISTRING("Brigands"));
  rebel_faction_db().set_description_table(descriptions);
}

// The bytes from *at up to the next form feed (or the end); *at moves past
// the form feed.
uint32_t next_part(const uint8_t** at, const uint8_t* end) {
  const uint8_t* start = *at;
  const uint8_t* stop = start;
  while (stop < end && *stop != '\f') ++stop;
  *at = stop < end ? stop + 1 : end;
  return static_cast<uint32_t>(stop - start);
}

bool within(const void* pointer, const void* first, int32_t count, size_t size) {
  const char* p = static_cast<const char*>(pointer);
  const char* begin = static_cast<const char*>(first);
  return p >= begin && p < begin + static_cast<size_t>(count) * size &&
         static_cast<size_t>(p - begin) % size == 0;
}

bool weapon_in_bounds(const UNIT_WEAPON& weapon) {
  if (!weapon.exists()) return true;
  return weapon.charge_bonus() >= 1 && weapon.range() >= 1 && weapon.ammunition() >= 1 &&
         (!weapon.is_missile() || (weapon.range() >= 20 && weapon.ammunition() >= 2));
}

// Whether the last load read the whole file; when not, its last record is
// the one that failed (or repeated an id) and is left out of the checks.
bool loaded = false;

// The unit table's records keep every limit the reader promises; every
// record links only into its own tables.
void check_unit_types() {
  UNIT_DB& db = unit_db();
  if (db.get_count() < 0 || db.get_count() > UNIT_TYPE_MAXIMUM) std::abort();
  const int32_t complete = loaded ? db.get_count() : db.get_count() - 1;
  for (int32_t i = 0; i < complete; ++i) {
    const UNIT_TYPE& type = db.at(i);
    if (type.index != i || db.find_index(type.id) != i) std::abort();
    const int32_t soldiers = type.soldier_count;
    if (soldiers < 1 || soldiers > 300 || type.extras < 0 || type.extras > UNIT_EXTRAS_MAXIMUM) std::abort();
    if (type.officer_count < 0 || type.officer_count > UNIT_OFFICER_MAXIMUM) std::abort();
    if (type.mount_effect_count < 0 || type.mount_effect_count > UNIT_MOUNT_EFFECT_MAXIMUM) std::abort();
    if (type.health < 0 || type.health > 15 || type.heat_modifier < -20 || type.heat_modifier > 20)
      std::abort();
    for (int8_t ground : type.ground_modifiers) {
      if (ground < -6 || ground > 6) std::abort();
    }
    for (const UNIT_WEAPON* weapon : {&type.primary_weapon, &type.secondary_weapon, &type.mount_weapon,
                                      &type.animal_weapon, &type.engine_weapon}) {
      if (!weapon_in_bounds(*weapon)) std::abort();
    }
    if (type.mount && !within(type.mount, &mount_db().at(0), mount_db().get_count(), sizeof(MOUNT_TYPE)))
      std::abort();
    if (type.ship && !within(type.ship, &ship_db().at(0), ship_db().get_count(), sizeof(SHIP_TYPE)))
      std::abort();
    if (type.animal &&
        !within(type.animal, &animal_db().at(0), animal_db().get_count(), sizeof(ANIMAL_RECORD)))
      std::abort();
    if (!type.soldier_battle_model) std::abort();
    if (type.mount && type.mount->mount_class >= MOUNT_ELEPHANT &&
        type.mount->mount_class <= MOUNT_SCORPION_CART && type.extras > soldiers) {
      std::abort();  // unit creation would divide by zero
    }
    (void)type.melee_attack(0, 0);
    (void)type.total_defence(0, 0);
    (void)type.strength_at(1, 2, 3);
  }
}

// The horde pass over the fixed factions: every horde unit it keeps is a
// unit type of the table, and only the four factions' descriptors change.
void check_horde_settings() {
  const char* factions[] = {"red_house", "blue_house", "green_house", "slave"};
  FACTION_DB& factions_db = faction_db();
  factions_db.set_faction_ids(factions, 4);
  SCRIPT_READER reader(UNISTRING("descr_sm_factions.txt"), horde_text, horde_size);
  factions_db.read_horde_settings(reader);
  for (int32_t i = 0; i < FACTION_COUNT_MAXIMUM; ++i) {
    const FACTION_DESCRIPTOR& descriptor = *factions_db.descriptor(i);
    if (i >= 4 && (!descriptor.horde_units.empty() || !descriptor.horde_disband_percents.empty())) std::abort();
    for (const HASHED_STRING& unit : descriptor.horde_units) {
      if (unit_db().find_index(unit) < 0) std::abort();
    }
  }
}

// The rebel types: every unit in the group of its category, a unit type of
// that category the slave faction owns, at most 20 a type, soldiers -1 or
// 0..300; every name finds a record at or before its own.
void check_rebel_types() {
  REBEL_FACTION_DB& rebels = rebel_faction_db();
  SCRIPT_READER reader(UNISTRING("descr_rebel_factions.txt"), rebel_text, rebel_size);
  rebels.read(reader);
  const int32_t slave = faction_db().get_slave_index();
  for (uint32_t i = 0; i < rebels.count(); ++i) {
    const REBEL_FACTION_TYPE& type = rebels.type(i);
    if (type.index != static_cast<int32_t>(i) || type.category < 0 || type.category > 4) std::abort();
    if (type.unit_count < 0 || type.unit_count > REBEL_UNIT_MAXIMUM) std::abort();
    const REBEL_FACTION_TYPE* found = rebels.find(type.name);
    if (!type.name.is_empty() && (!found || found->index > type.index)) std::abort();
    int32_t units = 0;
    for (int32_t category = 0; category < UNIT_CATEGORY_COUNT; ++category) {
      const REBEL_UNIT_GROUP& group = type.groups[category];
      units += group.count;
      for (int32_t u = 0; u < group.count; ++u) {
        const REBEL_UNIT& unit = group.units[u];
        const int32_t index = unit_db().find_index(unit.name);
        if (unit.category != category || index < 0) std::abort();
        const UNIT_TYPE& unit_type = unit_db().at(index);
        if (unit_type.category != category || !unit_type.ownership.contains(slave)) std::abort();
        if (unit.soldiers < -1 || unit.soldiers > REBEL_SOLDIERS_MAXIMUM) std::abort();
      }
    }
    if (units != type.unit_count) std::abort();
  }
}

using PASS = void (*)();
const PASS PASSES[] = {check_unit_types, check_horde_settings, check_rebel_types};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  set_up_once();
  data_error_reset();
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  const uint8_t* units = at;
  const uint32_t unit_size = next_part(&at, end);
  horde_text = at;
  horde_size = next_part(&at, end);
  rebel_text = at;
  rebel_size = next_part(&at, end);
  SCRIPT_READER reader(UNISTRING("export_descr_unit.txt"), units, unit_size);
  loaded = unit_db().load_from(reader);
  for (PASS pass : PASSES) pass();
  unit_db().clear();
  data_error_reset();
  return 0;
}
