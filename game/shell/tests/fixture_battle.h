// Test helpers of the shell tests that copy in and start the fixture battle
// (fixtures/replay_battle: "border_skirmish", romans and gauls playable),
// give it two armies and end it, and that write small pack archives into the
// working folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/battle/core/battle.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/util/faction_set.h"
#include "tools/map_painter/map_painter.h"
#include "tools/pack/pack_writer.h"

inline constexpr char FIXTURE_BATTLE_NAME[] = "border_skirmish";

// Starts the fixture battle set up by name, the local player in slot 0 and
// slot 1 in alliance 1 (the battle handler becomes the loading screen's target).
inline void start_fixture_battle() {
  GAME_SETUP setup;
  setup.set_up_by_name("", FIXTURE_BATTLE_NAME, true, false, true);
  ASSERT_EQ(setup.valid, 1);
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  FACTION_SET used(0), human(0);
  used.add(1);
  GAME_SETUP_SLOT::reset_all(slots, used, human);
  slots[1].set_alliance(1);
  ASSERT_TRUE(start_new_game(setup, slots, 0, program_check_log_settings, 0, nullptr));
}

// The campaign map the fixture battle's world is built on: 4 x 4 tiles of
// open sea, one sea region and no land regions.
inline constexpr char FIXTURE_BATTLE_MAP[] =
    "width 4\nheight 4\nregion s 41 140 220\n"
    "layer heights\n~~~~\n~~~~\n~~~~\n~~~~\nend\n"
    "layer ground_types\nOOOO\nOOOO\nOOOO\nOOOO\nend\n"
    "layer regions\nssss\nssss\nssss\nssss\nend\n";

// Copies the fixture's data folder into folder (its files replace those
// there) and paints its campaign map into the base map folder.
inline void copy_fixture_battle_data(const std::filesystem::path& folder) {
  std::filesystem::copy(
      std::filesystem::path(__FILE__).parent_path() / "fixtures" / "replay_battle", folder,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  MAP_PAINTING painting;
  std::string error;
  ASSERT_TRUE(map_painting_parse(FIXTURE_BATTLE_MAP, painting, error)) << error;
  const std::filesystem::path base = folder / "data" / "world" / "maps" / "base";
  std::filesystem::create_directories(base);
  ASSERT_TRUE(map_painting_write(painting, base.string(), error)) << error;
}

// Gives the started battle two armies of two units of four, in alliances 0 and 1.
inline void add_fixture_armies() {
  BATTLE* battle = get_battle();
  battle->add_army(0, 2, 4, 0, 0);
  battle->add_army(1, 2, 4, 0, 20000);
}

// Leaves no living soldier in the battle's army index.
inline void kill_fixture_army(uint32_t index) {
  ARMY* army = get_battle()->get_army(index);
  for (uint32_t u = 0; u < army->unit_count; ++u) {
    for (SOLDIER& soldier : army->units[u]->soldiers) soldier.alive = 0;
  }
}

// Writes data/<name> holding one entry named after the pack.
inline void write_data_pack(const std::string& name) {
  PACK_WRITER writer;
  const std::u16string entry = u"inside_" + std::u16string(name.begin(), name.end()) + u".txt";
  ASSERT_TRUE(writer.add_bytes(entry.c_str(), "x", 1));
  std::filesystem::create_directories("data/packs");
  ASSERT_TRUE(writer.write(("data/" + name).c_str()));
}
