// EVENT_MANAGER: the campaign's scheduled happenings. Natural disasters
// (earthquake, flood, storm, volcano, plague, riot, fire; horde, dustbowl,
// locusts and famine do nothing), historic events that only show a message,
// and the emergence of dormant factions. At a campaign start it reads
// "descr_disasters.txt" (disaster types), "historic_events.txt" (the
// historic texts) and the campaign's "descr_events.txt" (dated events); at
// every new campaign turn it schedules a new occurrence of each disaster
// type that has none pending and fires every pending event whose date has
// come. All random numbers come from the campaign generator, in this order:
// scale, delay, position when scheduling; the handlers' own draws when
// firing. One global manager lives for the whole run (event_manager()).
//
// EVENT_MANAGER fields, in order:
//   disasters        DISASTER_DESCRIPTORs in file order
//   pending          EVENT_DETAILS in insertion order
//   kinds            the thirteen registered EVENT_KINDs (static, not owned)
//   campaign_folder  the folder given to load_events
//   historic_texts   keyed table of "historic_events.txt" (owned), null none
// EVENT_DETAILS fields, in order:
//   kind_name   name of its kind; kind  the registered kind of that name,
//               null when none (it fires without effect)
//   event_name  its own name (the kind's for plain disasters)
//   date        when it fires (default (-1000, summer))
//   positions   map tiles (column, row); regions  region indices
//   scale       strength 1..6 (default 4); warning  fires once as a warning,
//               then a year later as the event
// DISASTER_DESCRIPTOR fields, in order:
//   name, frequency (mean years between, at most 50), min_scale, max_scale
//   (1..6), warning, summer, winter, positions, regions, climates
//
// Save record "EVENT_MANAGER" version 3 (little-endian): u32 count; per
// event kind_name and event_name (HASHED_STRING), year i32, season i32, u32
// position count and (column i32, row i32) each, scale u32, warning u8, u32
// region count and region i32 each. Versions 1 and 2: per event 7 x i32
// (disaster number, year, season, column, row, scale, warning), 8 with a
// region index under a non-zero load mode. Saved events are outside input:
// a count the bytes left cannot hold fails the read; positions off the map
// and regions outside it are skipped when the event fires.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/world/calendar.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class KEYED_STRING_TABLE;
class OUTPUT_FILE;
class SCRIPT_READER;
class VERSION_REGISTRY;
struct DISASTER_REPORT;
struct EVENT_DETAILS;

// Disaster numbers 0..46: 0 earthquake, 1 flood, 2 horde, 3 storm, 4
// volcano, 5 dustbowl, 6 locusts, 7 famine, 8 plague, 9 riot, 10 fire, then
// the named historic events.
constexpr int32_t DISASTER_NUMBER_COUNT = 47;
// The event name and the kind name of a disaster number; null outside 0..46.
const char* disaster_event_name(int32_t number);
const char* disaster_kind_name(int32_t number);

struct MAP_TILE_POSITION {
  int32_t x = 0;
  int32_t y = 0;
};

// A registered kind: its name (a static text) with the name's hash, as a
// HASHED_STRING would hold them, and its effect. The kinds hold no heap
// memory, so they live from their first use to the end of the program.
class EVENT_KIND {
 public:
  explicit EVENT_KIND(const char* kind_name) : name(kind_name), hash(hashed_string_hash(kind_name)) {}
  EVENT_KIND(const EVENT_KIND&) = delete;
  EVENT_KIND& operator=(const EVENT_KIND&) = delete;
  virtual ~EVENT_KIND() = default;
  virtual void apply(EVENT_DETAILS& event) const = 0;
  // Text and hash equal.
  bool is_named(const HASHED_STRING& other) const { return other.hash() == hash && other.equals_text(name); }

  const char* name;
  uint32_t hash;
};

