// MOUNT_DB: the riding animals and vehicles of "descr_mount.txt" (horses,
// camels, elephants, chariots, scorpion carts): collision body, mass, banner
// height, buoyancy, rider places and the geometry of each class. Read at
// start-up after the battle model table, whose records give each mount its
// model and scale; the unit types name their mounts by type name.
//
// A DATABASE_TABLE of at most 100 MOUNT_TYPEs keyed by type name. Lines come
// in a fixed order (keywords exact): "type", "class", "model" (classes 0-2),
// "radius", optional "x_radius", "height", "mass", "banner_height",
// "bouyancy_offset", optional "water_trail_effect"; then per class: horse and
// camel "root_node_height", "rider_offset"; elephant "root_node_height",
// "attack_delay", "dead_radius", "tusk_z", "tusk_radius", "riders" (1-15) and
// a "rider_offset" per rider; chariot and scorpion cart "axle_width",
// "wheel_radius", "pivot_offset", "pole_length", "pole_pivot",
// "pole_connect", "harness_connect", optional "attack_delay" with
// "scythe_radius" and "revs_per_attack", "horse_type" (a mount read earlier),
// "horses" (1-2) with a "horse_offset" each, "riders" (1-4) with a
// "rider_offset" each, "lods" (1-5) with a "lod" file distance|max each
// (ascending; the last is 10000), and for scorpion carts "scorpion_offset",
// "scorpion_height", "scorpion_forward_length", "scorpion_reload_ticks".
// The record's model (a chariot's: its horse's) must be in the battle model
// table; a scale other than 1.0 multiplies the heights (horse and camel:
// height and root node height; elephant: the same; chariots: pole and
// harness connect heights). Every error is a data-file error in the script
// form and fails the record.
//
// MOUNT_TYPE fields, in order:
//   type                   id
//   mount_class            0 horse, 1 camel, 2 elephant, 3 chariot, 4 scorpion_cart; 5 unread
//   model                  battle model name (empty for chariots and carts)
//   model_entry            battle model record while a battle links models, else null
//   model_index            battle model table index, -1 when missing
//   radius                 collision radius (the larger radius of an ellipse)
//   x_radius, z_radius     ellipse radii; -1 before reading, radius for a circle
//   height, mass, banner_height, buoyancy_offset
//   display_slot           chariot display slot, -1 until assigned
//   axle_width, wheel_radius, pivot_offset[3], pole_length, pole_pivot[3],
//   pole_connect_height, harness_connect_height  chariot geometry (metres)
//   has_attack, attack_delay, scythe_radius, revs_per_attack  scythes
//   horse_type             the mount pulling a chariot
//   horse_count, horse_offsets[2][2]     1-2 horses
//   chariot_rider_count, chariot_rider_offsets[4][3]  1-4 riders
//   lod_models[5], lod_distances[5], lod_count  chariot levels of detail
//   scorpion_offset[3], scorpion_height, scorpion_forward_length,
//   scorpion_reload_ticks  the scorpion on a cart
//   elephant_root_height, elephant_attack_delay, dead_radius, tusk_z,
//   tusk_radius, elephant_rider_count, elephant_rider_offsets[15][3]
//   root_node_height, rider_offset[3]    horse and camel
//   ellipse_shape          shared ellipse table index (x_radius), -1 none
//   water_trail_effect     effect name for the battle
//
// MOUNT_DB adds the required-only switch and the required list (up to 100
// record indices, one per name) the battle uses, in the order required.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"

struct BATTLE_MODEL_RECORD;

constexpr int32_t MOUNT_MAXIMUM = 100;

enum : int32_t {
  MOUNT_HORSE = 0,
  MOUNT_CAMEL = 1,
  MOUNT_ELEPHANT = 2,
  MOUNT_CHARIOT = 3,
  MOUNT_SCORPION_CART = 4,
  MOUNT_CLASS_NONE = 5,
};

struct MOUNT_TYPE {
  HASHED_STRING type;                          // id
  int32_t mount_class = MOUNT_CLASS_NONE;      // 0..4, 5 unread
  HASHED_STRING model;                         // battle model name
  BATTLE_MODEL_RECORD* model_entry = nullptr;  // linked for a battle
  int32_t model_index = 0;                     // -1 when missing
  float radius = 0.0f;                         // collision radius
  float x_radius = 0.0f;                       // ellipse radius across
  float z_radius = 0.0f;                       // ellipse radius along
  float height = 0.0f;
  float mass = 0.0f;
  float banner_height = 0.0f;
  float buoyancy_offset = 0.0f;
  int32_t display_slot = 0;  // -1 until assigned
  float axle_width = 0.0f;
  float wheel_radius = 0.0f;
  float pivot_offset[3] = {};
  float pole_length = 0.0f;
  float pole_pivot[3] = {};
  float pole_connect_height = 0.0f;
  float harness_connect_height = 0.0f;
  uint8_t has_attack = 0;  // scythes
  float attack_delay = 0.0f;
  float scythe_radius = 0.0f;
  float revs_per_attack = 0.0f;
  HASHED_STRING horse_type;  // pulls the chariot
  int32_t horse_count = 0;   // 1..2
  float horse_offsets[2][2] = {};
  int32_t chariot_rider_count = 0;  // 1..4
  float chariot_rider_offsets[4][3] = {};
  HASHED_STRING lod_models[5];
  float lod_distances[5] = {};
  int32_t lod_count = 0;  // 1..5
  float scorpion_offset[3] = {};
  float scorpion_height = 0.0f;
  float scorpion_forward_length = 0.0f;
  int32_t scorpion_reload_ticks = 0;
  float elephant_root_height = 0.0f;
  float elephant_attack_delay = 0.0f;
  float dead_radius = 0.0f;
  float tusk_z = 0.0f;
  float tusk_radius = 0.0f;
  int32_t elephant_rider_count = 0;  // 1..15
  float elephant_rider_offsets[15][3] = {};
  float root_node_height = 0.0f;  // horse and camel
  float rider_offset[3] = {};
  int32_t ellipse_shape = -1;  // -1 none
  HEAP_STRING water_trail_effect;

  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return type.text(); }
};

class MOUNT_DB : public DATABASE_TABLE<MOUNT_TYPE, MOUNT_MAXIMUM> {
 public:
  using DATABASE_TABLE::load;
  // Reads "descr_mount.txt" (data-folder rule) into the emptied table; a
  // failed read shows "Error loading mount database." and answers false.
  bool load();
  // Links every record's battle model (a chariot's through its horse type);
  // false with a data error for a horse type that is missing or no horse.
  bool link_models();
  void unlink_models();
  // Every record of the class into the required list (once per name).
  void require(int32_t mount_class);
  void set_display_slot(int32_t index, int32_t slot);
  // The required-only switch; turned on when a battle opens, off when it closes.
  void set_battle_switch(bool on);
  // Empties the required list at the battle's close.
  void reset_battle_entries();
  // The table's clear, and the required list emptied with the switch off.
  void clear() override;

  bool battle_switch() const { return required_only; }
  int32_t required_count() const { return required_total; }
  int32_t required_index(int32_t i) const { return required[i]; }

 private:
  bool required_only = false;
  int32_t required[MOUNT_MAXIMUM] = {};
  int32_t required_total = 0;
};

MOUNT_DB& mount_db();
bool load_mounts();
void unload_mounts();
