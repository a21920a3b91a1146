#include "game/db/campaign/event_images_db.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/text/file_checks.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr char PLACEHOLDER_BODY[] = "TEMPORARY PLACEMENT STRING - ONLY USED WHEN NO MESSAGE STRING FOUND";

int32_t icon_from_word(const SCRIPT_READER& reader) {
  const char* names[] = {"agent", "military", "diplomacy", "battle", "historic",
                         "settlement", "faction", "disaster", "senate"};
  for (int32_t i = 0; i < 9; ++i) {
    if (reader.is_keyword(names[i])) return i;
  }
  return EVENT_ICON_FACTION;
}

const UNISTRING& placeholder_body() {
  static const UNISTRING text(PLACEHOLDER_BODY);
  return text;
}

}  // namespace

EVENT_IMAGES_DB& event_images_db() {
  static EVENT_IMAGES_DB database;
  return database;
}

EVENT_MESSAGE_DESCRIPTION::~EVENT_MESSAGE_DESCRIPTION() { HF_DELETE(builder); }

bool EVENT_MESSAGE_DESCRIPTION::read(SCRIPT_READER& reader) {
  EVENT_IMAGES_DB& database = event_images_db();
  const std::string name(reader.read_word());
  kind = database.event_index(name.c_str());
  if (kind == EVENT_KIND_NONE) {
    report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnknown event string %s",
                        name.c_str());
    return false;
  }
  id.assign(name.c_str());
  reader.next_line();
  title = database.title(name.c_str());
  for (uint32_t culture = 0; culture < culture_db().count() && culture < EVENT_BODY_CULTURES; ++culture) {
    const std::string key =
        name + "_body_" + culture_db().culture(static_cast<int32_t>(culture))->name.text_or_empty();
    bodies[culture] = database.message_text(key.c_str());
  }
  int32_t heading_items = 2, footer_items = 0, importance = 0;
  while (reader.cursor() < reader.end() && !reader.is_keyword("format")) {
    if (reader.is_keyword("icon")) {
      reader.next_token();
      icon = icon_from_word(reader);
    } else if (reader.is_keyword("heading_items")) {
      reader.next_token();
      if (reader.at_number()) heading_items = reader.read_int();
    } else if (reader.is_keyword("footer_items")) {
      reader.next_token();
      if (reader.at_number()) footer_items = reader.read_int();
    } else if (reader.is_keyword("importance")) {
      reader.next_token();
      importance = reader.is_keyword("high") ? 1 : 0;
    }
    if (!reader.next_line()) break;
  }
  if (!reader.is_keyword("format")) return true;
  reader.next_token();
  if (reader.is_keyword("use")) {
    reader.next_token();
    // Only records read so far are known; the table's lookup reports an
    // unknown one and answers the first record.
    const EVENT_MESSAGE_DESCRIPTION& model = database.find(reader.read_word());
    if (&model != this && model.builder) builder = HF_NEW(UI_MESSAGE_BUILDER, *model.builder);
  } else {
    builder = HF_NEW(UI_MESSAGE_BUILDER, reader, kind, heading_items, footer_items, importance);
  }
  reader.next_line();
  return true;
}

EVENT_IMAGES_DB::EVENT_IMAGES_DB() {
  for (int32_t& record : kind_map) record = EVENT_KIND_NONE;
}

// The tables are registered with the string-table manager, which may be gone
// at exit: unload releases them.
EVENT_IMAGES_DB::~EVENT_IMAGES_DB() = default;

void EVENT_IMAGES_DB::destroy_tables() {
  if (titles) free_unistring_array_member(*titles);
  if (bodies) free_unistring_array_member(*bodies);
  destroy_keyed_string_table(titles);
  destroy_keyed_string_table(bodies);
  titles = nullptr;
  bodies = nullptr;
}

bool EVENT_IMAGES_DB::load(const char*) {
  unload();
  titles = create_keyed_string_table(UNISTRING("event_titles.txt"),
                                     UNISTRING(resolve_data_file_path("descr_event_enums.txt")), true, false);
  bodies = create_keyed_string_table(UNISTRING("event_strings.txt"),
                                     UNISTRING(resolve_data_file_path("message_text_lookup.txt")), true, false);
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_event_images.txt")), 0);
  return read_records(reader);
}

