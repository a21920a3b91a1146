#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/db/campaign/projectile_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/display/render_core/render_system_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// The lines of one plain model-form record, in file order.
const char* const BASE_LINES[] = {
    "projectile test", "radius 0.2", "min_angle -10", "max_angle 50", "velocity 60", "display", "model m.cas",
};

// The base record with keyword's line replaced, dropped or preceded by line.
std::string record(const std::string& keyword = "", const std::string& line = "", bool insert = false) {
  return edited_record(BASE_LINES, keyword, line, insert);
}

bool read_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("projectiles.txt"), text.data(), static_cast<uint32_t>(text.size()));
  projectile_db().clear();
  return projectile_db().read_all(reader);
}

class ProjectileDb : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    unload_projectiles();
    render_system_reset();
    data_error_reset();
  }
};

}  // namespace

TEST_F(ProjectileDb, SampleFileReadsEveryDrawingForm) {
  SCRIPT_READER reader(UNISTRING(VALDREC_SOURCE_DIR "/data/descr_projectile_new.txt"));
  ASSERT_TRUE(projectile_db().read_all(reader)) << data_error_text();
  PROJECTILE_DB& db = projectile_db();
  ASSERT_EQ(db.count(), 4);

  PROJECTILE_TYPE* arrow = db.find("arrow");
  PROJECTILE_TYPE* flaming = db.find("flaming arrow");
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(flaming, nullptr);
  EXPECT_EQ(arrow->flaming, flaming);
  EXPECT_EQ(flaming->flaming, nullptr);
  EXPECT_TRUE(arrow->uses_model && arrow->stuck && arrow->aimed && arrow->affected_by_rain);
  ASSERT_EQ(arrow->flight_model.count(), 2);
  EXPECT_FLOAT_EQ(arrow->flight_model.level(0).squared_distance, 400.0f);
  EXPECT_FLOAT_EQ(arrow->flight_model.level(1).squared_distance, 1000000.0f);
  EXPECT_STREQ(arrow->flight_model.level(1).file_name.text(), "data/models_missile/arrow_low.cas");
  ASSERT_EQ(arrow->stuck_model.count(), 1);
  EXPECT_FLOAT_EQ(arrow->stuck_model.level(0).squared_distance, 1600.0f);
  EXPECT_STREQ(flaming->end_effect.text(), "flaming_arrow_end_set");
  EXPECT_TRUE(flaming->fiery && flaming->particle_trail);

  PROJECTILE_TYPE* bolt = db.find("bolt");
  ASSERT_NE(bolt, nullptr);
  EXPECT_FALSE(bolt->uses_model);
  EXPECT_EQ(bolt->frame_count, 2);
  EXPECT_EQ(bolt->loop_frame, 1);
  EXPECT_EQ(bolt->animated, 1);
  EXPECT_FLOAT_EQ(bolt->tail_half_width, 0.1f);
  EXPECT_FLOAT_EQ(bolt->frames[1][5], 0.9f);
  EXPECT_FLOAT_EQ(bolt->destroy_after, 0.9f);
  EXPECT_FLOAT_EQ(bolt->destroy_variation, 0.1f);
  EXPECT_TRUE(bolt->spin && bolt->prefer_high);
  EXPECT_STREQ(bolt->effect.text(), "default_arrow_trail_set");

  PROJECTILE_TYPE* stone = db.find("stone");
  ASSERT_NE(stone, nullptr);
  EXPECT_TRUE(stone->effect_only && stone->bounce && stone->erratic && stone->ground_shatter);
  EXPECT_EQ(stone->display_value, 0);
  EXPECT_EQ(stone->damage_to_troops, 2);
  EXPECT_FLOAT_EQ(stone->bounce_values[0], 400.0f);  // (0.4 x 50) squared
  EXPECT_FLOAT_EQ(stone->bounce_values[1], 120.0f);
  EXPECT_FLOAT_EQ(stone->bounce_values[3], 0.2f);

  // A battle that fires the bolt and the arrow: the triangle takes a texture
  // index, the models load, handles only for those two.
  db.reset_usage();
  bolt->set_used();
  arrow->set_used();
  db.create_display_handles();
  EXPECT_NE(bolt->display_handle, nullptr);
  EXPECT_EQ(stone->display_handle, nullptr);
  ASSERT_TRUE(db.acquire_display());
  EXPECT_EQ(bolt->texture_index, 0);
  EXPECT_TRUE(arrow->flight_model.models_loaded() && arrow->stuck_model.models_loaded());
  EXPECT_FALSE(stone->display_loaded);
  db.release_display();
  EXPECT_FALSE(arrow->display_loaded || arrow->flight_model.models_loaded());
  db.reset_usage();
  EXPECT_EQ(bolt->display_handle, nullptr);
  EXPECT_FALSE(bolt->used);
}

