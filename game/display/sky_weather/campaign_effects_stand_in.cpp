#include "game/display/sky_weather/campaign_effects_stand_in.h"

uint32_t CAMPAIGN_EFFECT_LIST::clears = 0;

std::vector<DISASTER_DISPLAY_NOTE>& disaster_display_notes() {
  static std::vector<DISASTER_DISPLAY_NOTE> notes;
  return notes;
}

namespace {

int32_t registered_displays = 0;

void note_display(int32_t call, float x, float y, float size, int32_t flag) {
  DISASTER_DISPLAY_NOTE note;
  note.call = call;
  note.x = x;
  note.z = y;
  note.size = size;
  note.flag = flag;
  disaster_display_notes().push_back(note);
}

}  // namespace

int32_t register_disaster_display(int32_t kind, float x, float y, float z, float radius) {
  DISASTER_DISPLAY_NOTE note;
  note.call = DISPLAY_REGISTER;
  note.kind = kind;
  note.x = x;
  note.y = y;
  note.z = z;
  note.size = radius;
  disaster_display_notes().push_back(note);
  return registered_displays++;
}

void start_flood_display(int32_t x, int32_t y, int32_t size) {
  note_display(DISPLAY_FLOOD, static_cast<float>(x), static_cast<float>(y), static_cast<float>(size), 0);
}

void start_volcano_display(int32_t volcano, int32_t value, int32_t warning) {
  note_display(DISPLAY_VOLCANO, static_cast<float>(volcano), 0.0f, static_cast<float>(value), warning);
}

void volcano_eruption_step() { note_display(DISPLAY_ERUPTION_STEP, 0.0f, 0.0f, 0.0f, 0); }

void start_storm_display(int32_t x, int32_t y) {
  note_display(DISPLAY_STORM, static_cast<float>(x), static_cast<float>(y), 0.0f, 0);
}

void start_map_fire(float x, float y, float z, float size, int32_t first) {
  DISASTER_DISPLAY_NOTE note;
  note.call = DISPLAY_MAP_FIRE;
  note.x = x;
  note.y = y;
  note.z = z;
  note.size = size;
  note.flag = first;
  disaster_display_notes().push_back(note);
}

void stop_volcano_display() { note_display(DISPLAY_STOP_VOLCANO, 0.0f, 0.0f, 0.0f, 0); }
void stop_flood_display() { note_display(DISPLAY_STOP_FLOOD, 0.0f, 0.0f, 0.0f, 0); }
void stop_storm_display() { note_display(DISPLAY_STOP_STORM, 0.0f, 0.0f, 0.0f, 0); }
void stop_earthquake_display() { note_display(DISPLAY_STOP_EARTHQUAKE, 0.0f, 0.0f, 0.0f, 0); }
