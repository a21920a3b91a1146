// The factions' objects on the campaign map display: the world's per-frame
// passes queue each faction's models at their places, in turn order, culled
// by the detailed area, the view and the fog of war.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/battle/battle_display_stand_in.h"
#include "game/display/campaign_map/aerial_map_stand_in.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/display/models/map_animation_stand_in.h"
#include "game/script/commands/player_table.h"
#include "game/ui/campaign_hud/strat_ui_stand_in.h"
#include "game/ui/framework/ui_manager_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Two factions (blue 1 plays first, red 0 second) on a strategy map; every
// kind of object has its own model so the queue tells them apart.
class MAP_DISPLAY : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* ids[] = {"red_house", "blue_house"};
    faction_db().set_faction_ids(ids, 2);
    faction_db().descriptor(0)->symbol_model = &red_flag;
    faction_db().descriptor(1)->symbol_model = &blue_flag;
    faction_db().descriptor(1)->rebel_symbol_model = &blue_second_flag;
    world = std::make_unique<WORLD>();
    set_world(world.get());
    set_strategy_map(&strategy);
    blue = world->add_faction(1);
    red = world->add_faction(0);
    campaign_map_display_reset();
    aerial_map().marker_model = &marker;
    aerial_map().base_model = &base;
    aerial_map().dock_model = &dock;
    aerial_map().base_flag_height = 1.5f;
    town_model.model = &town_mesh;
    tower_model.model = &tower_mesh;
    fort_model.model = &fort_mesh;
    wall_model.model = &fort_wall_mesh;
    port_model.model = &port_mesh;
    clear_queues();
  }
  void TearDown() override {
    for (FACTION* faction : {red, blue}) {
      faction->settlements.clear();
      faction->forts.clear();
      faction->watchtowers.clear();
      faction->ports.clear();
    }
    set_world(nullptr);
    world.reset();
    set_strategy_map(nullptr);
    faction_db().unload();
    campaign_map_display_reset();
    campaign_view_set_sphere_test(nullptr);
    set_player_table(nullptr);
    UI_CARD_MANAGER::selected = nullptr;
    UI_CARD_MANAGER::alt_selected = nullptr;
    clear_queues();
  }

  static void clear_queues() {
    queued_model_instances() = QUEUED_MODEL_INSTANCES();
    character_draw_list() = CHARACTER_DRAW_LIST();
    campaign_hud_notes() = CAMPAIGN_HUD_NOTES();
    army_standards() = ARMY_STANDARDS();
  }

  // A general of the faction on the tile (the faction owns it).
  CHARACTER& general_at(FACTION& faction, int32_t x, int32_t y) {
    CHARACTER* character = HF_NEW(CHARACTER, faction.new_record(), &general_entry);
    character->tile_x = x;
    character->tile_y = y;
    faction.add_character(character);
    return *character;
  }
  // Red (0) is the faction this machine plays.
  void red_plays_here() {
    GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
    slots[0].used = 1;
    slots[0].human = 1;
    slots[0].faction = 0;
    player_table.setup(slots, 0);
    set_player_table(&player_table);
  }

  SETTLEMENT& settlement_at(FACTION& faction, int32_t x, int32_t y) {
    SETTLEMENT& settlement = *settlements.emplace_back(std::make_unique<SETTLEMENT>());
    settlement.tile_x = x;
    settlement.tile_y = y;
    settlement.owner = faction.index;
    settlement.campaign_model = &town_mesh;
    faction.settlements.push_back(&settlement);
    return settlement;
  }
  WATCHTOWER& watchtower_at(FACTION& faction, int32_t x, int32_t y) {
    WATCHTOWER& tower = *watchtowers.emplace_back(std::make_unique<WATCHTOWER>(nullptr));
    tower.tile_x = x;
    tower.tile_y = y;
    tower.model = &tower_model;
    faction.watchtowers.push_back(&tower);
    return tower;
  }
  FORT& fort_at(FACTION& faction, int32_t x, int32_t y) {
    FORT& fort = *forts.emplace_back(std::make_unique<FORT>(faction.index, nullptr));
    fort.tile_x = x;
    fort.tile_y = y;
    fort.models[0] = &fort_model;
    fort.models[1] = &wall_model;
    faction.forts.push_back(&fort);
    return fort;
  }
  PORT& port_at(FACTION& faction, int32_t x, int32_t y) {
    PORT& port = *ports.emplace_back(std::make_unique<PORT>(nullptr));
    port.tile_x = x;
    port.tile_y = y;
    port.sea[0] = &port_model;
    faction.ports.push_back(&port);
    return port;
  }

  struct PLACED {
    const MODEL* model;
    float x, y, z;
    int32_t detail;
  };
  static std::vector<PLACED> placed() {
    std::vector<PLACED> out;
    for (const QUEUED_MODEL_INSTANCES::INSTANCE& i : queued_model_instances().instances)
      out.push_back({i.model, i.transform[12], i.transform[13], i.transform[14], i.detail});
    return out;
  }
  static void expect_placed(const std::vector<PLACED>& expected) {
    const std::vector<PLACED> actual = placed();
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(actual[i].model, expected[i].model);
      EXPECT_FLOAT_EQ(actual[i].x, expected[i].x);
      EXPECT_FLOAT_EQ(actual[i].y, expected[i].y);
      EXPECT_FLOAT_EQ(actual[i].z, expected[i].z);
      EXPECT_EQ(actual[i].detail, expected[i].detail);
    }
  }

  STRATEGY_MAP strategy;
  std::unique_ptr<WORLD> world;
  FACTION* red = nullptr;
  FACTION* blue = nullptr;
  MODEL town_mesh, tower_mesh, fort_mesh, fort_wall_mesh, port_mesh, marker, base, dock;
  MODEL red_flag, blue_flag, blue_second_flag;
  CULTURE_MODEL town_model, tower_model, fort_model, wall_model, port_model;
  ARMY armies[6];  // outlive the places garrisoned by them
  std::vector<std::unique_ptr<SETTLEMENT>> settlements;
  std::vector<std::unique_ptr<WATCHTOWER>> watchtowers;
  std::vector<std::unique_ptr<FORT>> forts;
  std::vector<std::unique_ptr<PORT>> ports;
  CHARACTER_TYPE_ENTRY general_entry{};
  PLAYER_TABLE player_table;
};

}  // namespace

