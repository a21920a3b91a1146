// File and folder tests over mounted packs, the disk and the mod folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/util/mod_folder.h"
#include "game/util/text/file_checks.h"
#include "tools/pack/pack_writer.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/pack_file.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/core/wide_string.h"

namespace {

// A temporary folder with a few files and folders, and the mod folder
// cleared before and after.
class FILE_CHECKS : public ::testing::Test {
 protected:
  void SetUp() override {
    set_mod_folder(nullptr);
    folder.write("plain.txt", {'x'});
    folder.write("tex/x.tga.dds", {1});
    folder.write("tex/y.tga", {2});
    folder.write("mod/tex/z.tga.dds", {3});
    folder.write("mod/sub/m.txt", {4});
    folder.write("secret.txt", {5, 6, 7});
    std::filesystem::create_directories(folder.file("empty_folder"));
    std::filesystem::permissions(folder.file("secret.txt"), std::filesystem::perms::owner_write);
  }
  void TearDown() override { set_mod_folder(nullptr); }

  std::string path(const char* relative) const { return folder.file(relative); }
  UNISTRING wide(const char* relative) const { return UNISTRING(folder.wide(relative).c_str()); }

  TEST_FOLDER folder;
};

}  // namespace

TEST_F(FILE_CHECKS, ExistsAndReadableLookInPacksThenOnDisk) {
  PACK_WRITER writer;
  const char bytes[] = "in pack";
  ASSERT_TRUE(writer.add_bytes(u"util2_checks/only_in_pack.txt", bytes, sizeof bytes));
  ASSERT_TRUE(writer.write(path("test.pak").c_str()));
  PACK_FILE* pack = pack_mount(folder.wide("test.pak").c_str(), 0);
  ASSERT_NE(pack, nullptr);

  struct CASE {
    std::string name;
    bool exists;
    bool readable;
  };
  const CASE cases[] = {
      {"util2_checks/only_in_pack.txt", true, true},  // found in the pack, any case and separator
      {"UTIL2_CHECKS\\ONLY_IN_PACK.TXT", true, true},
      {path("plain.txt"), true, true},
      {path("secret.txt"), true, false},  // exists, owner may not read
      {path("empty_folder"), false, false},
      {path("missing.txt"), false, false},
      {"", false, false},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(file_exists(c.name.c_str()), c.exists) << c.name;
    EXPECT_EQ(file_exists_wide(UNISTRING(c.name.c_str())), c.exists) << c.name;
    EXPECT_EQ(file_is_readable(c.name.c_str()), c.readable) << c.name;
    EXPECT_EQ(file_is_readable_wide(UNISTRING(c.name.c_str())), c.readable) << c.name;
    std::u16string name16(c.name.begin(), c.name.end());
    SHARED_WIDE_STRING* shared = HF_NEW(SHARED_WIDE_STRING, name16.c_str());
    SHARED_WIDE_STRING::acquire(shared);
    EXPECT_EQ(file_exists_shared(shared), c.exists) << c.name;
    SHARED_WIDE_STRING::release(shared);
  }
  EXPECT_FALSE(file_exists_shared(nullptr));
  EXPECT_FALSE(file_exists(nullptr));
  EXPECT_TRUE(pack_unmount(pack));
  EXPECT_FALSE(file_exists("util2_checks/only_in_pack.txt"));
}

TEST_F(FILE_CHECKS, ReadableInJoinsFolderAndName) {
  EXPECT_TRUE(file_is_readable_in(folder.path.c_str(), "plain.txt"));
  EXPECT_TRUE(file_is_readable_in(path("tex").c_str(), "y.tga"));
  EXPECT_FALSE(file_is_readable_in(folder.path.c_str(), "secret.txt"));
  EXPECT_FALSE(file_is_readable_in(folder.path.c_str(), "missing.txt"));
}

TEST_F(FILE_CHECKS, ModTestsLookUnderTheModFolderOnlyWhenOneIsSet) {
  EXPECT_FALSE(file_is_readable_in_mod("sub", "m.txt"));
  set_mod_folder(path("mod").c_str());
  ASSERT_TRUE(mod_folder_set);
  EXPECT_STREQ(get_mod_folder(), path("mod").c_str());
  EXPECT_TRUE(file_is_readable_in_mod("sub", "m.txt"));
  EXPECT_FALSE(file_is_readable_in_mod("sub", "missing.txt"));
  set_mod_folder("");
  EXPECT_FALSE(mod_folder_set);
  EXPECT_FALSE(file_is_readable_in_mod("sub", "m.txt"));
}

TEST_F(FILE_CHECKS, TextureExistsAsDdsAsItselfOrUnderTheMod) {
  EXPECT_TRUE(texture_file_exists(path("tex/x.tga").c_str()));  // only x.tga.dds exists
  EXPECT_TRUE(texture_file_exists(path("tex/y.tga").c_str()));
  EXPECT_FALSE(texture_file_exists(path("tex/w.tga").c_str()));
  EXPECT_TRUE(texture_file_exists_wide(wide("tex/x.tga")));
  // Relative names are looked for under the mod folder too, once one is set.
  EXPECT_FALSE(texture_file_exists("tex/z.tga"));
  set_mod_folder(path("mod").c_str());
  EXPECT_TRUE(texture_file_exists("tex/z.tga"));
  EXPECT_TRUE(texture_file_exists_wide(UNISTRING("tex/z.tga")));
  EXPECT_FALSE(texture_file_exists("tex/q.tga"));
}

TEST_F(FILE_CHECKS, DirectoryAndSizeAskTheDiskOnly) {
  EXPECT_TRUE(is_directory(wide("empty_folder")));
  EXPECT_TRUE(is_directory(UNISTRING(folder.path.c_str())));
  EXPECT_FALSE(is_directory(wide("plain.txt")));
  EXPECT_FALSE(is_directory(wide("missing")));

  uint32_t size = 12345;
  EXPECT_TRUE(file_size(path("secret.txt").c_str(), &size));
  EXPECT_EQ(size, 3u);
  EXPECT_TRUE(file_size_wide(wide("plain.txt"), &size));
  EXPECT_EQ(size, 1u);
  size = 12345;
  EXPECT_FALSE(file_size(path("missing.txt").c_str(), &size));
  EXPECT_EQ(size, 12345u);  // left alone
}
