#include "game/db/campaign/engine_db.h"

#include <cstring>

#include "game/db/campaign/db_lines.h"
#include "game/db/campaign/projectile_db.h"
#include "game/display/database/display_db_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_battle.h"
#include "game/util/enums/enum_names.h"
#include "game/util/enums/enum_unit.h"
#include "game/util/hfm_model_ptr.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"
#include "hfm/loader/hfm_model_data.h"
#include "zi_dudi/core/core_log.h"

namespace {

constexpr uint32_t ALL_CULTURES = 127;
constexpr int32_t CULTURE_NONE = 7;

// Shows an engine reader message in the OK-only box; answers false so that
// the record fails with it.
bool box(const char* message) {
  core_fatal_message(true, "%s", message);
  return false;
}

// "keyword value" with a required float; message for a missing keyword or value.
bool float_line(SCRIPT_READER& reader, const char* keyword, float* value, const char* message) {
  if (!take_keyword(reader, keyword) || !take_float(reader, value)) return box(message);
  reader.next_line();
  return true;
}

// count numbers after the current keyword; false when fewer follow.
bool take_floats(SCRIPT_READER& reader, float* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!take_float(reader, values + i)) return false;
  }
  return true;
}

int32_t clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

// The next integer word on the line (0 when none).
int32_t next_int(SCRIPT_READER& reader) {
  int32_t value = 0;
  if (!take_int(reader, &value) && !at_value_end(reader)) reader.next_token();
  return value;
}

bool read_model_group(SCRIPT_READER& reader, ENGINE_TYPE& engine) {
  if (engine.group_count >= ENGINE_MAX_GROUPS)
    return box("ERROR in engine database.  Too many engine model groups.\n");
  const int32_t index = engine.group_count;
  ENGINE_MODEL_GROUP& group = engine.groups[index];
  reader.next_token();
  bool serves_dead = false;
  while (!at_value_end(reader)) {
    // A field's first word names the state: "normal dying" serves normal only.
    const char* state_word = reader.read_field();
    int32_t state = -1;
    if (word_equals(state_word, "normal")) state = 0;
    if (word_equals(state_word, "dying")) state = 1;
    if (word_equals(state_word, "dead")) state = 2;
    if (state < 0) return box("ERROR in engine database.  Invalid engine model group type specified.\n");
    engine.state_group[state] = &group;
    engine.state_binding[state] = &engine.bindings[index];
    serves_dead = serves_dead || state == 2;
    reader.next_field();
  }
  reader.next_line();

  if (take_keyword(reader, "engine_skeleton")) {
    if (serves_dead) box("ERROR in engine database. 'dead' model groups cannot contain skeletons.\n");
    const char* skeleton = take_field(reader);
    if (!skeleton) return box("ERROR in engine database.  Expecting engine skeleton name.\n");
    group.skeleton = engine_skeleton_find(skeleton);
    engine.bindings[index].set(group.skeleton);
    reader.next_line();
  }
  if (take_keyword(reader, "engine_collision")) {
    const char* collision = take_field(reader);
    if (!collision || !group.collision.load(collision)) {
      return box("ERROR in engine database.  Expecting engine collision info.\n");
    }
    reader.next_line();
  }
  if (!read_level_lines(reader, "engine_model", group.levels)) {
    return box("ERROR in engine database.  Expecting engine model file name.\n");
  }
  if (take_keyword(reader, "engine_platforms")) {
    const char* file = take_word(reader);
    if (!file) return box("ERROR in engine database.  Expecting engine platform file name.\n");
    // The walkable platforms are built by the settlement code, not here yet;
    // the group keeps the file's name.
    if (std::strcmp(file, "none") != 0) group.platforms_file.assign(file);
    reader.next_line();
  }
  ++engine.group_count;
  return true;
}