TEST_F(MAP_DISPLAY, TheFramePassesQueueEachKindOverTheFactionsInTurnOrder) {
  // A settlement and a watchtower on the same tile (10, 20): the town at
  // its middle, the tower 0.2 into it; the settlement's flag over it.
  SETTLEMENT& red_town = settlement_at(*red, 10, 20);
  watchtower_at(*red, 10, 20);
  SETTLEMENT& blue_town = settlement_at(*blue, 3, 4);
  blue_town.lod = 1;
  blue_town.marker = 1;
  blue_town.fortification_level = 0;
  blue_town.walls_model = &fort_wall_mesh;
  blue_town.recorded_faction = 1;
  FORT& fort = fort_at(*red, 7, 8);
  ARMY garrison;
  fort.garrison_army = &garrison;  // a garrisoned fort flies no flag

  world->frame_passes();
  expect_placed({
      // settlements: blue first (it plays first), per level of detail
      {&town_mesh, 3.5f, 0.0f, 4.5f, 0},
      {&marker, 3.5f, 0.0f, 4.5f, -1},
      {&base, 3.5f, 0.0f, 4.5f, -1},
      {&fort_wall_mesh, 3.5f, 0.0f, 4.5f, 0},
      {&blue_second_flag, 3.5f, 1.5f, 4.5f, -1},
      {&town_mesh, 10.5f, 0.0f, 20.5f, -1},
      {&base, 10.5f, 0.0f, 20.5f, -1},
      {&red_flag, 10.5f, 1.5f, 20.5f, -1},
      // forts
      {&fort_mesh, 7.5f, 0.0f, 8.5f, -1},
      {&fort_wall_mesh, 7.5f, 0.0f, 8.5f, -1},
      // watchtowers
      {&tower_mesh, 10.2f, 0.0f, 20.2f, -1},
  });
  EXPECT_EQ(campaign_hud_notes().settlements, (std::vector<const SETTLEMENT*>{&blue_town, &red_town}));
}

