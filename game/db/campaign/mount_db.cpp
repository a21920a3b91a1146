#include "game/db/campaign/mount_db.h"

#include "game/db/campaign/db_lines.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_unit.h"
#include "game/util/geometry/shape_radius.h"
#include "game/util/step_trace.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"

namespace {

// Shared collision shapes: the ellipse, and the half ellipse of chariots.
constexpr int32_t ELLIPSE_SHAPE = 0;
constexpr int32_t HALF_ELLIPSE_SHAPE = 3;
// A chariot's last level (and a "max" one) switches at this distance.
constexpr float LAST_LOD_DISTANCE = 10000.0f;

bool number_line(SCRIPT_READER& reader, const char* keyword, float* value, const char* message) {
  return require_numbers_line(reader, keyword, value, 1, message);
}

// "keyword" with an integer that must lie in low..high.
bool count_line(SCRIPT_READER& reader, const char* keyword, int32_t low, int32_t high, int32_t* value,
                const char* missing, const char* out_of_range) {
  if (!take_keyword(reader, keyword) || !take_int(reader, value)) return line_error(reader, missing);
  if (*value < low || *value > high) return line_error(reader, out_of_range);
  reader.next_line();
  return true;
}

bool read_horse_or_camel(SCRIPT_READER& reader, MOUNT_TYPE& mount) {
  return number_line(reader, "root_node_height", &mount.root_node_height,
                     "Expecting horse/camel root node height.") &&
         require_numbers_line(reader, "rider_offset", mount.rider_offset, 3,
                              "Expecting horse/camel rider offset.");
}

bool read_elephant(SCRIPT_READER& reader, MOUNT_TYPE& mount) {
  if (!number_line(reader, "root_node_height", &mount.elephant_root_height,
                   "Expecting elephant root node height.") ||
      !number_line(reader, "attack_delay", &mount.elephant_attack_delay,
                   "Expecting elephant attack delay.") ||
      !number_line(reader, "dead_radius", &mount.dead_radius, "Expecting elephant dead radius.") ||
      !number_line(reader, "tusk_z", &mount.tusk_z, "Expecting elephant tusk z.") ||
      !number_line(reader, "tusk_radius", &mount.tusk_radius, "Expecting elephant tusk radius.") ||
      !count_line(reader, "riders", 1, 15, &mount.elephant_rider_count,
                  "Expecting elephant number of riders.", "Number of elephant riders out of range.")) {
    return false;
  }
  for (int32_t i = 0; i < mount.elephant_rider_count; ++i) {
    if (!require_numbers_line(reader, "rider_offset", mount.elephant_rider_offsets[i], 3,
                              "Expecting elephant rider offset.")) {
      return false;
    }
  }
  return true;
}

bool read_lods(SCRIPT_READER& reader, MOUNT_TYPE& mount) {
  if (!count_line(reader, "lods", 1, 5, &mount.lod_count, "Expecting chariot number of lods.",
                  "Number of chariot lods out of range.")) {
    return false;
  }
  for (int32_t i = 0; i < mount.lod_count; ++i) {
    const char* file = take_keyword(reader, "lod") ? take_field(reader) : nullptr;
    if (!file) return line_error(reader, "Expecting chariot lod model name.");
    mount.lod_models[i].assign(file);
    const char* range = take_word(reader);
    if (!range) return line_error(reader, "Expecting chariot lod range.");
    float distance = static_cast<float>(script_text_to_double(range));
    if (i == mount.lod_count - 1 || word_equals(range, "max") || word_equals(range, "MAX")) {
      distance = LAST_LOD_DISTANCE;
    }
    if (i > 0 && distance <= mount.lod_distances[i - 1]) {
      return line_error(reader, "Chariot lods must be in ascending order of distance.");
    }
    mount.lod_distances[i] = distance;
    reader.next_line();
  }
  return true;
}

bool read_chariot(SCRIPT_READER& reader, MOUNT_TYPE& mount) {
  if (!number_line(reader, "axle_width", &mount.axle_width, "Expecting chariot axle width.") ||
      !number_line(reader, "wheel_radius", &mount.wheel_radius, "Expecting chariot wheel radius.") ||
      !require_numbers_line(reader, "pivot_offset", mount.pivot_offset, 3,
                            "Expecting chariot pivot offset.") ||
      !number_line(reader, "pole_length", &mount.pole_length, "Expecting pole length.") ||
      !require_numbers_line(reader, "pole_pivot", mount.pole_pivot, 3, "Expecting chariot pole pivot.") ||
      !number_line(reader, "pole_connect", &mount.pole_connect_height, "Expecting pole connect height.") ||
      !number_line(reader, "harness_connect", &mount.harness_connect_height,
                   "Expecting harness connect height.")) {
    return false;
  }
  if (reader.is_keyword("attack_delay")) {
    mount.has_attack = 1;
    if (!number_line(reader, "attack_delay", &mount.attack_delay, "Expecting chariot attack delay.") ||
        !number_line(reader, "scythe_radius", &mount.scythe_radius, "Expecting chariot scythe radius.") ||
        !number_line(reader, "revs_per_attack", &mount.revs_per_attack,
                     "Expecting chariot revs per attack.")) {
      return false;
    }
  }
  const char* horse = take_keyword(reader, "horse_type") ? take_field(reader) : nullptr;
  if (!horse) return line_error(reader, "Expecting chariot horse type.");
  mount.horse_type.assign(horse);
  reader.next_line();
  if (!count_line(reader, "horses", 1, 2, &mount.horse_count, "Expecting chariot number of horses.",
                  "Number of chariot horses out of range.")) {
    return false;
  }
  for (int32_t i = 0; i < mount.horse_count; ++i) {
    if (!require_numbers_line(reader, "horse_offset", mount.horse_offsets[i], 2,
                              "Expecting chariot horse offset.")) {
      return false;
    }
  }
  if (!count_line(reader, "riders", 1, 4, &mount.chariot_rider_count, "Expecting chariot number of riders.",
                  "Number of chariot riders out of range.")) {
    return false;
  }
  for (int32_t i = 0; i < mount.chariot_rider_count; ++i) {
    if (!require_numbers_line(reader, "rider_offset", mount.chariot_rider_offsets[i], 3,
                              "Expecting chariot rider offset.")) {
      return false;
    }
  }
  if (!read_lods(reader, mount)) return false;
  if (mount.mount_class == MOUNT_SCORPION_CART) {
    if (!require_numbers_line(reader, "scorpion_offset", mount.scorpion_offset, 3,
                              "Expecting scorpion offset.") ||
        !number_line(reader, "scorpion_height", &mount.scorpion_height, "Expecting scorpion height.") ||
        !number_line(reader, "scorpion_forward_length", &mount.scorpion_forward_length,
                     "Expecting forward length.")) {
      return false;
    }
    int32_t reload = 0;
    if (!take_keyword(reader, "scorpion_reload_ticks") || !take_int(reader, &reload)) {
      return line_error(reader, "Expecting reload ticks.");
    }
    mount.scorpion_reload_ticks = reload;
    reader.next_line();
  }
  if (!mount_db().contains(mount.horse_type.text())) {
    report_data_file_error_format(reader, "Could not find horse for chariot '%s'.\n", mount.type.text(),
                                  nullptr);
    return false;
  }
  return true;
}

}  // namespace

