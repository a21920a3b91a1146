#include "game/db/campaign/projectile_db.h"

#include <cmath>
#include <cstring>

#include "game/db/campaign/db_lines.h"
#include "game/display/battle/battle_display_stand_in.h"
#include "game/display/render_core/render_system_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr float RADIANS_PER_DEGREE = 0.017453292f;
constexpr float GRAVITY = -9.81f;
constexpr uint32_t SCATTER_SEED = 4617;

// An optional "keyword value" line; message when the value is missing.
bool optional_float(SCRIPT_READER& reader, const char* keyword, float* value, const char* message) {
  if (!take_keyword(reader, keyword)) return true;
  if (!take_float(reader, value)) return line_error(reader, message);
  reader.next_line();
  return true;
}

// An optional flag line.
void optional_flag(SCRIPT_READER& reader, const char* keyword, uint8_t* flag) {
  if (!reader.is_keyword(keyword)) return;
  *flag = 1;
  reader.next_line();
}

struct DISPLAY_WORD {
  const char* word;
  uint8_t PROJECTILE_TYPE::*flag;
};
const DISPLAY_WORD DISPLAY_WORDS[] = {
    {"shatter_dust", &PROJECTILE_TYPE::shatter_dust},
    {"particle_trail", &PROJECTILE_TYPE::particle_trail},
    {"vanish_debris", &PROJECTILE_TYPE::vanish_debris},
    {"vanish_dust", &PROJECTILE_TYPE::vanish_dust},
    {"shatter_debris", &PROJECTILE_TYPE::shatter_debris},
    {"aimed", &PROJECTILE_TYPE::aimed},
    {"invert_model_z", &PROJECTILE_TYPE::invert_model_z},
    {"spin", &PROJECTILE_TYPE::spin},
};

bool read_display_line(SCRIPT_READER& reader, PROJECTILE_TYPE& type) {
  if (!take_keyword(reader, "display")) return line_error(reader, "Expected 'display'");
  while (!at_value_end(reader)) {
    const char* word = reader.read_word();
    const DISPLAY_WORD* found = nullptr;
    for (const DISPLAY_WORD& entry : DISPLAY_WORDS) {
      if (std::strcmp(word, entry.word) == 0) found = &entry;
    }
    if (!found) return line_error(reader, "Unrecognised entry");
    if (found->flag == &PROJECTILE_TYPE::spin && !type.aimed) {
      return line_error(reader, "'spin' only works in conjuction with 'aimed'");
    }
    type.*(found->flag) = 1;
    reader.next_token();
  }
  reader.next_line();
  return true;
}

bool read_triangle_form(SCRIPT_READER& reader, PROJECTILE_TYPE& type) {
  type.uses_model = 0;
  reader.next_line();
  const char* texture = take_keyword(reader, "texture") ? take_field(reader) : nullptr;
  if (!texture) return line_error(reader, "Expected 'texture'");
  type.texture_name.assign(texture);
  reader.next_line();
  float tail = 0.0f;
  if (!require_numbers_line(reader, "tail", &tail, 1, "Expected 'tail'")) return false;
  type.tail_half_width = tail * 0.5f;
  if (!require_numbers_line(reader, "length", &type.tail_length, 1, "Expected 'length'")) return false;
  for (;;) {
    if (type.frame_count < PROJECTILE_MAX_FRAMES && reader.is_keyword("loop")) {
      type.loop_frame = type.frame_count;
      reader.next_line();
    }
    if (reader.is_keyword("end")) break;
    if (type.frame_count == PROJECTILE_MAX_FRAMES) return line_error(reader, "Expected 'end'");
    float* frame = type.frames[type.frame_count];
    if (!require_numbers_line(reader, "tail_tex0", frame, 2, "Expected 'tail_tex0'") ||
        !require_numbers_line(reader, "tail_tex1", frame + 2, 2, "Expected 'tail_tex1'") ||
        !require_numbers_line(reader, "head_tex", frame + 4, 2, "Expected 'head_tex'")) {
      return false;
    }
    ++type.frame_count;
  }
  reader.next_line();
  type.animated = type.frame_count > 1 ? 1 : 0;
  return true;
}