TEST_F(MAP_DISPLAY, ObjectsAreCulledByTheDetailedAreaTheViewAndTheFog) {
  settlement_at(*red, 10, 20);
  watchtower_at(*red, 11, 20);
  fort_at(*red, 12, 20);
  port_at(*red, 13, 20);
  const auto draw = [&] {
    clear_queues();
    world->draw_faction_objects_1();
    world->draw_faction_objects_2();
    world->draw_faction_objects_3();
    world->draw_faction_objects_4();
    std::vector<const MODEL*> models;
    for (const PLACED& p : placed()) models.push_back(p.model);
    return models;
  };
  const std::vector<const MODEL*> everything{&town_mesh,      &base,     &red_flag,  &fort_mesh,
                                             &fort_wall_mesh, &red_flag, &port_mesh, &tower_mesh};
  // Fog off: drawn whatever the player sees.
  strategy.set_player_visibility(10, 20, 0);
  strategy.set_player_visibility(11, 20, 1);
  EXPECT_EQ(draw(), everything);
  // Fog on: the tiles seen below 2 are not drawn.
  world->set_fog_of_war(true);
  EXPECT_EQ(draw(), (std::vector<const MODEL*>{&fort_mesh, &fort_wall_mesh, &red_flag, &port_mesh}));
  world->set_fog_of_war(false);
  // The detailed area, boundaries included.
  aerial_map().detail_x0 = 11;
  aerial_map().detail_y0 = 20;
  aerial_map().detail_x1 = 12;
  aerial_map().detail_y1 = 20;
  EXPECT_EQ(draw(), (std::vector<const MODEL*>{&fort_mesh, &fort_wall_mesh, &red_flag, &tower_mesh}));
  aerial_map().detail_x0 = -1;
  // The view: a sphere of radius 2 wholly outside is not drawn.
  campaign_view_set_sphere_test(
      [](const GFX_VECTOR& centre, float radius) { return radius == 2.0f && centre.x > 13.0f; });
  EXPECT_EQ(draw(), (std::vector<const MODEL*>{&town_mesh, &base, &red_flag, &fort_mesh, &fort_wall_mesh,
                                               &red_flag, &tower_mesh}));
}

TEST_F(MAP_DISPLAY, PortsTurnByTheirHeadingAndTheirDocksAQuarterMore) {
  PORT& port = port_at(*red, 5, 6);
  port.heading = 16384;
  port.has_dock = 1;
  port.dock_tile = {5, 7};
  world->draw_faction_objects_3();
  const std::vector<QUEUED_MODEL_INSTANCES::INSTANCE>& queued = queued_model_instances().instances;
  ASSERT_EQ(queued.size(), 2u);
  struct ROW {
    const MODEL* model;
    float forward_x, forward_z;  // the model's +z axis after the turn
    float x, z;
  };
  const ROW rows[] = {{&port_mesh, 1.0f, 0.0f, 5.5f, 6.5f}, {&dock, 0.0f, -1.0f, 5.5f, 7.5f}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const float* m = queued[i].transform;
    EXPECT_EQ(queued[i].model, rows[i].model);
    EXPECT_NEAR(m[8], rows[i].forward_x, 1e-4f);
    EXPECT_NEAR(m[9], 0.0f, 1e-6f);
    EXPECT_NEAR(m[10], rows[i].forward_z, 1e-4f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[12], rows[i].x);
    EXPECT_FLOAT_EQ(m[14], rows[i].z);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
  }
}

