// Unit types for tests, fuzz targets and benchmarks.
//
// load_unit_fixture: for the tests and fuzz targets of other areas, a small
// unit file of plain infantry types with the given ids, loaded through the
// unit database's own reader. Every type uses the battle model
// "fixture_soldier" (added to the battle model table when absent) and is
// owned by every faction the faction database holds.
//
// load_unit_fixture_tables: the small fixed tables a whole unit file can
// name (below), for the unit file's fuzz target and benchmark.
#pragma once

#include <cstdint>
#include <string>

#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/units/ship_db.h"
#include "game/db/units/unit_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/unistring.h"

// One infantry record of "export_descr_unit.txt" for the id.
inline std::string unit_fixture_record(const char* id) {
  return std::string("type\t") + id +
         "\n"
         "dictionary\tfixture_unit\n"
         "category\tinfantry\n"
         "class\tlight\n"
         "soldier\tfixture_soldier, 20, 0, 1\n"
         "attributes\tsea_faring\n"
         "formation\t1, 1, 2, 2, 4, square\n"
         "stat_health\t1, 0\n"
         "stat_pri\t5, 2, no, 0, 0, melee, simple, piercing, spear, 25, 1\n"
         "stat_pri_attr\tno\n"
         "stat_pri_armour\t1, 2, 3, leather\n"
         "stat_sec_armour\t0, 0, flesh\n"
         "stat_heat\t0\n"
         "stat_ground\t0, 0, 0, 0\n"
         "stat_mental\t5, normal, trained\n"
         "stat_charge_dist\t30\n"
         "stat_fire_delay\t0\n"
         "stat_food\t60, 300\n"
         "stat_cost\t1, 100, 50, 10, 20, 100\n"
         "ownership\tall\n\n";
}

