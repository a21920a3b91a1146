#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/campaign/map/map_identity.h"
#include "game/campaign/strategy_map/tests/saved_record_files.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/mod_folder.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"

namespace {

std::string narrow(const UNISTRING& text) { return unistring_to_narrow(text); }

// The stream form of 16-bit texts: u16 length, then the units.
std::vector<uint8_t> texts_record(std::initializer_list<const char*> texts) {
  std::vector<uint8_t> bytes;
  for (const char* text : texts) {
    const size_t n = std::strlen(text);
    bytes.push_back(static_cast<uint8_t>(n));
    bytes.push_back(static_cast<uint8_t>(n >> 8));
    for (size_t i = 0; i < n; ++i) {
      bytes.push_back(static_cast<uint8_t>(text[i]));
      bytes.push_back(0);
    }
  }
  return bytes;
}

class MapIdentityRecord : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(files.use_program_versions()); }

  // The save read last held version of "WORLD_MAP_PARAMETERS" (none when
  // version is -1).
  void use_saved_version(int32_t version) {
    std::vector<uint8_t> block;
    const char key[] = "WORLD_MAP_PARAMETERS";
    push_u32(block, sizeof key - 1);
    push_u32(block, version < 0 ? 0 : 1);
    if (version >= 0) {
      block.insert(block.end(), key, key + sizeof key);
      push_u32(block, static_cast<uint32_t>(version));
    }
    ASSERT_TRUE(files.read_back(block, [](INPUT_STREAM& stream) { return VERSION_REGISTRY::instance().read(stream); }));
  }

  SAVED_RECORD_FILES files;
};

// Older records of the default campaign move it to the old campaign's
// folder; the separator rules follow the record's version.
TEST_F(MapIdentityRecord, EachVersionReadsItsFieldsAndMovesTheOldDefaultCampaign) {
  struct CASE {
    int32_t version;
    std::vector<uint8_t> record;
    const char* name;
    const char* folder;
  };
  const CASE cases[] = {
      {3, texts_record({"campaign/imperial_campaign", "imperial_campaign"}), "imperial_campaign",
       "campaign/imperial_campaign"},
      {2, texts_record({"campaign/imperial_campaign", "imperial_campaign"}), "imperial_campaign",
       "campaign/old_imperial_campaign"},
      {2, texts_record({"campaign/imperial_campaign", "fen"}), "fen", "campaign/imperial_campaign"},
      {2, texts_record({"imperial_campaign", "imperial_campaign"}), "imperial_campaign",
       "imperial_campaign/old_imperial_campaign"},
      {2, texts_record({"mods\\a/b\\imperial_campaign", "imperial_campaign"}), "imperial_campaign",
       "mods\\a/old_imperial_campaign"},
      {1, texts_record({"campaign\\imperial_campaign"}), "imperial_campaign", "campaign/old_imperial_campaign"},
      {1, texts_record({"imperial_campaign"}), "imperial_campaign", "/old_imperial_campaign"},
      {1, texts_record({"campaign/fen"}), "fen", "campaign/fen"},
      {1, texts_record({"campaign/Imperial_Campaign"}), "Imperial_Campaign", "campaign/Imperial_Campaign"},
      {1, texts_record({"campaign/"}), "", "campaign/"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + c.folder);
    use_saved_version(c.version);
    MAP_IDENTITY identity;
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, c.record));
    ASSERT_TRUE(identity.read_parameters(input));
    EXPECT_EQ(narrow(identity.name), c.name);
    EXPECT_EQ(narrow(identity.folder), c.folder);
    EXPECT_EQ(input.bytes_left(), 0u);
  }
}

TEST_F(MapIdentityRecord, WrittenRecordIsFolderThenNameAndReadsBack) {
  const MAP_IDENTITY identity(UNISTRING("imperial_campaign"), false, UNISTRING("imperial_campaign"));
  const std::vector<uint8_t> bytes =
      files.bytes_of([&](OUTPUT_FILE& file) { return identity.write_parameters(file); });
  EXPECT_EQ(bytes, texts_record({"campaign/imperial_campaign", "imperial_campaign"}));
  use_saved_version(3);
  MAP_IDENTITY read;
  ASSERT_TRUE(files.read_back(bytes, [&](INPUT_STREAM& stream) { return read.read_parameters(stream); }));
  EXPECT_TRUE(read.folder.equals(identity.folder));
  EXPECT_TRUE(read.name.equals(identity.name));
  OUTPUT_FILE closed;
  EXPECT_FALSE(identity.write_parameters(closed));
}