void read_spot_effects(SCRIPT_READER& reader, ENGINE_TYPE& engine) {
  const char* file = take_word(reader);
  reader.next_line();
  if (!file) return;
  const char* path = resolve_data_file_path(file);
  if (!file_exists(path)) return;
  HFM_MODEL_PTR model;
  if (!model.load(path)) return;
  const HFM_MODEL_DATA& data = *model.model_data();
  for (uint32_t i = 0; i < data.rigid_records.count(); ++i) {
    const HFM_RIGID_DATA& element = data.rigid_records[i];
    ENGINE_SPOT_EFFECT& effect = engine.spot_effects.emplace_back();
    const char* name = element.name() ? element.name() : "";
    const char* cut = std::strrchr(name, '_');
    if (cut) {
      effect.name.assign_n(name, static_cast<uint32_t>(cut - name));
    } else {
      effect.name.assign(name);
    }
    std::memcpy(effect.transform, element.object_matrix().m, sizeof effect.transform);
  }
}

// The "attack_stat" and "attack_stat_attr" lines; the reader on the first.
bool read_attack(SCRIPT_READER& reader, ENGINE_TYPE& engine) {
  if (!take_keyword(reader, "attack_stat")) {
    engine.attack_flags &= static_cast<uint8_t>(~1u);
    return true;
  }
  const int32_t attack = clamp(next_int(reader), 0, 63);
  engine.attack_byte = static_cast<uint8_t>((engine.attack_byte & 3) | (attack << 2));
  if (attack >= 1) {
    engine.attack_flags |= 1;
    const int32_t charge = clamp(next_int(reader), 1, 63);
    engine.charge_byte = static_cast<uint8_t>((engine.charge_byte & 0xc0) | charge);
    const char* missile = take_word(reader);
    if (missile && std::strcmp(missile, "no") != 0) {
      engine.missile_projectile = projectile_db().find(missile);
      if (!engine.missile_projectile) {
        report_data_file_error_format(
            reader, "Stat_pri statistic refers to non-existant projectile type '%s'.", missile, nullptr);
        return false;
      }
    }
    const uint32_t range = static_cast<uint32_t>(clamp(next_int(reader), 1, 511));
    const uint32_t ammo = static_cast<uint32_t>(clamp(next_int(reader), 1, 127));
    engine.range_ammo = (engine.range_ammo & ~0xffffu) | range | (ammo << 9);
    const char* word = take_word(reader);
    engine.weapon_type = attack_type_from_name(word ? word : "");
    if (engine.weapon_type == 5) return line_error(reader, "Unrecognised weapon type in engine db.");
    word = take_word(reader);
    engine.weapon_tech = weapon_tech_from_name(word ? word : "");
    if (engine.weapon_tech > 4) return line_error(reader, "Unrecognised weapon tech type in engine db.");
    word = take_field(reader);
    engine.damage_type = damage_type_from_name(word ? word : "");
    if (engine.damage_type == 4) return line_error(reader, "Unrecognised weapon damage type in engine db.");
  }
  reader.next_line();

  if (!take_keyword(reader, "attack_stat_attr")) {
    return line_error(reader, "attack_stat_attr statistic missing from engine db.");
  }
  engine.attack_flags &= static_cast<uint8_t>(~0xf6u);
  engine.attack_flags_2 &= static_cast<uint8_t>(~0x1fu);
  struct FLAG_WORD {
    const char* word;
    bool second;
    uint8_t bit;
  };
  static const FLAG_WORD FLAGS[] = {
      {"spear", false, 4},     {"prec", false, 16},     {"ap", false, 32},      {"bp", false, 64},
      {"area", false, 128},    {"fire", true, 1},       {"launching", true, 2}, {"thrown", true, 4},
      {"short_pike", true, 8}, {"long_pike", true, 16},
  };
  while (engine.has_attack() && !at_value_end(reader)) {
    const char* word = take_word(reader);
    for (const FLAG_WORD& flag : FLAGS) {
      if (std::strcmp(word, flag.word) == 0)
        (flag.second ? engine.attack_flags_2 : engine.attack_flags) |= flag.bit;
    }
  }
  if (engine.attack_flags_2 & (8 | 16)) {
    report_data_file_error_format(reader, "Unit type '%s' must be able to do phalanx to use pikes.",
                                  engine.name.text(), nullptr);
    return false;
  }
  if (engine.missile_projectile && !(engine.attack_flags & 16)) {
    engine.attack_flags |= 2;
    if (engine.missile_range() < 20) {
      return line_error(reader, "Missile range is less than the absolute minimum of 20m on engine db.");
    }
    if (engine.ammunition() < 2) {
      return line_error(reader, "Missile ammo amount is less than the absolute minimum of 2 on engine db.");
    }
  }
  reader.next_line();
  return true;
}

