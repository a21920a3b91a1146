#include <gtest/gtest.h>

#include <string>

#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/db/units/ship_db.h"
#include "game/display/database/display_db_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

const char* const COMMON = "radius 0.5\nheight 2\nmass 5\nbanner_height 0.5\nbouyancy_offset 1\n";

std::string horse(const std::string& name, const std::string& common = COMMON) {
  return "type " + name + "\nclass horse\nmodel horse_model\n" + common +
         "root_node_height 1\nrider_offset 0 1 0\n";
}
std::string elephant(const std::string& riders) {
  return "type elephant\nclass elephant\nmodel elephant_model\n" + std::string(COMMON) +
         "root_node_height 2\nattack_delay 1\ndead_radius 2\ntusk_z 1\ntusk_radius 0.5\n" + riders;
}
// A chariot pulled by "horse", with the given lines from "lods" on.
std::string chariot(const std::string& lods = "lods 1\nlod c.cas, max\n",
                    const std::string& horse_type = "horse") {
  return "type chariot\nclass chariot\n" + std::string(COMMON) +
         "axle_width 1\nwheel_radius 0.5\npivot_offset 0 0 1\npole_length 2\npole_pivot 0 0 1\npole_connect "
         "1\n"
         "harness_connect 1.5\nhorse_type " +
         horse_type + "\nhorses 1\nhorse_offset 0 2\nriders 1\nrider_offset 0 1 0\n" + lods;
}

bool read_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("mounts.txt"), text.data(), static_cast<uint32_t>(text.size()));
  mount_db().clear();
  return mount_db().read_all(reader);
}

class MountDb : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    const char* models[] = {"horse_model", "camel_model", "elephant_model"};
    set_battle_model_names(models, 3);
  }
  void TearDown() override {
    unload_mounts();
    set_battle_model_names(nullptr, 0);
    data_error_reset();
  }
  SINE_TABLE_GUARD sines;
};

}  // namespace

TEST_F(MountDb, SampleMountsReadWithTheirModelsAndScales) {
  SCRIPT_READER models(UNISTRING(VALDREC_SOURCE_DIR "/data/descr_model_battle.txt"));
  ASSERT_TRUE(read_battle_model_table(models)) << data_error_text();
  SCRIPT_READER reader(UNISTRING(VALDREC_SOURCE_DIR "/data/descr_mount.txt"));
  ASSERT_TRUE(mount_db().read_all(reader)) << data_error_text();
  MOUNT_DB& db = mount_db();
  ASSERT_EQ(db.get_count(), 5);

  const MOUNT_TYPE& horse_type = db.find("horse");
  EXPECT_FLOAT_EQ(horse_type.radius, 1.2f);
  EXPECT_FLOAT_EQ(horse_type.x_radius, 1.2f);
  EXPECT_FLOAT_EQ(horse_type.z_radius, 0.5f);
  EXPECT_GE(horse_type.ellipse_shape, 0);
  EXPECT_FLOAT_EQ(horse_type.rider_offset[1], 0.6f);
  EXPECT_STREQ(horse_type.water_trail_effect.text(), "horse_water_trail");
  EXPECT_EQ(horse_type.display_slot, -1);
  const MOUNT_TYPE& camel = db.find("camel");
  EXPECT_EQ(camel.mount_class, MOUNT_CAMEL);
  EXPECT_FLOAT_EQ(camel.x_radius, 0.6f);
  EXPECT_EQ(camel.ellipse_shape, -1);
  const MOUNT_TYPE& elephant_type = db.find("elephant");
  EXPECT_EQ(elephant_type.elephant_rider_count, 2);
  EXPECT_FLOAT_EQ(elephant_type.elephant_rider_offsets[1][2], -0.9f);
  EXPECT_FLOAT_EQ(elephant_type.height, 3.5f * 1.2f);  // the model's scale 1.2
  EXPECT_FLOAT_EQ(elephant_type.elephant_root_height, 2.0f * 1.2f);
  const MOUNT_TYPE& chariot_type = db.find("chariot");
  EXPECT_EQ(chariot_type.mount_class, MOUNT_CHARIOT);
  EXPECT_STREQ(chariot_type.horse_type.text(), "horse");
  EXPECT_TRUE(chariot_type.has_attack);
  EXPECT_EQ(chariot_type.horse_count, 2);
  ASSERT_EQ(chariot_type.lod_count, 2);
  EXPECT_FLOAT_EQ(chariot_type.lod_distances[0], 30.0f);
  EXPECT_FLOAT_EQ(chariot_type.lod_distances[1], 10000.0f);
  EXPECT_STREQ(chariot_type.lod_models[1].text(), "data/models_unit/chariot_low.cas");
  EXPECT_TRUE(chariot_type.model.is_empty());
  const MOUNT_TYPE& cart = db.find("scorpion_cart");
  EXPECT_EQ(cart.scorpion_reload_ticks, 40);
  EXPECT_FLOAT_EQ(cart.scorpion_offset[1], 1.0f);

  // A battle links the models (a chariot through its horse) and requires
  // the chariots once each.
  db.set_battle_switch(true);
  ASSERT_TRUE(db.link_models());
  EXPECT_EQ(chariot_type.model_index, horse_type.model_index);
  EXPECT_EQ(horse_type.model_entry, battle_model_table_at(0));
  db.require(MOUNT_CHARIOT);
  db.require(MOUNT_CHARIOT);
  ASSERT_EQ(db.required_count(), 1);
  EXPECT_EQ(db.required_index(0), db.index_of("chariot"));
  db.set_display_slot(db.index_of("chariot"), 3);
  EXPECT_EQ(chariot_type.display_slot, 3);
  db.unlink_models();
  db.reset_battle_entries();
  db.set_battle_switch(false);
  EXPECT_EQ(horse_type.model_entry, nullptr);
  EXPECT_EQ(db.required_count(), 0);
  EXPECT_FALSE(data_error_reported());
}