bool MOUNT_TYPE::read(SCRIPT_READER& reader) {
  skip_opening_blank_line(reader);
  x_radius = -1.0f;
  z_radius = -1.0f;
  const char* text = take_keyword(reader, "type") ? take_field(reader) : nullptr;
  if (!text) return line_error(reader, "Expecting mount type.");
  type.assign(text);
  reader.next_line();

  const char* word = take_keyword(reader, "class") ? take_word(reader) : nullptr;
  if (!word) return line_error(reader, "Expecting mount class.");
  mount_class = mount_type_from_name(word);
  if (mount_class == MOUNT_CLASS_NONE) {
    report_data_file_error_format(reader, "Unrecognised mount class '%s'.", word, nullptr);
    return false;
  }
  reader.next_line();
  const bool vehicle = mount_class == MOUNT_CHARIOT || mount_class == MOUNT_SCORPION_CART;
  if (!vehicle) {
    text = take_keyword(reader, "model") ? take_field(reader) : nullptr;
    if (!text) return line_error(reader, "Expecting model name.");
    model.assign(text);
    reader.next_line();
  }

  if (!number_line(reader, "radius", &radius, "Expecting radius for collision cylinder.")) return false;
  if (reader.is_keyword("x_radius")) {
    float x = 0.0f;
    if (!number_line(reader, "x_radius", &x, "Expecting x radius for ellipse.")) return false;
    x_radius = x;
    z_radius = radius;
    radius = x > radius ? x : radius;
    ellipse_shape =
        shape_radius_table_index(vehicle ? HALF_ELLIPSE_SHAPE : ELLIPSE_SHAPE, x_radius, z_radius);
  } else {
    x_radius = radius;
    z_radius = radius;
  }
  if (!number_line(reader, "height", &height, "Expecting height for collision cylinder.") ||
      !number_line(reader, "mass", &mass, "Expecting mass for collision object.") ||
      !number_line(reader, "banner_height", &banner_height, "Expecting height of banners above mounts.") ||
      !number_line(reader, "bouyancy_offset", &buoyancy_offset, "Expecting bouyancy offset for mount.")) {
    return false;
  }
  if (take_keyword(reader, "water_trail_effect")) {
    const char* effect = take_word(reader);
    water_trail_effect = HEAP_STRING(effect ? effect : "");
    reader.next_line();
  }
  display_slot = -1;
  axle_width = 0.0f;
  wheel_radius = 0.0f;
  attack_delay = 0.0f;

  bool read_class = true;
  if (mount_class == MOUNT_HORSE || mount_class == MOUNT_CAMEL) {
    read_class = read_horse_or_camel(reader, *this);
  } else if (mount_class == MOUNT_ELEPHANT) {
    read_class = read_elephant(reader, *this);
  } else {
    read_class = read_chariot(reader, *this);
  }
  if (!read_class) return false;

  // The model and its scale: a chariot's is its horse's.
  const HASHED_STRING* model_name = &model;
  if (vehicle) model_name = &mount_db().at(mount_db().index_of(horse_type.text())).model;
  const int32_t index = battle_model_table_index(*model_name);
  if (index < 0) {
    report_data_file_error_format(reader, "Could not find battle model for mount '%s'.\n", type.text(),
                                  nullptr);
    return false;
  }
  const float scale = battle_model_table_at(index)->scale;
  if (scale != 1.0f) {
    if (mount_class == MOUNT_HORSE || mount_class == MOUNT_CAMEL) {
      height *= scale;
      root_node_height *= scale;
    } else if (mount_class == MOUNT_ELEPHANT) {
      height *= scale;
      elephant_root_height *= scale;
    } else {
      pole_connect_height *= scale;
      harness_connect_height *= scale;
    }
  }
  return true;
}

