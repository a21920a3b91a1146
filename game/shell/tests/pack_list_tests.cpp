// Pack lists: groups mounted in their order, missing packs skipped, the
// chunks of the list, and disposal unmounting every member in order.
#include "game/shell/pack_list.h"

#include <gtest/gtest.h>

#include <string>

#include "game/shell/tests/fixture_battle.h"
#include "game/shell/tests/shell_test_folder.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/pack_file.h"

namespace {

TEST(PackList, BattlePacksMountInOrderAndMissingOnesAreSkipped) {
  SHELL_TEST_FOLDER folder;
  write_data_pack("packs/sprites_1.pak");
  write_data_pack("packs/models_unit_textures.pak");
  folder.write_text("data/packs/sprites_0.pak", "not a pack");
  const uint32_t before = pack_mounted_count();

  PACK_LIST* list = create_pack_list();
  mount_battle_packs(list);
  ASSERT_EQ(list->packs.count(), 2u);
  EXPECT_EQ(pack_mounted_count(), before + 2);
  EXPECT_TRUE(pack_contains(u"inside_packs/sprites_1.pak.txt"));
  EXPECT_TRUE(pack_contains(u"inside_packs/models_unit_textures.pak.txt"));
  dispose_pack_list(list);
  EXPECT_EQ(pack_mounted_count(), before);

  // None present: the list stays empty and files come from disk.
  std::filesystem::remove_all("data");
  list = create_pack_list();
  mount_battle_open_pack(list);
  mount_unit_texture_pack(list);
  EXPECT_EQ(list->packs.count(), 0u);
  dispose_pack_list(list);
}

TEST(PackList, NinePacksMakeTwoChunksAndAreUnmountedInMountOrder) {
  SHELL_TEST_FOLDER folder;
  const uint32_t before = pack_mounted_count();
  PACK_LIST* list = create_pack_list();
  for (int32_t i = 0; i < 9; ++i) {
    const std::string name = "packs/p" + std::to_string(i) + ".pak";
    write_data_pack(name);
    ASSERT_NE(pack_list_mount(list, name.c_str()), nullptr);
  }
  EXPECT_EQ(list->packs.count(), 9u);
  EXPECT_EQ(list->packs.capacity(), 8u + 16u);
  // The mount list holds them in mount order after whatever was mounted before.
  PACK_FILE* pack = pack_first_mounted();
  for (uint32_t i = 0; i < before; ++i) pack = pack_next_mounted(pack);
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(pack, list->packs.at(i));
    pack = pack_next_mounted(pack);
  }
  dispose_pack_list(list);
  EXPECT_EQ(pack_mounted_count(), before);
  dispose_pack_list(nullptr);
}

}  // namespace