void EVENT_IMAGES_DB::set_tables(KEYED_STRING_TABLE* title_table, KEYED_STRING_TABLE* body_table) {
  unload();
  titles = title_table;
  bodies = body_table;
}

bool EVENT_IMAGES_DB::read_records(SCRIPT_READER& reader) {
  if (!read_all(reader)) return false;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = records[i].kind;
    if (kind < 0 || kind >= EVENT_KIND_COUNT) continue;
    if (kind_map[kind] != EVENT_KIND_NONE) {
      report_generic_data_error("Generic Error:\n\nA message image enumeration for %s has already been used",
                                records[i].id.text_or_empty());
      return false;
    }
    kind_map[kind] = i;
  }
  return true;
}

void EVENT_IMAGES_DB::unload() {
  destroy_tables();
  clear();
  for (int32_t& record : kind_map) record = EVENT_KIND_NONE;
}

int32_t EVENT_IMAGES_DB::event_index(const char* name) const {
  if (!titles || !name) return EVENT_KIND_NONE;
  const int32_t index = titles->index_of_key(name);
  if (index < 0 || index >= EVENT_KIND_COUNT) return EVENT_KIND_NONE;
  return index;
}

const UNISTRING* EVENT_IMAGES_DB::title(const char* name) const {
  if (!titles || !name) return nullptr;
  return titles->find_by_key(UNISTRING(name));
}

const UNISTRING* EVENT_IMAGES_DB::message_text(const char* key) const {
  if (!bodies || !key) return nullptr;
  return bodies->find_by_key(UNISTRING(key));
}

int32_t EVENT_IMAGES_DB::record_of_kind(int32_t kind) const {
  if (kind < 0 || kind >= EVENT_KIND_COUNT) return EVENT_KIND_NONE;
  const int32_t record = kind_map[kind];
  return record < count ? record : EVENT_KIND_NONE;
}

int32_t EVENT_IMAGES_DB::icon(int32_t kind) const {
  const int32_t record = record_of_kind(kind);
  return record == EVENT_KIND_NONE ? EVENT_ICON_FACTION : records[record].icon;
}

bool EVENT_IMAGES_DB::has_message(int32_t kind) const {
  const int32_t record = record_of_kind(kind);
  return record != EVENT_KIND_NONE && records[record].builder;
}

UI_MESSAGE_BUILDER* EVENT_IMAGES_DB::message_for_event(int32_t kind, int32_t faction) {
  const int32_t record = record_of_kind(kind);
  if (record == EVENT_KIND_NONE) return nullptr;
  EVENT_MESSAGE_DESCRIPTION& description = records[record];
  const int32_t culture = faction_db().culture_of(faction);
  const UNISTRING* body = culture >= 0 && culture < EVENT_BODY_CULTURES ? description.bodies[culture] : nullptr;
  if (!body) body = description.bodies[0];
  if (!body) body = &placeholder_body();
  // The record's own layout: the next message of this kind starts from it.
  if (description.builder) description.builder->set_body(*body, faction);
  return description.builder;
}

const EVENT_MESSAGE_DESCRIPTION* EVENT_IMAGES_DB::picture_record(int32_t kind) const {
  if (count == 0) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (records[i].kind == kind) return &records[i];
  }
  return &records[0];
}

void EVENT_IMAGES_DB::resolve_picture_path(HASHED_STRING& picture, int32_t faction) const {
  const char* name = picture.text_or_empty();
  if (std::strchr(name, '/')) return;
  const std::string wanted(name);
  const CULTURE* culture = faction_db().culture_record_of(faction);
  const std::string culture_name = culture ? culture->name.text_or_empty() : "";
  const std::string candidates[] = {"ui/generic/eventpics/" + wanted + ".tga",
                                    "ui/" + culture_name + "/eventpics/" + wanted + ".tga",
                                    "ui/" + culture_name + "/eventpics/messenger.tga",
                                    "ui/keshan/eventpics/" + wanted + ".tga", "ui/keshan/eventpics/messenger.tga"};
  for (const std::string& candidate : candidates) {
    const std::string path = resolve_data_file_path(candidate.c_str());
    if (texture_file_exists(path.c_str())) {
      picture.assign(path.c_str());
      return;
    }
  }
  picture.assign("data/ui/generic/placement_message.tga");
}

bool load_event_images() { return event_images_db().load(nullptr); }

void unload_event_images() { event_images_db().unload(); }
