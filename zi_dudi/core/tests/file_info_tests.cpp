// File information, attribute changes, folders and folder walks over a scratch folder.
#include "zi_dudi/core/file_info.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/sys_path.h"
#include "platform/sys/tests/test_folder.h"

static std::u16string text_of(const UNISTRING& s) { return std::u16string(s.chars(), s.length()); }

// A scratch folder:
//   Saves/              a.sav ("abc"), B.sav (""), .hidden ("h"), Sub/
//   Empty/
class FileInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path.empty());
    root = folder.path;
    make_folder("Saves");
    make_folder("Saves/Sub");
    make_folder("Empty");
    write_file("Saves/a.sav", "abc");
    write_file("Saves/B.sav", "");
    write_file("Saves/.hidden", "h");
  }
  void make_folder(const std::string& relative) { ASSERT_TRUE(folder.make_folder(relative)); }
  void write_file(const std::string& relative, const std::string& text) { folder.write_text(relative, text); }
  // A path below the scratch folder as the game writes it.
  UNISTRING path(const std::string& relative) {
    std::u16string text = sys_utf8_to_utf16((root + "/" + relative).c_str());
    for (char16_t& c : text)
      if (c == u'/') c = u'\\';
    return UNISTRING(text.c_str());
  }
  static std::u16string wide(const std::string& text) { return sys_utf8_to_utf16(text.c_str()); }
  // Every entry of a walk: names, and attribute bits in the same order.
  static void walk(DIRECTORY_ITERATOR& it, std::vector<std::u16string>* names, std::vector<uint8_t>* bits) {
    for (; it.is_valid(); it.next()) {
      FILE_INFO info = it.get_info();
      names->push_back(text_of(info.name));
      bits->push_back(info.attributes);
    }
  }
  TEST_FOLDER folder;
  std::string root;  // folder.path
};

struct INFO_CASE {
  const char* relative;  // path below the scratch folder
  bool exists;           // name set
  uint32_t size;         // bytes (folders: checked against stat)
  uint8_t attributes;    // expected bits
};

TEST_F(FileInfo, GetInfoTable) {
  ASSERT_EQ(chmod((root + "/Saves/B.sav").c_str(), 0444), 0);
  const uint8_t rw = FILE_INFO_READABLE | FILE_INFO_WRITABLE;
  const INFO_CASE cases[] = {
      {"Saves/a.sav", true, 3, FILE_INFO_ARCHIVE | rw},
      {"SAVES/A.SAV", true, 3, FILE_INFO_ARCHIVE | rw},  // any case
      {"Saves/B.sav", true, 0, FILE_INFO_READ_ONLY | FILE_INFO_ARCHIVE | FILE_INFO_READABLE},
      {"saves/.HIDDEN", true, 1, FILE_INFO_HIDDEN | FILE_INFO_ARCHIVE | rw},
      {"saves/sub", true, 0, FILE_INFO_FOLDER | rw},
      {"Saves/Sub/..", true, 0, FILE_INFO_FOLDER | rw},
      {"Saves/none.sav", false, 0, 0},
      {"Saves/a.sav/x", false, 0, 0},
  };
  for (const INFO_CASE& c : cases) {
    UNISTRING given = path(c.relative);
    FILE_INFO info = file_get_info(given);
    if (!c.exists) {
      EXPECT_EQ(info.name.length(), 0) << c.relative;
      EXPECT_EQ(info.size, 0u);
      EXPECT_EQ(info.time, 0u);
      EXPECT_EQ(info.attributes, 0u);
      continue;
    }
    EXPECT_EQ(text_of(info.name), text_of(given)) << c.relative;  // as given, not as on disk
    EXPECT_EQ(info.attributes, c.attributes) << c.relative;
    if ((c.attributes & FILE_INFO_FOLDER) == 0) {
      EXPECT_EQ(info.size, c.size) << c.relative;
    }
    EXPECT_GT(info.time, 0u);
  }
  struct stat status;
  ASSERT_EQ(stat((root + "/Saves/Sub").c_str(), &status), 0);
  EXPECT_EQ(file_get_info(path("saves/sub")).size, static_cast<uint32_t>(status.st_size));
  EXPECT_EQ(file_get_info(UNISTRING()).name.length(), 0);
}

