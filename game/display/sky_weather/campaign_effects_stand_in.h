// The campaign map's list of ambient effects, in its least form: nothing is
// shown yet, and the list only counts how often the world empties it (at the
// end of every campaign turn). The effects code replaces it here, under the
// same name. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CAMPAIGN_EFFECT_LIST {
 public:
  static void clear() { ++clears; }
  static uint32_t clears;
};

// The campaign map's disaster displays, recorded in order for tests: which
// call, the tile or point, the size or radius, the warning flag; the
// registered displays are numbered from 0.
enum DISASTER_DISPLAY_CALL : int32_t {
  DISPLAY_REGISTER = 0,
  DISPLAY_FLOOD = 1,
  DISPLAY_VOLCANO = 2,
  DISPLAY_ERUPTION_STEP = 3,
  DISPLAY_STORM = 4,
  DISPLAY_MAP_FIRE = 5,
  DISPLAY_STOP_VOLCANO = 6,
  DISPLAY_STOP_FLOOD = 7,
  DISPLAY_STOP_STORM = 8,
  DISPLAY_STOP_EARTHQUAKE = 9,
};
struct DISASTER_DISPLAY_NOTE {
  int32_t call = 0;
  int32_t kind = -1;  // registered displays: 3 earthquake, 1 eruption
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float size = 0.0f;
  int32_t flag = 0;
};
std::vector<DISASTER_DISPLAY_NOTE>& disaster_display_notes();
// A display record (kind, position (column, 0, row), radius): its number.
int32_t register_disaster_display(int32_t kind, float x, float y, float z, float radius);
void start_flood_display(int32_t x, int32_t y, int32_t size);
void start_volcano_display(int32_t volcano, int32_t value, int32_t warning);
void volcano_eruption_step();
void start_storm_display(int32_t x, int32_t y);
void start_map_fire(float x, float y, float z, float size, int32_t first);
void stop_volcano_display();
void stop_flood_display();
void stop_storm_display();
void stop_earthquake_display();
