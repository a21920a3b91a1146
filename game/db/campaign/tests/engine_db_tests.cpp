#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/hfm_model_ptr.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "hfm/loader/hfm_file.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"
#include "tools/hfm_gen/hfm_gen_model.h"

namespace {

// The one in-memory model every engine level opens: a 4 x 2 x 4 box named
// "smoke_01" and a unit box named "torch"; names beginning "missing" fail.
std::vector<uint8_t>& model_bytes() {
  static std::vector<uint8_t> bytes;
  return bytes;
}
int32_t models_opened = 0;

bool memory_model(HFM_FILE& file, const char* name) {
  ++models_opened;
  if (std::string(name).find("missing") != std::string::npos) return false;
  MEMORY_STREAM stream(model_bytes().data(), model_bytes().size());
  return file.load_stream(stream, name, false);
}

// A ballista record with every line; keyword's line replaced by line
// (dropped when empty, inserted before it when insert is set).
const char* const BALLISTA[] = {
    "type ballista",
    "culture keshan",
    "class ballista",
    "variant medium",
    "projectile bolt",
    "engine_model_group normal, dying",
    "engine_collision ballista_collision",
    "engine_model high.hfm 40",
    "engine_model low.hfm",
    "engine_platforms none",
    "engine_model_group dead",
    "engine_model dead.hfm",
    "engine_shadow 1",
    "engine_radius 1.5",
    "engine_length 2.5",
    "engine_width 2",
    "engine_height 1.2",
    "engine_mass 400",
    "engine_dock_dist 1",
    "engine_mob_dist 3",
    "engine_flammable false",
    "engine_ignition 0.5",
    "fire_effect engine_fire",
    "obstacle_shape rectangle",
    "obstacle_x_radius 1",
    "obstacle_y_radius 2",
    "engine_spo physical_obstacle",
    "engine_push_point 0 -1",
    "engine_station crank 0.5 -1",
    "engine_station trigger 0 -1.2",
    "engine_health 20",
    "attack_stat 20, 5, bolt, 300, 40, siege_missile, siege, piercing",
    "attack_stat_attr ap area",
    "missile_model bolt.hfm",
    "missile_pos 0 1 0.5",
    "missile_radius 0.15",
    "missile_height 0.2",
    "missile_mass 1",
};

std::string ballista(const std::string& keyword = "", const std::string& line = "", bool insert = false) {
  return edited_record(BALLISTA, keyword, line, insert);
}

// A ram: no missile lines.
std::string ram(const std::string& name, const std::string& tail = "") {
  return "type " + name +
         "\nculture all\nclass ram\nengine_model_group normal\nengine_model ram.hfm\n"
         "engine_shadow 1\nengine_radius 1\nengine_length 1\nengine_width 1\nengine_height 1\nengine_mass 1\n"
         "engine_dock_dist 1\nengine_mob_dist 1\nengine_health 5\n" +
         tail;
}

// text with its first `from` replaced by `to`.
std::string swapped(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

class EngineDb : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    win_use_recording_backend(true);
    win_recorded_message_boxes_clear();
    folder.copy_sample_data();
    ASSERT_TRUE(load_cultures());
    SCRIPT_READER projectiles(UNISTRING("data/descr_projectile_new.txt"));
    ASSERT_TRUE(projectile_db().read_all(projectiles));
    HFM_GEN_MODEL model;
    HFM_GEN_ANIMATION animation;
    animation.key_times = {0.0f};
    animation.nodes.resize(2);
    animation.nodes[0].name = "root";
    animation.nodes[1].name = "torch_node";
    animation.nodes[1].offset = {0, 3, 0};
    model.animations.push_back(animation);
    model.rigid_records.push_back(hfm_gen_box("smoke_01", {0, 1, 0}, {4, 2, 4}, 0));
    model.rigid_records.push_back(hfm_gen_box("torch", {0, 0, 0}, {1, 1, 1}, 1));
    ASSERT_TRUE(hfm_gen_model_bytes(model, model_bytes()));
    HFM_MODEL_PTR::set_reader(memory_model);
    models_opened = 0;
    collision_object_register("ballista_collision");
  }
  void TearDown() override {
    HFM_MODEL_PTR::set_reader(nullptr);
    collision_object_register(nullptr);
    unload_engines();
    unload_projectiles();
    unload_cultures();
    win_recorded_message_boxes_clear();
    win_use_recording_backend(false);
    data_error_reset();
  }
  bool read_text(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("engines.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return engine_db().load_from(reader);
  }
  static std::string last_box() {
    return win_recorded_message_boxes().empty() ? "" : win_recorded_message_boxes().back().text;
  }
  SHELL_TEST_FOLDER folder;
};

}  // namespace

