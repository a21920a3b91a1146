// ENGINE_DB: the siege engines of "descr_engines.txt" (onagers, ballistae,
// towers, rams, ladders ...): the cultures that build each, its size and
// mass for battle physics, crew stations and push points, the missile it
// throws with its attack statistics, tower arrow generators, and per state
// (normal, dying, dead) the model group drawn and walked on. Read after the
// projectile database, whose types the engines name; the unit types name
// their engine by type name. The last step of load opens every model level
// and builds each model group's ground outline from its lowest level.
//
// A DATABASE_TABLE of at most 128 ENGINE_TYPEs keyed by name. Lines in this
// order (keywords exact): "type" name; "culture" (one or more, "all" for
// every culture); "class"; optional "variant" small|medium|large;
// optional "projectile"; "engine_model_group" states (one to three), each
// with optional "engine_skeleton" and "engine_collision", one or more
// "engine_model" file [distance], optional "engine_platforms"; "engine_shadow";
// "engine_radius", "engine_length", "engine_width", "engine_height",
// "engine_mass", "engine_dock_dist", "engine_mob_dist"; optional
// "engine_flammable", "engine_ignition", "fire_effect", "obstacle_shape"
// (with "obstacle_x_radius", "obstacle_y_radius"), "engine_spo",
// "engine_push_point" (up to 20), "engine_station" (up to 4),
// "engine_spotfx"; "engine_health"; optional "attack_stat" with
// "attack_stat_attr"; up to 8 arrow generators ("arrow_generator",
// "aim_dir", "aim_arc", "fire_interval"); for classes 0-4 and 6
// "missile_model" (one or more), "missile_pos", "missile_radius",
// "missile_height", "missile_mass". Messages "ERROR in engine database. ..."
// go to the OK-only box (and the log) and fail the record (a few let reading
// go on); the table's "error reading record" data error follows. The
// statistics errors are data-file errors in the script form. A fourth model
// group, a 21st push point or a fifth station fails the record ("Too many
// engine model groups.", "... push points.", "... engine stations.").
//
// ENGINE_TYPE fields, in order:
//   name                   id
//   culture_mask           bit c for culture c (0..6); 127 "all"
//   engine_class           table of siege_engine_type_from_name; 10 unread
//   variant                0 any size, 1 small, 2 medium, 3 large; 4 unread
//   state_group[3], state_binding[3]  group and binding of normal, dying, dead
//   unread_a, unread_b     two 16-bit words kept at zero
//   health                 hit points
//   radius, length, width, height, mass, dock_distance, mob_distance  metres, kg
//   obstacle_shape         0 ellipse, 1 rectangle, 2 drop, 4 none
//   obstacle_x_radius, obstacle_y_radius
//   stationary_obstacle, physical_obstacle
//   push_point_count, push_points[20][2]  relative to the engine
//   station_count, stations[4]  ENGINE_STATION {kind 0 crank 1 trigger 2 captain 3 unset, x, z}
//   generator_count, generators[8]  ARROW_GENERATOR {position, aim, arc, interval}
//   missile_model          MODEL_LOD_SET
//   missile_pos[3], missile_radius, missile_height, missile_mass
//   projectile             the "projectile" line's type or null
//   attack_flags           bit 0 attack, 1 missile, 2 spear, 3 kept, 4 prec, 5 ap, 6 bp, 7 area
//   attack_flags_2         bit 0 fire, 1 launching, 2 thrown, 3 short_pike, 4 long_pike; 5-7 kept
//   attack_byte            attack 0..63 in bits 2-7; bits 0-1 kept
//   charge_byte            charge 1..63 in bits 0-5
//   range_ammo             missile range 1..511 in bits 0-8, ammunition 1..127 in bits 9-15
//   missile_projectile     the "attack_stat" missile or null
//   weapon_type, weapon_tech, damage_type  codes (5, 5, 4 unset); sound_code 9, unread
//   flammable, ignition, fire_effect
//   standing[3]            standing surfaces per state (made with the battle's models)
//   spot_effects           ENGINE_SPOT_EFFECT {name, transform}
//   group_count, groups[3] ENGINE_MODEL_GROUP
//   bindings[3]            SKELETON_BINDING per group
//   missile_models         the missile's display models while a battle holds them
//
// ENGINE_MODEL_GROUP fields: levels (MODEL_LOD_SET), skeleton (or null),
// platforms_file, collision (COLLISION_OBJECT), outline (PERIMETER_SLOTS, the
// ground outline at 1.5-metre crew places), models (engine_models.h).
//
// Around a battle (engine_models.cpp; each step noted in the step trace):
// the battle set-up requires each engine it will hold (require; an engine
// required twice keeps one entry), the battlefield turns the required-only
// switch on and creates the models with its display (create_models: the
// required records while the switch is on, else all; "Engine DB failed to
// link models." is the battlefield's), releases them with its display
// (release_models) and at its close empties the required list
// (reset_battle_entries) and turns the switch off. ENGINE_DB fields beyond the table: required (record index,
// a second word 0), required_names (the names entered, in order),
// required_only (the switch).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/fortification/siege_engine_parts_stand_in.h"
#include "game/db/campaign/engine_models.h"
#include "game/display/models/model_lod_set.h"
#include "game/util/geometry/perimeter_slots.h"
#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"

struct PROJECTILE_TYPE;
struct ENGINE_SKELETON;

constexpr int32_t ENGINE_MAXIMUM = 128;
constexpr int32_t ENGINE_MAX_GROUPS = 3;
constexpr int32_t ENGINE_MAX_PUSH_POINTS = 20;
constexpr int32_t ENGINE_MAX_STATIONS = 4;
constexpr int32_t ENGINE_MAX_GENERATORS = 8;
constexpr int32_t ENGINE_CLASS_NONE = 10;
// Spacing of the crew places along an engine's ground outline, metres.
constexpr float ENGINE_OUTLINE_SPACING = 1.5f;