bool read_generators(SCRIPT_READER& reader, ENGINE_TYPE& engine) {
  while (engine.generator_count < ENGINE_MAX_GENERATORS && take_keyword(reader, "arrow_generator")) {
    ARROW_GENERATOR& generator = engine.generators[engine.generator_count];
    if (!take_floats(reader, generator.position, 3))
      return box("ERROR in engine database.  Expecting 3 floats.\n");
    reader.next_line();
    // A block without its other lines fails with no message of its own.
    if (!take_keyword(reader, "aim_dir")) return false;
    if (!take_floats(reader, generator.aim, 3))
      return box("ERROR in engine database.  Expecting 3 floats.\n");
    reader.next_line();
    if (!take_keyword(reader, "aim_arc") || !take_float(reader, &generator.arc)) return false;
    reader.next_line();
    if (!take_keyword(reader, "fire_interval") || !take_float(reader, &generator.interval)) return false;
    reader.next_line();
    ++engine.generator_count;
  }
  return true;
}

bool read_missile(SCRIPT_READER& reader, ENGINE_TYPE& engine) {
  if (!read_level_lines(reader, "missile_model", engine.missile_model)) {
    return box("ERROR in engine database.  Expecting missile model file name.\n");
  }
  if (!take_keyword(reader, "missile_pos"))
    return box("ERROR in engine database.  Expecting engine missile_pos.\n");
  if (!take_floats(reader, engine.missile_pos, 3)) {
    box("ERROR in engine database.  Expecting 3 floats.\n");
    return box("ERROR in engine database.  Expecting engine missile_pos.\n");
  }
  reader.next_line();
  return float_line(reader, "missile_radius", &engine.missile_radius,
                    "ERROR in engine database.  Expecting missile radius.\n") &&
         float_line(reader, "missile_height", &engine.missile_height,
                    "ERROR in engine database.  Expecting missile height.\n") &&
         float_line(reader, "missile_mass", &engine.missile_mass,
                    "ERROR in engine database.  Expecting missile mass.\n");
}

// Lines 1 to 5: type, cultures, class, variant, projectile.
bool read_identity(SCRIPT_READER& reader, ENGINE_TYPE& engine) {
  const char* name = take_keyword(reader, "type") ? take_field(reader) : nullptr;
  if (!name) return box("ERROR in engine database.  Expecting engine type.\n");
  engine.name.assign(name);
  reader.next_line();

  if (!reader.is_keyword("culture"))
    return box("ERROR in engine database.  Expecting at least one engine culture.\n");
  while (take_keyword(reader, "culture")) {
    const char* culture = take_field(reader);
    if (!culture) return box("ERROR in engine database. Expecting culture name.\n");
    if (std::strcmp(culture, "all") == 0) {
      engine.culture_mask = ALL_CULTURES;
    } else {
      const int32_t index = culture_index_from_name(culture);
      if (index >= CULTURE_NONE) return box("ERROR in engine database. Culture name is not valid.\n");
      engine.culture_mask |= 1u << index;
    }
    reader.next_line();
  }

  const char* word = take_keyword(reader, "class") ? take_word(reader) : nullptr;
  if (!word) return box("ERROR in engine database.  Expecting engine class.\n");
  engine.engine_class = siege_engine_type_from_name(word);
  if (engine.engine_class == ENGINE_CLASS_NONE) {
    core_fatal_message(true, "ERROR in engine database.  Unrecognised engine class %s.\n", word);
    return false;
  }
  reader.next_line();

  engine.variant = 0;
  if (take_keyword(reader, "variant")) {
    word = take_word(reader);
    if (!word) return box("ERROR in engine database.  Expecting engine variant.\n");
    const char* const variants[] = {"small", "medium", "large"};
    engine.variant = 4;
    for (int32_t i = 0; i < 3; ++i) {
      if (std::strcmp(word, variants[i]) == 0) engine.variant = i + 1;
    }
    if (engine.variant == 4) {
      core_fatal_message(true, "ERROR in engine database.  Unrecognised engine variant %s.\n", word);
      return false;
    }
    reader.next_line();
  }
  if (take_keyword(reader, "projectile")) {
    const char* projectile = take_field(reader);
    engine.projectile = projectile ? projectile_db().find(projectile) : nullptr;
    reader.next_line();
  }
  return true;
}

