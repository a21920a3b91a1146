#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/event_images_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/stream_utils.h"

namespace {

// The sample's data in a test folder, with the cultures keshan and fenlander
// and the factions red_house (keshan) and green_house (fenlander).
class EventImages : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    folder.copy_sample_data();
    const char* cultures[] = {"keshan", "fenlander"};
    culture_db().set_culture_names(cultures, 2);
    const char* factions[] = {"red_house", "green_house"};
    faction_db().set_faction_ids(factions, 2);
    faction_db().descriptor(0)->culture = 0;
    faction_db().descriptor(1)->culture = 1;
  }
  void TearDown() override {
    unload_event_images();
    faction_db().unload();
    culture_db().unload();
    data_error_reset();
  }

  void write_text(const std::string& name, const std::string& text) {
    folder.write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  static int32_t kind(const char* name) { return event_images_db().event_index(name); }
  static std::string text(const UNISTRING* value) { return value ? unistring_to_narrow(*value) : "(null)"; }

  SHELL_TEST_FOLDER folder;
};

}  // namespace

TEST_F(EventImages, SampleRecordsTheirLayoutsAndTexts) {
  ASSERT_TRUE(load_event_images());
  EVENT_IMAGES_DB& database = event_images_db();
  ASSERT_EQ(database.get_count(), 4);
  EXPECT_EQ(kind("settlement_captured"), 0);
  EXPECT_EQ(kind("new_turn"), 4);
  EXPECT_EQ(kind("nothing"), EVENT_KIND_NONE);
  EXPECT_EQ(text(database.title("earthquake")), "Earthquake");

  const EVENT_MESSAGE_DESCRIPTION& captured = database.at(0);
  EXPECT_EQ(database.icon(kind("settlement_captured")), EVENT_ICON_MILITARY);
  ASSERT_NE(captured.builder, nullptr);
  EXPECT_EQ(captured.builder->justification, 3);
  EXPECT_EQ(captured.builder->heading_items, 3);
  EXPECT_EQ(captured.builder->importance, 1);
  ASSERT_EQ(captured.builder->objects.size(), 3u);
  EXPECT_STREQ(captured.builder->objects[2].text(), "string");

  const EVENT_MESSAGE_DESCRIPTION& rebellion = database.at(1);
  EXPECT_EQ(rebellion.icon, EVENT_ICON_SETTLEMENT);
  ASSERT_NE(rebellion.builder, nullptr);
  EXPECT_NE(rebellion.builder, captured.builder) << "a copy of its own";
  EXPECT_EQ(rebellion.builder->objects.size(), 3u);
  EXPECT_EQ(database.at(2).builder->justification, 0);

  EXPECT_FALSE(database.has_message(kind("marriage")));
  EXPECT_EQ(database.message_for_event(kind("marriage"), 0), nullptr);
  EXPECT_EQ(database.icon(kind("marriage")), EVENT_ICON_FACTION);
  EXPECT_EQ(database.icon(kind("new_turn")), EVENT_ICON_FACTION);
  EXPECT_NE(database.at(3).bodies[1], nullptr);

  // Bodies: the faction's culture, else culture 0's; the record's own layout.
  UI_MESSAGE_BUILDER* message = database.message_for_event(kind("settlement_captured"), 1);
  ASSERT_EQ(message, captured.builder);
  EXPECT_EQ(text(&message->body), "The town is ours; the marsh folk cheer.");
  EXPECT_EQ(message->faction, 1);
  message = database.message_for_event(kind("rebellion"), 1);
  EXPECT_EQ(text(&message->body), "The people have risen against their lord.");
  EXPECT_EQ(database.picture_record(kind("earthquake")), &database.at(2));
  EXPECT_EQ(database.picture_record(kind("new_turn")), &database.at(0));
}

TEST_F(EventImages, PicturePathsFallBackAlongTheChain) {
  ASSERT_TRUE(load_event_images());
  struct CASE {
    const char* picture;
    int32_t faction;
    const char* path;
  };
  const CASE cases[] = {
      {"settlement_captured", 1, "data/ui/generic/eventpics/settlement_captured.tga"},
      {"earthquake", 1, "data/ui/fenlander/eventpics/earthquake.tga"},
      {"earthquake", 0, "data/ui/keshan/eventpics/messenger.tga"},
      {"rebellion", 1, "data/ui/keshan/eventpics/messenger.tga"},
      {"ui/own/picture", 1, "ui/own/picture"},
  };
  for (const CASE& test : cases) {
    HASHED_STRING picture(test.picture);
    event_images_db().resolve_picture_path(picture, test.faction);
    EXPECT_STREQ(picture.text(), test.path) << test.picture;
  }
  std::filesystem::remove(std::filesystem::path(folder.path) / "data/ui/keshan/eventpics/messenger.tga");
  HASHED_STRING picture("rebellion");
  event_images_db().resolve_picture_path(picture, 1);
  EXPECT_STREQ(picture.text(), "data/ui/generic/placement_message.tga");
}