TEST_F(EngineDb, FullRecordReadsEveryLineAndBuildsOutlines) {
  std::ofstream("data/fx.hfm") << "a file";  // the spot effects come from the in-memory model
  ASSERT_TRUE(read_text(ballista("engine_health", "engine_spotfx fx.hfm", true) + ram("ram"))) << last_box();
  ENGINE_DB& db = engine_db();
  ASSERT_EQ(db.get_count(), 2);
  ENGINE_TYPE& e = db.at(0);
  EXPECT_EQ(e.culture_mask, 1u);
  EXPECT_EQ(e.engine_class, 2);
  EXPECT_EQ(e.variant, 2);
  EXPECT_EQ(e.projectile, projectile_db().find("bolt"));
  ASSERT_EQ(e.group_count, 2);
  EXPECT_EQ(e.state_group[0], &e.groups[0]);
  EXPECT_EQ(e.state_group[1], &e.groups[0]);
  EXPECT_EQ(e.state_group[2], &e.groups[1]);
  EXPECT_EQ(e.state_binding[2], &e.bindings[1]);
  EXPECT_STREQ(e.groups[0].collision.name.text(), "ballista_collision");
  ASSERT_EQ(e.groups[0].levels.count(), 2);
  EXPECT_FLOAT_EQ(e.groups[0].levels.level(0).squared_distance, 1600.0f);
  EXPECT_FLOAT_EQ(e.groups[0].levels.level(1).squared_distance, 1000000.0f);
  EXPECT_TRUE(e.groups[0].platforms_file.is_empty());
  EXPECT_FLOAT_EQ(e.width, 2.0f);
  EXPECT_FLOAT_EQ(e.mob_distance, 3.0f);
  EXPECT_EQ(e.flammable, 0);
  EXPECT_FLOAT_EQ(e.ignition, 0.5f);
  EXPECT_STREQ(e.fire_effect.text(), "engine_fire");
  EXPECT_EQ(e.obstacle_shape, 1);
  EXPECT_FLOAT_EQ(e.obstacle_y_radius, 2.0f);
  EXPECT_TRUE(e.stationary_obstacle && e.physical_obstacle);
  EXPECT_EQ(e.push_point_count, 1);
  ASSERT_EQ(e.station_count, 2);
  EXPECT_EQ(e.stations[1].kind, 1);
  EXPECT_FLOAT_EQ(e.stations[1].position[1], -1.2f);
  EXPECT_EQ(e.health, 20);
  EXPECT_TRUE(e.has_attack());
  EXPECT_EQ(e.attack(), 20);
  EXPECT_EQ(e.charge(), 5);
  EXPECT_EQ(e.missile_range(), 300);
  EXPECT_EQ(e.ammunition(), 40);
  EXPECT_EQ(e.missile_projectile, projectile_db().find("bolt"));
  EXPECT_EQ(e.attack_flags, 1 | 2 | 32 | 128);  // attack, missile, ap, area
  EXPECT_EQ(e.weapon_type, 4);
  EXPECT_EQ(e.weapon_tech, 3);
  EXPECT_EQ(e.damage_type, 1);
  EXPECT_EQ(e.missile_model.count(), 1);
  EXPECT_FLOAT_EQ(e.missile_mass, 1.0f);
  // Spot effects: the element names cut at their last '_', with transforms.
  ASSERT_EQ(e.spot_effects.size(), 2u);
  EXPECT_STREQ(e.spot_effects[0].name.text(), "smoke");
  EXPECT_STREQ(e.spot_effects[1].name.text(), "torch");
  EXPECT_FLOAT_EQ(e.spot_effects[1].transform[13], 3.0f);

  // Outlines: every level opened (3 of the ballista, 1 of the ram, 1 spot
  // effect file); the box's 4 x 4 outline gives 10 places at 1.5 metres.
  EXPECT_EQ(models_opened, 5);
  EXPECT_EQ(e.groups[0].outline.vertex_count, 4u);
  EXPECT_EQ(e.groups[0].outline.place_count, 10);
  const ENGINE_TYPE& r = db.at(1);
  EXPECT_EQ(r.culture_mask, 127u);
  EXPECT_EQ(r.variant, 0);
  EXPECT_EQ(r.missile_model.count(), 0);
  EXPECT_FALSE(r.has_attack());
  EXPECT_EQ(r.flammable, 1);
  EXPECT_TRUE(win_recorded_message_boxes().empty());
  EXPECT_FALSE(data_error_reported());

  // A level that does not open stops the load.
  ASSERT_FALSE(read_text(ballista("engine_model", "engine_model missing.hfm")));
  EXPECT_EQ(last_box(), "Error creating engine outlines.\n");
}

