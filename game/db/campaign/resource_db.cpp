#include "game/db/campaign/resource_db.h"

#include <string>

#include "game/campaign/strategy_map/map_features.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr char NO_MINE[] = "Script Error in %s, at line %i, column %i.\n\nexpecting a mine description";
constexpr char UNKNOWN_RESOURCE[] = "Script Error in %s, at line %i, column %i.\n\ndont recognise this resource type %s";
constexpr char NO_TRADE_VALUE[] =
    "Script Error in %s, at line %i, column %i.\n\nunknown identifier when income factor expected in type %s.\n";
constexpr char NO_ICON[] =
    "Script Error in %s, at line %i, column %i.\n\nunknown identifier when icon path expected in type %s.\n";

bool in_range(int32_t class_index) { return class_index >= 0 && class_index < RESOURCE_CLASS_COUNT; }

}  // namespace

bool RESOURCE_DB::load() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_sm_resources.txt")));
  return read(reader);
}

bool RESOURCE_DB::read(SCRIPT_READER& reader) {
  if (reader.data() == nullptr) return false;
  bool more = !(reader.at_line_end() || reader.at_separator()) || reader.next_line();
  if (!more || !reader.is_keyword("mine")) {
    report_script_error(reader, NO_MINE);
    return false;
  }
  reader.next_token();
  mine_path.assign(reader.read_word());
  more = reader.next_line();
  while (more && reader.is_keyword("type")) {
    reader.next_token();
    const std::string type_name(reader.read_field());
    const int32_t resource_class = resource_type_from_name(type_name.c_str());
    if (!in_range(resource_class)) {
      report_script_error(reader, UNKNOWN_RESOURCE, type_name.c_str());
      return false;
    }
    RESOURCE_DESCRIPTION& record = descriptions[resource_class];
    record.type_name.assign(type_name.c_str());
    reader.next_line();
    if (!reader.is_keyword("trade_value")) {
      report_script_error(reader, NO_TRADE_VALUE, type_name.c_str());
      return false;
    }
    reader.next_token();
    const int32_t trade_value = reader.read_int();
    reader.next_line();
    while (reader.is_keyword("item")) {
      reader.next_token();
      record.item.assign(reader.read_field());
      record.trade_value = static_cast<int16_t>(trade_value);
      reader.next_line();
    }
    if (!reader.is_keyword("icon")) {
      report_script_error(reader, NO_ICON, type_name.c_str());
      return false;
    }
    reader.next_token();
    const char* icon = reader.read_field();
    record.icon.assign(file_is_readable(icon) ? icon : RESOURCE_DEFAULT_ICON);
    more = reader.next_line();
  }
  return true;
}

bool RESOURCE_DB::load_models() {
  const int32_t options[5] = {2332, 2, 1, 1, 1};
  // No mine line read, no mine model.
  mine_model = mine_path.is_empty() ? nullptr : model_db_create_model(mine_path.text(), options);
  for (RESOURCE_DESCRIPTION& record : descriptions) {
    if (!record.item.is_empty()) record.model = model_db_create_model(record.item.text(), options);
  }
  if (mine_model) mine_model->settlement_flag = true;
  return true;
}

void RESOURCE_DB::unload() {
  mine_path.clear();
  for (RESOURCE_DESCRIPTION& record : descriptions) {
    record.type_name.clear();
    record.item.clear();
  }
}

RESOURCE* RESOURCE_DB::create_resource(int32_t class_index, int32_t value) {
  if (!in_range(class_index)) return nullptr;
  RESOURCE_DESCRIPTION& record = descriptions[class_index];
  RESOURCE* resource = HF_NEW(RESOURCE, resource_type_from_name(record.type_name.text_or_empty()), value);
  resource->description = &record;
  record.index = class_index;
  return resource;
}

RESOURCE* RESOURCE_DB::create_resource_by_name(const HASHED_STRING& type_name, int32_t value) {
  for (int32_t i = 0; i < RESOURCE_CLASS_COUNT; ++i) {
    if (!type_name.is_empty() && descriptions[i].type_name.equals(type_name)) return create_resource(i, value);
  }
  return nullptr;
}

RESOURCE* RESOURCE_DB::create_resource_of_class(int32_t resource_class, int32_t value) {
  if (!in_range(resource_class)) return nullptr;
  return create_resource_by_name(HASHED_STRING(strategy_object_type_name(resource_class)), value);
}

const char* RESOURCE_DB::icon_path(int32_t class_index) const {
  return in_range(class_index) ? descriptions[class_index].icon.text_or_empty() : "";
}

bool RESOURCE_DB::is_defined(int32_t class_index) const {
  return in_range(class_index) && !descriptions[class_index].type_name.is_empty();
}

const RESOURCE_DESCRIPTION* RESOURCE_DB::description(int32_t class_index) const {
  return in_range(class_index) ? &descriptions[class_index] : nullptr;
}

RESOURCE_DB& resource_db() {
  static RESOURCE_DB database;
  return database;
}

bool load_resources() { return resource_db().load(); }

void unload_resources() { resource_db().unload(); }
