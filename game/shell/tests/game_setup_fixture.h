// Test helper of the game set-up tests: a working folder holding a small
// game (three factions and the rebels, a battle "hill_fort", a campaign "small_campaign"
// and a custom battle "custom/river"), with the faction ids loaded and the
// front-end switches at their start values for the test's lifetime.
#pragma once

#include <string>

#include "game/db/campaign/faction_db.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/shell/tests/shell_test_folder.h"

class GAME_SETUP_FIXTURE : public SHELL_TEST_FOLDER {
 public:
  GAME_SETUP_FIXTURE() {
    static const char* const ids[] = {"romans", "gauls", "carthage", "slave"};
    faction_db().set_faction_ids(ids, 4);
    front_end_flags_reset();
    write_text("data/world/maps/battle/hill_fort/descr_battle.txt", battle_description(""));
    write_text("data/world/maps/battle/custom/river/descr_battle.txt", battle_description(""));
    write_text("data/world/maps/battle/custom/river/map.rwm", "RIVERMAP");
    write_text(
        "data/world/maps/campaign/small_campaign/descr_strat.txt",
        "campaign\noptions vosk +strip_unit_ability_text\nplayable\n romans\n gauls\nend\nunlockable\nend\n"
        "nonplayable\n carthage\nend\nstart_date -2 summer\nend_date 10 winter\n"
        "faction\tromans\nfaction\tgauls\nfaction\tcarthage\n");
    write_text("data/world/maps/base/map.rwm", "BASEMAP!");
  }
  ~GAME_SETUP_FIXTURE() {
    faction_db().unload();
    front_end_flags_reset();
  }

  // A battle description whose playable factions are romans and gauls.
  static std::string battle_description(const char* extra) {
    return std::string(
               "battle\nplayable\n romans\n gauls\nend\nunlockable\nend\nnonplayable\n carthage\nend\n") +
           extra;
  }
};
