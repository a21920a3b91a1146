#include <gtest/gtest.h>

#include <string>

#include "game/campaign/strategy_map/map_features.h"
#include "game/db/campaign/landmark_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_memory.h"

namespace {

std::string narrow(const UNISTRING* text) { return text ? std::string(unistring_to_narrow(*text)) : "(null)"; }

class LandmarkResourceDb : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    model_db_clear_created();
  }
  void TearDown() override {
    landmark_db().unload();
    resource_db().unload();
    model_db_clear_created();
    data_error_reset();
  }

  bool read_landmarks(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_sm_landmarks.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return landmark_db().read(reader);
  }
  bool read_resources(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_sm_resources.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return resource_db().read(reader);
  }
};

TEST_F(LandmarkResourceDb, SampleFilesLoadWithTheirTextsAndModels) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(load_landmarks());
  ASSERT_TRUE(load_resources());
  EXPECT_FALSE(data_error_reported()) << data_error_text();

  const LANDMARK_DESCRIPTION& statue = *landmark_db().description(2);
  EXPECT_TRUE(statue.type_name.equals_text("statue"));
  EXPECT_TRUE(statue.item.equals_text("data/models_strat/statue.hfm"));
  EXPECT_TRUE(statue.image.equals_text("statue"));
  EXPECT_TRUE(statue.julii_rtm.equals_text("statue_red"));
  EXPECT_TRUE(statue.brutii_rtm.equals_text("statue_blue"));
  EXPECT_TRUE(statue.scipii_rtm.equals_text("statue_green"));
  EXPECT_TRUE(statue.movie.equals_text("fmv/landmarks/statue.bik"));
  EXPECT_EQ(narrow(statue.title), "The Bronze Giant");
  EXPECT_EQ(narrow(statue.effects), "Public order +10%");
  EXPECT_EQ(narrow(landmark_db().description(7)->long_description),
            "No one remembers who raised the ring; the fen folk still gather there at midsummer.");
  EXPECT_TRUE(landmark_db().description(1)->type_name.is_empty());

  EXPECT_TRUE(resource_db().mine().equals_text("data/models_strat/resource_mine.hfm"));
  const RESOURCE_DESCRIPTION& grain = *resource_db().description(4);
  EXPECT_TRUE(grain.item.equals_text("data/models_strat/resource_grain.hfm"));  // the second item line
  EXPECT_EQ(grain.trade_value, 2);
  EXPECT_STREQ(resource_db().icon_path(4), "data/ui/resources/resource_grain.tga");
  EXPECT_STREQ(resource_db().icon_path(6), RESOURCE_DEFAULT_ICON);  // iron's icon file is missing
  EXPECT_TRUE(resource_db().is_defined(9));
  EXPECT_FALSE(resource_db().is_defined(0));
  const RESOURCE_DESCRIPTION& timber = *resource_db().description(5);
  EXPECT_TRUE(timber.type_name.equals_text("fine_timber"));
  EXPECT_EQ(timber.trade_value, 0);  // no item line
  EXPECT_TRUE(timber.item.is_empty());

  // Models: the two wonders, then the mine and the three resources with items.
  ASSERT_TRUE(landmark_db().load_models());
  ASSERT_TRUE(resource_db().load_models());
  ASSERT_EQ(model_db_created_count(), 6u);
  const int32_t options[5] = {2332, 2, 1, 1, 1};
  for (uint32_t i = 0; i < 6; ++i) {
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(model_db_created(i)->options[k], options[k]);
  }
  EXPECT_EQ(*landmark_db().model_slot(2), model_db_created(0));
  EXPECT_TRUE(model_db_created(0)->settlement_flag);
  EXPECT_EQ(resource_db().get_mine_model(), model_db_created(2));
  EXPECT_TRUE(model_db_created(2)->settlement_flag);
  EXPECT_FALSE(model_db_created(3)->settlement_flag);
  EXPECT_EQ(resource_db().description(4)->model, model_db_created(3));
  EXPECT_EQ(resource_db().description(5)->model, nullptr);

  // Objects on the map come from the records.
  LANDMARK_MANAGER landmarks;
  landmarks.add(landmark_db().create_landmark(HASHED_STRING("stonehenge")));
  ASSERT_EQ(landmarks.landmarks().size(), 1u);
  EXPECT_EQ(landmarks.landmarks()[0]->wonder_type, 7);
  EXPECT_EQ(landmarks.landmarks()[0]->description, landmark_db().description(7));
  EXPECT_EQ(landmark_db().create_landmark(HASHED_STRING("gardens")), nullptr);  // never read
  RESOURCE_MANAGER resources;
  RESOURCE* slaves = resource_db().create_resource_by_name(HASHED_STRING("slaves"), 3);
  ASSERT_NE(slaves, nullptr);
  resources.add(slaves);
  EXPECT_EQ(slaves->resource_class, 9);
  EXPECT_EQ(slaves->type_id(), 9);
  EXPECT_EQ(slaves->value, 3);
  EXPECT_EQ(slaves->scale, 1.0f);
  EXPECT_TRUE(slaves->active);
  EXPECT_EQ(slaves->description, resource_db().description(9));
  EXPECT_EQ(resource_db().description(9)->index, 9);
  // Class 5 is described as "fine_timber": its class name "timber" finds nothing.
  EXPECT_EQ(resource_db().create_resource_of_class(5, 1), nullptr);
  RESOURCE* timber_object = resource_db().create_resource_by_name(HASHED_STRING("fine_timber"), 1);
  ASSERT_NE(timber_object, nullptr);
  resources.add(timber_object);
  EXPECT_EQ(timber_object->resource_class, 5);
  RESOURCE* iron = resource_db().create_resource_of_class(6, 2);
  ASSERT_NE(iron, nullptr);
  resources.add(iron);
  EXPECT_EQ(resources.resources().size(), 3u);

  landmark_db().unload();
  EXPECT_TRUE(landmark_db().description(2)->type_name.is_empty());
  EXPECT_EQ(landmark_db().description(2)->title, nullptr);
}

