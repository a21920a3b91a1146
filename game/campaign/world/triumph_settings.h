// The triumph settings of "descr_triumphs.txt": four triumph goals and three
// triumph boundaries, seven signed program-wide values, 0 at program start.
//
// TRIUMPH_SETTINGS fields, in order (keyword in the file):
//   first_to_britain          "First_to_Britain"
//   first_to_cyprus           "First_to_Cyprus"
//   hold_gaul_iberia_britain  "Hold_Gaul_Iberia_Britain"
//   hold_all_wonders          "Hold_all_wonders"
//   triumph_boundary_1..3     "triumph_boundary_1" .. "triumph_boundary_3"
//
// The keywords are searched for in that order, each from the line where the
// previous one was found: lines between them are ignored, and a keyword out
// of order, a missing one or a missing file fails the read (the start-up
// loader then stops). A keyword without a number reads 0. Main thread only.
#pragma once

#include <cstdint>

class SCRIPT_READER;

struct TRIUMPH_SETTINGS {
  int32_t first_to_britain = 0;
  int32_t first_to_cyprus = 0;
  int32_t hold_gaul_iberia_britain = 0;
  int32_t hold_all_wonders = 0;
  int32_t triumph_boundary_1 = 0;
  int32_t triumph_boundary_2 = 0;
  int32_t triumph_boundary_3 = 0;
};

extern TRIUMPH_SETTINGS triumph_settings;

// Reads the settings from reader; false when a keyword is not found (the
// values read before it keep their new values).
bool read_triumph_settings(SCRIPT_READER& reader);
// Reads "descr_triumphs.txt" through the data-file rule.
bool read_triumph_settings();
