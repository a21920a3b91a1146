// Test helper: the sample game as a game start has it before the world is
// built, for tests working in a copy of the sample's data folder
// (SHELL_TEST_FOLDER::copy_sample_data): the data-error report reset, every
// database loaded and the front-end, campaign and battle blocks made.
// unload_sample_game clears the world and undoes the rest.
#pragma once

#include "game/campaign/world/world.h"
#include "game/shell/database_loader.h"
#include "game/shell/static_blocks.h"
#include "game/util/text/data_error.h"

// False when a database does not load (the data error tells why).
inline bool load_sample_game() {
  data_error_reset();
  if (!load_all_databases()) return false;
  create_front_end_block();
  create_campaign_block();
  create_battle_block();
  return true;
}

inline void unload_sample_game() {
  get_world()->clear();
  destroy_battle_block();
  destroy_campaign_block();
  destroy_front_end_block();
  unload_all_databases();
  data_error_reset();
}