// An unknown version (or none) fails and closes the stream; a record cut
// anywhere fails and leaves the identity as it was.
TEST_F(MapIdentityRecord, UnknownVersionsAndCutRecordsFail) {
  const std::vector<uint8_t> record = texts_record({"campaign/fen", "fen"});
  for (int32_t version : {-1, 0, 4}) {
    SCOPED_TRACE(version);
    use_saved_version(version);
    MAP_IDENTITY identity;
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, record));
    EXPECT_FALSE(identity.read_parameters(input));
    EXPECT_FALSE(input.is_open());
  }
  for (int32_t version : {1, 2, 3}) {
    use_saved_version(version);
    const size_t whole = version == 1 ? 2 + 2 * 12 : record.size();
    for (size_t cut = 0; cut < whole; ++cut) {
      SCOPED_TRACE(std::to_string(version) + " cut at " + std::to_string(cut));
      MAP_IDENTITY identity(UNISTRING("kept"), true, UNISTRING("kept"));
      EXPECT_FALSE(files.read_back(std::vector<uint8_t>(record.begin(), record.begin() + cut),
                                   [&](INPUT_STREAM& stream) { return identity.read_parameters(stream); }));
      EXPECT_EQ(narrow(identity.folder), "battle/kept");
      EXPECT_EQ(narrow(identity.name), "kept");
    }
  }
}

// Folders below the data folder's "world/maps", the mod's first, and the
// lookup of a campaign file in the campaign's folder, else in "base".
TEST(MapFolders, IdentityFoldersAndFileLookup) {
  SHELL_TEST_FOLDER folder;
  folder.write_text("data/world/maps/campaign/fen/descr_terrain.txt", "x");
  folder.write_text("data/world/maps/base/descr_terrain.txt", "x");
  folder.write_text("data/world/maps/base/map_roughness.tga", "x");

  const MAP_IDENTITY campaign(UNISTRING("imperial_campaign"), false, UNISTRING("fen"));
  EXPECT_EQ(narrow(campaign.name), "imperial_campaign");
  EXPECT_EQ(narrow(campaign.folder), "campaign/fen");
  EXPECT_EQ(narrow(MAP_IDENTITY(UNISTRING("a"), true, UNISTRING("hill fort")).folder), "battle/hill fort");
  UNISTRING path;
  campaign.world_maps_path(path);
  EXPECT_EQ(narrow(path), "data/world/maps/campaign/fen");

  struct CASE {
    const char* file;
    bool found;
    const char* path;
  };
  const CASE cases[] = {
      {"descr_terrain.txt", true, "data/world/maps/campaign/fen/descr_terrain.txt"},
      {"map_roughness.tga", true, "data/world/maps/base/map_roughness.tga"},
      {"map_climates.tga", false, "data/world/maps/base/map_climates.tga"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(map_file_path(c.file, campaign.folder, path), c.found);
    EXPECT_EQ(narrow(path), c.path);
  }

  // A mod whose data holds the maps folder takes its place; one without
  // keeps the base game's.
  folder.make_folder("mymod/data/world/maps");
  ASSERT_TRUE(set_mod_folder("mymod"));
  campaign.world_maps_path(path);
  EXPECT_EQ(narrow(path), "mymod/data/world/maps/campaign/fen");
  EXPECT_FALSE(map_file_path("descr_terrain.txt", campaign.folder, path));
  EXPECT_EQ(narrow(path), "mymod/data/world/maps/base/descr_terrain.txt");
  ASSERT_TRUE(set_mod_folder("other"));
  campaign.world_maps_path(path);
  EXPECT_EQ(narrow(path), "data/world/maps/campaign/fen");
  set_mod_folder(nullptr);
}

}  // namespace