TEST_F(ProjectileDb, DerivedValuesAndDefaults) {
  ASSERT_TRUE(read_text(record("min_angle", "min_angle 30") + record("projectile", "projectile second") +
                        record("projectile", "projectile test") + record("model", "model m.cas .5")));
  PROJECTILE_DB& db = projectile_db();
  ASSERT_EQ(db.count(), 4);
  PROJECTILE_TYPE& first = db.at(0);
  EXPECT_NEAR(first.min_angle, 0.5235988f, 1e-6f);
  EXPECT_NEAR(first.tan_min_angle, 0.5773503f, 1e-6f);
  EXPECT_NEAR(first.max_range, 293.5780f, 1e-3f);  // 60 x 60 x 0.8 / 9.81
  EXPECT_NEAR(first.max_range_squared, first.max_range * first.max_range, 1e-2f);
  EXPECT_FLOAT_EQ(first.velocity_squared, 3600.0f);
  EXPECT_FLOAT_EQ(first.velocity_fourth, 12960000.0f);
  EXPECT_FLOAT_EQ(first.two_g_velocity_squared, -70632.0f);
  EXPECT_NEAR(first.cos_reference_squared, 0.5f, 1e-6f);
  EXPECT_STREQ(first.effect.text(), "default_arrow_trail_set");
  EXPECT_EQ(first.display_value, 100);
  EXPECT_FLOAT_EQ(first.accuracy_vs_units, 0.0625f);
  EXPECT_FLOAT_EQ(first.flight_model.level(0).squared_distance, 1000000.0f);
  // Same names: find answers the first; the later one is still loaded.
  EXPECT_EQ(db.find("test"), &db.at(0));
  EXPECT_EQ(db.at(2).name.text(), std::string("test"));
  // A distance beginning with a decimal point is no number.
  EXPECT_FLOAT_EQ(db.at(3).flight_model.level(0).squared_distance, 1000000.0f);
  EXPECT_EQ(db.find("absent"), nullptr);

  // Bounce 0.5 at 60 m/s stores 900; a triangle ended at once has no frames.
  ASSERT_TRUE(read_text(record("display", "bounce 0.5 1 2 3", true) +
                        record("model", "triangle\ntexture t.tga\ntail 1\nlength 2\nend")));
  EXPECT_FLOAT_EQ(db.at(0).bounce_values[0], 900.0f);
  EXPECT_FALSE(db.at(0).erratic);
  EXPECT_EQ(db.at(1).frame_count, 0);
  EXPECT_EQ(db.at(1).animated, 0);

  // The scatter table: 256 unit vectors, drawn by the caller's generator.
  for (int32_t i = 0; i < PROJECTILE_SCATTER_DIRECTIONS; ++i) {
    const float* d = db.scatter_direction(i);
    EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0f, 1e-5f);
  }
  RANDOM_GENERATOR generator;
  generator.seed(1);
  RANDOM_GENERATOR copy = generator;
  EXPECT_EQ(db.random_direction(generator), db.scatter_direction(copy.next_in_range(0, 255)));
}

TEST_F(ProjectileDb, MalformedRecordsFailWithTheirMessages) {
  const std::string ten_frames = [] {
    std::string frames;
    for (int i = 0; i < 10; ++i) frames += "tail_tex0 0 0\ntail_tex1 1 0\nhead_tex 1 1\n";
    return frames;
  }();
  struct CASE {
    std::string text;
    const char* message;
  } cases[] = {
      {"radius 1\n", "Expected 'projectile'"},
      {record("radius", ""), "Expected 'radius'"},
      {record("radius", "radius"), "Expected 'radius'"},
      {record("radius", "damage_to_troops", true), "Expected damage vs troops value"},
      {record("min_angle", "mass", true), "Expected mass value"},
      {record("min_angle", "area", true), "Expected area value"},
      {record("min_angle", "accuracy_vs_units", true), "Expected accuracy vs units value"},
      {record("min_angle", "accuracy_vs_buildings", true), "Expected accuracy vs buildings value"},
      {record("min_angle", ""), "Expected 'min_angle'"},
      {record("max_angle", ""), "Expected 'max_angle'"},
      {record("velocity", ""), "Expected 'velocity'"},
      {record("display", ""), "Expected 'display'"},
      {record("display", "display spin aimed"), "'spin' only works in conjuction with 'aimed'"},
      {record("display", "display aimed sparkle"), "Unrecognised entry"},
      {record("model", ""), "Expected 'model' or 'triangle'"},
      {record("model", "triangle\ntail 1"), "Expected 'texture'"},
      {record("model", "triangle\ntexture t\nlength 1"), "Expected 'tail'"},
      {record("model", "triangle\ntexture t\ntail 1\nend"), "Expected 'length'"},
      {record("model", "triangle\ntexture t\ntail 1\nlength 1"), "Expected 'tail_tex0'"},
      {record("model", "triangle\ntexture t\ntail 1\nlength 1\ntail_tex0 0 0\nhead_tex 0 0"),
       "Expected 'tail_tex1'"},
      {record("model", "triangle\ntexture t\ntail 1\nlength 1\ntail_tex0 0 0\ntail_tex1 0 0\nhead_tex 0"),
       "Expected 'head_tex'"},
      {record("model", "triangle\ntexture t\ntail 1\nlength 1\n" + ten_frames + "tail_tex0 0 0"),
       "Expected 'end'"},
      {record("model", "triangle\ntexture t\ntail 1\nlength 1\n" + ten_frames + "loop\nend"),
       "Expected 'end'"},
      {record("radius", "flaming nothing", true), "Unknown flaming projectile 'nothing'"},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    EXPECT_FALSE(read_text(c.text)) << c.text;
    EXPECT_EQ(data_error_message(), c.message) << c.text;
    EXPECT_EQ(std::string(data_error_text()).rfind("Script Error in projectiles.txt, at line ", 0), 0u);
  }
  // Ten frames and "end" load; a "stuck" line without models fails with no message.
  data_error_reset();
  EXPECT_TRUE(read_text(record("model", "triangle\ntexture t\ntail 1\nlength 1\n" + ten_frames + "end")));
  EXPECT_EQ(projectile_db().at(0).frame_count, 10);
  EXPECT_FALSE(read_text(record("model", "model m.cas\nstuck")));
  EXPECT_FALSE(data_error_reported());
  // A record may name itself as its own flaming version.
  EXPECT_TRUE(read_text(record("radius", "flaming test", true)));
  EXPECT_EQ(projectile_db().at(0).flaming, &projectile_db().at(0));
}
