#include "game/db/units/unit_db.h"

#include "game/battle/core/unit_strength_stand_in.h"
#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/shell/shell_options.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/data_error.h"
#include "game/util/text/hashed_string.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/unistring.h"

namespace {

void unit_db_register_versions(VERSION_REGISTRY& registry) { registry.register_version("UNIT_DB", 1); }

// The unit records' key joins the program's version registry before main
// runs, so every save knows it whether or not the table was read.
struct UNIT_DB_VERSION_KEYS {
  UNIT_DB_VERSION_KEYS() { add_version_registration(unit_db_register_versions); }
} unit_db_version_keys;

KEYED_STRING_TABLE* unit_texts = nullptr;
int32_t next_record_index = 0;

const UNISTRING& unlocalised_text() {
  static const UNISTRING text("Unlocalised placement text");
  return text;
}

// A battle-model check at the end of a record: the data error and false
// when the model is not in the battle model table.
bool find_battle_model(const HASHED_STRING& model, const char* format, const char* type_name,
                       const BATTLE_MODEL_RECORD** out) {
  if (!battle_model_table_contains(model)) {
    report_generic_data_error(format, type_name);
    return false;
  }
  *out = battle_model_table_at(battle_model_table_index(model));
  return true;
}

}  // namespace

// ---- texts ------------------------------------------------------------------

bool load_unit_texts() {
  unload_unit_texts();
  unit_texts = create_keyed_string_table(UNISTRING("export_units.txt"),
                                         UNISTRING(resolve_data_file_path("export_descr_unit_enums.txt")),
                                         false, false);
  return unit_texts != nullptr;
}

void release_unit_text_keys() {
  if (unit_texts) free_unistring_array_member(*unit_texts);
}

void unload_unit_texts() {
  destroy_keyed_string_table(unit_texts);
  unit_texts = nullptr;
}

const UNISTRING* unit_text(const char* key) {
  const UNISTRING* text = unit_texts && key ? unit_texts->find_by_key(UNISTRING(key)) : nullptr;
  return text ? text : &unlocalised_text();
}

// ---- the table --------------------------------------------------------------

UNIT_DB& unit_db() {
  static UNIT_DB database;
  return database;
}

int32_t UNIT_DB::take_record_index() { return next_record_index++; }

bool UNIT_DB::read_records(SCRIPT_READER& reader) {
  next_record_index = count;
  return read_all(reader);
}

bool UNIT_DB::load(const char* file_name) {
  SCRIPT_READER reader(UNISTRING(file_name ? file_name : ""), 0);
  return load_from(reader);
}

bool UNIT_DB::load_from(SCRIPT_READER& reader) {
  clear();
  if (!read_records(reader)) return false;
  compute_after_load();
  return true;
}

void UNIT_DB::compute_after_load() {
  checksum = 0;
  for (int32_t i = 0; i < UNIT_CATEGORY_COUNT; ++i) {
    cost_maximum[i] = 0;
    cost_minimum[i] = 65535;
  }
  for (int32_t i = 0; i < count; ++i) {
    const UNIT_TYPE& type = records[i];
    if (type.category >= 0 && type.category < UNIT_CATEGORY_COUNT) {
      const uint16_t cost = static_cast<uint16_t>(type.costs[1]);
      if (cost > cost_maximum[type.category]) cost_maximum[type.category] = cost;
      if (cost < cost_minimum[type.category]) cost_minimum[type.category] = cost;
    }
    checksum = sync_checksum_mix_int(checksum, type.costs[5]);
  }
  // Reported (once) without failing the load: the error flag ends the run.
  for (int32_t i = 0; i < count; ++i) battle_model_table_get(records[i].soldier_model);
}

void UNIT_DB::clear() {
  DATABASE_TABLE::clear();
  checksum = 0;
  for (int32_t i = 0; i < UNIT_CATEGORY_COUNT; ++i) {
    cost_maximum[i] = 0;
    cost_minimum[i] = 65535;
  }
}

int32_t UNIT_DB::find_index(const HASHED_STRING& name) const {
  for (int32_t i = 0; i < count; ++i) {
    if (records[i].id.equals(name)) return i;
  }
  return -1;
}