TEST_F(MountDb, ScaleLodsAndRiderLimits) {
  // A model scale of 2.0 doubles a horse's height and root node height.
  battle_model_table_at(0)->scale = 2.0f;
  ASSERT_TRUE(read_text(horse("h")));
  EXPECT_FLOAT_EQ(mount_db().at(0).height, 4.0f);
  EXPECT_FLOAT_EQ(mount_db().at(0).root_node_height, 2.0f);
  // ... and a chariot's connect heights through its horse's model.
  ASSERT_TRUE(read_text(horse("horse") + chariot()));
  EXPECT_FLOAT_EQ(mount_db().at(1).pole_connect_height, 2.0f);
  EXPECT_FLOAT_EQ(mount_db().at(1).harness_connect_height, 3.0f);
  EXPECT_FLOAT_EQ(mount_db().at(1).height, 2.0f);
  battle_model_table_at(0)->scale = 1.0f;

  // A second level given a smaller distance still ends at 10000 and passes.
  ASSERT_TRUE(read_text(horse("horse") + chariot("lods 2\nlod a.cas, 50\nlod b.cas, 20\n")));
  EXPECT_FLOAT_EQ(mount_db().at(1).lod_distances[0], 50.0f);
  EXPECT_FLOAT_EQ(mount_db().at(1).lod_distances[1], 10000.0f);
  // A chariot ellipse uses the half-ellipse kind, so it differs from a horse's.
  ASSERT_TRUE(read_text(
      horse("horse", "radius 0.5\nx_radius 1\nheight 2\nmass 5\nbanner_height 0.5\nbouyancy_offset 1\n") +
      "type chariot\nclass chariot\nradius 0.5\nx_radius 1\nheight 2\nmass 5\nbanner_height 0.5\n"
      "bouyancy_offset 1\naxle_width 1\nwheel_radius 0.5\npivot_offset 0 0 1\npole_length 2\n"
      "pole_pivot 0 0 1\npole_connect 1\nharness_connect 1.5\nhorse_type horse\nhorses 1\n"
      "horse_offset 0 2\nriders 1\nrider_offset 0 1 0\nlods 1\nlod c.cas, max\n"));
  EXPECT_NE(mount_db().at(0).ellipse_shape, mount_db().at(1).ellipse_shape);

  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "rider_offset 0 1 0\n";
  EXPECT_TRUE(read_text(elephant("riders 15\n" + fifteen)));
  EXPECT_EQ(mount_db().at(0).elephant_rider_count, 15);
}