TEST_F(EngineDb, EngineLinesAndClasses) {
  struct CLASS_CASE {
    const char* word;
    int32_t engine_class;
  } classes[] = {{"onager", 0},   {"catapult", 0},           {"heavy_onager", 1}, {"trebuchet", 1},
                 {"ballista", 2}, {"repeating_ballista", 3}, {"scorpion", 4},     {"tower", 6}};
  for (const CLASS_CASE& c : classes) {
    ASSERT_TRUE(read_text(ballista("class", std::string("class ") + c.word))) << c.word << last_box();
    EXPECT_EQ(engine_db().at(0).engine_class, c.engine_class) << c.word;
  }
  for (const char* word : {"ram", "ladder", "sap_point"}) {
    ASSERT_TRUE(read_text(swapped(ram(word), "class ram", std::string("class ") + word)));
  }
  EXPECT_EQ(engine_db().at(0).engine_class, 9);
  // A tower needs its missile lines; a ram ends after its statistics.
  EXPECT_FALSE(read_text(swapped(ram("t"), "class ram", "class tower")));
  EXPECT_EQ(last_box(), "ERROR in engine database.  Expecting missile model file name.\n");

  // State words separated by a blank: the first only; by a comma: both.
  ASSERT_TRUE(read_text(ballista("engine_model_group", "engine_model_group normal dying")));
  EXPECT_EQ(engine_db().at(0).state_group[1], nullptr);
  EXPECT_EQ(engine_db().at(0).state_group[0], &engine_db().at(0).groups[0]);
  // "all" sets all seven bits; the same culture twice one bit.
  ASSERT_TRUE(read_text(ballista("class", "culture fenlander\nculture FENLANDER", true)));
  EXPECT_EQ(engine_db().at(0).culture_mask, 3u);
  // An attack of 0: no attack, the rest of the line ignored, the attribute line still needed.
  ASSERT_TRUE(read_text(ballista("attack_stat", "attack_stat 0, nonsense")));
  EXPECT_FALSE(engine_db().at(0).has_attack());
  EXPECT_EQ(engine_db().at(0).attack_flags, 0);
  EXPECT_FALSE(read_text(ballista("attack_stat_attr", "")));
  // Clamps: attack 99 -> 63, charge 0 -> 1, range 900 -> 511, ammunition 500 -> 127.
  ASSERT_TRUE(read_text(ballista("attack_stat", "attack_stat 99, 0, no, 900, 500, missile, archery, fire")));
  EXPECT_EQ(engine_db().at(0).attack(), 63);
  EXPECT_EQ(engine_db().at(0).charge(), 1);
  EXPECT_EQ(engine_db().at(0).missile_range(), 511);
  EXPECT_EQ(engine_db().at(0).ammunition(), 127);
  EXPECT_EQ(engine_db().at(0).attack_flags & 2, 0) << "no missile named: no missile attack";
  // A distance beginning with a decimal point is no number.
  ASSERT_TRUE(read_text(ballista("missile_model", "missile_model bolt.hfm .5")));
  EXPECT_FLOAT_EQ(engine_db().at(0).missile_model.level(0).squared_distance, 1000000.0f);
  // Messages that let reading go on: a skeleton in a dead group, an ignition without a value.
  ASSERT_TRUE(read_text(ballista("engine_model dead.hfm", "engine_skeleton no_such_skeleton", true)));
  EXPECT_EQ(last_box(), "ERROR in engine database. 'dead' model groups cannot contain skeletons.\n");
  EXPECT_EQ(engine_db().at(0).groups[1].skeleton, nullptr);
  EXPECT_EQ(engine_db().at(0).bindings[1].set_count, 1);
  ASSERT_TRUE(read_text(ballista("engine_ignition", "engine_ignition")));
  EXPECT_EQ(last_box(), "ERROR in engine database.  Expecting an ignition level.\n");
  EXPECT_FLOAT_EQ(engine_db().at(0).ignition, 0.0f);

  // find: the first record of the class for the culture whose variant is 0 or the one asked.
  ASSERT_TRUE(read_text(swapped(ballista("type", "type small one"), "variant medium", "variant small") +
                        swapped(ballista("variant", ""), "type ballista", "type any size") +
                        ballista("type", "type medium one")));
  EXPECT_EQ(engine_db().find(2, 0, 2), &engine_db().at(1));
  EXPECT_EQ(engine_db().find(2, 0, 1), &engine_db().at(0));
  EXPECT_EQ(engine_db().find(2, 1, 2), nullptr);
  EXPECT_EQ(engine_db().find(0, 0, 2), nullptr);
  EXPECT_EQ(engine_db().at(1).variant, 0);
}

