#include "game/db/campaign/regions_db.h"

#include <string>

#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/map_region.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/campaign/religion.h"
#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_names.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"

namespace {

constexpr char NO_REGION_KEY[] =
    "Script Error in %s, at line %i, column %i.\n\nCouldn't find region name '%s' in stringtable";
constexpr char NO_SETTLEMENT_KEY[] =
    "Script Error in %s, at line %i, column %i.\n\nCouldn't find settlement name '%s' in stringtable";
constexpr char SLAVE_DEFAULT[] =
    "Script Error in %s, at line %i, column %i.\n\ncan't setup slave faction as the default faction for this "
    "region,  (%s)";
constexpr char UNKNOWN_DEFAULT[] =
    "Script Error in %s, at line %i, column %i.\n\ncan't setup default faction for this region, going to set it "
    "to (%s)";
constexpr char UNKNOWN_REBELS[] =
    "Script Error in %s, at line %i, column %i.\n\ncouldn't find rebel faction(%s), going to set it to (%s)";
constexpr char NO_REBELS[] =
    "Script Error in %s, at line %i, column %i.\n\ncouldn't find rebel faction(%s) because there are no rebel "
    "faction set up yet";
constexpr char UNKNOWN_RESOURCE[] =
    "Script Error in %s, at line %i, column %i.\n\nUnrecognised: '%s' as a region resource class (or hidden "
    "resource)";

const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

bool same_colour(const uint8_t a[3], const uint8_t b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// The text after the last '/' of the map's folder (all of it without one).
UNISTRING campaign_name_of(const MAP_IDENTITY& map) {
  const int32_t length = map.folder.length();
  int32_t start = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (map.folder.char_at(i) == u'/') start = i + 1;
  }
  return map.folder.substring(start, length - start);
}

// Moves to the next line; false at the end of the data.
bool next(SCRIPT_READER& reader, bool* more) {
  *more = reader.next_line();
  return *more;
}

}  // namespace

void REGION_DESCRIPTION::clear() { *this = REGION_DESCRIPTION(); }

bool REGION_DESCRIPTION::has_resource(int32_t resource_class) const {
  return resource_class >= 0 && resource_class < REGION_RESOURCE_CLASS_COUNT &&
         (resources[0] & (1u << resource_class)) != 0;
}

bool REGION_DESCRIPTION::has_hidden_resource(int32_t index) const {
  return index >= 0 && index < 32 * REGION_HIDDEN_RESOURCE_WORDS &&
         (hidden_resources[index / 32] & (1u << (index % 32))) != 0;
}

bool REGIONS_DB::load(const UNISTRING& file_name, const MAP_IDENTITY& map) {
  load_name_table(map);
  SCRIPT_READER reader(file_name);
  if (reader.data() == nullptr) return false;
  return read(reader);
}

void REGIONS_DB::load_name_table(const MAP_IDENTITY& map) {
  // The campaign map editor keeps no campaign of its own yet, so the map's
  // name and folder always serve.
  const UNISTRING name = campaign_name_of(map);
  UNISTRING folder;
  map.world_maps_path(folder);
  const UNISTRING names_file = UNISTRING::format(UNISTRING("%S_regions_and_settlement_names.txt"), &name);
  const UNISTRING data = get_data_folder_wide();
  UNISTRING names_path = UNISTRING::format(UNISTRING("%S/text/%S"), &data, &names_file);
  if (!file_is_readable_wide(names_path)) {
    names_path = UNISTRING::format(UNISTRING("%S/%S"), &folder, &names_file);
    if (!file_is_readable_wide(names_path)) {
      names_path = UNISTRING("text/imperial_campaign_regions_and_settlement_names.txt");
      resolve_data_path_unistring(names_path);
    }
  }
  UNISTRING key_path = UNISTRING::format(UNISTRING("%S/descr_regions_and_settlement_name_lookup.txt"), &folder);
  if (!file_is_readable_wide(key_path)) {
    key_path = UNISTRING("descr_regions_and_settlement_name_lookup.txt");
    resolve_data_path_unistring(key_path);
  }
  set_name_table(create_keyed_string_table(names_path, key_path, true, true));
}