// Lines 7 to 16: shadow, size, fire, obstacle, push points and stations.
bool read_body(SCRIPT_READER& reader, ENGINE_TYPE& engine) {
  float ignored = 0.0f;
  if (!float_line(reader, "engine_shadow", &ignored,
                  "ERROR in engine database.  Expecting engine shadow.\n") ||
      !float_line(reader, "engine_radius", &engine.radius,
                  "ERROR in engine database.  Expecting engine radius.\n") ||
      !float_line(reader, "engine_length", &engine.length,
                  "ERROR in engine database.  Expecting engine radius.\n") ||
      !float_line(reader, "engine_width", &engine.width,
                  "ERROR in engine database.  Expecting engine radius.\n") ||
      !float_line(reader, "engine_height", &engine.height,
                  "ERROR in engine database.  Expecting engine height.\n") ||
      !float_line(reader, "engine_mass", &engine.mass,
                  "ERROR in engine database.  Expecting engine mass.\n") ||
      !float_line(reader, "engine_dock_dist", &engine.dock_distance,
                  "ERROR in engine database.  Expecting engine docking distance.\n") ||
      !float_line(reader, "engine_mob_dist", &engine.mob_distance,
                  "ERROR in engine database.  Expecting engine mob distance.\n")) {
    return false;
  }
  engine.flammable = 1;
  if (take_keyword(reader, "engine_flammable")) {
    const char* word = take_word(reader);
    engine.flammable = word && std::strcmp(word, "false") == 0 ? 0 : 1;
    reader.next_line();
  }
  engine.ignition = 1.0f;
  if (take_keyword(reader, "engine_ignition")) {
    if (!take_float(reader, &engine.ignition)) {
      box("ERROR in engine database.  Expecting an ignition level.\n");
      engine.ignition = 0.0f;
    }
    reader.next_line();
  }
  if (take_keyword(reader, "fire_effect")) {
    const char* effect = take_field(reader);
    engine.fire_effect.assign(effect ? effect : "");
    reader.next_line();
  }
  if (take_keyword(reader, "obstacle_shape")) {
    const char* shape = take_word(reader);
    if (shape) {
      engine.obstacle_shape = footprint_shape_from_name(shape);
    } else {
      box("ERROR in engine database.  Expecting obstacle shape type.\n");
    }
    reader.next_line();
    if (!float_line(reader, "obstacle_x_radius", &engine.obstacle_x_radius,
                    "ERROR in engine database.  Expecting obstacle x radius.\n") ||
        !float_line(reader, "obstacle_y_radius", &engine.obstacle_y_radius,
                    "ERROR in engine database.  Expecting obstacle y radius.\n")) {
      return false;
    }
  }
  if (take_keyword(reader, "engine_spo")) {
    engine.stationary_obstacle = 1;
    if (const char* word = take_word(reader)) {
      if (std::strcmp(word, "physical_obstacle") != 0) {
        return box(
            "ERROR in engine database.  Expecting stationary pathfinding obstacle physical_obstacle.\n");
      }
      engine.physical_obstacle = 1;
    }
    reader.next_line();
  }
  while (take_keyword(reader, "engine_push_point")) {
    if (engine.push_point_count >= ENGINE_MAX_PUSH_POINTS) {
      return box("ERROR in engine database.  Too many engine push points.\n");
    }
    if (!take_floats(reader, engine.push_points[engine.push_point_count], 2)) {
      return box("ERROR in engine database.  Expecting 2 floats.\n");
    }
    ++engine.push_point_count;
    reader.next_line();
  }
  while (take_keyword(reader, "engine_station")) {
    if (engine.station_count >= ENGINE_MAX_STATIONS)
      return box("ERROR in engine database.  Too many engine stations.\n");
    const char* kind = take_word(reader);
    if (!kind) return box("ERROR in engine database.  Expecting 2 floats after engine_push_point.\n");
    ENGINE_STATION& station = engine.stations[engine.station_count];
    const char* const kinds[] = {"crank", "trigger", "captain"};
    station.kind = 3;
    for (int32_t i = 0; i < 3; ++i) {
      if (std::strcmp(kind, kinds[i]) == 0) station.kind = i;
    }
    if (station.kind == 3) return box("ERROR in engine database.  Engine station type is not recognised.\n");
    if (!take_floats(reader, station.position, 2))
      return box("ERROR in engine database.  Expecting 2 floats.\n");
    ++engine.station_count;
    reader.next_line();
  }
  return true;
}

}  // namespace

