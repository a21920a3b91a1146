// SHIP_DB: the ship types of "descr_ship.txt": kind, size, speed, means of
// propulsion, artillery, ram, carrying capacity, durability, armour, depth
// and beam. Read at start-up before the unit types, which name a ship's type
// by id; kept until shut-down.
//
// A DATABASE_TABLE of at most 100 SHIP_TYPEs keyed by id. A record is twelve
// lines in this order, each keyword the first word of its line (exact):
// "type" id (the rest of the field), "ship_type" flag|transport|war (another
// word leaves the kind as it was), "carrying_capacity" n, "size" x (kept in
// 0..50), "speed" x (kept in 0..20), "power" sail|oars, "artillery"
// flame|rock, "ram" yes|no, "durability" n, "armour" n, "depth" x, "beam" x.
// The three counts keep their low eight bits, then at most 20. A missing
// keyword or value, or a word outside its list, shows its message in the
// OK-only box (and the log) and fails the record; the table's "error reading
// record" data error follows.
//
// SHIP_TYPE fields, in order:
//   id                 record id
//   ship_type          0 flag, 1 transport, 2 war
//   size               0.0..50.0
//   speed              0.0..20.0
//   power              0 sail, 1 oars
//   artillery          0 flame, 1 rock
//   ram                1 yes, 0 no
//   carrying_capacity  0..20
//   durability         0..20
//   armour             0..20
//   depth, beam        as read
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"

constexpr int32_t SHIP_MAXIMUM = 100;

struct SHIP_TYPE {
  HASHED_STRING id;               // record id
  int32_t ship_type = 0;          // 0 flag, 1 transport, 2 war
  float size = 0.0f;              // 0..50
  float speed = 0.0f;             // 0..20
  int32_t power = 0;              // 0 sail, 1 oars
  int32_t artillery = 0;          // 0 flame, 1 rock
  uint8_t ram = 0;                // 1 yes
  uint8_t carrying_capacity = 0;  // 0..20
  uint8_t durability = 0;         // 0..20
  uint8_t armour = 0;             // 0..20
  float depth = 0.0f;
  float beam = 0.0f;

  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return id.text(); }
};

class SHIP_DB : public DATABASE_TABLE<SHIP_TYPE, SHIP_MAXIMUM> {
 public:
  using DATABASE_TABLE::load;
  // Reads "descr_ship.txt" (data-folder rule) into the emptied table.
  bool load();
};

SHIP_DB& ship_db();
bool load_ships();
void unload_ships();
