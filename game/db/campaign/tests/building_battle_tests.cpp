#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/database/display_db_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

float as_float(int32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

const char TRANSITIONS[] =
    "transition_scripts\n{\ntransition default\n{\nduration 1\nphysical_switch 1\n}\n}\n";

std::string level(int32_t health) {
  return "level\n{\nmin_health " + std::to_string(health) + "\nitem none\nphysical_info none\n}\n";
}

std::string description(const std::string& body) {
  return std::string(TRANSITIONS) + "hut\n{\nfull_health 10\nlocalised_name none\n" + body + "}\n";
}

class BuildingBattle : public SAMPLE_BUILDING_FIXTURE {
 protected:
  // Replaces the sample's battle file and loads the whole database.
  bool load_battle_text(const std::string& text) {
    std::ofstream(folder.file("data/descr_building_battle.txt"), std::ios::binary) << text;
    building_db().unload();
    data_error_reset();
    return building_db().load();
  }
};

TEST_F(BuildingBattle, SampleDescriptionsVariantsAndScripts) {
  const char* names[] = {"hall_whole", "hall_damaged", "hall_frame"};
  const char* models[] = {"hall_model", "hall_damaged_model", "frame_model"};
  set_items(names, models, 3);
  ASSERT_TRUE(building_db().load()) << data_error_text();
  BUILDING_DB& db = building_db();
  ASSERT_EQ(db.battle_description_count(), 2u);  // the included walls come first
  const BUILDING_BATTLE_DESCRIPTION* hall = db.find_battle_description("kesh_hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->full_health, 60);
  EXPECT_EQ(hall->flammability, 3);
  EXPECT_EQ(hall->impact_damage, 2);
  EXPECT_TRUE(hall->selectable);
  EXPECT_TRUE(hall->follow_terrain);
  EXPECT_EQ(hall->damage_level_count, 3);
  EXPECT_EQ(hall->construction_level_count, 2);
  EXPECT_EQ(hall->shadow_model_count, 1);
  EXPECT_STREQ(hall->damage_levels[1].basespec_item.text(), "hall_base");
  EXPECT_EQ(hall->damage_levels[1].item_count, 2);
  // The first level takes its item's model; no_3d_default leaves it out.
  EXPECT_STREQ(db.model_info_at(hall->damage_levels[0].model_info).item_model.text(), "hall_model");
  EXPECT_TRUE(db.model_info_at(hall->damage_levels[1].model_info).item_model.is_empty());
  EXPECT_EQ(hall->damage_levels[2].model_info, -1);

  // Named, then inline transition scripts.
  EXPECT_STREQ(db.transition_at(hall->transitions[0]).name.text(), "collapse");
  const BUILDING_TRANSITION_SCRIPT& inline_script = db.transition_at(hall->transitions[1]);
  EXPECT_TRUE(inline_script.name.is_empty());
  EXPECT_EQ(inline_script.duration, 12);
  const BUILDING_ITEM_ACTION& dust = inline_script.start_items.actions[0];
  EXPECT_EQ(dust.words[8], ITEM_DUST_ANIM);
  EXPECT_EQ(dust.words[6], 1);  // gate_style
  const BUILDING_TRANSITION_SCRIPT& collapse = db.transition_at(hall->transitions[0]);
  ASSERT_EQ(collapse.start_items.action_count, 3);
  const BUILDING_ITEM_ACTION& bounds = collapse.start_items.actions[2];
  EXPECT_EQ(bounds.words[0], 4);
  EXPECT_EQ(as_float(bounds.words[1]), 2.5f);
  EXPECT_EQ(as_float(bounds.words[4]), 1.0f);  // optional decimals default to 1.0
  EXPECT_EQ(as_float(bounds.words[6]), 1.0f);
  EXPECT_EQ(bounds.words[7], 0);
  EXPECT_EQ(collapse.start_items.times[1], 20);

  const BUILDING_BATTLE_DESCRIPTION* walls = db.find_battle_description("palisade_section");
  ASSERT_NE(walls, nullptr);
  EXPECT_FALSE(walls->selectable);
  EXPECT_FALSE(walls->casts_shadow);
  EXPECT_EQ(walls->transitions[0], 0);  // no transition line: "default"

  const int32_t red = faction_db().index_of("red_house"), green = faction_db().index_of("green_house");
  EXPECT_STREQ(db.texture_variant("kesh_wall_plaster.tga", 2, red), "kesh_wall_plaster_summer.tga");
  EXPECT_STREQ(db.texture_variant("kesh_wall_plaster.tga", 0, red), "kesh_wall_plaster_snow.tga");
  EXPECT_STREQ(db.texture_variant("kesh_wall_plaster.tga", 0, green), "fen_wall_plaster.tga");
  EXPECT_STREQ(db.texture_variant("kesh_wall_plaster.tga", 2, 21), "kesh_wall_plaster.tga");
  EXPECT_STREQ(db.texture_variant("other.tga", 2, red), "other.tga");

  const int32_t banner = db.spot_item_index("banner_pole");
  ASSERT_EQ(banner, 0);
  EXPECT_STREQ(db.spot_item_for_faction(db.spot_item_at(banner), red)->item.text(), "red_banner");
  EXPECT_STREQ(db.spot_item_for_faction(db.spot_item_at(banner), green)->item.text(), "plain_banner");

  EXPECT_EQ(db.find_battle_description("tower"), nullptr);
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nBuilding db, unable to find ambient with id 'tower'\n");
}

struct ROW {
  const char* what;
  std::string text;
  const char* message;
};

TEST_F(BuildingBattle, FirstErrorOfEachKindWithLineAndColumn) {
  std::ofstream(folder.file("data/descr_building_battle/nested.txt")) << "include walls.txt\n";
  std::string seven_shadows = "shadow_models\n{\n";
  for (int32_t i = 0; i < 7; ++i) seven_shadows += "s" + std::to_string(i) + ".cas\n";
  const ROW rows[] = {
      {"levels 60 60 0", description(level(60) + level(60) + level(0)),
       "line 31, column 1.\n\nDamage level 1 - all minimum health values must decrease through the damage "
       "levels, "
       "this does not."},
      {"levels 60 30", description(level(60) + level(30)),
       "line 25, column 1.\n\nFinal damage level must be for minimum health of zero"},
      {"first script not default", "transition_scripts\n{\ntransition fall\n",
       "line 3, column 12.\n\nFirst script in transition section must be called 'default'"},
      {"script name missing", "transition_scripts\n{\ntransition\n",
       "line 3, column 11.\n\nExpected a script name"},
      {"start_items straight after duration",
       "transition_scripts\n{\ntransition default\n{\nduration 1\nstart_items\n",
       "line 6, column 1.\n\nExpected 'kill_zone' or 'kill_platform' or 'physical_switch', found "
       "'start_items'"},
      {"unknown item function",
       "transition_scripts\n{\ntransition default\n{\nduration 1\nphysical_switch 1\nstart_items\n{\n0 "
       "explode\n",
       "line 9, column 3.\n\nTransition script: Unrecognised item script function 'explode'"},
      {"unknown extra item",
       "transition_scripts\n{\ntransition default\n{\nduration 1\nphysical_switch 1\nitem gate_door\n",
       "line 7, column 6.\n\nItem 'gate_door' not defined in descr_items.txt"},
      {"missing kill zone file",
       "transition_scripts\n{\ntransition default\n{\nduration 1\nkill_zone 2 gate.kz\n",
       "line 6, column 13.\n\nUnable to create kill zone from file 'data/models_building/kill_zone/gate.kz'"},
      {"variant line without faction", "texture_variants\n{\nbase.tga\n{\nplain.tga\n",
       "line 5, column 1.\n\nBuilding db, expected faction, culture or season"},
      {"spot item of an unknown faction", "spot_items\n{\npole\n{\nromans flag\n",
       "line 5, column 1.\n\nExpected faction name, found 'romans'"},
      {"bad flammability", "stat_cats\n{\nhut\n{\nfull_health 5\nbattle_stats burning impact_damage_low\n",
       "line 6, column 14.\n\nUnrecognised flammability level"},
      {"brace for a name", std::string(TRANSITIONS) + "{\n",
       "line 9, column 1.\n\nExpected 'include' or name of building"},
      {"include inside an include", std::string(TRANSITIONS) + "include nested.txt\n",
       "line 1, column 1.\n\nNot allowed included files in included file."},
      {"unknown stat category", std::string(TRANSITIONS) + "hut\n{\nstat_cat stone\n",
       "line 11, column 10.\n\nFailed to find battle_stats category 'stone'\n"},
      {"no level", description("unselectable\nlevl\n"),
       "line 14, column 1.\n\nExpected section with any or none of 'health_excluded', 'unselectable' or "
       "'no_shadow', followed by 'level'"},
      {"unknown transition", description(level(10) + "transition smash\n" + level(0)),
       "line 19, column 12.\n\nUnrecognised transition script name: 'smash'"},
      {"seven shadow models", description(level(0) + seven_shadows),
       "line 27, column 1.\n\nShadow models - exceeded maximum of 6"},
      {"unknown battle text", std::string(TRANSITIONS) + "hut\n{\nfull_health 1\nlocalised_name hut_name\n",
       "line 12, column 16.\n\nUnable to find building_battle localised string 'hut_name'\n"},
  };
  for (const ROW& row : rows) {
    EXPECT_FALSE(load_battle_text(row.text)) << row.what;
    const std::string file = std::strstr(row.what, "include inside") ? "data/descr_building_battle/nested.txt"
                                                                     : "data/descr_building_battle.txt";
    EXPECT_EQ(std::string(data_error_text()), "Script Error in " + file + ", at " + row.message) << row.what;
  }
}

TEST_F(BuildingBattle, ScriptLimits) {
  std::string items;
  const char* names[] = {"door"};
  const char* models[] = {"door_model"};
  set_items(names, models, 1);
  for (int32_t i = 0; i < 4; ++i) items += "item door\n{\n0 enable\n}\n";
  auto script = [](const std::string& body) {
    return "transition_scripts\n{\ntransition default\n{\nduration 1\nphysical_switch 1\n" + body + "}\n}\n";
  };
  EXPECT_TRUE(load_battle_text(script(items))) << data_error_text();
  EXPECT_FALSE(load_battle_text(script(items + "item door\n{\n}\n")));
  EXPECT_NE(std::string(data_error_text()).find("Too many items specified in transition script"),
            std::string::npos);

  std::string lines;
  for (int32_t i = 0; i < 99; ++i) lines += std::to_string(i) + " disable\n";
  EXPECT_TRUE(load_battle_text(script("end_items\n{\n" + lines + "}\n"))) << data_error_text();
  EXPECT_EQ(building_db().default_transition()->end_items.action_count, 99);
  EXPECT_FALSE(load_battle_text(script("end_items\n{\n" + lines + "99 disable\n}\n")));
  EXPECT_NE(std::string(data_error_text()).find("line 108, column 1.\n\nToo many entries in item script"),
            std::string::npos)
      << data_error_text();

  // A second "default" is an ordinary named script; a culture with spring stores nothing.
  EXPECT_TRUE(load_battle_text(std::string(TRANSITIONS)
                                   .insert(sizeof(TRANSITIONS) - 3,
                                           "transition default\n{\nduration 2\nphysical_switch "
                                           "1\n}\n") +
                               ""))
      << data_error_text();
  EXPECT_EQ(building_db().transition_count(), 2u);
  EXPECT_TRUE(load_battle_text("texture_variants\n{\nb.tga\n{\nkeshan spring s.tga\nwinter w.tga\n}\n}\n" +
                               std::string(TRANSITIONS)))
      << data_error_text();
  EXPECT_STREQ(building_db().texture_variant("b.tga", 2, 0), "b.tga");
  EXPECT_STREQ(building_db().texture_variant("b.tga", 0, 0), "b.tga");
}

}  // namespace
