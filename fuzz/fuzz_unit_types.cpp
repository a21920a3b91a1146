// Fuzz target: the unit file "export_descr_unit.txt" over small fixed tables.
//
// The tables a unit file names are read once (load_unit_fixture_tables:
// four factions in two cultures, two projectiles, a ship, four mounts, two
// animals and the battle models of the sample game's soldiers). The whole
// input is the unit file; the unit table is then handed to every pass of
// PASSES in order (the checks of the table first; later passes read what
// the table gives them). Any read outside the buffer, undefined behaviour or
// leak is a finding.
#include <cstdint>
#include <cstdlib>

#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/units/ship_db.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/db/units/unit_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "platform/win/win_events.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

void set_up_once() {
  static bool done = false;
  if (done) return;
  done = true;
  win_use_recording_backend(true);
  trig_tables_build(TRIG_TABLE_SINE);
  if (!load_unit_fixture_tables()) std::abort();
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

using PASS = void (*)();
const PASS PASSES[] = {check_unit_types};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  set_up_once();
  data_error_reset();
  SCRIPT_READER reader(UNISTRING("export_descr_unit.txt"), data, static_cast<uint32_t>(size));
  loaded = unit_db().load_from(reader);
  for (PASS pass : PASSES) pass();
  unit_db().clear();
  data_error_reset();
  return 0;
}
