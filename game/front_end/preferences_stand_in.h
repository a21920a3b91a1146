// The player preferences, in their least form until the front end reads and
// writes its preference files: every value holds its default (the values the
// automatic quality settings write at start-up replace them), and
// load_player_preferences reads nothing yet. The one record holds the
// display and quality settings and the values behind the default
// GAME_OPTIONS of a new game alike.
//
// PLAYER_PREFERENCES fields, in order (key in the preference file; default):
//   use_triple_buffer ("USE_TRIPLE_BUFFER"; 0)
//   strategy_32_bit, battle_32_bit ("STRATEGY_32_BIT", "BATTLE_32_BIT"; 1, 1)
//   smoke, splashes, shadows, gloss_mapping ("SMOKE", ...; 1, 1, 1, 0)
//   detailed_unit_shadows, stencil_shadows ("DETAILED_UNIT_SHADOWS", "STENCIL_SHADOWS"; 0, 0)
//   vegetation, multi_texture ("VEGETATION", "MULTI_TEXTURE"; 1, 1)
//   unit_size ("UNIT_SIZE"; 40, soldiers per unit scale)
//   morale, fatigue, limited_ammo ("MORALE", "FATIGUE", "LIMITED_AMMO"; 1, 1, 1)
//   supply, restrict_camera ("SUPPLY", "RESTRICT_CAMERA"; 0, 0)
//   default_battle_camera, fog_of_war ("DEFAULT_BATTLE_CAMERA", "FOG_OF_WAR"; 1, 1)
//   disable_events ("DISABLE_EVENTS"; 0)
//   no_campaign_battle_time_limit ("NO_CAMPAIGN_BATTLE_TIME_LIMIT"; 0)
//   option_check_box - the front-end check box behind GAME_OPTIONS::switch_15 (0)
//   option_list_choice - the front-end list choice behind GAME_OPTIONS::value_b (1)
//   cloud_transitions ("CLOUD_TRANSITIONS"; 1)
//   aa_quality ("AA_QUALITY"; 0 off, 1 low, 2 medium, 3 high; 0)
//   strategy_width, strategy_height ("STRATEGY_RESOLUTION"; 1024 x 768)
//   battle_width, battle_height ("BATTLE_RESOLUTION"; 1024 x 768)
//   strategy_resolution_custom, battle_resolution_custom - the player chose a
//       resolution of his own; the automatic settings then leave it (0, 0)
//   strategy_max_width, strategy_max_height ("STRATEGY_MAX_RESOLUTION"; 1600 x 1200)
//   battle_max_width, battle_max_height ("BATTLE_MAX_RESOLUTION"; 1600 x 1200)
//   unit_detail ("UNIT_DETAIL"; 0..5, 3)
//   building_detail ("BUILDING_DETAIL"; 0..5, 2) and building_detail_percent (50)
//   grass_distance ("GRASS_DISTANCE"; 0.0..500.0, 150.0)
//   desync ("DESYNC"; 0)
//   terrain_quality, vegetation_quality ("TERRAIN_QUALITY", "VEGETATION_QUALITY"; 1..3, 2)
//   effect_quality ("EFFECT_QUALITY"; 0..4, 2)
//   unit_use_shaders ("UNIT_USE_SHADERS"; 0)
//   use_widescreen ("USE_WIDESCREEN"; 0)
//   enable_audio ("ENABLE_AUDIO"; 1), master_volume ("MASTER_VOL"; 0..100, 100)
//   campaign_map_game_speed ("CAMPAIGN_MAP_GAME_SPEED"; 15)
//   campaign_map_camera ("CAMPAIGN_MAP_CAMERA"; 0)
//   auto_save ("AUTO_SAVE"; 0): the campaign saves itself at the end of turns
//   advisor_verbosity ("ADVISOR_VERBOSITY"; 3)
//   micromanage_all_settlements ("MICROMANAGE_ALL_SETTLEMENTS"; 0)
//   first_time_play ("FIRST_TIME_PLAY"; 1)
//   preferred_faction (21: none)
//   tga_capture_width ("TGA_CAPTURE_WIDTH"; 1024), tga_capture_aspect (1.333333),
//   tga_capture_input_scale (1), tga_capture_reserve_space (0)
//   options_ceiling - the highest of the first four choices the graphics
//       options screens offer (0..3; 3)
//
// One instance, player_preferences. Main thread only.
#pragma once