TEST_F(MAP_DISPLAY, CharactersOutOfSightFinishTheirFades) {
  CHARACTER_TYPE_ENTRY general;
  general.type = CHARACTER_TYPE_GENERAL;
  struct CASE {
    int32_t x;
    uint8_t visible, fade_state;
    bool drawn;
    uint8_t visible_after;
    float alpha_after;
  };
  const CASE cases[] = {
      {2, 1, 2, true, 1, 1.0f},    // in the area: drawn, its fade goes on
      {30, 1, 2, false, 0, 0.0f},  // outside: becoming hidden ends hidden
      {30, 0, 1, false, 1, 1.0f},  // outside: becoming visible ends visible
      {3, 0, 0, false, 0, 1.0f},   // hidden: not drawn
      {4, 1, 0, false, 1, 1.0f},   // a tile the player does not see
  };
  aerial_map().detail_x0 = 0;
  aerial_map().detail_y0 = 0;
  aerial_map().detail_x1 = 20;
  aerial_map().detail_y1 = 20;
  strategy.set_player_visibility(4, 1, 1);
  std::vector<CHARACTER*> characters;
  for (const CASE& c : cases) {
    CHARACTER* character = HF_NEW(CHARACTER, red->new_record(), &general);
    character->tile_x = c.x;
    character->tile_y = 1;
    character->visible = c.visible;
    character->fade_state = c.fade_state;
    red->add_character(character);
    characters.push_back(character);
  }
  world->draw_faction_objects_5();
  for (size_t i = 0; i < characters.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(characters[i]->visible, cases[i].visible_after);
    EXPECT_FLOAT_EQ(characters[i]->alpha, cases[i].alpha_after);
  }
  EXPECT_EQ(characters[0]->fade_state, 2);
  EXPECT_EQ(character_draw_list().characters, std::vector<const CHARACTER*>{characters[0]});
  EXPECT_EQ(campaign_hud_notes().characters, std::vector<const CHARACTER*>{characters[0]});
}

TEST_F(MAP_DISPLAY, StandardsFollowTheirGeneralsAndFadeUnderTheFog) {
  general_entry.type = CHARACTER_TYPE_GENERAL;
  red_plays_here();
  army_standards().kind_offset = {0.1f, 0.3f, 0.5f};
  aerial_map().tile_fade = 0.5f;
  aerial_map().position_fade = 0.6f;
  ANIMATION_INSTANCE figure;
  figure.standard_bone = {1.0f, 2.0f, 0.0f};
  struct CASE {
    bool fog;
    FACTION* faction;  // the general's; null: a garrison without general
    uint8_t fleet;
    uint16_t heading;
    ANIMATION_INSTANCE* animation;
    float model_scale;
    float x, y, z, scale, opacity;
  };
  // Generals stand at (4, 6): their figure at (4.5, 0, 6.5); garrisons
  // without general at (3, 4) in a settlement, (7, 8) in a fort.
  const CASE cases[] = {
      // a land army: kind offset plus (-0.01, 0.2, 0.09), no model: scale 1
      {false, red, 0, 0, nullptr, 0.0f, 4.59f, 0.5f, 7.09f, 1.0f, 1.0f},
      // a fleet turned a quarter: bone + kind offset (1.1, 2.3, 0.5) turned
      {false, red, 1, 16384, &figure, 1.5f, 5.0f, 2.3f, 5.4f, 1.5f, 1.0f},
      // fog off: a garrison's standard stands clear on its place
      {false, nullptr, 0, 0, nullptr, 0.0f, 3.5f, 0.0f, 4.5f, 1.0f, 1.0f},
      // fog on: a stranger's standard shrinks by its tile's fade
      {true, blue, 0, 0, nullptr, 2.0f, 4.59f, 0.5f, 7.09f, 1.0f, 1.0f},
      // fog on: our own does not
      {true, red, 0, 0, nullptr, 2.0f, 4.59f, 0.5f, 7.09f, 2.0f, 1.0f},
      // fog on: a garrison without general fades by the square of its place's
      {true, nullptr, 0, 0, nullptr, 0.0f, 7.5f, 0.0f, 8.5f, 1.0f, 0.36f},
  };
  std::vector<const ARMY*> standing;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CASE& c = cases[i];
    ARMY& army = armies[i];
    army.is_fleet = c.fleet;
    if (c.faction == nullptr) {
      if (c.fog) {
        fort_at(*red, 7, 8).garrison_army = &army;
      } else {
        settlement_at(*red, 3, 4).garrison_army = &army;
      }
      continue;
    }
    CHARACTER& general = general_at(*c.faction, 4, 6);
    general.set_army(&army);
    general.heading = c.heading;
    general.map_animation = c.animation;
    general.model_scale = c.model_scale;
  }
  for (const bool fog : {false, true}) {
    world->set_fog_of_war(fog);
    world->frame_passes();
    world->draw_faction_objects_5();
    for (size_t i = 0; i < std::size(cases); ++i) {
      const CASE& c = cases[i];
      if (c.fog != fog) continue;
      SCOPED_TRACE(i);
      const ARMY_STANDARD* standard = army_standards().find(&armies[i]);
      ASSERT_NE(standard, nullptr);
      EXPECT_NEAR(standard->position.x, c.x, 1e-4f);
      EXPECT_NEAR(standard->position.y, c.y, 1e-4f);
      EXPECT_NEAR(standard->position.z, c.z, 1e-4f);
      EXPECT_EQ(standard->heading, c.heading);
      EXPECT_FLOAT_EQ(standard->scale, c.scale);
      EXPECT_FLOAT_EQ(standard->opacity, c.opacity);
      EXPECT_EQ(standard->refreshes, fog ? 2 : 1);  // refreshed every frame
    }
    // Made once each, on the frame that first draws it.
    EXPECT_EQ(army_standards().created, static_cast<int32_t>(std::size(cases)));
  }
  // A garrisoned place flies its standard, not its flag.
  for (const PLACED& p : placed()) EXPECT_NE(p.model, &red_flag);
}