// Replaces the unit types by infantry types of these ids, in order; true
// when they loaded. No ids: the table is emptied.
inline bool load_unit_fixture(const char* const* ids, uint32_t count) {
  unit_db().clear();
  if (count == 0) return true;
  if (!battle_model_table_contains(HASHED_STRING("fixture_soldier"))) {
    const char* models[] = {"fixture_soldier"};
    set_battle_model_names(models, 1);
  }
  std::string text;
  for (uint32_t i = 0; i < count; ++i) text += unit_fixture_record(ids[i]);
  SCRIPT_READER reader(UNISTRING("export_descr_unit.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return unit_db().load_from(reader);
}

inline constexpr char UNIT_FIXTURE_PROJECTILES[] =
    "projectile arrow\nradius 0.1\nmin_angle -10\nmax_angle 60\nvelocity 70\ndisplay\neffect_only\n"
    "projectile bolt\nradius 0.1\nmin_angle -10\nmax_angle 60\nvelocity 90\ndisplay\neffect_only\n"
    "projectile stone\nradius 0.1\nmin_angle -10\nmax_angle 60\nvelocity 50\ndisplay\neffect_only\n";

inline constexpr char UNIT_FIXTURE_SHIPS[] =
    "type trireme\nship_type war\ncarrying_capacity 4\nsize 30\nspeed 8\npower oars\nartillery rock\n"
    "ram yes\ndurability 12\narmour 6\ndepth 1.5\nbeam 4.5\n";

inline constexpr char UNIT_FIXTURE_MOUNTS[] =
    "type horse\nclass horse\nmodel horse_model\nradius 0.5\nheight 1.8\nmass 5\nbanner_height 0.5\n"
    "bouyancy_offset 1.4\nroot_node_height 1.1\nrider_offset 0, 0.6, 0.1\n"
    "type camel\nclass camel\nmodel camel_model\nradius 0.6\nheight 2.2\nmass 6\nbanner_height 0.5\n"
    "bouyancy_offset 1.6\nroot_node_height 1.5\nrider_offset 0, 0.8, 0\n"
    "type elephant\nclass elephant\nmodel elephant_model\nradius 1.5\nheight 3.5\nmass 40\nbanner_height 1\n"
    "bouyancy_offset 2.5\nroot_node_height 2\nattack_delay 1.5\ndead_radius 2.5\ntusk_z 1.8\ntusk_radius "
    "0.4\n"
    "riders 1\nrider_offset 0, 2.9, -0.2\n"
    "type chariot\nclass chariot\nradius 1.4\nheight 1.5\nmass 12\nbanner_height 1\nbouyancy_offset 1.2\n"
    "axle_width 1.6\nwheel_radius 0.6\npivot_offset 0, 0, 1\npole_length 2.2\npole_pivot 0, 0.5, 0.8\n"
    "pole_connect 1\nharness_connect 1.2\nhorse_type horse\nhorses 1\nhorse_offset 0, 2.4\nriders 1\n"
    "rider_offset 0, 0.7, 0\nlods 1\nlod chariot.cas, max\n"
    "type scorpion_cart\nclass scorpion_cart\nradius 1.2\nheight 1.4\nmass 10\nbanner_height 1\n"
    "bouyancy_offset 1\naxle_width 1.4\nwheel_radius 0.5\npivot_offset 0, 0, 0.8\npole_length 2\n"
    "pole_pivot 0, 0.5, 0.7\npole_connect 1\nharness_connect 1.1\nhorse_type horse\nhorses 1\n"
    "horse_offset 0, 2.2\nriders 1\nrider_offset 0, 0.8, 0\nlods 1\nlod cart.cas, max\n"
    "scorpion_offset 0, 1, 0.2\nscorpion_height 1.3\nscorpion_forward_length 1\nscorpion_reload_ticks 40\n";

inline constexpr char UNIT_FIXTURE_ANIMALS[] =
    "type wardog\nclass wardog\nmodel wardog_model\nradius 0.4\nheight 1\nmass 0.5\n"
    "type pig\nclass pig\nmodel pig_model\nradius 0.6\nheight 1.1\nmass 0.9\n";

template <class TABLE>
bool read_unit_fixture_table(TABLE& table, const char* name, const char* text, uint32_t size) {
  table.clear();
  SCRIPT_READER reader(UNISTRING(name), text, size);
  return table.read_all(reader);
}

// The tables a unit file names, made once for a fuzz target or benchmark:
// factions red_house, blue_house, green_house and slave in the cultures
// keshan and fenlander; the projectiles "arrow", "bolt" and "stone"; the
// ship "trireme"; the mounts horse, camel, elephant (one rider), a chariot
// and a scorpion cart drawn by the horse; the animals "wardog" and "pig"; a battle model table
// of the mounts', the animals' and the sample game's soldier models. The
// mounts need the engine's sine table built first. False when one of the
// texts does not read.
inline bool load_unit_fixture_tables() {
  const char* factions[] = {"red_house", "blue_house", "green_house", "slave"};
  faction_db().set_faction_ids(factions, 4);
  const char* cultures[] = {"keshan", "fenlander"};
  culture_db().set_culture_names(cultures, 2);
  const char* models[] = {"horse_model",    "camel_model",     "elephant_model", "wardog_model",
                          "pig_model",      "keshan_infantry", "keshan_officer", "keshan_rider",
                          "fen_skirmisher", "fen_peasant"};
  set_battle_model_names(models, 10);
  projectile_db().clear();
  SCRIPT_READER projectiles(UNISTRING("descr_projectile_new.txt"), UNIT_FIXTURE_PROJECTILES,
                            sizeof UNIT_FIXTURE_PROJECTILES - 1);
  return projectile_db().read_all(projectiles) &&
         read_unit_fixture_table(ship_db(), "descr_ship.txt", UNIT_FIXTURE_SHIPS,
                                 sizeof UNIT_FIXTURE_SHIPS - 1) &&
         read_unit_fixture_table(mount_db(), "descr_mount.txt", UNIT_FIXTURE_MOUNTS,
                                 sizeof UNIT_FIXTURE_MOUNTS - 1) &&
         read_unit_fixture_table(animal_db(), "descr_animals.txt", UNIT_FIXTURE_ANIMALS,
                                 sizeof UNIT_FIXTURE_ANIMALS - 1);
}
