#include "game/db/campaign/animal_db.h"

#include <cstring>

#include "game/db/campaign/db_lines.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/geometry/shape_radius.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"

namespace {

// Kind 0 of the shared collision shapes: the ellipse.
constexpr int32_t ELLIPSE_SHAPE = 0;

}  // namespace

bool ANIMAL_RECORD::read(SCRIPT_READER& reader) {
  model_entry = nullptr;
  skip_opening_blank_line(reader);
  const char* text = take_keyword(reader, "type") ? take_field(reader) : nullptr;
  if (!text) return line_error(reader, "Expecting animal type.");
  type.assign(text);
  reader.next_line();

  const char* word = take_keyword(reader, "class") ? take_word(reader) : nullptr;
  if (!word) return line_error(reader, "Expecting mount class.");
  if (std::strcmp(word, "wardog") == 0) {
    animal_class = 0;
  } else if (std::strcmp(word, "pig") == 0) {
    animal_class = 1;
  } else {
    report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnrecognised animal class '%s'.",
                        word);
    return false;
  }
  reader.next_line();

  text = take_keyword(reader, "model") ? take_field(reader) : nullptr;
  if (!text) return line_error(reader, "Expecting model name.");
  model.assign(text);
  reader.next_line();

  if (!require_numbers_line(reader, "radius", &radius, 1, "Expecting radius for collision cylinder.")) return false;
  if (reader.is_keyword("x_radius")) {
    float x = 0.0f;
    if (!require_numbers_line(reader, "x_radius", &x, 1, "Expecting x radius for ellipse.")) return false;
    const float r = radius;
    x_radius = x;
    y_radius = r;
    radius = x > r ? x : r;
    shape_index = shape_radius_table_index(ELLIPSE_SHAPE, x, r);
  } else {
    x_radius = radius;
    y_radius = radius;
  }
  if (!require_numbers_line(reader, "height", &height, 1, "Expecting height for collision cylinder.")) return false;
  return require_numbers_line(reader, "mass", &mass, 1, "Expecting mass for collision object.");
}

bool ANIMAL_DB::bind_models() {
  for (int32_t i = 0; i < count; ++i) {
    ANIMAL_RECORD& record = records[i];
    record.model_index = model_db_find(record.model);
    record.model_entry = record.model_index == -1 ? nullptr : model_db_get_entry(record.model_index);
  }
  return true;
}

void ANIMAL_DB::unbind_models() {
  for (int32_t i = 0; i < count; ++i) records[i].model_entry = nullptr;
}

ANIMAL_DB& animal_db() {
  static ANIMAL_DB database;
  return database;
}

bool load_animals_from(SCRIPT_READER& reader) {
  animal_db().clear();
  return animal_db().read_all(reader);
}

bool load_animal_database() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_animals.txt")));
  if (!reader.data() || !load_animals_from(reader)) {
    if (!reader.data()) log_write("descr_animals.txt not found\n");
    core_fatal_message(true, "%s", "Error loading animal database.");
    return false;
  }
  return true;
}

void unload_animal_database() { animal_db().clear(); }