bool ENGINE_TYPE::read(SCRIPT_READER& reader) {
  skip_opening_blank_line(reader);
  if (!read_identity(reader, *this)) return false;
  if (!reader.is_keyword("engine_model_group")) {
    return box("ERROR in engine database.  Expecting engine model group definition.\n");
  }
  while (reader.is_keyword("engine_model_group")) {
    if (!read_model_group(reader, *this)) return false;
  }
  if (!read_body(reader, *this)) return false;
  if (take_keyword(reader, "engine_spotfx")) read_spot_effects(reader, *this);

  int32_t hit_points = 0;
  if (!take_keyword(reader, "engine_health") || !take_int(reader, &hit_points)) {
    return box("ERROR in engine database.  Expecting engine health.\n");
  }
  health = static_cast<int16_t>(hit_points);
  reader.next_line();
  if (!read_attack(reader, *this) || !read_generators(reader, *this)) return false;
  const bool throws = engine_class <= 4 || engine_class == 6;
  return !throws || read_missile(reader, *this);
}

bool ENGINE_DB::load_from(SCRIPT_READER& reader) {
  clear();
  return read_all(reader) && build_outlines();
}

bool ENGINE_DB::load() {
  clear();
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_engines.txt")));
  if (!read_all(reader)) {
    core_fatal_message(true, "%s", "Error loading engine database.\n");
    return false;
  }
  return build_outlines();
}

bool ENGINE_DB::build_outlines() {
  for (int32_t i = 0; i < count; ++i) {
    ENGINE_TYPE& engine = records[i];
    for (int32_t g = 0; g < engine.group_count; ++g) {
      ENGINE_MODEL_GROUP& group = engine.groups[g];
      HFM_MODEL_PTR model;
      for (int32_t level = 0; level < group.levels.count(); ++level) {
        if (!model.load(group.levels.level(level).file_name.text_or_empty())) {
          core_fatal_message(true, "%s", "Error creating engine outlines.\n");
          return false;
        }
      }
      if (model.model_data()) group.outline.build(*model.model_data(), ENGINE_OUTLINE_SPACING);
    }
  }
  return true;
}

ENGINE_TYPE* ENGINE_DB::find(int32_t engine_class, int32_t culture, int32_t variant) {
  if (culture < 0 || culture > 31) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    ENGINE_TYPE& engine = records[i];
    if (engine.engine_class == engine_class && (engine.culture_mask & (1u << culture)) != 0 &&
        (engine.variant == 0 || engine.variant == variant)) {
      return &engine;
    }
  }
  return nullptr;
}

ENGINE_DB& engine_db() {
  static ENGINE_DB database;
  return database;
}

bool load_engines() { return engine_db().load(); }

void unload_engines() { engine_db().clear(); }
