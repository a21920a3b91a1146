#include "game/db/campaign/faction_db.h"

#include "game/db/campaign/culture_db.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"

FACTION_DB& faction_db() {
  static FACTION_DB database;
  return database;
}

int32_t FACTION_DB::culture_of(int32_t index) const {
  if (descriptor_count == 0) return CULTURE_NONE;
  if (index < 0 || static_cast<uint32_t>(index) >= descriptor_count) index = 0;
  return descriptors[index].culture;
}

int32_t FACTION_DB::index_of(const char* id) const {
  HASHED_STRING wanted(id);
  if (wanted.is_empty()) return FACTION_NONE;
  for (uint32_t i = 0; i < descriptor_count; ++i) {
    if (descriptors[i].id.equals(wanted)) return static_cast<int32_t>(i);
  }
  return FACTION_NONE;
}

bool FACTION_DB::load(SCRIPT_READER& reader) {
  unload();
  if (!reader.data()) return false;
  while (reader.cursor() < reader.end() && !reader.is_keyword("faction")) {
    if (!reader.next_line()) break;
  }
  int32_t record = 0;
  while (reader.cursor() < reader.end() && reader.is_keyword("faction")) {
    FACTION_DESCRIPTOR descriptor;
    descriptor.index = record;
    reader.next_token();
    descriptor.id.assign(reader.read_field());
    HASHED_STRING faction_name(descriptor.id);
    if (reader.next_field() && reader.is_keyword("shadowing")) {
      reader.next_token();
      descriptor.shadowing_id.assign(reader.read_field());
    }
    reader.next_line();
    const char* culture_name = "";
    if (reader.is_keyword("culture")) {
      reader.next_token();
      culture_name = reader.read_field();
    }
    HASHED_STRING culture_id(culture_name);
    int32_t culture_index = CULTURE_NONE;
    if (culture_id.is_empty() || !find_culture_by_id(culture_id, &culture_index)) {
      report_data_file_error_format(reader, "Unknown culture '%s' for faction '%s'", culture_name,
                                    faction_name.text_or_empty());
      return false;
    }
    descriptor.culture = culture_index;
    culture_db().culture(culture_index)->factions.add(record % 32);
    // The rest of the record is not read yet.
    while (reader.next_line() && !reader.is_keyword("faction")) {
    }
    if (descriptor_count < FACTION_COUNT_MAXIMUM) descriptors[descriptor_count++] = descriptor;
    ++record;
  }
  for (uint32_t a = 0; a < descriptor_count; ++a) {
    for (uint32_t b = 0; b < descriptor_count; ++b) {
      if (descriptors[b].id.equals(descriptors[a].shadowing_id)) {
        descriptors[a].shadowing_index = static_cast<int32_t>(b);
        break;
      }
    }
  }
  log_write("Factions: ids, shadowing and cultures read; the other faction settings are not read yet\n");
  return true;
}

void FACTION_DB::set_faction_ids(const char* const* ids, uint32_t id_count) {
  unload();
  if (!ids) return;
  if (id_count > FACTION_COUNT_MAXIMUM) id_count = FACTION_COUNT_MAXIMUM;
  for (uint32_t i = 0; i < id_count; ++i) {
    descriptors[i].index = static_cast<int32_t>(i);
    descriptors[i].id.assign(ids[i]);
  }
  descriptor_count = id_count;
}

void FACTION_DB::unload() {
  for (FACTION_DESCRIPTOR& descriptor : descriptors) descriptor = FACTION_DESCRIPTOR{};
  descriptor_count = 0;
}

bool load_factions() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_sm_factions.txt")));
  return faction_db().load(reader);
}

void unload_factions() { faction_db().unload(); }
