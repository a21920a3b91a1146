#include "game/util/text/version_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/campaign/world/world.h"
#include "game/shell/tests/byte_form_files.h"

namespace {

std::vector<uint8_t> key_entry(const std::string& key, uint32_t version) {
  std::vector<uint8_t> bytes(key.begin(), key.end());
  bytes.push_back(0);
  push_u32(bytes, version);
  return bytes;
}

std::vector<uint8_t> block(uint32_t longest, uint32_t count,
                           std::initializer_list<std::vector<uint8_t>> entries) {
  std::vector<uint8_t> bytes;
  push_u32(bytes, longest);
  push_u32(bytes, count);
  for (const auto& entry : entries) bytes.insert(bytes.end(), entry.begin(), entry.end());
  return bytes;
}

TEST(VersionRegistry, WritesTheVersionBlockInSlotOrder) {
  BYTE_FORM_FILES files;
  VERSION_REGISTRY registry;
  // Home slots of 70: "C" 67 % 70 = 67, "AB" (65 + 66 << 16) % 70 = 1.
  registry.register_version("C", 2);
  registry.register_version("AB", 1);
  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { EXPECT_TRUE(registry.write(file)); });
  const std::vector<uint8_t> expected = {2, 0, 0, 0, 2, 0, 0, 0, 'A', 'B', 0, 1, 0, 0, 0, 'C', 0, 2, 0, 0, 0};
  EXPECT_EQ(bytes, expected);

  // Nothing registered: longest 0, count 0.
  VERSION_REGISTRY empty;
  EXPECT_EQ(files.written([&](OUTPUT_FILE& file) { empty.write(file); }), std::vector<uint8_t>(8, 0));
  OUTPUT_FILE closed;
  EXPECT_FALSE(registry.write(closed));
}

TEST(VersionRegistry, TheProgramsBlockHolds102KeysAndReadsBackThroughSavedVersion) {
  BYTE_FORM_FILES files;
  VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  // The world's keys come with the first world, which every save has.
  add_version_registration(world_register_versions);
  ASSERT_EQ(registry.key_count(), 102u);
  EXPECT_EQ(registry.current_version("CALENDER"), 3);
  EXPECT_EQ(registry.current_version("WORLD"), 27);
  EXPECT_EQ(registry.current_version("POSITION"), 1);  // registered by the game utilities

  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { registry.write(file); });
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], 29);  // "ATTACK_OUTLAW_FACTION_BUILDER", "WORLD_MAP_STREAMING_GAME_TILE"
  EXPECT_EQ(bytes[4], 102);

  VERSION_REGISTRY reader;
  EXPECT_EQ(reader.saved_version("WORLD"), -1);  // no save read yet
  INPUT_FILE input;
  ASSERT_TRUE(files.open(input, bytes));
  EXPECT_TRUE(reader.read(input));
  EXPECT_EQ(reader.saved_key_count(), 102u);
  EXPECT_EQ(reader.saved_version("WORLD"), 27);
  EXPECT_EQ(reader.saved_version("AI_SENATE_FACTION"), 12);
  EXPECT_EQ(reader.saved_version("ATTACK_OUTLAW_FACTION_BUILDER"), 2);
  EXPECT_EQ(reader.saved_version("NOT_A_KEY"), -1);
  EXPECT_EQ(reader.current_version("WORLD"), -1);  // writing and reading use separate tables
}

TEST(VersionRegistry, KeysInAnotherOrderGiveTheSameAnswers) {
  BYTE_FORM_FILES files;
  std::vector<uint8_t> forward =
      block(5, 3, {key_entry("WORLD", 27), key_entry("ARMY", 2), key_entry("UNIT", 2)});
  std::vector<uint8_t> backward =
      block(5, 3, {key_entry("UNIT", 2), key_entry("ARMY", 2), key_entry("WORLD", 27)});
  for (const auto& bytes : {forward, backward}) {
    VERSION_REGISTRY registry;
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, bytes));
    ASSERT_TRUE(registry.read(input));
    EXPECT_EQ(registry.saved_version("WORLD"), 27);
    EXPECT_EQ(registry.saved_version("ARMY"), 2);
    EXPECT_EQ(registry.saved_version("UNIT"), 2);
  }
}

TEST(VersionRegistry, DamagedBlocksFailAndLeaveNoSavedVersions) {
  BYTE_FORM_FILES files;
  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> cut_in_key = block(5, 1, {});
  cut_in_key.insert(cut_in_key.end(), {'W', 'O', 'R'});
  std::vector<uint8_t> cut_in_version = block(5, 1, {});
  cut_in_version.insert(cut_in_version.end(), {'W', 'O', 'R', 'L', 'D', 0, 27, 0});
  const CASE cases[] = {
      {"counts cut short", {5, 0, 0, 0, 1, 0}},
      {"key overruns its cell", block(3, 1, {key_entry("WORLD", 27)})},
      {"more keys than bytes", block(5, 1000, {key_entry("WORLD", 27)})},
      {"key length beyond the limit", block(100000, 1, {key_entry("WORLD", 27)})},
      {"count beyond the limit", block(5, 0xFFFFFFFF, {key_entry("WORLD", 27)})},
      {"cut inside a key", cut_in_key},
      {"cut inside a version", cut_in_version},
  };
  VERSION_REGISTRY registry;
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // A good block first, so the failure must empty what was there.
    INPUT_FILE good;
    ASSERT_TRUE(files.open(good, block(5, 1, {key_entry("WORLD", 27)})));
    ASSERT_TRUE(registry.read(good));
    ASSERT_EQ(registry.saved_version("WORLD"), 27);
    INPUT_FILE bad;
    ASSERT_TRUE(files.open(bad, c.bytes));
    EXPECT_FALSE(registry.read(bad));
    EXPECT_EQ(registry.saved_version("WORLD"), -1);
    EXPECT_EQ(registry.saved_key_count(), 0u);
  }
  // An empty block is a valid one.
  INPUT_FILE empty;
  ASSERT_TRUE(files.open(empty, block(0, 0, {})));
  EXPECT_TRUE(registry.read(empty));
  EXPECT_EQ(registry.saved_key_count(), 0u);
}

TEST(VersionRegistry, TheProgramRegistryIsMadeOnceAndMadeAgainAfterItsRelease) {
  VERSION_REGISTRY* first = &VERSION_REGISTRY::instance();
  EXPECT_EQ(first, &VERSION_REGISTRY::instance());
  add_version_registration(world_register_versions);
  add_version_registration(world_register_versions);  // kept once
  VERSION_REGISTRY::release_instance();
  EXPECT_EQ(VERSION_REGISTRY::instance().key_count(), 102u);  // the world's keys again
  EXPECT_EQ(VERSION_REGISTRY::instance().saved_version("WORLD"), -1);
}

}  // namespace