TEST_F(MountDb, MalformedRecordsFailWithTheirMessages) {
  const std::string h = horse("horse");
  struct CASE {
    std::string text;
    const char* message;
  } cases[] = {
      {"class horse\n", "Expecting mount type."},
      {"type a\nmodel m\n", "Expecting mount class."},
      {"type a\nclass unicorn\n", "Unrecognised mount class 'unicorn'."},
      {"type a\nclass horse\nradius 1\n", "Expecting model name."},
      {"type a\nclass horse\nmodel m\nheight 1\n", "Expecting radius for collision cylinder."},
      {"type a\nclass horse\nmodel m\nradius 1\nx_radius\n", "Expecting x radius for ellipse."},
      {"type a\nclass horse\nmodel m\nradius 1\nmass 1\n", "Expecting height for collision cylinder."},
      {"type a\nclass horse\nmodel m\nradius 1\nheight 1\n", "Expecting mass for collision object."},
      {"type a\nclass horse\nmodel m\nradius 1\nheight 1\nmass 1\n",
       "Expecting height of banners above mounts."},
      {"type a\nclass horse\nmodel m\nradius 1\nheight 1\nmass 1\nbanner_height 1\n",
       "Expecting bouyancy offset for mount."},
      {"type a\nclass camel\nmodel m\n" + std::string(COMMON), "Expecting horse/camel root node height."},
      {"type a\nclass horse\nmodel m\n" + std::string(COMMON) + "root_node_height 1\nrider_offset 0 1\n",
       "Expecting horse/camel rider offset."},
      {"type a\nclass elephant\nmodel m\n" + std::string(COMMON), "Expecting elephant root node height."},
      {elephant(""), "Expecting elephant number of riders."},
      {elephant("riders 16\n"), "Number of elephant riders out of range."},
      {elephant("riders 0\n"), "Number of elephant riders out of range."},
      {elephant("riders 2\nrider_offset 0 1 0\n"), "Expecting elephant rider offset."},
      {"type c\nclass chariot\n" + std::string(COMMON), "Expecting chariot axle width."},
      {h + chariot("lods\n"), "Expecting chariot number of lods."},
      {h + chariot("lods 6\n"), "Number of chariot lods out of range."},
      {h + chariot("lods 1\nlod\n"), "Expecting chariot lod model name."},
      {h + chariot("lods 1\nlod c.cas\n"), "Expecting chariot lod range."},
      {h + chariot("lods 3\nlod a.cas, 50\nlod b.cas, 20\nlod c.cas, max\n"),
       "Chariot lods must be in ascending order of distance."},
      {chariot() + h, "Could not find horse for chariot 'chariot'.\n"},
      {"type a\nclass horse\nmodel unknown_model\n" + std::string(COMMON) +
           "root_node_height 1\nrider_offset 0 1 0\n",
       "Could not find battle model for mount 'a'.\n"},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    EXPECT_FALSE(read_text(c.text)) << c.text;
    EXPECT_EQ(data_error_message(), c.message) << c.text;
  }
  // The record error is followed by no other text: the first error wins.
  EXPECT_EQ(std::string(data_error_text()).rfind("Script Error in mounts.txt, at line ", 0), 0u);

  // A chariot pulled by a camel loads, but cannot be linked for a battle.
  data_error_reset();
  ASSERT_TRUE(read_text("type camel\nclass camel\nmodel camel_model\n" + std::string(COMMON) +
                        "root_node_height 1\nrider_offset 0 1 0\n" +
                        chariot("lods 1\nlod c.cas, max\n", "camel")));
  EXPECT_FALSE(mount_db().link_models());
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nSpecified mount type 'camel' for pulling chariot mount type 'chariot' is "
               "not a horse "
               "type, and so cannot pull a chariot.");
}

// The loader's own calls on a copy of the sample game: each table found
// through the data folder.
TEST_F(MountDb, TheLoadersReadTheSampleFilesThroughTheDataFolder) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(load_battle_models(resolve_data_file_path("descr_model_battle.txt"))) << data_error_text();
  ASSERT_TRUE(load_projectiles());
  ASSERT_TRUE(load_ships());
  ASSERT_TRUE(load_mounts());
  ASSERT_TRUE(load_engines());
  EXPECT_EQ(projectile_db().count(), 4);
  EXPECT_EQ(ship_db().get_count(), 1);
  EXPECT_EQ(mount_db().get_count(), 5);
  EXPECT_EQ(engine_db().get_count(), 0);
  EXPECT_FALSE(data_error_reported());
  unload_engines();
  unload_ships();
  unload_projectiles();
  unload_battle_models();
}