bool MOUNT_DB::load() {
  clear();
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_mount.txt")));
  if (!read_all(reader)) {
    core_fatal_message(true, "%s", "Error loading mount database.");
    return false;
  }
  return true;
}

bool MOUNT_DB::link_models() {
  step_trace_note("MOUNT_DB::link_models");
  for (int32_t i = 0; i < count; ++i) {
    MOUNT_TYPE& mount = records[i];
    const HASHED_STRING* model_name = &mount.model;
    if (mount.mount_class == MOUNT_CHARIOT || mount.mount_class == MOUNT_SCORPION_CART) {
      const int32_t horse = index_of(mount.horse_type.text());
      if (horse < 0) {
        report_generic_data_error(
            "Generic Error:\n\nUnable to find mount type '%s', which is listed as the horse type pulling "
            "chariot "
            "mount type '%s'.",
            mount.horse_type.text_or_empty(), mount.type.text_or_empty());
        return false;
      }
      if (records[horse].mount_class != MOUNT_HORSE) {
        report_generic_data_error(
            "Generic Error:\n\nSpecified mount type '%s' for pulling chariot mount type '%s' is not a horse "
            "type, "
            "and so cannot pull a chariot.",
            mount.horse_type.text_or_empty(), mount.type.text_or_empty());
        return false;
      }
      model_name = &records[horse].model;
    }
    mount.model_index = battle_model_table_index(*model_name);
    mount.model_entry = battle_model_table_at(mount.model_index);
  }
  return true;
}

void MOUNT_DB::unlink_models() {
  step_trace_note("MOUNT_DB::unlink_models");
  for (int32_t i = 0; i < count; ++i) records[i].model_entry = nullptr;
}

void MOUNT_DB::require(int32_t mount_class) {
  for (int32_t i = 0; i < count; ++i) {
    if (records[i].mount_class != mount_class) continue;
    bool present = false;
    for (int32_t j = 0; j < required_total; ++j) present = present || required[j] == i;
    if (!present && required_total < MOUNT_MAXIMUM) required[required_total++] = i;
  }
}

void MOUNT_DB::set_display_slot(int32_t index, int32_t slot) {
  if (index >= 0 && index < count) records[index].display_slot = slot;
}

void MOUNT_DB::set_battle_switch(bool on) {
  step_trace_note("MOUNT_DB::set_battle_switch");
  required_only = on;
}

void MOUNT_DB::reset_battle_entries() {
  step_trace_note("MOUNT_DB::reset_battle_entries");
  required_total = 0;
}

void MOUNT_DB::clear() {
  DATABASE_TABLE::clear();
  required_total = 0;
  required_only = false;
}

MOUNT_DB& mount_db() {
  static MOUNT_DB database;
  return database;
}

bool load_mounts() { return mount_db().load(); }

void unload_mounts() { mount_db().clear(); }
