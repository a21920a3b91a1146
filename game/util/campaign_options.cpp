#include "game/util/campaign_options.h"

#include <cstring>

namespace {

struct CAMPAIGN_SWITCH {
  const char* name;
  uint8_t CAMPAIGN_OPTIONS::*member;
};

constexpr CAMPAIGN_SWITCH CAMPAIGN_SWITCHES[] = {
    {"strip_unit_ability_text", &CAMPAIGN_OPTIONS::strip_unit_ability_text},
    {"ai_can_win_campaign", &CAMPAIGN_OPTIONS::ai_can_win_campaign},
    {"prebattle_night_battle_tickbox", &CAMPAIGN_OPTIONS::prebattle_night_battle_tickbox},
    {"defeat_movie_vosk_style", &CAMPAIGN_OPTIONS::defeat_movie_vosk_style},
    {"ancillary_ui_vosk_style", &CAMPAIGN_OPTIONS::ancillary_ui_vosk_style},
    {"defeat_text_vosk_style", &CAMPAIGN_OPTIONS::defeat_text_vosk_style},
};

}  // namespace

bool CAMPAIGN_OPTIONS::apply_option(const char* word) {
  if (word == nullptr) return false;
  if (std::strcmp(word, "vosk") == 0) {
    *this = CAMPAIGN_OPTIONS{0, 0, 1, 1, 1, 1};
    return true;
  }
  if (std::strcmp(word, "kesh") == 0) {
    *this = CAMPAIGN_OPTIONS();
    return true;
  }
  if (word[0] != '+' && word[0] != '-') return false;
  for (const CAMPAIGN_SWITCH& entry : CAMPAIGN_SWITCHES) {
    if (std::strcmp(word + 1, entry.name) == 0) {
      this->*entry.member = word[0] == '+' ? 1 : 0;
      return true;
    }
  }
  return false;
}