TEST_F(FileInfo, UnreadableEntryStillExists) {
  ASSERT_EQ(chmod((root + "/Saves/Sub").c_str(), 0300), 0);
  FILE_INFO info = file_get_info(path("Saves/Sub"));
  EXPECT_GT(info.name.length(), 0);
  EXPECT_EQ(info.attributes, FILE_INFO_FOLDER | FILE_INFO_WRITABLE);
}

TEST_F(FileInfo, SetAttributesAndTime) {
  UNISTRING file = path("saves/a.sav");
  // Everything false but readable: read-only, no hidden/system/archive request.
  EXPECT_TRUE(file_set_attributes(file, true, false, false, false, false));
  FILE_INFO info = file_get_info(file);
  EXPECT_EQ(info.attributes & (FILE_INFO_READ_ONLY | FILE_INFO_READABLE | FILE_INFO_WRITABLE),
            FILE_INFO_READ_ONLY | FILE_INFO_READABLE);
  EXPECT_EQ(info.attributes & (FILE_INFO_HIDDEN | FILE_INFO_SYSTEM), 0);
  EXPECT_FALSE(file_delete(file));  // read-only files are kept
  // Requests Linux cannot keep are accepted; the permissions still change.
  EXPECT_TRUE(file_set_attributes(file, true, true, true, true, true));
  EXPECT_EQ(file_get_info(file).attributes, FILE_INFO_ARCHIVE | FILE_INFO_READABLE | FILE_INFO_WRITABLE);
  EXPECT_FALSE(file_set_attributes(path("saves/none"), true, true, false, false, false));

  // Times past 2038 fit the unsigned 32-bit field.
  const uint32_t times[] = {1, 1234567890u, 4000000000u};
  for (uint32_t t : times) {
    EXPECT_TRUE(file_set_time(file, t));
    EXPECT_EQ(file_get_info(path("SAVES/A.sav")).time, t);
  }
  EXPECT_FALSE(file_set_time(path("saves/none"), 5));
}

TEST_F(FileInfo, DeleteAndFolders) {
  EXPECT_TRUE(file_delete(path("SAVES/a.SAV")));
  EXPECT_EQ(file_get_info(path("Saves/a.sav")).name.length(), 0);
  EXPECT_FALSE(file_delete(path("Saves/a.sav")));
  EXPECT_FALSE(file_delete(path("Saves/Sub")));  // a folder

  EXPECT_TRUE(folder_create(path("saves/Presets")));
  EXPECT_NE(file_get_info(path("Saves/Presets")).attributes & FILE_INFO_FOLDER, 0);
  EXPECT_FALSE(folder_create(path("saves/PRESETS")));   // exists
  EXPECT_FALSE(folder_create(path("saves/no/inner")));  // parent missing
  EXPECT_FALSE(folder_remove(path("Saves")));           // not empty
  EXPECT_TRUE(folder_remove(path("SAVES/presets")));
  EXPECT_FALSE(folder_remove(path("SAVES/presets")));

  EXPECT_EQ(text_of(path_separator_string()), u"\\");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  EXPECT_EQ(text_of(folder_current()), wide(cwd));
}

TEST_F(FileInfo, LongPathsWork) {
  // Past the 260 characters some systems stop at.
  std::string relative = "Saves";
  while (relative.size() < 300) {
    relative += "/Folder_With_A_Long_Name_0123456789";
    make_folder(relative);
  }
  write_file(relative + "/deep.sav", "deep");
  UNISTRING deep = path(relative + "/DEEP.SAV");
  EXPECT_GT(deep.length(), 300);
  EXPECT_EQ(file_get_info(deep).size, 4u);
  DIRECTORY_ITERATOR it(path(relative));
  std::vector<std::u16string> names;
  std::vector<uint8_t> bits;
  walk(it, &names, &bits);
  EXPECT_EQ(names, (std::vector<std::u16string>{u".", u"..", u"deep.sav"}));
}

