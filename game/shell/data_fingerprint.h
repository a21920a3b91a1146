// DATA_FINGERPRINT: the data a game was set up with, so that two machines (or
// a game and its replay) can tell whether they hold the same data.
//
// Fields, in order:
//   combined     the fingerprint value: values[0] folded with values[1],
//                values[2] and values[3] in turn (sync_checksum_mix_int)
//   data_folder  the data folder text of get_data_folder ("data" or the mod
//                folder's "%s/data")
//   values       [0] every 16-bit character of data_folder folded from 0;
//                [1] the unit database's data checksum word; [2] the
//                animation pack's; [3] 0
//
// The two data checksum words are kept by their loaders in the program-wide
// words below (0 until those loaders exist and run). Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"

// The unit database's and the animation pack's data checksum words.
extern uint32_t unit_db_data_checksum;
extern uint32_t animation_pack_data_checksum;

struct DATA_FINGERPRINT {
  uint32_t combined = 0;
  UNISTRING data_folder;
  uint32_t values[4] = {};

  // Fills every field from the current data folder and checksum words.
  void compute();
  // Data folder texts equal and the four values equal (combined is not compared).
  bool matches(const DATA_FINGERPRINT& other) const;
};