TEST_F(EngineDb, MalformedRecordsFailWithTheirMessages) {
  const std::string eight = [] {
    std::string lines;
    for (int i = 0; i < 8; ++i)
      lines += "arrow_generator 0 1 0\naim_dir 0 0 1\naim_arc 30\nfire_interval 2\n";
    return lines;
  }();
  std::string push_points, stations;
  for (int i = 0; i < 21; ++i) push_points += "engine_push_point 0 1\n";
  for (int i = 0; i < 5; ++i) stations += "engine_station crank 0 1\n";
  const char* E = "ERROR in engine database.  ";
  struct CASE {
    std::string text;
    std::string box;  // the box's text; empty for a data-file error
    std::string data_error;
  } cases[] = {
      {ballista("type", ""), std::string(E) + "Expecting engine type.\n", ""},
      {ballista("culture", ""), std::string(E) + "Expecting at least one engine culture.\n", ""},
      {ballista("culture", "culture"), "ERROR in engine database. Expecting culture name.\n", ""},
      {ballista("culture", "culture romans"), "ERROR in engine database. Culture name is not valid.\n", ""},
      {ballista("class", ""), std::string(E) + "Expecting engine class.\n", ""},
      {ballista("class", "class cannon"), std::string(E) + "Unrecognised engine class cannon.\n", ""},
      {ballista("variant", "variant"), std::string(E) + "Expecting engine variant.\n", ""},
      {ballista("variant", "variant huge"), std::string(E) + "Unrecognised engine variant huge.\n", ""},
      {ballista("engine_model_group", "engine_model_group normal, broken"),
       std::string(E) + "Invalid engine model group type specified.\n", ""},
      {ballista("engine_collision", "engine_skeleton"), std::string(E) + "Expecting engine skeleton name.\n",
       ""},
      {ballista("engine_collision", "engine_collision unknown"),
       std::string(E) + "Expecting engine collision info.\n", ""},
      {ballista("engine_model_group dead", "engine_model_group dead\nengine_platforms p.hfm"),
       std::string(E) + "Expecting engine model file name.\n", ""},
      {ballista("engine_platforms", "engine_platforms"),
       std::string(E) + "Expecting engine platform file name.\n", ""},
      {ballista("engine_shadow", ""), std::string(E) + "Expecting engine shadow.\n", ""},
      {ballista("engine_length", ""), std::string(E) + "Expecting engine radius.\n", ""},
      {ballista("engine_width", "engine_width"), std::string(E) + "Expecting engine radius.\n", ""},
      {ballista("engine_height", ""), std::string(E) + "Expecting engine height.\n", ""},
      {ballista("engine_mass", ""), std::string(E) + "Expecting engine mass.\n", ""},
      {ballista("engine_dock_dist", ""), std::string(E) + "Expecting engine docking distance.\n", ""},
      {ballista("engine_mob_dist", ""), std::string(E) + "Expecting engine mob distance.\n", ""},
      {ballista("obstacle_x_radius", ""), std::string(E) + "Expecting obstacle x radius.\n", ""},
      {ballista("obstacle_y_radius", ""), std::string(E) + "Expecting obstacle y radius.\n", ""},
      {ballista("engine_spo", "engine_spo moving"),
       std::string(E) + "Expecting stationary pathfinding obstacle physical_obstacle.\n", ""},
      {ballista("engine_push_point", "engine_push_point 1"), std::string(E) + "Expecting 2 floats.\n", ""},
      {ballista("engine_station", "engine_station"),
       std::string(E) + "Expecting 2 floats after engine_push_point.\n", ""},
      {ballista("engine_station", "engine_station loader 0 1"),
       std::string(E) + "Engine station type is not recognised.\n", ""},
      {ballista("engine_station", "engine_station crank 1"), std::string(E) + "Expecting 2 floats.\n", ""},
      {ballista("engine_health", ""), std::string(E) + "Expecting engine health.\n", ""},
      {ballista("missile_model", ""), std::string(E) + "Expecting missile model file name.\n", ""},
      {ballista("missile_pos", "missile_pos 0 1"), std::string(E) + "Expecting engine missile_pos.\n", ""},
      {ballista("missile_pos", ""), std::string(E) + "Expecting engine missile_pos.\n", ""},
      {ballista("missile_radius", ""), std::string(E) + "Expecting missile radius.\n", ""},
      {ballista("missile_height", ""), std::string(E) + "Expecting missile height.\n", ""},
      {ballista("missile_mass", ""), std::string(E) + "Expecting missile mass.\n", ""},
      {ballista("missile_model", "arrow_generator 0 1\n", true), std::string(E) + "Expecting 3 floats.\n",
       ""},
      {ballista("missile_model", "arrow_generator 0 1 0\naim_dir 0 1\n", true),
       std::string(E) + "Expecting 3 floats.\n", ""},
      {ballista("engine_model_group dead",
                "engine_model_group dead\nengine_model d.hfm\nengine_model_group dead\n"
                "engine_model d.hfm\nengine_model_group dead"),
       std::string(E) + "Too many engine model groups.\n", ""},
      {ballista("engine_push_point", push_points), std::string(E) + "Too many engine push points.\n", ""},
      {ballista("engine_station", stations), std::string(E) + "Too many engine stations.\n", ""},
      {ballista("attack_stat", "attack_stat 20, 5, rock, 300, 40, siege_missile, siege, piercing"), "",
       "Stat_pri statistic refers to non-existant projectile type 'rock'."},
      {ballista("attack_stat", "attack_stat 20, 5, bolt, 300, 40, cannon, siege, piercing"), "",
       "Unrecognised weapon type in engine db."},
      {ballista("attack_stat", "attack_stat 20, 5, bolt, 300, 40, missile, magic, piercing"), "",
       "Unrecognised weapon tech type in engine db."},
      {ballista("attack_stat", "attack_stat 20, 5, bolt, 300, 40, missile, siege, cold"), "",
       "Unrecognised weapon damage type in engine db."},
      {ballista("attack_stat_attr", ""), "", "attack_stat_attr statistic missing from engine db."},
      {ballista("attack_stat_attr", "attack_stat_attr long_pike"), "",
       "Unit type 'ballista' must be able to do phalanx to use pikes."},
      {ballista("attack_stat", "attack_stat 20, 5, bolt, 19, 40, missile, siege, piercing"), "",
       "Missile range is less than the absolute minimum of 20m on engine db."},
      {ballista("attack_stat", "attack_stat 20, 5, bolt, 300, 1, missile, siege, piercing"), "",
       "Missile ammo amount is less than the absolute minimum of 2 on engine db."},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    win_recorded_message_boxes_clear();
    engine_db().clear();
    EXPECT_FALSE(read_text(c.text)) << c.text;
    if (c.box.empty()) {
      EXPECT_EQ(data_error_message(), c.data_error) << c.text;
      EXPECT_EQ(std::string(data_error_text()).rfind("Script Error in engines.txt, at line ", 0), 0u);
    } else {
      EXPECT_EQ(last_box(), c.box) << c.text;
      EXPECT_STREQ(
          data_error_text(),
          "Generic Error:\n\nDATABASE_TABLE error found : error reading record from file engines.txt.\n");
    }
  }
  // "prec" keeps a short range legal; eight arrow generators load, a ninth
  // is left unread and fails at the next keyword.
  data_error_reset();
  EXPECT_TRUE(
      read_text(swapped(ballista("attack_stat_attr", "attack_stat_attr prec"), "bolt, 300", "bolt, 5")));
  EXPECT_TRUE(read_text(ballista("missile_model", eight, true)));
  EXPECT_EQ(engine_db().at(0).generator_count, 8);
  EXPECT_FLOAT_EQ(engine_db().at(0).generators[7].interval, 2.0f);
  EXPECT_FALSE(read_text(ballista("missile_model", eight + "arrow_generator 0 1 0", true)));
  EXPECT_EQ(last_box(), std::string(E) + "Expecting missile model file name.\n");
  // A generator block without its aim line fails with no box of its own.
  win_recorded_message_boxes_clear();
  EXPECT_FALSE(read_text(ballista("missile_model", "arrow_generator 0 1 0\naim_arc 3", true)));
  EXPECT_TRUE(win_recorded_message_boxes().empty());
}

