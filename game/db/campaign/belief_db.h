// The beliefs (religions) of "descr_beliefs.txt": at most ten, each a record
// of seven lines of which only the first word counts:
//   1 name (the belief's id)   2 a second word (kept)   3 pip picture
//   4 icon picture   5 display-name key   6 pip tooltip key   7 a third key
// The keys are looked up in the expanded texts ("expanded_vosk.txt"), which
// load first; a key without a text gives a null text. Blank and comment lines
// between the lines of a record are skipped.
//
// A missing file, or a record whose first word is empty, makes the load
// answer false without a message (the records read stay). An eleventh record
// is refused: "Generic Error:\n\nToo many beliefs, the maximum is 10\n", the
// ten kept, false.
//
// BELIEF_RECORD fields in order: name, word_2, pip_image, icon_image (paths
// with '/'), display_name, text_7, pip_tooltip (texts of the expanded table,
// null when absent). Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

class SCRIPT_READER;
class UNISTRING;

constexpr int32_t BELIEF_COUNT_MAXIMUM = 10;

struct BELIEF_RECORD {
  HASHED_STRING name;                       // id
  HASHED_STRING word_2;                     // second word, kept
  HASHED_STRING pip_image;                  // settlement scroll pip picture
  HASHED_STRING icon_image;                 // scroll and HUD picture
  const UNISTRING* display_name = nullptr;  // text of the fifth word
  const UNISTRING* text_7 = nullptr;        // text of the seventh word
  const UNISTRING* pip_tooltip = nullptr;   // text of the sixth word
};

// Reads "descr_beliefs.txt" through the data-file rule.
bool load_belief_database();
// Reads the records from an open reader.
bool load_beliefs_from(SCRIPT_READER& reader);
void unload_belief_database();
uint32_t belief_count();
// The index of the first belief with this name; belief_count() when none (an
// empty name never matches).
int32_t find_belief(const HASHED_STRING& name);
// Record index, without a range test.
const BELIEF_RECORD& belief_at(int32_t index);
// Pip kind 22 gives belief 0, 23 belief 1, 24 belief 2, any other belief 0.
const BELIEF_RECORD& belief_for_pip_kind(int32_t kind);
const UNISTRING* belief_display_name(int32_t index);
