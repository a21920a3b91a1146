#include "game/ui/campaign_hud/strat_ui_stand_in.h"

namespace {

STRAT_UI* the_strat_ui = nullptr;

}  // namespace

STRAT_UI* get_strat_ui() { return the_strat_ui; }

void set_strat_ui(STRAT_UI* ui) { the_strat_ui = ui; }

CAMPAIGN_HUD_NOTES& campaign_hud_notes() {
  static CAMPAIGN_HUD_NOTES notes;
  return notes;
}

void campaign_hud_note_character(const CHARACTER* character) {
  campaign_hud_notes().characters.push_back(character);
}

void campaign_hud_note_settlement(const SETTLEMENT* settlement) {
  campaign_hud_notes().settlements.push_back(settlement);
}