TEST_F(LandmarkResourceDb, LandmarkBlocks) {
  struct ROW {
    const char* what;
    const char* text;
    bool result;
    const char* message;  // null: no data error
  };
  const ROW rows[] = {
      {"no wonder type", "type statue\nitem a.hfm\ntype tower\n", false,
       "Script Error in descr_sm_landmarks.txt, at line 3, column 6.\n\ndont recognise this wonder type tower"},
      {"first line not a type line", "item a.hfm\ntype statue\n", true, nullptr},
      {"empty", "", true, nullptr},
      {"comments first", "; wonders\n\ntype pharos\nmovie m1\nunknown line\nmovie m2\n", true, nullptr},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    landmark_db().unload();
    data_error_reset();
    EXPECT_EQ(read_landmarks(row.text), row.result);
    if (row.message) {
      EXPECT_STREQ(data_error_text(), row.message);
    } else {
      EXPECT_FALSE(data_error_reported());
    }
  }
  EXPECT_TRUE(landmark_db().description(6)->movie.equals_text("m2"));  // the last movie line
  landmark_db().unload();
  EXPECT_TRUE(read_landmarks("item lost.hfm\n"));
  EXPECT_TRUE(landmark_db().description(2)->item.is_empty());

  // A second block of a type replaces what it gives and keeps the rest.
  ASSERT_TRUE(read_landmarks("type statue\nitem a.hfm\nimage pic\ntype colossus\nitem c.hfm\ntype statue\nitem b.hfm\n"));
  EXPECT_TRUE(landmark_db().description(2)->item.equals_text("b.hfm"));
  EXPECT_TRUE(landmark_db().description(2)->image.equals_text("pic"));
  EXPECT_TRUE(landmark_db().description(5)->item.equals_text("c.hfm"));
  EXPECT_EQ(landmark_db().description(2)->title, nullptr);  // no string table

  // Texts come from the table by "<type>_title" and the other suffixes.
  KEYED_STRING_TABLE* table = create_empty_keyed_string_table();
  table->insert(UNISTRING("barge_title"), UNISTRING("The Barge"));
  table->insert(UNISTRING("barge_short_descr"), UNISTRING("Short"));
  landmark_db().set_string_table(table);
  ASSERT_TRUE(read_landmarks("type barge\n"));
  EXPECT_EQ(narrow(landmark_db().description(8)->title), "The Barge");
  EXPECT_EQ(narrow(landmark_db().description(8)->short_description), "Short");
  EXPECT_EQ(landmark_db().description(8)->long_description, nullptr);
  EXPECT_EQ(landmark_db().model_slot(10), nullptr);
}

TEST_F(LandmarkResourceDb, ResourceBlocks) {
  const std::string mine = "mine m.hfm\n";
  struct ROW {
    const char* what;
    std::string text;
    bool result;
    const char* message;  // null: no data error
  };
  const ROW rows[] = {
      {"no mine line", "type gold\ntrade_value 1\nicon i.tga\n", false,
       "Script Error in descr_sm_resources.txt, at line 1, column 1.\n\nexpecting a mine description"},
      {"mine line not first", "; resources\ntype gold\nmine m.hfm\n", false,
       "Script Error in descr_sm_resources.txt, at line 2, column 1.\n\nexpecting a mine description"},
      {"unknown class", mine + "type gems\ntrade_value 1\nicon i.tga\n", false,
       "Script Error in descr_sm_resources.txt, at line 2, column 6.\n\ndont recognise this resource type gems"},
      {"no trade value", mine + "type gold\nitem g.hfm\nicon i.tga\n", false,
       "Script Error in descr_sm_resources.txt, at line 3, column 1.\n\nunknown identifier when income factor "
       "expected in type gold.\n"},
      {"no icon", mine + "type gold\ntrade_value 1\nitem g.hfm\ntype iron\n", false,
       "Script Error in descr_sm_resources.txt, at line 5, column 1.\n\nunknown identifier when icon path "
       "expected in type gold.\n"},
      {"another line ends the read", mine + "type gold\ntrade_value 1\nicon i.tga\nfoo\ntype gems\n", true, nullptr},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    resource_db().unload();
    data_error_reset();
    EXPECT_EQ(read_resources(row.text), row.result);
    if (row.message) {
      EXPECT_STREQ(data_error_text(), row.message);
    } else {
      EXPECT_FALSE(data_error_reported());
    }
  }
  EXPECT_TRUE(resource_db().is_defined(0));
  EXPECT_STREQ(resource_db().icon_path(0), RESOURCE_DEFAULT_ICON);  // i.tga does not exist

  // Two item lines: the second path, the trade value stored by both; 16 bits.
  resource_db().unload();
  ASSERT_TRUE(read_resources(mine + "type wine\ntrade_value -70000\nitem a.hfm\nitem b.hfm\nicon i.tga\n"));
  EXPECT_TRUE(resource_db().description(8)->item.equals_text("b.hfm"));
  EXPECT_EQ(resource_db().description(8)->trade_value, static_cast<int16_t>(-70000));
  EXPECT_EQ(resource_db().create_resource(26, 1), nullptr);
  EXPECT_STREQ(resource_db().icon_path(-1), "");
}

}  // namespace
