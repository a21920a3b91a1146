// What the interface shows of a unit type (unit_summary.cpp): a row of
// numbers and badges, and a short list of its most telling qualities in
// words. The campaign's unit information asks for at most 7 qualities, one
// per line, without the armour qualities; the custom battle screen for at
// most 8, joined by ", ", with them.
//
// UNIT_SUMMARY fields, in order:
//   attack        the secondary weapon's attack when the primary has prec, else the primary's
//   charge        that weapon's attack plus its charge bonus
//   armour, defence, shield  of the primary armour
//   health        the type's health
//   cost_2, cost_3  the second and third "stat_cost" values
//   badges_a      bit 0 some weapon (primary, secondary, mount, engine) has
//                 ap, 1 bp, 2 the attack is the secondary's, 3 some has
//                 area, 4 general_unit, 5 command, 6 any hide attribute, 7 hardy
//   badges_b      bit 0 very_hardy, 1 heavy, 2 testudo, 3 phalanx, 4
//                 schiltrom, 5 scrub_dense modifier 3 or more, 6 sand 3 or
//                 more, 7 forest_dense 3 or more
//   badges_c      bit 0 ice-and-snow 3 or more, 1 scrub_dense -2 or less, 2
//                 sand -2 or less, 3 forest_dense -2 or less, 4 ice-and-snow
//                 -2 or less; bits 5-7 are the caller's and kept
//   category, training, discipline  copied from the type
// Main thread only.
#pragma once

#include <cstdint>

struct UNIT_SUMMARY {
  uint8_t attack = 0;
  uint8_t charge = 0;
  uint8_t armour = 0;
  uint8_t defence = 0;
  uint8_t shield = 0;
  uint8_t health = 0;
  uint16_t cost_2 = 0;
  uint16_t cost_3 = 0;
  uint8_t badges_a = 0;
  uint8_t badges_b = 0;
  uint8_t badges_c = 0;
  int32_t category = 0;
  int32_t training = 0;
  int32_t discipline = 0;
};

// Quality lists of the interface.
constexpr int32_t UNIT_QUALITIES_CAMPAIGN = 7;      // one per line, no armour qualities
constexpr int32_t UNIT_QUALITIES_CUSTOM_BATTLE = 8;  // joined by ", ", with armour qualities
