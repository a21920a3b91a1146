#include "game/db/campaign/landmark_db.h"

#include <string>

#include "game/campaign/strategy_map/map_features.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr char UNKNOWN_WONDER[] =
    "Script Error in %s, at line %i, column %i.\n\ndont recognise this wonder type %s";

// The field after the line's keyword.
const char* field_after_keyword(SCRIPT_READER& reader) {
  reader.next_token();
  return reader.read_field();
}

}  // namespace

bool LANDMARK_DB::load() {
  set_string_table(create_keyed_string_table(
      UNISTRING("landmarks.txt"), UNISTRING(resolve_data_file_path("descr_landmarks_lookup.txt")), false, false));
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_sm_landmarks.txt")));
  return read(reader);
}

bool LANDMARK_DB::read(SCRIPT_READER& reader) {
  if (reader.data() == nullptr) return false;
  bool more = !(reader.at_line_end() || reader.at_separator()) || reader.next_line();
  while (more && reader.is_keyword("type")) {
    reader.next_token();
    const std::string type_name(reader.read_field());
    const int32_t type = wonder_type_from_name(type_name.c_str());
    if (type <= 0 || type >= LANDMARK_TYPE_COUNT) {
      report_script_error(reader, UNKNOWN_WONDER, type_name.c_str());
      return false;
    }
    LANDMARK_DESCRIPTION& record = records[type];
    record.type_name.assign(type_name.c_str());
    record.title = text(type_name.c_str(), "_title");
    record.short_description = text(type_name.c_str(), "_short_descr");
    record.long_description = text(type_name.c_str(), "_long_descr");
    record.effects = text(type_name.c_str(), "_effects");
    struct FIELD {
      const char* keyword;
      HASHED_STRING* value;
    };
    const FIELD fields[] = {{"item", &record.item},           {"image", &record.image},
                            {"julii_rtm", &record.julii_rtm}, {"brutii_rtm", &record.brutii_rtm},
                            {"scipii_rtm", &record.scipii_rtm}, {"movie", &record.movie}};
    for (more = reader.next_line(); more && !reader.is_keyword("type"); more = reader.next_line()) {
      for (const FIELD& field : fields) {
        if (reader.is_keyword(field.keyword)) {
          field.value->assign(field_after_keyword(reader));
          break;
        }
      }
    }
  }
  return true;
}

const UNISTRING* LANDMARK_DB::text(const char* type_name, const char* suffix) const {
  if (strings == nullptr) return nullptr;
  std::string key(type_name);
  key += suffix;
  return strings->find_by_key(UNISTRING::construct_from_system_text(key.c_str()));
}

bool LANDMARK_DB::load_models() {
  const int32_t options[5] = {2332, 2, 1, 1, 1};
  for (LANDMARK_DESCRIPTION& record : records) {
    if (record.item.is_empty()) continue;
    record.model = model_db_create_model(record.item.text(), options);
    if (record.model) record.model->settlement_flag = true;
  }
  return true;
}

void LANDMARK_DB::unload() {
  for (LANDMARK_DESCRIPTION& record : records) {
    record.type_name.clear();
    record.item.clear();
    record.title = nullptr;
    record.short_description = nullptr;
    record.long_description = nullptr;
    record.effects = nullptr;
  }
  set_string_table(nullptr);
}

void LANDMARK_DB::set_string_table(KEYED_STRING_TABLE* table) {
  if (strings != nullptr) destroy_keyed_string_table(strings);
  strings = table;
}

LANDMARK* LANDMARK_DB::create_landmark(const HASHED_STRING& type_name) const {
  for (int32_t type = 0; type < LANDMARK_TYPE_COUNT; ++type) {
    if (!type_name.is_empty() && records[type].type_name.equals(type_name)) {
      return HF_NEW(LANDMARK, type, &records[type]);
    }
  }
  return nullptr;
}

MODEL** LANDMARK_DB::model_slot(int32_t wonder_type) {
  if (wonder_type < 0 || wonder_type >= LANDMARK_TYPE_COUNT) return nullptr;
  return &records[wonder_type].model;
}

const LANDMARK_DESCRIPTION* LANDMARK_DB::description(int32_t wonder_type) const {
  if (wonder_type < 0 || wonder_type >= LANDMARK_TYPE_COUNT) return nullptr;
  return &records[wonder_type];
}

LANDMARK_DB& landmark_db() {
  static LANDMARK_DB database;
  return database;
}

bool load_landmarks() { return landmark_db().load(); }

void unload_landmarks() { landmark_db().unload(); }