TEST_F(MAP_DISPLAY, LeadersInsidePlacesShowNoStandardUnlessSelected) {
  general_entry.type = CHARACTER_TYPE_GENERAL;
  SETTLEMENT& town = settlement_at(*red, 3, 4);
  struct CASE {
    bool inside, selected, suppressed, has_army, standard;
  };
  const CASE cases[] = {
      {false, false, false, true, true}, {true, false, false, true, false},  {true, true, false, true, true},
      {false, false, true, true, false}, {false, true, false, false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CASE& c = cases[i];
    SCOPED_TRACE(i);
    CHARACTER& general = general_at(*red, 10 + static_cast<int32_t>(i), 1);
    if (c.has_army) general.set_army(&armies[i]);
    general.residence = c.inside ? &town : nullptr;
    clear_queues();
    UI_CARD_MANAGER::selected = c.selected ? &general : nullptr;
    character_draw_list().suppress = c.suppressed ? 1 : 0;
    world->draw_faction_objects_5();
    EXPECT_EQ(army_standards().find(&armies[i]) != nullptr, c.standard);
    // Every case is drawn, whatever its standard.
    EXPECT_EQ(character_draw_list().characters.back(), &general);
  }
}

TEST_F(MAP_DISPLAY, TheSecondSelectionCarriesTheSecondMarker) {
  general_entry.type = CHARACTER_TYPE_GENERAL;
  CHARACTER& ours = general_at(*red, 4, 6);
  ANIMATION_INSTANCE figure;
  figure.root_motion = {1.0f, 0.0f, 0.0f};
  ours.map_animation = &figure;
  ours.heading = 16384;
  CHARACTER& still = general_at(*blue, 8, 9);
  SETTLEMENT& town = settlement_at(*red, 4, 6);
  struct CASE {
    const void* alt;
    int32_t placements;
    float x, y, z;
  };
  // Raised by 1.0 over its figure at (4.5, 0, 6.5), then moved by its root
  // motion turned a quarter: +x becomes -z.
  const CASE cases[] = {
      {&ours, 1, 4.5f, 1.0f, 5.5f},
      {&still, 2, 8.5f, 1.0f, 9.5f},
      {&town, 2, 8.5f, 1.0f, 9.5f},  // not a character: the marker stays
      {nullptr, 2, 8.5f, 1.0f, 9.5f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.placements);
    UI_CARD_MANAGER::alt_selected = c.alt;
    world->draw_faction_objects_5();
    const STRATEGY_MAP::SELECTION_MARKER& marker = strategy.selection_markers[2];
    EXPECT_EQ(marker.placements, c.placements);
    EXPECT_NEAR(marker.x, c.x, 1e-4f);
    EXPECT_FLOAT_EQ(marker.y, c.y);
    EXPECT_NEAR(marker.z, c.z, 1e-4f);
  }
  for (const int32_t other : {0, 1, 3}) EXPECT_EQ(strategy.selection_markers[other].placements, 0);
}
