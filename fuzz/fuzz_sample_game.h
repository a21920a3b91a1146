// The sample game the world fuzz targets and the campaign benchmarks read
// against. fuzz_sample_folder: a private copy of the sample's data folder
// (made under /tmp from folder_template, which mkdtemp fills in, and made the
// working folder), every database loaded, the front end, campaign and battle
// blocks made. fuzz_sample_game: that, and the world set-up of a sample map
// set up by name as a game start makes it (every allowed faction in a slot,
// human the human player's faction). Any failure aborts the run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "game/campaign/world/world.h"
#include "game/shell/database_loader.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"

inline void fuzz_sample_folder(char* folder_template) {
  if (!mkdtemp(folder_template)) std::abort();
  std::filesystem::copy(std::filesystem::path(VALDREC_SOURCE_DIR) / "data",
                        std::filesystem::path(folder_template) / "data", std::filesystem::copy_options::recursive);
  if (chdir(folder_template) != 0) std::abort();
  if (!load_all_databases()) std::abort();
  create_front_end_block();
  create_campaign_block();
  create_battle_block();
}

inline WORLD_SETUP fuzz_sample_game(char* folder_template, const char* map, bool battle, int32_t human) {
  fuzz_sample_folder(folder_template);
  GAME_SETUP game;
  game.set_up_by_name("", map, battle, false, true);
  if (game.valid == 0) std::abort();
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  for (GAME_SETUP_SLOT& slot : slots) slot.clear();
  GAME_SETUP_SLOT::reset_all(slots, game.playable_factions, FACTION_SET(human));
  return world_setup_of(game, slots);
}