// One record; the reader stands on its "projectile" line.
bool read_record(SCRIPT_READER& reader, PROJECTILE_DB& database, PROJECTILE_TYPE& type) {
  const char* name = take_keyword(reader, "projectile") ? take_field(reader) : nullptr;
  if (!name) return line_error(reader, "Expected 'projectile'");
  type.name.assign(name);
  reader.next_line();

  if (take_keyword(reader, "destroy_after_max_range_percent_and_variation")) {
    int32_t percent = 0, variation = 0;
    take_int(reader, &percent);
    take_int(reader, &variation);
    type.destroy_after = static_cast<float>(percent) / 100.0f;
    type.destroy_variation = static_cast<float>(variation) / 100.0f;
    reader.next_line();
  }
  if (take_keyword(reader, "flaming")) {
    const char* plain = take_field(reader);
    PROJECTILE_TYPE* original = plain ? database.find(plain) : nullptr;
    if (!original) {
      report_data_file_error_format(reader, "Unknown flaming projectile '%s'", plain, nullptr);
      return false;
    }
    original->flaming = &type;
    reader.next_line();
  }
  if (take_keyword(reader, "effect")) {
    const char* effect = take_field(reader);
    type.effect = HEAP_STRING(effect ? effect : "");
    reader.next_line();
  }
  if (take_keyword(reader, "end_effect")) {
    const char* effect = take_field(reader);
    type.end_effect = HEAP_STRING(effect ? effect : "");
    reader.next_line();
  }
  if (take_keyword(reader, "effect_offset")) {
    take_float(reader, &type.effect_offset);
    reader.next_line();
  }
  if (take_keyword(reader, "damage")) {
    take_int(reader, &type.damage);
    reader.next_line();
  }
  if (take_keyword(reader, "damage_to_troops")) {
    int32_t value = 0;
    if (!take_int(reader, &value)) return line_error(reader, "Expected damage vs troops value");
    type.damage_to_troops = static_cast<uint8_t>(value);
    reader.next_line();
  }
  if (!require_numbers_line(reader, "radius", &type.radius, 1, "Expected 'radius'") ||
      !optional_float(reader, "mass", &type.mass, "Expected mass value") ||
      !optional_float(reader, "area", &type.area, "Expected area value") ||
      !optional_float(reader, "accuracy_vs_units", &type.accuracy_vs_units,
                      "Expected accuracy vs units value") ||
      !optional_float(reader, "accuracy_vs_buildings", &type.accuracy_vs_buildings,
                      "Expected accuracy vs buildings value")) {
    return false;
  }
  optional_flag(reader, "affected_by_rain", &type.affected_by_rain);
  optional_flag(reader, "fiery", &type.fiery);
  float degrees = 0.0f;
  if (!require_numbers_line(reader, "min_angle", &degrees, 1, "Expected 'min_angle'")) return false;
  type.min_angle = degrees * RADIANS_PER_DEGREE;
  if (!require_numbers_line(reader, "max_angle", &degrees, 1, "Expected 'max_angle'")) return false;
  type.max_angle = degrees * RADIANS_PER_DEGREE;
  optional_flag(reader, "prefer_high", &type.prefer_high);
  if (!require_numbers_line(reader, "velocity", &type.velocity, 1, "Expected 'velocity'")) return false;
  optional_flag(reader, "ground_shatter", &type.ground_shatter);
  if (take_keyword(reader, "bounce")) {
    type.bounce = 1;
    float values[4] = {};
    for (float& value : values) take_float(reader, &value);
    const float first = values[0] * type.velocity;
    type.bounce_values[0] = first * first;
    for (int i = 1; i < 4; ++i) type.bounce_values[i] = values[i];
    if (reader.is_keyword("erratic")) type.erratic = 1;
    reader.next_line();
  }
  if (!read_display_line(reader, type)) return false;

  if (reader.is_keyword("model")) {
    type.uses_model = 1;
    read_level_lines(reader, "model", type.flight_model);
    if (reader.is_keyword("stuck")) {
      type.stuck = 1;
      reader.next_line();
      // A "stuck" line without its models fails the record, no message of its own.
      if (!read_level_lines(reader, "model", type.stuck_model)) return false;
    }
  } else if (reader.is_keyword("triangle")) {
    if (!read_triangle_form(reader, type)) return false;
  } else if (reader.is_keyword("effect_only")) {
    type.effect_only = 1;
    type.display_value = 0;
    reader.next_line();
  } else {
    return line_error(reader, "Expected 'model' or 'triangle'");
  }
  type.derive_values();
  return true;
}

}  // namespace

