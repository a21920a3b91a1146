#include "game/ui/campaign_hud/strat_ui_stand_in.h"

namespace {

STRAT_UI* the_strat_ui = nullptr;

}  // namespace

STRAT_UI* get_strat_ui() { return the_strat_ui; }

void set_strat_ui(STRAT_UI* ui) { the_strat_ui = ui; }
