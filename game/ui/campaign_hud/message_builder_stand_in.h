// UI_MESSAGE_BUILDER in its least form: the layout of one campaign event
// message as the event pictures database reads it from a record's "format"
// block. It keeps the block's settings and the first word of each object line
// (no message objects exist yet); copies are plain copies.
//
// UI_MESSAGE_BUILDER fields, in order:
//   justification  the "format" line's word: "center" 3, "left" 0, "right" 1,
//                  "ends" 2; 4 for no word or any other word
//   event_index    the record's event kind, 0..164
//   faction        recipient faction of the message being made; 21 until set
//   heading_items, footer_items, importance  the record's settings
//   objects        first word of every object line of the block, in order
//   body           the body text handed over by set_body
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class SCRIPT_READER;

class UI_MESSAGE_BUILDER {
 public:
  // Reads the layout: reader on the word after "format" (or at that line's
  // end); the block's "{" line and its object lines up to the "}" line, on
  // which the reader is left (or at the end of the data).
  UI_MESSAGE_BUILDER(SCRIPT_READER& reader, int32_t event_index, int32_t heading_items, int32_t footer_items,
                     int32_t importance);
  UI_MESSAGE_BUILDER(const UI_MESSAGE_BUILDER&) = default;
  UI_MESSAGE_BUILDER& operator=(const UI_MESSAGE_BUILDER&) = default;

  // Stores the faction and hands the body text over.
  void set_body(const UNISTRING& text, int32_t faction_index);

  int32_t justification = 4;
  int32_t event_index = 165;
  int32_t faction = 21;
  int32_t heading_items = 2;
  int32_t footer_items = 0;
  int32_t importance = 0;
  std::vector<HASHED_STRING> objects;
  UNISTRING body;
};

// The campaign messages the world posts, recorded in order for tests (no
// message is shown yet): kind and faction, and for an event message its two
// campaign texts and picture key.
enum CAMPAIGN_MESSAGE_KIND : int32_t {
  CAMPAIGN_MESSAGE_TURN_START = 0,
  CAMPAIGN_MESSAGE_TURN_END = 1,
  CAMPAIGN_MESSAGE_NEW_TURN = 2,
  CAMPAIGN_MESSAGE_HORDE = 3,
  CAMPAIGN_MESSAGE_EVENT = 4,
};
struct CAMPAIGN_MESSAGE_NOTE {
  int32_t kind = 0;
  int32_t faction = 21;
  int32_t title_text = -1;
  int32_t body_text = -1;
  const char* picture = nullptr;
};
void post_campaign_message(const CAMPAIGN_MESSAGE_NOTE& note);

// The standings event message (category 0 regions, 1 treasury, 2 military,
// 3 production): nothing when the new leader is 21; else the category's
// leader kind (105, 102, 103, 104) to the new leader when it is alive, and
// the former leader's kind (10, 9, 11, 12) to the former leader when it is
// not 21 and alive, naming the new leader. Every raise and every message
// sent is recorded in order (tests).
struct STANDINGS_RAISE_NOTE {
  int32_t category, leader, former;
};
struct STANDINGS_MESSAGE_NOTE {
  int32_t kind;       // the message kind
  int32_t recipient;  // the faction it is sent to
  int32_t named;      // the new leader it names
};
class CHARACTER_RECORD;
struct EVENT_MESSAGES {
  static void standings_changed(int32_t category, int32_t leader, int32_t former);
  // An event message of an event kind of the event pictures table (146 and
  // 150 re-emergence, 156 empires united, 158 shadow merged, 162 shadow
  // defeated, 83 man of the hour) for a faction, naming up to two records
  // (null none); recorded in order (raised_event_messages).
  static void raise(int32_t kind, int32_t faction, const CHARACTER_RECORD* first = nullptr,
                    const CHARACTER_RECORD* second = nullptr);
};
struct EVENT_KIND_NOTE {
  int32_t kind;
  int32_t faction;
  const CHARACTER_RECORD* first;
  const CHARACTER_RECORD* second;
};
std::vector<EVENT_KIND_NOTE>& raised_event_messages();
std::vector<STANDINGS_RAISE_NOTE>& raised_standings_messages();
std::vector<STANDINGS_MESSAGE_NOTE>& sent_standings_messages();
std::vector<CAMPAIGN_MESSAGE_NOTE>& posted_campaign_messages();

