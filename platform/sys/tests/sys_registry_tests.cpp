#include "platform/sys/sys_registry.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/sys/tests/test_support.h"

namespace {

using namespace std::string_view_literals;

TEST(SysRegistry, KeyPathsThatLeaveTheStoreAreRefused) {
  const std::pair<std::string_view, bool> cases[] = {
      {"Software\\Hollowfen\\game", true},
      {"Software\\Hollowfen\\game\\timings", true},
      {"a..b\\...\\.", true},
      {"", true},
      {"..", false},
      {"Software\\..\\..\\x", false},
      {"Software/../x", false},
      {"Software\\x\\..", false},
      {"\\Software", false},
      {"/etc/passwd", false},
      {"C:\\Windows", false},
      {"c:relative", false},
      {"Soft\0ware"sv, false},
  };
  for (const auto& [path, allowed] : cases) {
    EXPECT_EQ(sys_registry_key_path_allowed(path), allowed) << std::string(path);
  }
}

class SysRegistryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.path.empty());
    folder_ = temp.path;
    config_home.set((folder_ + "/xdg").c_str());
  }
  static std::vector<std::string> list(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    return names;
  }

  TEST_FOLDER temp;
  ENVIRONMENT_VARIABLE_SCOPE config_home{"XDG_CONFIG_HOME"};
  ENVIRONMENT_VARIABLE_SCOPE home{"HOME"};
  std::string folder_;  // temp.path
};

TEST_F(SysRegistryStore, FileFormatIsOneEscapedLinePerValue) {
  ASSERT_TRUE(sys_registry_write("Software\\Hollowfen\\game\\timings", "load", "12"));
  ASSERT_TRUE(sys_registry_write("Software\\Hollowfen\\game", "a=b", "x\ny\\z=w"));
  std::string store = folder_ + "/xdg/valdrec/registry.txt";
  EXPECT_EQ(read_test_file(store),
            "Software\\\\Hollowfen\\\\game\\\\timings\\\\load=12\n"
            "Software\\\\Hollowfen\\\\game\\\\a\\=b=x\\ny\\\\z\\=w\n");
  // Written by rename: no temporary file is left behind.
  EXPECT_EQ(list(folder_ + "/xdg/valdrec"), (std::vector<std::string>{"registry.txt"}));
  char text[64];
  ASSERT_TRUE(sys_registry_read("Software\\Hollowfen\\game", "a=b", text, sizeof text));
  EXPECT_STREQ(text, "x\ny\\z=w");
}

TEST_F(SysRegistryStore, ReadsRespectTheCapacity) {
  ASSERT_TRUE(sys_registry_write("k", "v", "12345"));
  char text[6];
  EXPECT_TRUE(sys_registry_read("k", "v", text, 6));
  EXPECT_STREQ(text, "12345");
  EXPECT_FALSE(sys_registry_read("k", "v", text, 5));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(sys_registry_read("k", "missing", text, 6));
  EXPECT_FALSE(sys_registry_read("k", "v", text, 0));
}

TEST_F(SysRegistryStore, RefusedPathsNeitherReadNorWrite) {
  EXPECT_FALSE(sys_registry_write("..\\outside", "v", "x"));
  EXPECT_FALSE(sys_registry_write("/tmp", "v", "x"));
  EXPECT_FALSE(sys_registry_write("k", "..", "x"));
  EXPECT_FALSE(sys_registry_write("k", "v\0w"sv, "x"));
  EXPECT_FALSE(sys_registry_write("k", "v", "x\0y"sv));
  char text[8] = "junk";
  EXPECT_FALSE(sys_registry_read("..\\outside", "v", text, sizeof text));
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(list(folder_ + "/xdg").empty());
}

TEST_F(SysRegistryStore, MalformedLinesAreSkippedAndKept) {
  ASSERT_TRUE(sys_registry_write("k", "v", "1"));
  std::string store = folder_ + "/xdg/valdrec/registry.txt";
  {
    std::ofstream out(store, std::ios::app | std::ios::binary);
    out << "no separator here\n\nk\\\\w=2";  // last line without a line end
  }
  char text[8];
  EXPECT_TRUE(sys_registry_read("k", "w", text, sizeof text));
  EXPECT_STREQ(text, "2");
  ASSERT_TRUE(sys_registry_write("k", "v", "3"));
  EXPECT_TRUE(sys_registry_read("k", "v", text, sizeof text));
  EXPECT_STREQ(text, "3");
  EXPECT_TRUE(sys_registry_read("k", "w", text, sizeof text));
  EXPECT_STREQ(text, "2");
}

TEST_F(SysRegistryStore, StoreFolderFollowsTheEnvironment) {
  char path[512];
  ASSERT_TRUE(sys_registry_store_path(path, sizeof path));
  EXPECT_EQ(std::string(path), folder_ + "/xdg/valdrec/registry.txt");
  // A relative XDG_CONFIG_HOME is not valid; the home folder's .config is used.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", folder_.c_str(), 1);
  ASSERT_TRUE(sys_registry_store_path(path, sizeof path));
  EXPECT_EQ(std::string(path), folder_ + "/.config/valdrec/registry.txt");
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(sys_registry_store_path(path, sizeof path));
  EXPECT_EQ(std::string(path), folder_ + "/.config/valdrec/registry.txt");
  EXPECT_FALSE(sys_registry_store_path(path, 8));
}

}  // namespace