TEST_F(EventImages, PlaceholderBodyAndSharedLayoutRules) {
  write_text("data/descr_event_images.txt",
             "marriage\nheading_items -3\nfooter_items x\nformat\n{\ntitle\n}\n"
             "new_turn\nformat use earthquake\n"
             "earthquake\nformat use marriage\n"
             "rebellion\nformat use new_turn\n");
  // An unknown shared layout is a data error; reading goes on.
  ASSERT_TRUE(load_event_images());
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id earthquake requested.\n");
  EVENT_IMAGES_DB& database = event_images_db();
  ASSERT_EQ(database.get_count(), 4);
  EXPECT_EQ(database.at(0).builder->heading_items, -3);
  EXPECT_EQ(database.at(0).builder->footer_items, 0);
  EXPECT_EQ(database.at(0).builder->justification, 4);
  EXPECT_NE(database.at(1).builder, nullptr) << "an unknown record gives the first record's layout";
  EXPECT_NE(database.at(2).builder, nullptr);
  EXPECT_EQ(database.at(3).builder->objects.size(), 1u);
  // No body for the faction's culture nor for culture 0: the placeholder.
  const UI_MESSAGE_BUILDER* message = database.message_for_event(kind("marriage"), 0);
  EXPECT_EQ(text(&message->body), "TEMPORARY PLACEMENT STRING - ONLY USED WHEN NO MESSAGE STRING FOUND");
  message = database.message_for_event(kind("marriage"), 1);
  EXPECT_EQ(text(&message->body), "Two houses are joined.");
}

TEST_F(EventImages, ErrorsOfTheFile) {
  struct CASE {
    const char* text;
    bool loads;
    const char* error;
  };
  const CASE cases[] = {
      {"marriage\nicon faction\nformat\n{\n}\nunknown_event\n", false,
       "Script Error in data/descr_event_images.txt, at line 6, column 1.\n\nUnknown event string unknown_event"},
      {"marriage\nicon faction\nunknown_event\n", true, nullptr},
      {"marriage\nicon faction\n", true, nullptr},
      {"earthquake\nformat\n{\n}\nrebellion\nicon agent\nother line\n", true, nullptr},
  };
  for (const CASE& test : cases) {
    data_error_reset();
    write_text("data/descr_event_images.txt", test.text);
    EXPECT_EQ(load_event_images(), test.loads) << test.text;
    if (test.error) {
      EXPECT_STREQ(data_error_text(), test.error);
    } else {
      EXPECT_FALSE(data_error_reported()) << test.text;
    }
  }
  // A record without format line runs to the end of the file.
  EXPECT_EQ(event_images_db().get_count(), 2);
  EXPECT_FALSE(event_images_db().has_message(kind("rebellion")));
  EXPECT_EQ(event_images_db().icon(kind("rebellion")), EVENT_ICON_AGENT);
  EXPECT_TRUE(event_images_db().has_message(kind("earthquake")));

  // A first record sharing an unknown layout falls back on itself and gets
  // none; a record sharing that record's layout gets none either.
  data_error_reset();
  write_text("data/descr_event_images.txt", "marriage\nformat use nobody\nrebellion\nformat use marriage\n");
  EXPECT_TRUE(load_event_images());
  EXPECT_TRUE(data_error_reported());
  EXPECT_FALSE(event_images_db().has_message(kind("marriage")));
  EXPECT_FALSE(event_images_db().has_message(kind("rebellion")));

  data_error_reset();
  std::filesystem::remove(std::filesystem::path(folder.path) / "data/descr_event_images.txt");
  EXPECT_TRUE(load_event_images()) << "a missing file loads an empty table";
  EXPECT_EQ(event_images_db().get_count(), 0);
}

TEST_F(EventImages, TwoRecordsOfOneKindFail) {
  write_text("data/descr_event_images.txt", "marriage\nformat\n{\n}\nmarriage\n");
  EXPECT_FALSE(load_event_images());
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry marriage found in "
               "file data/descr_event_images.txt.\n");
}
