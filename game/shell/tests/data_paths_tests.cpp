// Data folders and mod paths: the mod candidate when the mod folder is in
// force and the thing exists, the base path otherwise, and paths too long for
// the 256-byte buffer refused rather than cut.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/shell/data_paths.h"
#include "game/shell/shell_options.h"
#include "game/shell/tests/shell_test_folder.h"
#include "tools/pack/pack_writer.h"
#include "zi_dudi/core/pack_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

std::string narrow(const UNISTRING& text) {
  std::string out;
  for (int i = 0; i < text.length(); ++i) out += static_cast<char>(text.char_at(i));
  return out;
}

class DATA_PATHS : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write_text("mod/data/a.txt", "mod");
    folder.write_text("data/a.txt", "base");
    folder.write_text("mod/data/tex.tga.dds", "dds");
    folder.write_text("mod/data/plain.tga", "tga");
    folder.write_text("mod/data/maps/river.TXT", "map");
    folder.make_folder("mod/data/empty_maps");
    folder.write_text("mod/data/world/maps/campaign/rebellion/landmarks.txt", "x");
    folder.write_text("mod/models/m.cas", "model");
    folder.make_folder("no_data_mod");
    set_mod_folder("mod");
  }
  SHELL_TEST_FOLDER folder;
};

}  // namespace

TEST_F(DATA_PATHS, TheModCopyWinsOnlyWhileTheModIsInForceAndTheThingExists) {
  struct CASE {
    const char* (*helper)(const char*);
    const char* name;
    const char* in_force;      // answer with the mod folder in force
    const char* not_in_force;  // answer without
  };
  const CASE cases[] = {
      {resolve_data_file_path, "a.txt", "mod/data/a.txt", "data/a.txt"},
      {resolve_data_file_path, "missing.txt", "data/missing.txt", "data/missing.txt"},
      {resolve_data_file_path, "maps", "data/maps", "data/maps"},  // a folder is no file
      {resolve_data_dir_path, "maps", "mod/data/maps", "data/maps"},
      {resolve_data_dir_path, "empty_maps", "mod/data/empty_maps", "data/empty_maps"},
      {resolve_data_dir_path, "maps/*.txt", "mod/data/maps/*.txt", "data/maps/*.txt"},  // any case
      {resolve_data_dir_path, "maps/r?ver.*", "mod/data/maps/r?ver.*", "data/maps/r?ver.*"},
      {resolve_data_dir_path, "maps/*.bmp", "data/maps/*.bmp", "data/maps/*.bmp"},
      {resolve_data_dir_path, "empty_maps/*", "data/empty_maps/*", "data/empty_maps/*"},
      {resolve_data_dir_path, "a.txt", "data/a.txt", "data/a.txt"},  // a file is no folder
      {resolve_texture_path, "tex.tga", "mod/data/tex.tga",
       "data/tex.tga"},  // found as .dds, answered without
      {resolve_texture_path, "plain.tga", "mod/data/plain.tga", "data/plain.tga"},
      {resolve_texture_path, "none.tga", "data/none.tga", "data/none.tga"},
      {resolve_default_campaign_file, "landmarks.txt", "mod/data/world/maps/campaign/rebellion/landmarks.txt",
       "data/world/maps/campaign/imperial_campaign/landmarks.txt"},
      {resolve_default_campaign_file, "other.txt", "data/world/maps/campaign/imperial_campaign/other.txt",
       "data/world/maps/campaign/imperial_campaign/other.txt"},
  };
  std::strcpy(default_campaign, "rebellion");
  for (const CASE& c : cases) {
    mod_in_force = 1;
    EXPECT_STREQ(c.helper(c.name), c.in_force) << c.name;
    mod_in_force = 0;
    EXPECT_STREQ(c.helper(c.name), c.not_in_force) << c.name;
  }
}

TEST_F(DATA_PATHS, TheDataFolderIsTheModsOnlyWhenItHasOne) {
  EXPECT_STREQ(get_data_folder(), "mod/data");
  set_mod_folder("no_data_mod");
  EXPECT_STREQ(get_data_folder(), "data");
  set_mod_folder(nullptr);
  EXPECT_STREQ(get_data_folder(), "data");
}