bool REGIONS_DB::read(SCRIPT_READER& reader) {
  record_count = 0;
  if (reader.data() == nullptr) return false;
  bool more = !(reader.at_line_end() || reader.at_separator()) || reader.next_line();
  while (more) {
    if (record_count >= static_cast<uint32_t>(REGIONS_DB_MAXIMUM)) {
      report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\n%s", REGIONS_DB_TOO_MANY);
      return false;
    }
    REGION_DESCRIPTION& record = records[record_count];
    record.clear();
    if (!read_region(reader, record, &more)) return false;
    ++record_count;
  }
  return true;
}

bool REGIONS_DB::read_region(SCRIPT_READER& reader, REGION_DESCRIPTION& record, bool* more) {
  // 1. name
  record.name.assign(reader.read_word());
  record.localised_name = localised_text(record.name);
  if (record.localised_name == nullptr) {
    report_script_error(reader, NO_REGION_KEY, record.name.text_or_empty());
    return false;
  }
  next(reader, more);
  // 2. legion
  if (reader.starts_with("legion:")) {
    reader.next_token();
    record.legion.assign(reader.read_word());
    next(reader, more);
  }
  // 3. settlement name
  record.settlement_name.assign(reader.read_field());
  record.localised_settlement_name = localised_text(record.settlement_name);
  if (record.localised_settlement_name == nullptr) {
    report_script_error(reader, NO_SETTLEMENT_KEY, record.settlement_name.text_or_empty());
    return false;
  }
  next(reader, more);
  // 4. default faction: a faction id, else a culture id
  const std::string owner(reader.read_word());
  int32_t faction = faction_index_from_name(owner.c_str());
  if (faction < 21 && faction == faction_db().get_slave_index()) {
    faction = 0;
    report_script_error(reader, SLAVE_DEFAULT, text_or_empty(faction_name_from_index(0)));
  } else if (faction >= 21) {
    const int32_t culture = culture_index_from_name(owner.c_str());
    if (culture < 7) {
      faction = faction_db().first_of_culture(culture);
    } else {
      faction = 0;
      report_script_error(reader, UNKNOWN_DEFAULT, text_or_empty(faction_name_from_index(0)));
    }
  }
  record.default_faction = faction;
  next(reader, more);
  // 5. rebel type
  const std::string rebels(reader.read_field());
  if (rebel_faction_db().find(HASHED_STRING(rebels.c_str())) != nullptr) {
    record.rebel_type.assign(rebels.c_str());
  } else if (rebel_faction_db().count() > 0) {
    const HASHED_STRING& first = rebel_faction_db().type(0).name;
    report_script_error(reader, UNKNOWN_REBELS, rebels.c_str(), first.text_or_empty());
    record.rebel_type = first;
  } else {
    report_script_error(reader, NO_REBELS, rebels.c_str());
  }
  next(reader, more);
  // 6. colour, stored blue, green, red
  int32_t rgb[3];
  for (int32_t& value : rgb) {
    value = reader.read_int();
    reader.next_token();
  }
  record.colour[0] = static_cast<uint8_t>(rgb[2]);
  record.colour[1] = static_cast<uint8_t>(rgb[1]);
  record.colour[2] = static_cast<uint8_t>(rgb[0]);
  next(reader, more);
  // 7. resources
  if (!reader.is_keyword("none")) {
    while (!reader.at_line_end() && reader.cursor() < reader.end()) {
      const char* field = reader.read_field();
      const int32_t resource_class = resource_type_from_name(field);
      if (resource_class < REGION_RESOURCE_CLASS_COUNT) {
        record.resources[0] |= 1u << resource_class;
      } else {
        const int32_t hidden = building_db().hidden_resource_index(field);
        if (hidden < 0 || hidden >= 32 * REGION_HIDDEN_RESOURCE_WORDS) {
          report_script_error(reader, UNKNOWN_RESOURCE, field);
          return false;
        }
        record.hidden_resources[hidden / 32] |= 1u << (hidden % 32);
      }
      if (!reader.next_field()) break;
    }
  }
  next(reader, more);
  // 8, 9. the two numbers
  record.map_value = reader.read_card32();
  next(reader, more);
  record.region_value = reader.read_card32();
  next(reader, more);
  // 10. beliefs: a line that does not open with a belief is the next region's
  if (*more && belief_count() > 0 && find_belief(HASHED_STRING(reader.read_word())) < static_cast<int32_t>(belief_count())) {
    bool found = false;
    const BELIEF_VECTOR beliefs = read_belief_vector(reader, &found);
    for (int32_t i = 0; i < 10; ++i) record.beliefs[i] = beliefs.values[i];
    if (found) next(reader, more);
  }
  return true;
}