#include <cstdint>

struct PLAYER_PREFERENCES {
  uint8_t use_triple_buffer = 0;
  uint8_t strategy_32_bit = 1;
  uint8_t battle_32_bit = 1;
  uint8_t smoke = 1;
  uint8_t splashes = 1;
  uint8_t shadows = 1;
  uint8_t gloss_mapping = 0;
  uint8_t detailed_unit_shadows = 0;
  uint8_t stencil_shadows = 0;
  uint8_t vegetation = 1;
  uint8_t multi_texture = 1;
  uint32_t unit_size = 40;
  uint8_t morale = 1;
  uint8_t fatigue = 1;
  uint8_t limited_ammo = 1;
  uint8_t supply = 0;
  uint8_t restrict_camera = 0;
  uint8_t default_battle_camera = 1;
  uint8_t fog_of_war = 1;
  uint8_t disable_events = 0;
  uint8_t no_campaign_battle_time_limit = 0;
  uint8_t option_check_box = 0;
  uint32_t option_list_choice = 1;
  uint8_t cloud_transitions = 1;
  int32_t aa_quality = 0;
  uint16_t strategy_width = 1024;
  uint16_t strategy_height = 768;
  uint16_t battle_width = 1024;
  uint16_t battle_height = 768;
  uint8_t strategy_resolution_custom = 0;
  uint8_t battle_resolution_custom = 0;
  uint16_t strategy_max_width = 1600;
  uint16_t strategy_max_height = 1200;
  uint16_t battle_max_width = 1600;
  uint16_t battle_max_height = 1200;
  int32_t unit_detail = 3;
  int32_t building_detail = 2;
  int32_t building_detail_percent = 50;
  float grass_distance = 150.0f;
  uint8_t desync = 0;
  int32_t terrain_quality = 2;
  int32_t effect_quality = 2;
  int32_t vegetation_quality = 2;
  uint8_t unit_use_shaders = 0;
  uint8_t use_widescreen = 0;
  uint8_t enable_audio = 1;
  int32_t master_volume = 100;
  uint8_t campaign_map_game_speed = 15;
  int32_t campaign_map_camera = 0;
  uint8_t auto_save = 0;
  int32_t advisor_verbosity = 3;
  uint8_t micromanage_all_settlements = 0;
  uint8_t first_time_play = 1;
  int32_t preferred_faction = 21;
  int32_t tga_capture_width = 1024;
  float tga_capture_aspect = 1.333333f;
  int32_t tga_capture_input_scale = 1;
  uint8_t tga_capture_reserve_space = 0;
  int32_t options_ceiling = 3;
};

extern PLAYER_PREFERENCES player_preferences;

// Sets the player preferences up: the player file "%s/preferences/player.txt"
// under the mod folder and the preference keys. Reads nothing yet.
void load_player_preferences();

// Stores "BUILDING_DETAIL" (0..5, clamped) and its percentage 0, 25, 50, 75,
// 99 or 100.
void set_building_detail(int32_t level);
// Stores "GRASS_DISTANCE" kept within 0.0..500.0.
void set_grass_distance(float distance);
// Stores "STRATEGY_RESOLUTION" unless the campaign resolution is a custom
// one, raised to at least 1024 x 768.
void set_strategy_resolution(uint16_t width, uint16_t height);
// Stores "BATTLE_RESOLUTION" unless the battle resolution is a custom one.
void set_battle_resolution(uint16_t width, uint16_t height);

// Back to the defaults (tests).
void player_preferences_reset();
