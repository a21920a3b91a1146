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

// ---- f26turn: the campaign AI's steps the world runs, counted.
// AI_CAMPAIGN_RESOURCES::turn_step: the resource step of the player set-up
// and of every faction turn's start. AI_CAMPAIGN::cycle_step: its work at
// the start of a cycle.
struct AI_CAMPAIGN_RESOURCES {
  void turn_step() { ++turn_steps; }
  uint32_t turn_steps = 0;
};
AI_CAMPAIGN_RESOURCES& ai_campaign_resources();
struct AI_CAMPAIGN {
  void cycle_step() { ++cycle_steps; }
  uint32_t cycle_steps = 0;
};
AI_CAMPAIGN& ai_campaign();