void REGIONS_DB::clear() {
  for (REGION_DESCRIPTION& record : records) record.clear();
  record_count = 0;
}

void REGIONS_DB::release_name_table() { set_name_table(nullptr); }

void REGIONS_DB::set_name_table(KEYED_STRING_TABLE* table) {
  if (name_table != nullptr) {
    for (REGION_DESCRIPTION& record : records) {
      record.localised_name = nullptr;
      record.localised_settlement_name = nullptr;
    }
    destroy_keyed_string_table(name_table);
  }
  name_table = table;
}

bool REGIONS_DB::check_region_name(const HASHED_STRING& name) const {
  for (uint32_t i = 0; i < record_count; ++i) {
    if (!name.is_empty() && records[i].name.equals(name)) return true;
  }
  report_generic_data_error(
      "Generic Error:\n\nREGIONS_DB::Region name(%s) does not exist in this region db\n", name.text_or_empty());
  return false;
}

const UNISTRING* REGIONS_DB::localised_text(const HASHED_STRING& key) const {
  if (name_table == nullptr || key.is_empty()) return nullptr;
  return name_table->find_by_key(UNISTRING::construct_from_system_text(key.text()));
}

const REGION_DESCRIPTION* REGIONS_DB::find_colour(const uint8_t colour[3]) const {
  for (uint32_t i = 0; i < record_count; ++i) {
    if (same_colour(records[i].colour, colour)) return &records[i];
  }
  return nullptr;
}

uint32_t REGIONS_DB::Colour(const uint8_t colour[3]) const {
  if (const REGION_DESCRIPTION* record = find_colour(colour)) return record->region_value;
  report_generic_data_error(
      "Generic Error:\n\nREGIONS_DB::Colour(%d,%d,%d) does not exist in this map_regions.tga\n", colour[2],
      colour[1], colour[0]);
  return 0;
}

void REGIONS_DB::check_default_factions(FACTION_SET factions) const {
  for (uint32_t i = 0; i < record_count; ++i) {
    const int32_t faction = records[i].default_faction;
    if (faction >= 0 && faction < 21 && factions.contains(faction)) continue;
    report_generic_data_error(
        "Generic Error:\n\n\nREGIONS_DB::default faction for region (%d) isn't present in the descr_strat.txt file",
        static_cast<int32_t>(i));
  }
}

bool REGIONS_DB::fill_map_region(MAP_REGION& region, const uint8_t colour[3]) const {
  const REGION_DESCRIPTION* record = find_colour(colour);
  if (record == nullptr) return false;
  for (int32_t i = 0; i < 3; ++i) region.colour[i] = record->colour[i];
  region.name = record->name;
  region.legion_name = record->legion;
  region.legion =
      record->legion.is_empty() ? nullptr : LEGION_DESCRIPTION::find_or_create(record->legion.text(), name_table);
  region.settlement_name = record->settlement_name;
  region.display_name = record->localised_name != nullptr ? *record->localised_name : UNISTRING();
  region.settlement_display_name =
      record->localised_settlement_name != nullptr ? *record->localised_settlement_name : UNISTRING();
  region.resource_class_bits.words[0] = record->resources[0];
  for (int32_t i = 0; i < REGION_HIDDEN_RESOURCE_WORDS; ++i) region.hidden_resource_bits.words[i] = record->hidden_resources[i];
  region.default_faction_creator = record->default_faction;
  region.region_value = static_cast<int32_t>(record->map_value);
  if (belief_count() > 0) {
    for (int32_t i = 0; i < 10; ++i) region.religion_shares.values[i] = record->beliefs[i];
    const BELIEF_PAIR dominant = belief_vector_dominant(region.religion_shares);
    region.religion = dominant;
    region.previous_religion = dominant;
    religion_tally_count(dominant);
  }
  if (const REBEL_FACTION_TYPE* rebels = rebel_faction_db().find(record->rebel_type)) {
    region.rebels_display_name = rebels->description != nullptr ? *rebels->description : UNISTRING();
    region.rebels = rebels->name;
  }
  return true;
}

const REGION_DESCRIPTION* REGIONS_DB::region(int32_t i) const {
  if (i < 0 || static_cast<uint32_t>(i) >= record_count) return nullptr;
  return &records[i];
}

REGIONS_DB& regions_db() {
  static REGIONS_DB database;
  return database;
}
