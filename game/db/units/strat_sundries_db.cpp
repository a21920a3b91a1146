#include "game/db/units/strat_sundries_db.h"

#include <string>

#include "game/campaign/strategy_map/sundry.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr char TOO_MANY_TYPES[] =
    "Script Error in %s, at line %i, column %i.\n\nToo many SUNDRY types specified in descr_SUNDRY. The current "
    "maximum is %i.\nChange it in strat_sundries_db";
constexpr char SECOND_MODEL[] =
    "Script Error in %s, at line %i, column %i.\n\nSUNDRY type %s has more than one model_rigid line";

// The model_rigid line's settings, the reader past its keyword.
void read_model_line(SCRIPT_READER& reader, SUNDRY_TYPE& type) {
  reader.next_token();
  type.model_file.assign(reader.read_field());
  reader.next_field();
  if (reader.is_keyword("opacity")) {
    reader.next_token();
    type.opacity = static_cast<float>(reader.read_float());
    type.has_opacity = 1;
  } else {
    type.opacity = 1.0f;
    type.has_opacity = 0;
  }
  reader.next_token();
  if (reader.is_keyword("pulse")) {
    type.pulse = 1;
    reader.next_token();
  }
  if (reader.is_keyword("z_buffered")) {
    type.z_buffered = 1;
    reader.next_token();
  }
  type.texture_resize = reader.is_keyword("texture_no_resize") ? 0 : 1;
}

}  // namespace

bool STRAT_SUNDRIES_DB::load() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_strat_sundries.txt")));
  return read(reader);
}

bool STRAT_SUNDRIES_DB::read(SCRIPT_READER& reader) {
  count = 0;
  if (reader.data() == nullptr) return false;
  bool more = !(reader.at_line_end() || reader.at_separator()) || reader.next_line();
  while (more && reader.is_keyword("type")) {
    if (count >= STRAT_SUNDRY_TYPE_MAXIMUM) {
      report_script_error(reader, TOO_MANY_TYPES, STRAT_SUNDRY_TYPE_MAXIMUM);
      return false;
    }
    SUNDRY_TYPE& type = types[count];
    reader.next_token();
    type.name.assign(reader.read_field());
    type.model_count = 0;
    more = reader.next_line();
    while (more && reader.is_keyword("model_rigid")) {
      if (type.model_count > 0) {
        report_script_error(reader, SECOND_MODEL, type.name.text_or_empty());
        return false;
      }
      read_model_line(reader, type);
      ++count;
      more = reader.next_line();
      ++type.model_count;
    }
  }
  return true;
}

bool STRAT_SUNDRIES_DB::create_models() {
  serial = 0;
  for (; serial < count; ++serial) {
    SUNDRY_TYPE& type = types[serial];
    int32_t flags = SUNDRY_MODEL_FLAGS;
    if (type.has_opacity) flags |= SUNDRY_MODEL_OPACITY_FLAGS;
    if (type.z_buffered) flags |= SUNDRY_MODEL_Z_BUFFER_FLAGS;
    const int32_t options[5] = {flags, 0, 0, 0, type.texture_resize};
    type.model = model_db_create_model(type.model_file.text_or_empty(), options);
    if (type.model && type.z_buffered) type.model->z_buffer = true;
  }
  return true;
}

const SUNDRY_TYPE* STRAT_SUNDRIES_DB::find(const HASHED_STRING& name) const {
  for (int32_t i = 0; i < count; ++i) {
    if (types[i].name.equals(name)) return &types[i];
  }
  return nullptr;
}

SUNDRY* STRAT_SUNDRIES_DB::create_marker(const HASHED_STRING& name) {
  const SUNDRY_TYPE* type = find(name);
  return type ? HF_NEW(SUNDRY, type, serial++) : nullptr;
}

STRAT_SUNDRY* STRAT_SUNDRIES_DB::create_linked_marker(const HASHED_STRING& name) {
  const SUNDRY_TYPE* type = find(name);
  return type ? HF_NEW(STRAT_SUNDRY, type, serial++) : nullptr;
}

void STRAT_SUNDRIES_DB::unload() {
  for (SUNDRY_TYPE& type : types) {
    type.name.clear();
    type.model_file.clear();
  }
  count = 0;
}

STRAT_SUNDRIES_DB& strat_sundries_db() {
  static STRAT_SUNDRIES_DB database;
  return database;
}

bool load_strat_sundries() { return strat_sundries_db().load(); }

bool load_strat_sundry_models() { return strat_sundries_db().create_models(); }

void unload_strat_sundries() { strat_sundries_db().unload(); }