struct DISASTER_DESCRIPTOR {
  HASHED_STRING name;
  uint32_t frequency = 0;
  uint32_t min_scale = 1;
  uint32_t max_scale = 6;
  uint8_t warning = 0;
  uint8_t summer = 0;
  uint8_t winter = 0;
  std::vector<MAP_TILE_POSITION> positions;
  std::vector<int32_t> regions;
  std::vector<int32_t> climates;
};

struct EVENT_DETAILS {
  EVENT_DETAILS() = default;
  // Disaster number 0..46 at a tile and date: both names that number's
  // event name, scale 4, no warning, the kind looked up.
  EVENT_DETAILS(int32_t number, MAP_TILE_POSITION position, int32_t year, int32_t season);
  // One record of "descr_events.txt"; reader on its "event" line, left on
  // the first line after it.
  explicit EVENT_DETAILS(SCRIPT_READER& reader);

  // A new occurrence of a disaster type (campaign generator: scale, delay,
  // position).
  void schedule(const DISASTER_DESCRIPTOR& descriptor);
  // kind := the registered kind whose name equals kind_name.
  void look_up_kind();

  HASHED_STRING kind_name;
  const EVENT_KIND* kind = nullptr;
  HASHED_STRING event_name;
  STRATEGY_DATE date{-1000, SEASON_SUMMER};
  std::vector<MAP_TILE_POSITION> positions;
  std::vector<int32_t> regions;
  uint32_t scale = 4;
  uint8_t warning = 0;
  // The report of the disaster being applied (its kind and strength), which
  // the map, settlements and characters fill; null outside that.
  DISASTER_REPORT* report = nullptr;

 private:
  void choose_position(const DISASTER_DESCRIPTOR& descriptor);
};

class EVENT_MANAGER {
 public:
  EVENT_MANAGER();
  ~EVENT_MANAGER();
  EVENT_MANAGER(const EVENT_MANAGER&) = delete;
  EVENT_MANAGER& operator=(const EVENT_MANAGER&) = delete;

  // Stores the folder; "descr_events.txt" of it (when it exists) adds its
  // events with add_event.
  void load_events(const UNISTRING& folder);
  // The events of an open "descr_events.txt".
  void load_events(SCRIPT_READER& reader);
  // "historic_events.txt" into historic_texts; "descr_disasters.txt" of the
  // campaign map (its folder, else "base") into disasters.
  void read_disasters();
  // The disaster types of an open "descr_disasters.txt".
  void read_disasters(SCRIPT_READER& reader);
  // Descriptors, pending events and the historic texts destroyed.
  void clear();
  void clear_pending();
  // Appends a copy when valid: events switched on, a name, a date not
  // before the current one, every position on the map.
  bool add_event(const EVENT_DETAILS& event);
  // Validated as add_event, then fired at once without queuing.
  void fire_now(EVENT_DETAILS event);
  // The pass of a new campaign turn: displays stopped, disasters
  // scheduled, due events fired (last to first).
  void start_of_campaign_turn();
  // The text of key in historic_texts (null without the table or key).
  const UNISTRING* historic_text(const UNISTRING& key) const;
  // Events run unless switched off by the game options.
  static bool events_switched_on();

  bool write(OUTPUT_FILE& file) const;
  // clear and read_disasters, then the events of the saved version (1..3)
  // under the load mode; false when the record is cut short or damaged.
  bool read(INPUT_STREAM& stream);
  bool read(INPUT_STREAM& stream, int32_t version, int32_t load_mode);

  std::vector<DISASTER_DESCRIPTOR> disasters;
  std::vector<EVENT_DETAILS> pending;
  std::vector<const EVENT_KIND*> kinds;
  UNISTRING campaign_folder;
  KEYED_STRING_TABLE* historic_texts = nullptr;

 private:
  // apply, then the warning rule; true when the event stays pending.
  static bool fire(EVENT_DETAILS& event);
  bool valid(const EVENT_DETAILS& event) const;
};

EVENT_MANAGER& event_manager();

// "EVENT_DETAILS" 1 and "EVENT_MANAGER" 3.
void event_manager_register_versions(VERSION_REGISTRY& registry);
