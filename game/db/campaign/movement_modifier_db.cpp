#include "game/db/campaign/movement_modifier_db.h"

#include "game/db/campaign/db_lines.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"

bool MOVEMENT_MODIFIER_RECORD::read(SCRIPT_READER& reader) {
  for (float& modifier : modifiers) modifier = 1.0f;
  skip_opening_blank_line(reader);
  const char* name = take_keyword(reader, "climate") ? take_field(reader) : nullptr;
  if (!name) {
    report_data_file_error(reader, "Expecting climate type.");
    return false;
  }
  climate.assign(name);
  reader.next_line();
  while (reader.cursor() < reader.end() && !reader.is_keyword("climate")) {
    const int32_t ground = ground_type_from_name(reader.read_word());
    if (ground < 0 || ground >= GROUND_TYPE_COUNT) {
      report_data_file_error(reader, "Unrecognised field.");
      return false;
    }
    reader.next_token();
    float value = 1.0f;
    if (!take_float(reader, &value)) {
      report_data_file_error(reader, "Expecting ground type modifier.");
      return false;
    }
    modifiers[ground] = value;
    reader.next_line();
  }
  return true;
}

const MOVEMENT_MODIFIER_RECORD& MOVEMENT_MODIFIER_DB::record_for_climate(const HASHED_STRING& climate) {
  return find(!climate.is_empty() && contains(climate.text()) ? climate.text() : "default");
}

MOVEMENT_MODIFIER_DB& movement_modifier_db() {
  static MOVEMENT_MODIFIER_DB database;
  return database;
}

bool load_movement_modifiers_from(SCRIPT_READER& reader) {
  movement_modifier_db().clear();
  return movement_modifier_db().read_all(reader) && movement_modifier_db().contains("default");
}

bool load_movement_modifiers() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_battle_map_movement_modifiers.txt")));
  if (!load_movement_modifiers_from(reader)) {
    core_fatal_message(true, "%s", "Error loading battle map movement modifiers database.");
    return false;
  }
  return true;
}

void unload_movement_modifiers() { movement_modifier_db().clear(); }