TEST_F(FileInfo, WalkListsEverythingAndKeepsWorkingFolder) {
  UNISTRING before = folder_current();
  DIRECTORY_ITERATOR it(path("saves"));
  EXPECT_EQ(text_of(it.folder), wide(root + "/Saves"));
  EXPECT_TRUE(it.wide);
  EXPECT_TRUE(folder_current().equals(before));
  ASSERT_TRUE(it.is_valid());
  std::vector<std::u16string> names;
  std::vector<uint8_t> bits;
  walk(it, &names, &bits);
  EXPECT_FALSE(it.is_valid());
  it.next();  // past the end: nothing happens
  EXPECT_FALSE(it.is_valid());
  EXPECT_EQ(names, (std::vector<std::u16string>{u".", u"..", u".hidden", u"a.sav", u"B.sav", u"Sub"}));
  EXPECT_EQ(bits,
            (std::vector<uint8_t>{FILE_INFO_FOLDER, FILE_INFO_FOLDER, FILE_INFO_HIDDEN | FILE_INFO_ARCHIVE,
                                  FILE_INFO_ARCHIVE, FILE_INFO_ARCHIVE, FILE_INFO_FOLDER}));

  DIRECTORY_ITERATOR empty(path("EMPTY"));
  names.clear();
  bits.clear();
  walk(empty, &names, &bits);
  EXPECT_EQ(names, (std::vector<std::u16string>{u".", u".."}));
}

TEST_F(FileInfo, WalkEntryCarriesSizeAndTime) {
  ASSERT_TRUE(file_set_time(path("Saves/a.sav"), 1500000000u));
  DIRECTORY_ITERATOR it(path("Saves"));
  while (it.is_valid() && !it.get_info().name.equals(UNISTRING(u"a.sav"))) it.next();
  ASSERT_TRUE(it.is_valid());
  FILE_INFO info = it.get_info();
  EXPECT_EQ(info.size, 3u);
  EXPECT_EQ(info.time, 1500000000u);
  it.close();
  EXPECT_FALSE(it.is_valid());
}

TEST_F(FileInfo, WalkThatCannotStart) {
  const char* folders[] = {"Saves/none", "Saves/a.sav"};
  for (const char* folder : folders) {
    DIRECTORY_ITERATOR it(path(folder));
    EXPECT_FALSE(it.is_valid()) << folder;
    EXPECT_EQ(it.folder.length(), 0) << folder;
  }
}

TEST_F(FileInfo, EmptyFolderNameWalksWorkingFolder) {
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
  ASSERT_EQ(chdir((root + "/Empty").c_str()), 0);
  std::vector<std::u16string> names;
  std::vector<uint8_t> bits;
  std::u16string folder;
  {
    DIRECTORY_ITERATOR it{UNISTRING()};
    folder = text_of(it.folder);
    walk(it, &names, &bits);
  }
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(folder, wide(root + "/Empty"));
  EXPECT_EQ(names, (std::vector<std::u16string>{u".", u".."}));
}

TEST_F(FileInfo, RestartAt) {
  DIRECTORY_ITERATOR first(path("Saves"));
  while (first.is_valid() && !first.get_info().name.equals(UNISTRING(u"B.sav"))) first.next();
  ASSERT_TRUE(first.is_valid());

  DIRECTORY_ITERATOR second(path("Empty"));
  second.restart_at(first);
  ASSERT_TRUE(second.is_valid());
  EXPECT_TRUE(second.folder.equals(first.folder));
  EXPECT_TRUE(second.get_info().name.equals(UNISTRING(u"B.sav")));
  second.next();
  EXPECT_TRUE(second.get_info().name.equals(UNISTRING(u"Sub")));

  // On itself: back to its own entry.
  first.restart_at(first);
  ASSERT_TRUE(first.is_valid());
  EXPECT_TRUE(first.get_info().name.equals(UNISTRING(u"B.sav")));

  // The entry was deleted since: the walk runs to its end.
  ASSERT_EQ(unlink((root + "/Saves/B.sav").c_str()), 0);
  second.restart_at(first);
  EXPECT_FALSE(second.is_valid());
}