TEST_F(EngineDb, BattleModelsOfRequiredEnginesAndStandingSurfaces) {
  // A 2 x 1 x 2 box as the normal and dying states' collision mesh.
  const float low[3] = {-1, 0, -1}, high[3] = {1, 1, 1};
  collision_object_register_box("box_collision", low, high);
  ASSERT_TRUE(read_text(ballista("engine_collision", "engine_collision box_collision") +
                        swapped(ballista("type", "type small one"), "variant medium", "variant small")));
  ENGINE_DB& db = engine_db();

  // Required twice, one entry; an unknown combination changes nothing.
  db.require(2, 0, 2);
  db.require(2, 0, 2);
  db.require(2, 5, 2);
  ASSERT_EQ(db.required.size(), 1u);
  EXPECT_EQ(db.required[0].index, 0);
  EXPECT_EQ(db.required[0].unused, 0);
  EXPECT_EQ(db.required_names, std::vector<std::string>{"ballista"});

  // The switch on: only the required record gets models.
  db.set_battle_switch(true);
  models_opened = 0;
  ASSERT_TRUE(db.create_models());
  EXPECT_EQ(models_opened, 4);  // high, low, dead and the bolt
  const ENGINE_TYPE& ballista_type = db.at(0);
  ASSERT_NE(ballista_type.groups[0].models.at(1), nullptr);
  EXPECT_STREQ(ballista_type.groups[0].models.at(1)->file_name.text(), "low.hfm");
  EXPECT_EQ(ballista_type.groups[0].models.at(2), nullptr);
  ASSERT_NE(ballista_type.missile_models.at(0), nullptr);
  EXPECT_EQ(ballista_type.missile_models.at(0)->build_options, 2332);
  EXPECT_EQ(db.at(1).groups[0].models.at(0), nullptr);
  // Of the box's 12 triangles the two of its bottom face down; the top and
  // the vertical walls are surfaces. The dead state has no collision mesh.
  EXPECT_EQ(ballista_type.standing[0].size(), 10u);
  EXPECT_EQ(ballista_type.standing[1].size(), 10u);
  EXPECT_EQ(ballista_type.standing[2].size(), 0u);
  for (const COLLISION_TRIANGLE& triangle : ballista_type.standing[0]) {
    EXPECT_FALSE(triangle.corners[0][1] == 0 && triangle.corners[1][1] == 0 && triangle.corners[2][1] == 0);
  }
  // Opening the battle again builds the surfaces afresh.
  ASSERT_TRUE(db.create_models());
  EXPECT_EQ(ballista_type.standing[0].size(), 10u);

  // The close releases the models and forgets the requirements.
  db.release_models();
  db.reset_battle_entries();
  db.set_battle_switch(false);
  EXPECT_EQ(ballista_type.groups[0].models.at(0), nullptr);
  EXPECT_EQ(ballista_type.missile_models.at(0), nullptr);
  EXPECT_TRUE(db.required.empty());
  EXPECT_TRUE(db.required_names.empty());

  // The switch on with nothing required: nothing made. Off: every record.
  db.set_battle_switch(true);
  models_opened = 0;
  EXPECT_TRUE(db.create_models());
  EXPECT_EQ(models_opened, 0);
  db.set_battle_switch(false);
  EXPECT_TRUE(db.create_models());
  EXPECT_NE(db.at(1).groups[0].models.at(0), nullptr);
  db.release_models();
}

TEST_F(EngineDb, AModelThatDoesNotOpenFailsTheBattlesModels) {
  ASSERT_TRUE(read_text(ballista()));
  engine_db().require(2, 0, 2);
  engine_db().set_battle_switch(true);
  // The files opened at start-up are gone by the battle.
  HFM_MODEL_PTR::set_reader([](HFM_FILE&, const char*) { return false; });
  EXPECT_FALSE(engine_db().create_models());
  HFM_MODEL_PTR::set_reader(memory_model);
}