struct ENGINE_STATION {
  int32_t kind = 3;        // 0 crank, 1 trigger, 2 captain, 3 unset
  float position[2] = {};  // relative to the engine
};

struct ARROW_GENERATOR {
  float position[3] = {};
  float aim[3] = {};
  float arc = 0.0f;
  float interval = 0.0f;  // seconds between arrows
};

struct ENGINE_SPOT_EFFECT {
  HASHED_STRING name;  // element name cut at its last '_'
  float transform[16] = {};
};

struct ENGINE_MODEL_GROUP {
  MODEL_LOD_SET levels;                       // model files, squared distances
  const ENGINE_SKELETON* skeleton = nullptr;  // null when none
  HASHED_STRING platforms_file;               // walkable platforms, or empty
  COLLISION_OBJECT collision;
  PERIMETER_SLOTS outline;    // ground outline
  ENGINE_MODEL_SLOTS models;  // display models per level while a battle holds them
};

struct ENGINE_TYPE {
  HASHED_STRING name;
  uint32_t culture_mask = 0;
  int32_t engine_class = ENGINE_CLASS_NONE;
  int32_t variant = 4;
  ENGINE_MODEL_GROUP* state_group[3] = {};
  SKELETON_BINDING* state_binding[3] = {};
  uint16_t unread_a = 0;
  uint16_t unread_b = 0;
  int16_t health = 0;
  float radius = 0.0f;
  float length = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float mass = 0.0f;
  float dock_distance = 0.0f;
  float mob_distance = 0.0f;
  int32_t obstacle_shape = 4;
  float obstacle_x_radius = 0.0f;
  float obstacle_y_radius = 0.0f;
  uint8_t stationary_obstacle = 0;
  uint8_t physical_obstacle = 0;
  int32_t push_point_count = 0;
  float push_points[ENGINE_MAX_PUSH_POINTS][2] = {};
  int32_t station_count = 0;
  ENGINE_STATION stations[ENGINE_MAX_STATIONS];
  int32_t generator_count = 0;
  ARROW_GENERATOR generators[ENGINE_MAX_GENERATORS];
  MODEL_LOD_SET missile_model;
  float missile_pos[3] = {};
  float missile_radius = 0.0f;
  float missile_height = 0.0f;
  float missile_mass = 0.0f;
  PROJECTILE_TYPE* projectile = nullptr;
  uint8_t attack_flags = 0;
  uint8_t attack_flags_2 = 0;
  uint8_t attack_byte = 0;
  uint8_t charge_byte = 0;
  uint32_t range_ammo = 0;
  PROJECTILE_TYPE* missile_projectile = nullptr;
  int32_t weapon_type = 5;
  int32_t weapon_tech = 5;
  int32_t damage_type = 4;
  int32_t sound_code = 9;
  uint8_t flammable = 0;
  float ignition = 1.0f;
  HASHED_STRING fire_effect;
  std::vector<COLLISION_TRIANGLE> standing[3];
  std::vector<ENGINE_SPOT_EFFECT> spot_effects;
  int32_t group_count = 0;
  ENGINE_MODEL_GROUP groups[ENGINE_MAX_GROUPS];
  SKELETON_BINDING bindings[ENGINE_MAX_GROUPS];
  ENGINE_MODEL_SLOTS missile_models;

  ENGINE_TYPE() { spot_effects.reserve(8); }
  // The display models of every model group's levels and of the missile
  // levels, then each state's standing surfaces: the collision triangles
  // that do not face down, subdivided. False when a model file does not open.
  bool create_models();
  void release_models();
  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return name.text(); }

  int32_t attack() const { return attack_byte >> 2; }
  int32_t charge() const { return charge_byte & 63; }
  int32_t missile_range() const { return static_cast<int32_t>(range_ammo & 511u); }
  int32_t ammunition() const { return static_cast<int32_t>((range_ammo >> 9) & 127u); }
  bool has_attack() const { return (attack_flags & 1) != 0; }
};

class ENGINE_DB : public DATABASE_TABLE<ENGINE_TYPE, ENGINE_MAXIMUM> {
 public:
  using DATABASE_TABLE::find;
  using DATABASE_TABLE::load;
  // Reads "descr_engines.txt" (data-folder rule) into the emptied table, then
  // builds the outlines; false on the first failure ("Error loading engine
  // database.\n" in the box when the read fails).
  bool load();
  // The same over a reader (tests, fuzzing).
  bool load_from(SCRIPT_READER& reader);
  // Opens every model level of every group and builds each group's outline
  // from its last level; "Error creating engine outlines.\n" and false when
  // a level does not open.
  bool build_outlines();
  // The first record of the class for the culture whose variant is 0 or
  // variant; null when none.
  ENGINE_TYPE* find(int32_t engine_class, int32_t culture, int32_t variant);

  // The record find gives, entered once in the required list; nothing for
  // an unknown combination.
  void require(int32_t engine_class, int32_t culture, int32_t variant);
  void set_battle_switch(bool on);
  // ENGINE_TYPE::create_models of every visited record; false at the first
  // failure.
  bool create_models();
  void release_models();
  // The required list and its names emptied.
  void reset_battle_entries();
  void clear() override {
    release_models();
    reset_battle_entries();
    required_only = false;
    DATABASE_TABLE::clear();
  }

  struct ENGINE_REQUIRED {
    int32_t index;  // record index
    int32_t unused;  // 0
  };
  std::vector<ENGINE_REQUIRED> required;
  std::vector<std::string> required_names;
  bool required_only = false;
};

ENGINE_DB& engine_db();
bool load_engines();
void unload_engines();
