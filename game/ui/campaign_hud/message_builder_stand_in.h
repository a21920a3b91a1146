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
