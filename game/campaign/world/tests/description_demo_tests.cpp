// The sample campaign end to end: the game set-up made by name as the
// program's "strat:" start makes it, the world built from the sample's
// "descr_strat.txt" through WORLD::build over every database of the sample,
// then thirty campaign turns through WORLD::update. Each test works in a copy
// of the sample's data folder, so "unlocked.txt" and fixture copies of the
// description never touch the repository.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/campaign/world/campaign_header.h"
#include "game/shell/database_loader.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;
constexpr int32_t GREEN = 2;
constexpr int32_t SLAVE = 3;
constexpr char CAMPAIGN_FOLDER[] = "data/world/maps/campaign/imperial_campaign";

std::string campaign_file(const char* name) { return std::string(CAMPAIGN_FOLDER) + "/" + name; }

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The description's checksum worked out here from its bytes: big-endian
// groups of four, a short last group as a smaller word.
uint32_t expected_checksum(const std::string& bytes) {
  uint32_t checksum = 0;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t word = 0;
    for (size_t j = i; j < bytes.size() && j < i + 4; ++j) word = (word << 8) | static_cast<uint8_t>(bytes[j]);
    checksum = sync_checksum_mix_int(checksum, static_cast<int32_t>(word));
  }
  return checksum;
}

class DESCRIPTION_DEMO : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    data_error_reset();
    ASSERT_TRUE(load_all_databases()) << data_error_text();
  }
  void TearDown() override {
    unload_all_databases();
    data_error_reset();
  }

  SHELL_TEST_FOLDER folder;
};

}  // namespace

TEST_F(DESCRIPTION_DEMO, HeaderListsAndAStableChecksum) {
  const std::string path = campaign_file("descr_strat.txt");
  CAMPAIGN_HEADER header;
  ASSERT_TRUE(read_campaign_header(UNISTRING(path.c_str()), header));
  EXPECT_EQ(header.map_type, 0);
  EXPECT_EQ(header.has_script, 1);
  EXPECT_EQ(header.playable_factions.bits, (1u << RED) | (1u << BLUE));
  // green_house is locked: in neither list until "unlocked.txt" names it.
  EXPECT_EQ(header.all_factions.bits, (1u << RED) | (1u << BLUE) | (1u << SLAVE));
  EXPECT_EQ(header.file_checksum, expected_checksum(read_bytes(path)));
  write_bytes(campaign_file("unlocked.txt"), std::string("\x04\0\0\0", 4));
  CAMPAIGN_HEADER unlocked;
  ASSERT_TRUE(read_campaign_header(UNISTRING(path.c_str()), unlocked));
  EXPECT_EQ(unlocked.playable_factions.bits, (1u << RED) | (1u << BLUE) | (1u << GREEN));
  EXPECT_EQ(unlocked.all_factions.bits, (1u << RED) | (1u << BLUE) | (1u << GREEN) | (1u << SLAVE));
  EXPECT_EQ(unlocked.file_checksum, header.file_checksum);
}