void UNIT_DB::resolve_models() {
  for (int32_t i = 0; i < count; ++i) {
    UNIT_TYPE& type = records[i];
    type.soldier_model_index = model_db_find(type.soldier_model);
    type.soldier_model_entry = model_db_get_entry(type.soldier_model_index);
    for (int32_t o = 0; o < type.officer_count; ++o) {
      UNIT_OFFICER& officer = type.officers[o];
      officer.model_index = model_db_find(officer.model);
      officer.model_entry = model_db_get_entry(officer.model_index);
    }
  }
}

void UNIT_DB::release_models() {
  for (int32_t i = 0; i < count; ++i) {
    UNIT_TYPE& type = records[i];
    type.soldier_model_index = -1;
    type.soldier_model_entry = nullptr;
    for (UNIT_OFFICER& officer : type.officers) {
      officer.model_index = -1;
      officer.model_entry = nullptr;
    }
  }
}

UNISTRING UNIT_DB::display_name(int32_t type) {
  UNIT_DB& database = unit_db();
  if (type < 0 || type >= database.get_count()) return UNISTRING("");
  const UNIT_TYPE& record = database.at(type);
  return record.name ? *record.name : UNISTRING(record.id.text_or_empty());
}

// ---- end of a record --------------------------------------------------------

bool UNIT_TYPE::finish_record() {
  strength = unit_type_value_for_type(*this, 0, 0, 0);
  strength_per_soldier = strength / static_cast<float>(soldier_count);
  const char* type_name = id.text_or_empty();
  if (!find_battle_model(soldier_model,
                         "Generic Error:\n\nCould not find soldier battle model for unit type '%s'.\n",
                         type_name, &soldier_battle_model)) {
    return false;
  }
  if (has_secondary_weapon() && soldier_battle_model->secondary_skeleton.is_empty()) {
    report_generic_data_error(
        "Generic Error:\n\nMissing skeleton for secondary weapon in model type '%s', used by unit '%s'.\n",
        soldier_model.text_or_empty(), type_name);
    return false;
  }
  for (int32_t i = 0; i < officer_count; ++i) {
    if (!find_battle_model(officers[i].model,
                           "Generic Error:\n\nCould not find officer battle model for unit type '%s'.\n",
                           type_name, &officers[i].battle_model)) {
      return false;
    }
  }
  if (category == UNIT_CATEGORY_CAVALRY && mount) {
    const MOUNT_TYPE* model_mount = mount;
    if (mount->mount_class == MOUNT_CHARIOT || mount->mount_class == MOUNT_SCORPION_CART) {
      const int32_t horse = mount_db().index_of(mount->horse_type.text_or_empty());
      model_mount = horse >= 0 ? &mount_db().at(horse) : nullptr;
    }
    if (!model_mount || !battle_model_table_contains(model_mount->model)) {
      report_generic_data_error("Generic Error:\n\nCould not find mount battle model for unit type '%s'.\n",
                                type_name);
      return false;
    }
    mount_battle_model = battle_model_table_at(battle_model_table_index(model_mount->model));
  }
  if (category == UNIT_CATEGORY_HANDLER && animal &&
      !find_battle_model(animal->model,
                         "Generic Error:\n\nCould not find animal battle model for unit type '%s'.\n",
                         type_name, &animal_battle_model)) {
    return false;
  }
  report_missing_pictures();
  return true;
}

void UNIT_TYPE::report_missing_pictures() const {
  if (!report_missing_images) return;
  const bool every_faction = has_ability(UNIT_ABILITY_MERCENARY_UNIT);
  const int32_t faction_count = static_cast<int32_t>(faction_db().count());
  for (int32_t faction = 0; faction < faction_count; ++faction) {
    if (!every_faction && !ownership.contains(faction)) continue;
    HASHED_STRING path;
    UNIT_DB::card_image_path(index, faction, path);
    UNIT_DB::info_image_path(index, faction, path);
  }
}

// ---- the loader's steps ----------------------------------------------------

bool load_unit_types() { return unit_db().load(resolve_data_file_path("export_descr_unit.txt")); }

void unload_unit_types() {
  unit_db().clear();
  unload_unit_texts();
}
