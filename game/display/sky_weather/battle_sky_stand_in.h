// The battle's sky, weather and ambient life, in their least form until the
// effects, sky and weather code is built. What the battlefield handler asks
// of them notes itself in the step trace (game/util/battlefield_object.h).
//
// LIVING_BREATHING_MANAGER (the ambient civilians), fields after the base:
//   mode, count     what open was given (mode 1 does not populate at once)
//   populated       populated at open (modes other than 1)
//   display_open    between open_display and close_display
//   refuse_display_open, refuse_display_close   test switches (static):
//                   "Failed to open the living breathing manager" and
//                   "Failed to close the living breathing manager"
// LEAF_EFFECT (the falling leaves) and CLOUD_SET: objects of one battle.
//
// BATTLE_SKY: what the battle statistics show of the sky and weather:
//   current and next cloud texture set names and counts, the weather's
//   three cloud colour components, the weather event's name, the time its
//   transition ends and the time of the next event, the sun's visible
//   proportion, the lighting's fog density and the wind level's name.
//
// Made by the battlefield open and deleted by its close (null between):
// living_breathing_manager, leaf_effect, cloud_set. One battle_sky().
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/util/battlefield_object.h"

struct LIVING_BREATHING_MANAGER : BATTLEFIELD_OBJECT {
  LIVING_BREATHING_MANAGER() : BATTLEFIELD_OBJECT("LIVING_BREATHING_MANAGER") {}
  void open_mode(int32_t open_mode_value, int32_t open_count);
  bool open_display();
  bool close_display();

  int32_t mode = 0;
  int32_t count = 0;
  bool populated = false;
  bool display_open = false;
  static bool refuse_display_open;
  static bool refuse_display_close;
};

BATTLEFIELD_OBJECT_STAND_IN(LEAF_EFFECT);
BATTLEFIELD_OBJECT_STAND_IN(CLOUD_SET);

struct BATTLE_SKY {
  std::string current_clouds = "default";
  int32_t current_cloud_count = 0;
  float cloud_colour[3] = {1.0f, 1.0f, 1.0f};
  std::string next_clouds = "default";
  int32_t next_cloud_count = 0;
  std::string weather_event = "clear";
  float transition_end = 0.0f;
  float next_event = 0.0f;
  float sun_proportion = 1.0f;
  float fog_density = 0.0f;
  std::string wind_level = "calm";
};

BATTLE_SKY& battle_sky();

extern LIVING_BREATHING_MANAGER* living_breathing_manager;
extern LEAF_EFFECT* leaf_effect;
extern CLOUD_SET* cloud_set;
