// AI_REGION_ANALYSER: the campaign AI's analysis of the map's regions, in
// its least form: the world's clear resets it and the end of a description
// read analyses the land regions; both are only counted. The campaign AI
// replaces it here, under that name.
//
// Fields, in order:
//   resets    reset calls since the program started
//   analyses  analyse_land_regions calls since the program started
// Main thread only.
#pragma once

#include <cstdint>

struct AI_REGION_ANALYSER {
  void reset() { ++resets; }
  void analyse_land_regions() { ++analyses; }

  uint32_t resets = 0;
  uint32_t analyses = 0;
};

// The one region analyser.
AI_REGION_ANALYSER& ai_region_analyser();

// ---- f26econ: income bonus ----
// The campaign AI's per-settlement income bonus for a faction (0 for the
// factions it exempts); tests set the answer of an index (0..20) with
// set_ai_faction_income_bonus, 0 by default.
int32_t ai_faction_income_bonus(int32_t faction);
void set_ai_faction_income_bonus(int32_t faction, int32_t bonus);
// ---- end f26econ ----