PROJECTILE_TYPE::PROJECTILE_TYPE()
    : min_angle(-45.0f * RADIANS_PER_DEGREE),
      max_angle(80.0f * RADIANS_PER_DEGREE),
      reference_angle(45.0f * RADIANS_PER_DEGREE),
      effect("default_arrow_trail_set") {
  derive_values();
}

void PROJECTILE_TYPE::derive_values() {
  velocity_squared = velocity * velocity;
  velocity_fourth = velocity_squared * velocity_squared;
  two_g_velocity_squared = 2.0f * GRAVITY * velocity_squared;
  tan_min_angle = std::tan(min_angle);
  tan_max_angle = std::tan(max_angle);
  max_range = velocity_squared * 0.8f / 9.81f;
  max_range_squared = max_range * max_range;
  const float cosine = std::cos(reference_angle);
  cos_reference_squared = cosine * cosine;
  working_a = 0.0f;
  working_b = 0.0f;
}

bool PROJECTILE_TYPE::acquire_display() {
  display_loaded = 1;
  if (effect_only) return true;
  if (!uses_model) {
    texture_index = display_texture_table().add_texture(texture_name.text(), 0, 2);
    return true;
  }
  if (!flight_model.load_models()) return false;
  return !stuck || stuck_model.load_models();
}

void PROJECTILE_DB::fill_scatter_directions() {
  RANDOM_GENERATOR generator;
  generator.seed(SCATTER_SEED);
  for (float* direction : scatter) {
    const float u1 = generator.next_unit();
    const float u2 = generator.next_unit();
    const float u3 = generator.next_unit();
    const float x = 2.0f * u1 - 1.0f, y = 2.0f * u2 - 1.0f, z = 2.0f * u3 - 1.0f;
    const float length = std::sqrt(x * x + y * y + z * z);
    direction[0] = x / length;
    direction[1] = y / length;
    direction[2] = z / length;
  }
}

bool PROJECTILE_DB::read_all(SCRIPT_READER& reader) {
  fill_scatter_directions();
  skip_opening_blank_line(reader);
  while (reader.cursor() < reader.end() && !at_value_end(reader)) {
    PROJECTILE_TYPE& type = records.emplace_back();
    if (!read_record(reader, *this, type)) return false;
  }
  return true;
}

bool PROJECTILE_DB::load() {
  clear();
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_projectile_new.txt")));
  return read_all(reader);
}

PROJECTILE_TYPE* PROJECTILE_DB::find(const char* name) {
  HASHED_STRING key;
  key.assign_temporary(name);
  PROJECTILE_TYPE* found = nullptr;
  for (PROJECTILE_TYPE& type : records) {
    if (type.name.equals(key)) {
      found = &type;
      break;
    }
  }
  key.init_empty();
  return found;
}

void PROJECTILE_DB::clear() { records.clear(); }

void PROJECTILE_DB::reset_usage() {
  for (PROJECTILE_TYPE& type : records) {
    type.used = 0;
    type.display_handle = nullptr;
  }
}

bool PROJECTILE_DB::acquire_display() {
  for (PROJECTILE_TYPE& type : records) {
    if (type.used && !type.acquire_display()) return false;
  }
  return true;
}

void PROJECTILE_DB::release_display() {
  for (PROJECTILE_TYPE& type : records) {
    if (!type.used) continue;
    type.display_loaded = 0;
    if (type.uses_model) type.flight_model.release_models();
  }
}

void PROJECTILE_DB::create_display_handles() {
  for (PROJECTILE_TYPE& type : records) {
    type.display_handle = type.used ? projectile_display_register_type(&type) : nullptr;
  }
}

const float* PROJECTILE_DB::random_direction(RANDOM_GENERATOR& generator) const {
  return scatter[generator.next_in_range(0, PROJECTILE_SCATTER_DIRECTIONS - 1)];
}

PROJECTILE_DB& projectile_db() {
  static PROJECTILE_DB database;
  return database;
}

bool load_projectiles() { return projectile_db().load(); }

void unload_projectiles() { projectile_db().clear(); }
