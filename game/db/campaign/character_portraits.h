// Character portraits: the per-culture pools of numbered card and portrait
// pictures, the choice of a character record's two pictures, and the save
// record "CHARACTER_DB" that keeps the shuffled orders.
//
// Pictures lie under "data/ui/<folder>/portraits/" (the folder is a culture's
// portrait_mapping): portraits/young|old/<class>/NNN.tga,
// portraits/dead/NNN.tga, and the same under cards/; classes "civilians",
// "generals", "rogues". Pictures are numbered from 000 without gaps: the
// count is found by probing 0, 1, 2, 4, 8, ... and halving between the last
// found and the first missing number, so a gap gives a count that depends on
// the numbers probed.
//
// PORTRAIT_LIST fields, in order:
//   count    usable pictures, numbered 0..count-1
//   numbers  a permutation of 0..count-1 in shuffled order
//   next     position in numbers of the next picture to hand out
// PORTRAIT_SET fields: folder (the portrait folder name), lists (3 classes by
// 6 kinds, class-major). Seven sets, one per culture slot.
//
// Kinds: 0 portrait young, 1 portrait old, 2 portrait dead, 3 card young,
// 4 card old, 5 card dead.
//
// Save record (little-endian), 7 sets in slot order, each: the folder in the
// HASHED_STRING stream form, then per class 0..2 and kind 0..5: u32 count,
// count u32 numbers, u32 next. Saves without the key hold 6 sets whose first
// field is a u32 culture index instead of the folder (the folder becomes that
// culture's id; an index beyond the cultures leaves the folder empty). The
// record is outside input: a count is checked against the bytes left before
// anything is allocated, a short record fails and changes nothing, and a
// `next` at or past its count reads as 0.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/text/hashed_string.h"

class CHARACTER_RECORD;
class INPUT_STREAM;
class OUTPUT_FILE;
struct CULTURE;

constexpr int32_t PORTRAIT_CLASS_COUNT = 3;
constexpr int32_t PORTRAIT_KIND_COUNT = 6;
constexpr int32_t PORTRAIT_SET_COUNT = 7;
constexpr int32_t PORTRAIT_CLASS_CIVILIANS = 0;
constexpr int32_t PORTRAIT_CLASS_GENERALS = 1;
constexpr int32_t PORTRAIT_CLASS_ROGUES = 2;

struct PORTRAIT_LIST {
  uint32_t count = 0;
  std::vector<int32_t> numbers;
  int32_t next = 0;
};

struct PORTRAIT_SET {
  HASHED_STRING folder;
  PORTRAIT_LIST lists[PORTRAIT_CLASS_COUNT][PORTRAIT_KIND_COUNT];
};

// The set of a culture slot 0..6 (no range test).
PORTRAIT_SET& portrait_set(int32_t index);
// Every set empty.
void clear_portrait_sets();
// Fills set from the pictures of the culture's portrait folder; the shuffles
// draw from the campaign generator.
void build_portrait_set(PORTRAIT_SET& set, const CULTURE& culture);
// The picture path of a kind (mod folder resolved); "invalid portrait type"
// for a kind outside 0..5.
HASHED_STRING portrait_path(const PORTRAIT_SET& set, int32_t kind, int32_t portrait_class, int32_t number);
HASHED_STRING custom_portrait_path(const char* folder, int32_t kind);
// Sets the record's card and portrait for a character of type (0..5) in
// faction whose origin is origin_faction.
void assign_character_pictures(CHARACTER_RECORD& record, int32_t type, int32_t faction, int32_t origin_faction);
// Every list's next back to 0 (a new campaign).
void reset_portrait_lists();
bool write_portrait_sets(OUTPUT_FILE& file);
// Reads the record written under version (the saved version of "CHARACTER_DB").
bool read_portrait_sets(INPUT_STREAM& stream, int32_t version);
