// STRAT_UI: the campaign HUD ("strat_ui"), in its least form
// (game/util/battlefield_object.h): the campaign-map handler's open makes it
// (a tracked allocation) and enters its root element into the UI manager,
// its close deletes it; every frame runs its frame pass. get_strat_ui
// answers null between.
// Main thread only.
#pragma once

#include <vector>

#include "game/util/battlefield_object.h"

inline constexpr char STRAT_UI_ROOT[] = "strat_ui";

BATTLEFIELD_OBJECT_STAND_IN(STRAT_UI);

STRAT_UI* get_strat_ui();
void set_strat_ui(STRAT_UI* ui);

// Objects on the campaign map display: the characters and settlements the
// campaign HUD is told are drawn this frame, in order (tests read and
// clear them).
class CHARACTER;
class SETTLEMENT;
struct CAMPAIGN_HUD_NOTES {
  std::vector<const CHARACTER*> characters;
  std::vector<const SETTLEMENT*> settlements;
};
CAMPAIGN_HUD_NOTES& campaign_hud_notes();
void campaign_hud_note_character(const CHARACTER* character);
void campaign_hud_note_settlement(const SETTLEMENT* settlement);
