#include "zi_dudi/core/core_registry.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "platform/sys/tests/test_support.h"

namespace {

TEST(RegistryKeyPath, FromTheProgramFileName) {
  struct CASE {
    const char* program;
    const char* value_path;
    const char* key;
    const char* name;
  };
  const CASE cases[] = {
      {"C:\\Games\\game.exe", "timings\\load", "Software\\Hollowfen\\game\\timings", "load"},
      {"C:\\Games\\game.exe", "load", "Software\\Hollowfen\\game", "load"},
      {"C:\\Games\\game.exe", "\\load", "Software\\Hollowfen\\game", "load"},
      {"C:\\Games\\game.exe", "a\\b\\c", "Software\\Hollowfen\\game\\a\\b", "c"},
      {"C:\\Games\\game.exe", "\\a\\b", "Software\\Hollowfen\\game\\a", "b"},
      {"C:\\Games\\game.exe", "", "Software\\Hollowfen\\game", ""},
      {"/usr/games/valdrec", "timings\\load", "Software\\Hollowfen\\valdrec\\timings", "load"},
      {"/opt/x\\y/run.bin", "v", "Software\\Hollowfen\\run", "v"},
      {"a.exe", "v", "Software\\Hollowfen\\a", "v"},
      {".exe", "v", "Software\\Hollowfen\\.exe", "v"},  // not longer than 4: kept
      {"tool.x", "v", "Software\\Hollowfen\\tool.x", "v"},
      {"", "timings\\load", "Software\\Hollowfen\\Shared\\timings", "load"},
  };
  for (const CASE& c : cases) {
    registry_set_program_file(c.program);
    const char* name = nullptr;
    const char* key = registry_key_path(c.value_path, &name);
    ASSERT_NE(key, nullptr) << c.program << " " << c.value_path;
    EXPECT_STREQ(key, c.key) << c.program << " " << c.value_path;
    EXPECT_STREQ(name, c.name) << c.program << " " << c.value_path;
  }
  registry_set_program_file(nullptr);
}

TEST(RegistryKeyPath, RunningProgramHasAName) {
  registry_set_program_file(nullptr);
  std::string key = registry_key_path("x");
  EXPECT_EQ(key.rfind("Software\\Hollowfen\\", 0), 0u);
  EXPECT_NE(key, "Software\\Hollowfen\\");
}

TEST(RegistryKeyPath, PathTooLongForTheKeyBufferIsRefused) {
  registry_set_program_file("game.exe");
  std::string path(REGISTRY_KEY_BUFFER_SIZE, 'k');
  path += "\\value";
  EXPECT_EQ(registry_key_path(path.c_str()), nullptr);
  EXPECT_STREQ(registry_read_text(path.c_str(), "default"), "default");
  EXPECT_FALSE(registry_write_text(path.c_str(), "x"));
  // The next call starts from the root again.
  EXPECT_STREQ(registry_key_path("a\\b"), "Software\\Hollowfen\\game\\a");
  registry_set_program_file(nullptr);
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.path.empty());
    folder_ = temp.path;
    config_home.set((folder_ + "/config").c_str());
    registry_set_program_file("C:\\Games\\game.exe");
  }
  void TearDown() override { registry_set_program_file(nullptr); }
  TEST_FOLDER temp;
  ENVIRONMENT_VARIABLE_SCOPE config_home{"XDG_CONFIG_HOME"};
  std::string folder_;  // temp.path
};

TEST_F(Registry, WriteThenReadBack) {
  EXPECT_STREQ(registry_read_text("timings\\load", "none"), "none");
  ASSERT_TRUE(registry_write_text("timings\\load", "1200 340 55"));
  ASSERT_TRUE(registry_write_text("timings\\save", "80"));
  ASSERT_TRUE(registry_write_text("top", "level"));
  EXPECT_STREQ(registry_read_text("timings\\load", "none"), "1200 340 55");
  EXPECT_STREQ(registry_read_text("timings\\save", "none"), "80");
  EXPECT_STREQ(registry_read_text("top", "none"), "level");
  // Key and value names ignore case, as registry keys do.
  EXPECT_STREQ(registry_read_text("TIMINGS\\Load", "none"), "1200 340 55");
  ASSERT_TRUE(registry_write_text("timings\\load", "1"));
  EXPECT_STREQ(registry_read_text("timings\\load", "none"), "1");
  EXPECT_STREQ(registry_read_text("timings\\save", "none"), "80");
  // The store lives under the configuration folder, private to the user.
  struct stat info;
  ASSERT_EQ(stat((folder_ + "/config/valdrec/registry.txt").c_str(), &info), 0);
  ASSERT_EQ(stat((folder_ + "/config/valdrec").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(Registry, TextsWithSpecialCharactersRoundTrip) {
  const char* texts[] = {"a=b", "line1\nline2\r\n", "back\\slash\\", "\\n not a newline", "", "=\\=\\\\"};
  for (const char* text : texts) {
    ASSERT_TRUE(registry_write_text("odd\\value=name", text));
    EXPECT_STREQ(registry_read_text("odd\\value=name", "default"), text);
  }
}

TEST_F(Registry, ValuesLongerThan2047CharactersReadAsTheDefault) {
  std::string fits(REGISTRY_READ_BUFFER_SIZE - 1, 'x');
  std::string too_long(REGISTRY_READ_BUFFER_SIZE, 'y');
  ASSERT_TRUE(registry_write_text("long\\fits", fits.c_str()));
  ASSERT_TRUE(registry_write_text("long\\too_long", too_long.c_str()));
  EXPECT_EQ(std::string(registry_read_text("long\\fits", "d")), fits);
  EXPECT_STREQ(registry_read_text("long\\too_long", "d"), "d");
}

TEST_F(Registry, PathsThatTryToLeaveTheStoreAreRefused) {
  const char* refused[] = {"..\\..\\evil\\x", "a\\..\\b\\x", "a/../../x\\v", "..\\v", "t\\.."};
  for (const char* path : refused) {
    EXPECT_FALSE(registry_write_text(path, "bad")) << path;
    EXPECT_STREQ(registry_read_text(path, "default"), "default") << path;
  }
  struct stat info;
  EXPECT_NE(stat((folder_ + "/config/valdrec/registry.txt").c_str(), &info), 0);
  // Dots that are not a whole component are ordinary names.
  EXPECT_TRUE(registry_write_text("a..b\\...\\v", "fine"));
  EXPECT_STREQ(registry_read_text("a..b\\...\\v", "default"), "fine");
}

}  // namespace
