// Opening, status, permissions, folders, walks and mappings for 16-bit names.
#include "platform/sys/sys_file.h"
#include "platform/sys/sys_path.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"

// A scratch folder holding DATA/Text/Foo.TXT ("foo").
class SysFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path.empty());
    root = folder.path;
    make_folder("DATA");
    make_folder("DATA/Text");
    write_file("DATA/Text/Foo.TXT", "foo");
  }
  void make_folder(const std::string& relative) { ASSERT_TRUE(folder.make_folder(relative)); }
  void write_file(const std::string& relative, const std::string& text) { folder.write_text(relative, text); }
  // The 16-bit name of a path below the scratch folder, Windows style.
  std::u16string name(const std::string& relative) {
    std::u16string out = sys_utf8_to_utf16((root + "/" + relative).c_str());
    for (char16_t& c : out)
      if (c == u'/') c = u'\\';
    return out;
  }
  bool exists(const std::string& relative) {
    struct stat info;
    return lstat((root + "/" + relative).c_str(), &info) == 0;
  }
  static std::string read_all(FILE* file) {
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, n);
    return text;
  }
  TEST_FOLDER folder;
  std::string root;  // folder.path
};

TEST_F(SysFile, OpenFindsAnyCase) {
  const char* spellings[] = {"DATA/Text/Foo.TXT", "data/text/foo.txt", "Data/TEXT/FOO.txt"};
  for (const char* spelling : spellings) {
    std::u16string wide = name(spelling);
    FILE* file = sys_file_open(wide.c_str(), "rb");
    ASSERT_NE(file, nullptr) << spelling;
    EXPECT_EQ(read_all(file), "foo");
    fclose(file);
  }
  FILE* file = sys_file_open_utf8((root + "\\data\\text\\foo.txt").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  fclose(file);
}

TEST_F(SysFile, OpenFailures) {
  EXPECT_EQ(sys_file_open(nullptr, "rb"), nullptr);
  EXPECT_EQ(sys_file_open(u"", "rb"), nullptr);
  EXPECT_EQ(sys_file_open(name("data/text/missing.txt").c_str(), "rb"), nullptr);
  EXPECT_EQ(sys_file_open(name("data/text/foo.txt").c_str(), nullptr), nullptr);
  // A folder is not a file, though fopen would take it.
  EXPECT_EQ(sys_file_open(name("data/text").c_str(), "rb"), nullptr);
  EXPECT_EQ(errno, EISDIR);
}

TEST_F(SysFile, WritingResolvesFirst) {
  // An existing file in another case is rewritten, not doubled.
  FILE* file = sys_file_open(name("data/text/FOO.txt").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fputs("new", file);
  fclose(file);
  EXPECT_FALSE(exists("DATA/Text/FOO.txt"));
  file = sys_file_open(name("data/text/foo.txt").c_str(), "ab");
  ASSERT_NE(file, nullptr);
  fputs("+", file);
  fclose(file);
  file = sys_file_open(name("DATA/Text/Foo.TXT").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(read_all(file), "new+");
  fclose(file);
  // A new file lands in the folder as it is on disk; it is found at once.
  file = sys_file_open(name("data/TEXT/Made.txt").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fclose(file);
  EXPECT_TRUE(exists("DATA/Text/Made.txt"));
  file = sys_file_open(name("DATA/TEXT/MADE.TXT").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  fclose(file);
  // No folder of that name in any case.
  EXPECT_EQ(sys_file_open(name("data/nowhere/x.txt").c_str(), "wb"), nullptr);
}

TEST_F(SysFile, StatusAttributesAndTime) {
  make_folder("DATA/.cache");
  write_file("DATA/.hidden", "12345");
  SYS_FILE_STATUS status;

  ASSERT_TRUE(sys_file_status(name("data/text/foo.txt").c_str(), &status));
  EXPECT_EQ(status.kind, SYS_FILE_KIND_FILE);
  EXPECT_EQ(status.size, 3u);
  EXPECT_TRUE(status.owner_read);
  EXPECT_TRUE(status.owner_write);
  EXPECT_EQ(status.attributes, SYS_ATTRIBUTE_ARCHIVE);

  ASSERT_TRUE(sys_file_status(name("data/.HIDDEN").c_str(), &status));
  EXPECT_EQ(status.size, 5u);
  EXPECT_EQ(status.attributes, SYS_ATTRIBUTE_HIDDEN | SYS_ATTRIBUTE_ARCHIVE);

  ASSERT_TRUE(sys_file_status(name("data/.cache").c_str(), &status));
  EXPECT_EQ(status.kind, SYS_FILE_KIND_FOLDER);
  EXPECT_EQ(status.attributes, SYS_ATTRIBUTE_HIDDEN | SYS_ATTRIBUTE_FOLDER);

  // "." and ".." are ordinary folders, not hidden ones.
  ASSERT_TRUE(sys_file_status(name("data/text/..").c_str(), &status));
  EXPECT_EQ(status.attributes, SYS_ATTRIBUTE_FOLDER);

  EXPECT_FALSE(sys_file_status(name("data/none").c_str(), &status));
  EXPECT_EQ(status.kind, SYS_FILE_KIND_NONE);
  EXPECT_FALSE(sys_file_status(nullptr, &status));

  ASSERT_TRUE(sys_file_set_time(name("data/text/FOO.TXT").c_str(), 1234567890));
  ASSERT_TRUE(sys_file_status(name("data/text/foo.txt").c_str(), &status));
  EXPECT_EQ(status.modified, 1234567890);
  EXPECT_FALSE(sys_file_set_time(name("data/none").c_str(), 5));
}

TEST_F(SysFile, PermissionsAndDelete) {
  std::u16string file = name("data/text/foo.txt");
  SYS_FILE_STATUS status;
  ASSERT_TRUE(sys_file_set_permissions(file.c_str(), true, false));
  ASSERT_TRUE(sys_file_status(file.c_str(), &status));
  EXPECT_TRUE(status.owner_read);
  EXPECT_FALSE(status.owner_write);
  EXPECT_EQ(status.attributes, SYS_ATTRIBUTE_READ_ONLY | SYS_ATTRIBUTE_ARCHIVE);
  struct stat info;
  ASSERT_EQ(stat((root + "/DATA/Text/Foo.TXT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);

  // A read-only file is kept, as on the systems the game came from.
  EXPECT_FALSE(sys_file_delete(file.c_str()));
  EXPECT_TRUE(exists("DATA/Text/Foo.TXT"));
  ASSERT_TRUE(sys_file_set_permissions(file.c_str(), true, true));
  EXPECT_TRUE(sys_file_delete(file.c_str()));
  EXPECT_FALSE(exists("DATA/Text/Foo.TXT"));
  EXPECT_FALSE(sys_file_delete(file.c_str()));
  EXPECT_FALSE(sys_file_delete(name("data/text").c_str()));
  EXPECT_FALSE(sys_file_set_permissions(file.c_str(), true, true));
}

TEST_F(SysFile, FoldersAndRename) {
  EXPECT_TRUE(sys_folder_create(name("data/Saves").c_str()));
  EXPECT_TRUE(exists("DATA/Saves"));
  EXPECT_FALSE(sys_folder_create(name("DATA/SAVES").c_str()));  // exists in another case
  EXPECT_FALSE(sys_folder_create(name("data/none/inner").c_str()));
  // The new folder is found at once through the cache.
  FILE* file = sys_file_open(name("data/saves/one.sav").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fclose(file);
  EXPECT_TRUE(exists("DATA/Saves/one.sav"));
  EXPECT_FALSE(sys_folder_remove(name("data/saves").c_str()));  // not empty

  // Case-only rename; rename onto an existing name fails.
  EXPECT_TRUE(sys_file_rename(name("data/saves/one.sav").c_str(), name("data/saves/One.SAV").c_str()));
  EXPECT_TRUE(exists("DATA/Saves/One.SAV"));
  EXPECT_FALSE(exists("DATA/Saves/one.sav"));
  EXPECT_FALSE(sys_file_rename(name("data/saves/one.sav").c_str(), name("data/text/FOO.txt").c_str()));
  EXPECT_TRUE(sys_file_rename(name("data/saves/one.sav").c_str(), name("DATA/TEXT/moved.sav").c_str()));
  EXPECT_TRUE(exists("DATA/Text/moved.sav"));

  EXPECT_TRUE(sys_folder_remove(name("DATA/SAVES").c_str()));
  EXPECT_FALSE(exists("DATA/Saves"));
  EXPECT_FALSE(sys_folder_remove(name("DATA/SAVES").c_str()));
}

TEST_F(SysFile, ReplaceTakesTheTargetsPlaceInAnyCaseAndNeverAFoldersPlace) {
  write_file("DATA/Text/new.tmp", "new");
  ASSERT_TRUE(sys_file_replace(name("data/text/NEW.TMP").c_str(), name("data/text/foo.txt").c_str()));
  EXPECT_FALSE(exists("DATA/Text/new.tmp"));
  EXPECT_FALSE(exists("DATA/Text/foo.txt"));  // the existing spelling is the one replaced
  FILE* file = sys_file_open(name("DATA/Text/Foo.TXT").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(read_all(file), "new");
  fclose(file);
  // A new name is made as given; a folder is never replaced.
  write_file("DATA/Text/second.tmp", "second");
  EXPECT_TRUE(sys_file_replace(name("data/text/second.tmp").c_str(), name("data/text/Fresh.sav").c_str()));
  EXPECT_TRUE(exists("DATA/Text/Fresh.sav"));
  write_file("DATA/Text/third.tmp", "third");
  EXPECT_FALSE(sys_file_replace(name("data/text/third.tmp").c_str(), name("data").c_str()));
  EXPECT_TRUE(exists("DATA/Text/third.tmp"));
  EXPECT_FALSE(sys_file_replace(name("data/text/none.tmp").c_str(), name("data/text/foo.txt").c_str()));
}

TEST_F(SysFile, WorkingAndAbsoluteFolders) {
  std::u16string current = sys_folder_current();
  ASSERT_FALSE(current.empty());
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  EXPECT_EQ(current, sys_utf8_to_utf16(cwd));
  EXPECT_EQ(sys_folder_absolute(u""), current);

  char* real_root = realpath(root.c_str(), nullptr);
  ASSERT_NE(real_root, nullptr);
  std::string expected = std::string(real_root) + "/DATA/Text";
  free(real_root);
  EXPECT_EQ(sys_folder_absolute(name("data/text/../TEXT/").c_str()), sys_utf8_to_utf16(expected.c_str()));
  EXPECT_EQ(sys_folder_absolute(name("data/text/foo.txt").c_str()), u"");  // a file
  EXPECT_EQ(sys_folder_absolute(name("data/none").c_str()), u"");

  std::u16string program = sys_program_path();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program[0], u'/');
  SYS_FILE_STATUS status;
  EXPECT_TRUE(sys_file_status(program.c_str(), &status));
  EXPECT_EQ(status.kind, SYS_FILE_KIND_FILE);
}

TEST_F(SysFile, WalkListsSortedWithoutChangingFolder) {
  write_file("DATA/Text/b.txt", "bb");
  write_file("DATA/Text/A.txt", "a");
  write_file("DATA/Text/.h", "");
  make_folder("DATA/Text/sub");
  std::u16string before = sys_folder_current();

  SYS_FOLDER_WALK* walk = sys_folder_walk_open(name("data/TEXT").c_str());
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(sys_folder_current(), before);
  std::vector<std::u16string> names;
  std::vector<uint8_t> attributes;
  SYS_FOLDER_ENTRY entry;
  while (sys_folder_walk_next(walk, &entry)) {
    names.push_back(entry.name);
    attributes.push_back(entry.attributes);
    if (entry.name == u"b.txt") {
      EXPECT_EQ(entry.size, 2u);
    }
  }
  EXPECT_FALSE(sys_folder_walk_next(walk, &entry));
  sys_folder_walk_close(walk);

  const std::vector<std::u16string> expected_names = {u".",     u"..",      u".h", u"A.txt",
                                                      u"b.txt", u"Foo.TXT", u"sub"};
  const std::vector<uint8_t> expected_attributes = {
      SYS_ATTRIBUTE_FOLDER,  SYS_ATTRIBUTE_FOLDER,  SYS_ATTRIBUTE_HIDDEN | SYS_ATTRIBUTE_ARCHIVE,
      SYS_ATTRIBUTE_ARCHIVE, SYS_ATTRIBUTE_ARCHIVE, SYS_ATTRIBUTE_ARCHIVE,
      SYS_ATTRIBUTE_FOLDER,
  };
  EXPECT_EQ(names, expected_names);
  EXPECT_EQ(attributes, expected_attributes);
  EXPECT_EQ(sys_folder_walk_open(name("data/none").c_str()), nullptr);
  EXPECT_EQ(sys_folder_walk_open(name("data/text/foo.txt").c_str()), nullptr);
  sys_folder_walk_close(nullptr);
}

TEST_F(SysFile, WalkSkipsEntriesThatVanished) {
  write_file("DATA/Text/gone.txt", "");
  SYS_FOLDER_WALK* walk = sys_folder_walk_open(name("data/text").c_str());
  ASSERT_NE(walk, nullptr);
  ASSERT_EQ(unlink((root + "/DATA/Text/gone.txt").c_str()), 0);
  std::vector<std::u16string> names;
  SYS_FOLDER_ENTRY entry;
  while (sys_folder_walk_next(walk, &entry)) names.push_back(entry.name);
  sys_folder_walk_close(walk);
  EXPECT_EQ(names, (std::vector<std::u16string>{u".", u"..", u"Foo.TXT"}));
}

TEST_F(SysFile, MappedFiles) {
  write_file("DATA/empty.bin", "");
  SYS_MAPPED_FILE map;
  ASSERT_TRUE(sys_file_map(name("data/text/foo.txt").c_str(), &map));
  ASSERT_EQ(map.size, 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.data), 3), "foo");
  sys_file_unmap(&map);
  EXPECT_EQ(map.data, nullptr);
  EXPECT_EQ(map.size, 0u);
  sys_file_unmap(&map);  // a cleared mapping is allowed

  ASSERT_TRUE(sys_file_map(name("DATA/EMPTY.BIN").c_str(), &map));
  EXPECT_NE(map.data, nullptr);
  EXPECT_EQ(map.size, 0u);
  sys_file_unmap(&map);

  EXPECT_FALSE(sys_file_map(name("data/text").c_str(), &map));
  EXPECT_EQ(map.data, nullptr);
  EXPECT_FALSE(sys_file_map(name("data/none.bin").c_str(), &map));
  EXPECT_FALSE(sys_file_map(nullptr, &map));
}