TEST_F(DATA_PATHS, ModPathsAnswerTheArgumentItselfWhenThereIsNoModCopy) {
  EXPECT_STREQ(resolve_mod_path("models/m.cas"), "mod/models/m.cas");
  const char* missing = "models/missing.cas";
  EXPECT_EQ(resolve_mod_path(missing), missing);
  mod_in_force = 0;
  const char* present = "models/m.cas";
  EXPECT_EQ(resolve_mod_path(present), present);

  mod_in_force = 1;
  UNISTRING path("models/m.cas");
  resolve_mod_path_unistring(path);
  EXPECT_EQ(narrow(path), "mod/models/m.cas");
  UNISTRING other("models/none.cas");
  resolve_mod_path_unistring(other);
  EXPECT_EQ(narrow(other), "models/none.cas");

  UNISTRING data_name("a.txt");
  resolve_data_path_unistring(data_name);
  EXPECT_EQ(narrow(data_name), "mod/data/a.txt");
  UNISTRING base_name("missing.txt");
  resolve_data_path_unistring(base_name);
  EXPECT_EQ(narrow(base_name), "data/missing.txt");
}

TEST_F(DATA_PATHS, PackedFilesCountAsPresent) {
  PACK_WRITER writer;
  ASSERT_TRUE(writer.add_bytes(u"mod/data/packed_only.txt", "p", 1));
  ASSERT_TRUE(writer.write(folder.file("test.pak").c_str()));
  PACK_FILE* pack = pack_mount(folder.wide("test.pak").c_str(), 0);
  ASSERT_NE(pack, nullptr);
  EXPECT_STREQ(resolve_data_file_path("packed_only.txt"), "mod/data/packed_only.txt");
  EXPECT_TRUE(pack_unmount(pack));
  EXPECT_STREQ(resolve_data_file_path("packed_only.txt"), "data/packed_only.txt");
}

TEST_F(DATA_PATHS, EachAnswerOverwritesTheSharedBuffer) {
  const char* first = resolve_data_file_path("a.txt");
  const char* second = resolve_data_file_path("b.txt");
  EXPECT_EQ(first, path_buffer);
  EXPECT_EQ(second, path_buffer);
  EXPECT_STREQ(first, "data/b.txt");
}

TEST_F(DATA_PATHS, UserFoldersAreMadeUnderTheModFolderWhatever) {
  set_mod_folder(nullptr);
  EXPECT_STREQ(mod_user_folder("saves"), "./saves");
  EXPECT_TRUE(folder.is_folder("saves"));
  set_mod_folder("fresh_mod");
  mod_in_force = 0;  // made whether in force or not
  EXPECT_STREQ(mod_user_folder("preferences"), "fresh_mod/preferences");
  EXPECT_TRUE(folder.is_folder("fresh_mod/preferences"));
  EXPECT_STREQ(mod_user_folder("preferences"), "fresh_mod/preferences");  // already there
}

TEST_F(DATA_PATHS, PathsTooLongForTheBufferAreRefusedNotCut) {
  // "data/" + 250 = 255 characters fits; one more does not.
  const std::string fits(250, 'f');
  const std::string too_long(251, 'f');
  EXPECT_EQ(std::string(resolve_data_file_path(fits.c_str())), "data/" + fits);
  EXPECT_STREQ(resolve_data_file_path(too_long.c_str()), "");
  EXPECT_STREQ(resolve_data_dir_path(too_long.c_str()), "");
  EXPECT_STREQ(resolve_texture_path(too_long.c_str()), "");
  EXPECT_STREQ(resolve_default_campaign_file(too_long.c_str()), "");

  // A mod candidate that would not fit counts as absent: the base path.
  const std::string long_mod(240, 'm');
  folder.make_folder(long_mod);
  ASSERT_TRUE(set_mod_folder(long_mod.c_str()));
  EXPECT_STREQ(resolve_data_file_path("some_long_name.txt"), "data/some_long_name.txt");
  const char* model = "models/some_model_name.cas";
  EXPECT_EQ(resolve_mod_path(model), model);
  EXPECT_STREQ(mod_user_folder("a_user_folder_name"), "");
  EXPECT_FALSE(set_mod_folder(std::string(256, 'm').c_str()));
  EXPECT_STREQ(mod_folder, long_mod.c_str());
}