// The disaster, historic and rival messages of the campaign events and win
// conditions, recorded in order for tests: the kind of message, the tile,
// the report's kind and strength, the display's number (-1 none), the
// historic texts and picture key, the rival faction.
enum EVENT_MESSAGE_KIND : int32_t {
  EVENT_MESSAGE_EARTHQUAKE = 0,
  EVENT_MESSAGE_FLOOD = 1,
  EVENT_MESSAGE_STORM = 2,
  EVENT_MESSAGE_VOLCANO = 3,
  EVENT_MESSAGE_HISTORIC = 4,
  EVENT_MESSAGE_RIVAL_NEAR_VICTORY = 5,
  EVENT_MESSAGE_PLAGUE = 6,  // a faction's plague report at its cycle end
};
struct EVENT_MESSAGE_NOTE {
  int32_t kind = 0;
  int32_t x = -1, y = -1;
  int32_t report_kind = -1;
  int32_t strength = 0;
  int32_t display = -1;
  UNISTRING title, body;
  HASHED_STRING picture;
  int32_t faction = 21;
};
void post_earthquake_message(int32_t x, int32_t y, int32_t report_kind, int32_t strength, int32_t display);
void post_flood_message(int32_t x, int32_t y, int32_t report_kind, int32_t strength);
void post_storm_message(int32_t x, int32_t y, int32_t report_kind, int32_t strength);
void post_volcano_message(int32_t x, int32_t y, int32_t report_kind, int32_t strength, int32_t display);
// Title and body texts (null: none) and the picture key.
void post_historic_message(const UNISTRING* title, const UNISTRING* body, const char* picture);
// Event message 132 naming the faction for the local player (the interface
// leaves out the player's own faction).
void post_rival_near_victory_message(int32_t faction);
// The plague report of a faction's cycle end: strength the men lost, display
// the number of settlements listed.
struct DISASTER_REPORT;
void post_plague_message(int32_t faction, const DISASTER_REPORT& report);
std::vector<EVENT_MESSAGE_NOTE>& posted_event_messages();

// The family and succession messages and faction events
// Recorded in order for tests (no message is shown yet): kind, faction and
// the records (and offer) the message names.
class CHARACTER_RECORD;
enum FAMILY_MESSAGE_KIND : int32_t {
  FAMILY_MESSAGE_MARRIAGE_OFFER = 0,   // daughter, suitor
  FAMILY_MESSAGE_ADOPTION_OFFER = 1,   // candidate, adopter
  FAMILY_MESSAGE_MAN_OF_THE_HOUR = 2,  // candidate, adopter (a victor offered)
  FAMILY_MESSAGE_MARRIAGE = 3,         // suitor, daughter
  FAMILY_MESSAGE_OFFER_LAPSED = 4,     // the suitor or candidate
  FAMILY_MESSAGE_DEATH = 5,            // the named character who died
  FAMILY_MESSAGE_NEW_LEADER = 6,       // faction event: the new leader
  FAMILY_MESSAGE_NEW_HEIR = 7,         // faction event: the new heir
  FAMILY_MESSAGE_COMING_OF_AGE = 8,    // faction event and message: the record
};
struct FAMILY_MESSAGE_NOTE {
  int32_t kind = 0;
  int32_t faction = 21;
  const CHARACTER_RECORD* first = nullptr;
  const CHARACTER_RECORD* second = nullptr;
};
void post_family_message(const FAMILY_MESSAGE_NOTE& note);
std::vector<FAMILY_MESSAGE_NOTE>& posted_family_messages();
