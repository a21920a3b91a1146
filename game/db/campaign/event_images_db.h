// EVENT_IMAGES_DB: the messages campaign events raise, from
// "descr_event_images.txt": for each event kind its message layout, icon,
// localised title and one localised body per culture.
//
// Event kinds are the positions of the keys of "descr_event_enums.txt" in
// the title table ("event_titles.txt"); at most 165 (0..164, 165 none). Body
// texts come from "event_strings.txt" keyed by "message_text_lookup.txt",
// under "<event>_body_<culture>". A record is an event-name line, then
// setting lines in any order ("icon", "heading_items", "footer_items",
// "importance"; other lines skipped) up to a "format" line: "format use
// <earlier record>" copies that record's layout (none when it has none; an
// unknown record is the data error of the table's lookup and the first
// record's layout), any other "format" line starts the layout block, read to
// its "}" line. A record without a format line has no layout.
//
// EVENT_MESSAGE_DESCRIPTION fields, in order:
//   id        the event name (the record id)
//   kind      event kind 0..164; 165 none
//   icon      EVENT_ICON: agent 0, military 1, diplomacy 2, battle 3,
//             historic 4, settlement 5, faction 6 (also any other name),
//             disaster 7, senate 8
//   builder   the layout (owned), null when none
//   title     the title table's text, null none
//   bodies    body per culture index 0..6, null none
// EVENT_IMAGES_DB adds: kind_map (record per kind, 165 none), the title and
// body tables (owned, destroyed by unload).
//
// Errors: an event name that is not a kind, "Script Error in %s, at line %i,
// column %i.\n\nUnknown event string %s" (the table's loop then fails); two
// records of one kind, "Generic Error:\n\nA message image enumeration for %s
// has already been used". A missing file leaves the table empty and loads.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class KEYED_STRING_TABLE;
class UI_MESSAGE_BUILDER;

constexpr int32_t EVENT_KIND_COUNT = 165;
constexpr int32_t EVENT_KIND_NONE = 165;
constexpr int32_t EVENT_BODY_CULTURES = 7;

enum EVENT_ICON : int32_t {
  EVENT_ICON_AGENT = 0,
  EVENT_ICON_MILITARY = 1,
  EVENT_ICON_DIPLOMACY = 2,
  EVENT_ICON_BATTLE = 3,
  EVENT_ICON_HISTORIC = 4,
  EVENT_ICON_SETTLEMENT = 5,
  EVENT_ICON_FACTION = 6,
  EVENT_ICON_DISASTER = 7,
  EVENT_ICON_SENATE = 8,
};

struct EVENT_MESSAGE_DESCRIPTION {
  EVENT_MESSAGE_DESCRIPTION() = default;
  EVENT_MESSAGE_DESCRIPTION(const EVENT_MESSAGE_DESCRIPTION&) = delete;
  EVENT_MESSAGE_DESCRIPTION& operator=(const EVENT_MESSAGE_DESCRIPTION&) = delete;
  ~EVENT_MESSAGE_DESCRIPTION();

  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return id.text(); }

  HASHED_STRING id;
  int32_t kind = EVENT_KIND_NONE;
  int32_t icon = EVENT_ICON_FACTION;
  UI_MESSAGE_BUILDER* builder = nullptr;
  const UNISTRING* title = nullptr;
  const UNISTRING* bodies[EVENT_BODY_CULTURES] = {};
};

class EVENT_IMAGES_DB : public DATABASE_TABLE<EVENT_MESSAGE_DESCRIPTION, EVENT_KIND_COUNT> {
 public:
  EVENT_IMAGES_DB();
  ~EVENT_IMAGES_DB() override;
  // Builds both string tables, reads the records and maps the kinds; the
  // file is the data path of "descr_event_images.txt" whatever is passed.
  bool load(const char* file_name) override;
  // Destroys the string tables and every layout; no records.
  void unload();
  // Empties the table and takes two registered keyed tables as its title and
  // body tables (fuzzing, tests); unload destroys them.
  void set_tables(KEYED_STRING_TABLE* title_table, KEYED_STRING_TABLE* body_table);
  // Reads the records from reader and maps the kinds (the tables are made).
  bool read_records(SCRIPT_READER& reader);

  // The name's position among the title table's keys; 165 when it has none
  // or past 164.
  int32_t event_index(const char* name) const;
  const UNISTRING* title(const char* name) const;
  // 6 for a kind without record.
  int32_t icon(int32_t kind) const;
  bool has_message(int32_t kind) const;
  // The kind's own layout, handed the body for the faction's culture (else
  // culture 0's, else a placeholder) and the faction; null without record.
  UI_MESSAGE_BUILDER* message_for_event(int32_t kind, int32_t faction);
  // The first record of the kind, else the first record (null when empty).
  const EVENT_MESSAGE_DESCRIPTION* picture_record(int32_t kind) const;
  const UNISTRING* message_text(const char* key) const;
  // Replaces picture by the picture file to show for the faction.
  void resolve_picture_path(HASHED_STRING& picture, int32_t faction) const;

  int32_t record_of_kind(int32_t kind) const;
  KEYED_STRING_TABLE* body_table() const { return bodies; }

 private:
  void destroy_tables();

  int32_t kind_map[EVENT_KIND_COUNT] = {};
  KEYED_STRING_TABLE* titles = nullptr;
  KEYED_STRING_TABLE* bodies = nullptr;
};

// The one event pictures database.
EVENT_IMAGES_DB& event_images_db();

bool load_event_images();
void unload_event_images();
