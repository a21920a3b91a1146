// CAMPAIGN_OPTIONS: the six u8 switches of a campaign's "options" line, read
// by the campaign code through front_end_flag_bytes. They sit here because
// both the game set-up and the campaign description reader hold them.
//
// Fields, in order (default, the "kesh" preset: 1, 1, 0, 0, 0, 0):
//   strip_unit_ability_text, ai_can_win_campaign,
//   prebattle_night_battle_tickbox, defeat_movie_vosk_style,
//   ancillary_ui_vosk_style, defeat_text_vosk_style
// Main thread only.
#pragma once

#include <cstdint>

struct CAMPAIGN_OPTIONS {
  uint8_t strip_unit_ability_text = 1;
  uint8_t ai_can_win_campaign = 1;
  uint8_t prebattle_night_battle_tickbox = 0;
  uint8_t defeat_movie_vosk_style = 0;
  uint8_t ancillary_ui_vosk_style = 0;
  uint8_t defeat_text_vosk_style = 0;

  // One word of a campaign's "options" line: "vosk", "kesh", "+name",
  // "-name". False (nothing changed) for any other word.
  bool apply_option(const char* word);
};
