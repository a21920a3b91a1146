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
std::vector<CAMPAIGN_MESSAGE_NOTE>& posted_campaign_messages();
