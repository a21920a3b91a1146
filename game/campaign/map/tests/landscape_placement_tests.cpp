#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/battle/fortification/building_battle_manager.h"
#include "game/campaign/map/ambient_settlements.h"
#include "game/campaign/map/general_features.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/world/calendar.h"
#include "game/campaign/world/climates.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr int32_t KESHAN = 0;
constexpr int32_t FENLANDER = 1;
constexpr int32_t NO_CULTURE = 7;
constexpr int32_t DEFAULT_CLIMATE = 0;  // has winter
constexpr int32_t DESERT_CLIMATE = 1;   // has none

// Ambient plans with their own underlays (and one overlay), every other
// section empty.
const char* const PLANS =
    "primary\n{\n}\nclimate_groups\n{\n}\nambient_groups\n{\n}\nculture_groups\n{\n}\nslots\n{\n}\n"
    "plans\n{\n}\nplans_by_level\n{\n}\nplan_sets\n{\n}\ncamps\n{\n}\nbaggage_trains\n{\n}\nforts\n{\n}\n"
    "ambient_plans\n{\n"
    "plan farm_summer\n{\nfloor farm_s.tga farm_o.tga\n}\n"
    "plan farm_winter\n{\nfloor farm_w.tga\n}\n"
    "plan shed\n{\nfloor shed.tga\n}\n"
    "plan tower\n{\nfloor tower.tga\n}\n"
    "plan stones\n{\nfloor stones.tga\n}\n"
    "plan shrine\n{\nfloor shrine.tga\n}\n"
    "plan ruin\n{\nfloor ruin.tga\n}\n"
    "plan old_field\n{\nfloor old_field.tga\n}\n"
    "plan well\n{\nfloor well.tga\n}\n"
    "}\n";

// One record of every chosen type; the farm is keshan's and has children,
// the stones stand only in the desert.
const char* const AMBIENTS =
    "ambient_settlement farm\n{\ntype farm\nculture keshan\nplan farm_summer\nwinter_plan farm_winter\n"
    "area fields\nchildren\n{\nshed\nshed\nnobody\n}\n}\n"
    "ambient_settlement shed\n{\ntype child\nplan shed\n}\n"
    "ambient_settlement tower\n{\ntype watchtower\nplan tower\n}\n"
    "ambient_settlement stones\n{\ntype natural\nclimate sandy_desert\nplan stones\ninfo rocks\n}\n"
    "ambient_settlement shrine\n{\ntype monument\nplan shrine\n}\n"
    "ambient_settlement ruin\n{\ntype ruin\nculture fenlander\nplan ruin\n}\n"
    "ambient_settlement old_field\n{\ntype ancient_battlefield\nplan old_field\n}\n"
    "ambient_settlement well\n{\nalways\nplan well\n}\n";

std::string underlay(const char* file) { return std::string("data/settlement_plans/underlays//") + file; }

// A tile as the campaign fill leaves it: no pieces, no occupants, flat.
void open_ground(GROUND_TILE& tile) {
  tile.clear();
  for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) {
    for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y) {
      tile.cell(x, y).piece = GROUND_PIECE_NONE;
      tile.cell(x, y).occupant = -1;
    }
  }
}

// The plan names of the placed ambient settlements, in placing order.
std::vector<std::string> placed_plans(const GROUND_MODEL_LIST& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.count(); ++i) {
    if (list.at(i)->kind == PLACED_AMBIENT_SETTLEMENT) names.push_back(list.at(i)->plan_name);
  }
  return names;
}

int32_t count_of(const std::vector<std::string>& names, const std::string& name) {
  int32_t n = 0;
  for (const std::string& each : names) n += each == name ? 1 : 0;
  return n;
}

class LandscapePlacement : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    ASSERT_TRUE(climate_db().load());
    std::filesystem::create_directories("data/settlement_plans/underlays");
    std::filesystem::create_directories("data/settlement_plans/overlays");
    for (const char* file : {"farm_s.tga", "farm_w.tga", "shed.tga", "tower.tga", "stones.tga", "shrine.tga",
                             "ruin.tga", "old_field.tga", "well.tga"}) {
      std::ofstream(std::string("data/settlement_plans/underlays/") + file) << "u";
    }
    std::ofstream("data/settlement_plans/overlays/farm_o.tga") << "o";
    const std::string plans = PLANS;
    SCRIPT_READER reader(UNISTRING("descr_settlement_plan.txt"), plans.data(),
                         static_cast<uint32_t>(plans.size()));
    ASSERT_TRUE(SETTLEMENT_PLAN_DB::load_from(reader)) << data_error_text();
    load_ambients(AMBIENTS);
    open_ground(tile);
    ground.models.tile = &tile;
  }
  void TearDown() override {
    ambients.unload();
    features.unload();
    SETTLEMENT_PLAN_DB::unload();
    climate_db().unload();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }
  void load_ambients(const std::string& text) {
    ASSERT_TRUE(ambients.load_text(&climate_db(), text.data(), static_cast<uint32_t>(text.size())));
  }
  void load_features(const std::string& text) {
    ASSERT_TRUE(features.load_text(&climate_db(), text.data(), static_cast<uint32_t>(text.size())));
  }
  // A fresh ground on a fresh open tile, then the ambient settlements of seed.
  std::vector<std::string> ambients_of(uint32_t seed) {
    ground.placed.clear();
    open_ground(tile);
    RANDOM_GENERATOR random;
    random.seed(seed * 0x9E3779B9u);
    ambients.place_for_battlefield(ground, tile, random);
    return placed_plans(ground.placed);
  }

  AMBIENT_SETTLEMENT_DB ambients;
  GENERAL_FEATURE_DB features;
  GROUND_TILE tile;
  BATTLEFIELD_GROUND ground;
};

}  // namespace

TEST_F(LandscapePlacement, AmbientFileKeepsWellFormedLinesOnly) {
  load_ambients(
      "ambient_settlement a\n{\n"
      "plan p1\nplan p2\nplan p3 extra\nwinter_plan w\ntype ruin\ntype\nculture KESHAN\nculture atlantis\n"
      "culture fenlander extra\nclimate sandy_desert\nclimate nowhere\nst -2.5\nst\nalways with words\n"
      "area fields\ninfo\nPlan upper\n"
      "children\n{\nc1 more words\nc2\n}\nother\n{\nnot_a_child\n}\n}\n"
      "ambient_settlement b third\n{\nplan skipped\nchildren\n{\nskipped_child\n}\n}\n"
      "ambient_settlement\n{\nplan skipped\n}\n"
      "Ambient_settlement c\n{\nplan skipped\n}\n"
      "ambient_settlement a\n{\ntype castle\n}\n");
  ASSERT_EQ(ambients.record_count(), 2);
  const AMBIENT_SETTLEMENT& a = *ambients.record_at(0);
  EXPECT_EQ(a.name, "a");
  EXPECT_EQ(a.plan, "p2");
  EXPECT_EQ(a.winter_plan, "w");
  EXPECT_TRUE(a.has_winter_plan);
  EXPECT_EQ(a.type, AMBIENT_RUIN);
  EXPECT_EQ(a.cultures, (std::vector<int32_t>{KESHAN, NO_CULTURE}));
  EXPECT_EQ(a.climates, (std::vector<int32_t>{DESERT_CLIMATE}));
  EXPECT_FLOAT_EQ(a.st, -2.5f);
  EXPECT_TRUE(a.always);
  EXPECT_TRUE(a.has_area);
  EXPECT_EQ(a.area, "fields");
  EXPECT_FALSE(a.has_info);
  EXPECT_EQ(a.children, (std::vector<std::string>{"c1", "c2"}));

  // A repeated name is a second record; every default holds.
  const AMBIENT_SETTLEMENT& again = *ambients.record_at(1);
  EXPECT_EQ(again.name, "a");
  EXPECT_EQ(again.type, AMBIENT_NO_TYPE);
  EXPECT_FLOAT_EQ(again.st, -5.0f);
  EXPECT_FALSE(again.has_winter_plan);
  EXPECT_FALSE(again.always);
  EXPECT_TRUE(again.children.empty());
  EXPECT_EQ(ambients.record_at(2), nullptr);
}

TEST_F(LandscapePlacement, MissingOrBrokenFilesGiveEmptyLoadedTables) {
  // The copied sample has both files; without them the tables load empty.
  std::filesystem::remove("data/descr_landscape_ambient_settlements.txt");
  std::filesystem::remove("data/descr_landscape_general_features.txt");
  EXPECT_TRUE(ambients.load(&climate_db()));
  EXPECT_TRUE(ambients.is_loaded());
  EXPECT_EQ(ambients.record_count(), 0);
  EXPECT_TRUE(features.load(&climate_db()));
  EXPECT_TRUE(features.is_loaded());
  EXPECT_EQ(features.record_count(), 0);
  EXPECT_TRUE(ambients.validate_plans());
  EXPECT_EQ(ambients.find_by_plan_path(underlay("farm_s.tga").c_str()), -1);
  EXPECT_FALSE(data_error_reported());

  load_ambients("");
  EXPECT_EQ(ambients.record_count(), 0);
  ambients.unload();
  EXPECT_FALSE(ambients.is_loaded());
}

TEST_F(LandscapePlacement, ValidatePlansStopsAtTheFirstMissingName) {
  EXPECT_TRUE(ambients.validate_plans());
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"ambient_settlement a\n{\nplan farm_summer\n}\n", true},
      {"ambient_settlement a\n{\nplan nowhere\n}\n", false},
      {"ambient_settlement a\n{\n}\n", false},
      {"ambient_settlement a\n{\nplan farm_summer\nwinter_plan nowhere\n}\n", false},
      {"ambient_settlement a\n{\nplan farm_summer\nwinter_plan farm_winter\n}\n", true},
      {"ambient_settlement a\n{\nplan farm_summer\n}\nambient_settlement b\n{\nplan Farm_Summer\n}\n", false},
  };
  for (const auto& c : cases) {
    load_ambients(c.text);
    EXPECT_EQ(ambients.validate_plans(), c.valid) << c.text;
  }
}

TEST_F(LandscapePlacement, FindByPlanPath) {
  load_ambients(
      "ambient_settlement lost\n{\nplan nowhere\nwinter_plan shed\n}\n"
      "ambient_settlement farm\n{\nplan farm_summer\nwinter_plan farm_winter\n}\n"
      "ambient_settlement farm_again\n{\nplan farm_summer\n}\n"
      "ambient_settlement winter_shed\n{\nplan tower\nwinter_plan shed\n}\n");
  const struct {
    std::string path;
    int32_t record;
  } cases[] = {
      {underlay("farm_s.tga"), 1},  // the first of two records with the plan
      {underlay("farm_w.tga"), 1},  // a winter plan's path
      {underlay("shed.tga"), 3},    // the record whose summer plan is missing is passed over
      {underlay("tower.tga"), 3},   {"data/settlement_plans/underlays/farm_s.tga", -1},  // one "/" short
      {underlay("FARM_S.tga"), -1}, {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ambients.find_by_plan_path(c.path.c_str()), c.record) << c.path;
  EXPECT_EQ(ambients.find_by_plan_path(nullptr), -1);
}

TEST_F(LandscapePlacement, TypesFollowCulturesClimatesAndTileFlags) {
  // Enough seeds that every count above zero comes up.
  struct CASE {
    const char* what;
    int32_t settlement_culture;
    int32_t region_culture;
    int32_t climate;
    bool watchtower;
    bool battle_site;
    std::vector<std::string> seen;
    std::vector<std::string> never;
  };
  const CASE cases[] = {
      {"keshan settlement on fertile ground",
       KESHAN,
       NO_CULTURE,
       DEFAULT_CLIMATE,
       false,
       false,
       {"farm_summer", "shed", "shrine", "well"},
       {"tower", "stones", "ruin", "old_field"}},
      {"fenlander settlement: no keshan farm, the fenlander ruin",
       FENLANDER,
       FENLANDER,
       DEFAULT_CLIMATE,
       true,
       true,
       {"shrine", "ruin", "tower", "old_field", "well"},
       {"farm_summer", "shed", "stones"}},
      {"no owner: no farms, monuments or ruins",
       NO_CULTURE,
       NO_CULTURE,
       DESERT_CLIMATE,
       true,
       true,
       {"stones", "well"},
       {"farm_summer", "shed", "shrine", "ruin", "tower", "old_field"}},
      {"region owner alone",
       NO_CULTURE,
       KESHAN,
       DEFAULT_CLIMATE,
       true,
       true,
       {"tower", "old_field", "well"},
       {"farm_summer", "shrine", "ruin", "stones"}},
  };
  for (const CASE& c : cases) {
    std::vector<std::string> all;
    int32_t wells = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      open_ground(tile);
      tile.settlement_culture = c.settlement_culture;
      tile.region_culture = c.region_culture;
      tile.climate = static_cast<uint8_t>(c.climate);
      tile.has_watchtower = c.watchtower;
      tile.has_battle_site = c.battle_site;
      tile.ground_type = 0;  // one to three farms
      tile.centre_farmed = true;
      ground.placed.clear();
      RANDOM_GENERATOR random;
      random.seed(seed * 0x9E3779B9u);
      ambients.place_for_battlefield(ground, tile, random);
      const std::vector<std::string> names = placed_plans(ground.placed);
      wells += count_of(names, "well");
      // "always" records come last, one each.
      ASSERT_FALSE(names.empty()) << c.what;
      EXPECT_EQ(names.back(), "well") << c.what;
      all.insert(all.end(), names.begin(), names.end());
    }
    EXPECT_EQ(wells, 60) << c.what;
    for (const std::string& name : c.seen) EXPECT_GT(count_of(all, name), 0) << c.what << ": " << name;
    for (const std::string& name : c.never) EXPECT_EQ(count_of(all, name), 0) << c.what << ": " << name;
  }
}

TEST_F(LandscapePlacement, FarmCountsWithoutBuildingGroups) {
  load_ambients("ambient_settlement farm\n{\ntype farm\nplan farm_summer\n}\n");
  const struct {
    bool centre_farmed;
    int32_t ground_type;
    int32_t least;
    int32_t most;
  } cases[] = {
      {false, 0, 0, 0}, {false, 1, 0, 1}, {false, 2, 0, 2}, {false, 6, 0, 0}, {true, 0, 1, 3},
      {true, 1, 3, 6},  {true, 2, 6, 10}, {true, 3, 0, 0},  {true, 14, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t least = 1000;
    int32_t most = -1;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
      open_ground(tile);
      tile.settlement_culture = KESHAN;
      tile.centre_farmed = c.centre_farmed;
      tile.ground_type = c.ground_type;
      tile.farm_level = 3;  // read only with building groups
      ground.placed.clear();
      RANDOM_GENERATOR random;
      random.seed(seed * 0x9E3779B9u);
      ambients.place_for_battlefield(ground, tile, random);
      const int32_t farms = count_of(placed_plans(ground.placed), "farm_summer");
      least = std::min(least, farms);
      most = std::max(most, farms);
    }
    EXPECT_EQ(least, c.least) << c.centre_farmed << " " << c.ground_type;
    EXPECT_EQ(most, c.most) << c.centre_farmed << " " << c.ground_type;
  }
}

TEST_F(LandscapePlacement, CountsAreDrawnWhenNothingCanBePlaced) {
  // An empty table still draws the farm count, the natural count and, with
  // a settlement owner, the monument and ruin counts: and nothing more.
  load_ambients("");
  const struct {
    int32_t settlement_culture;
    int32_t ground_type;
    bool centre_farmed;
  } cases[] = {{NO_CULTURE, 2, true}, {KESHAN, 2, true}, {KESHAN, 0, false}};
  for (const auto& c : cases) {
    open_ground(tile);
    tile.settlement_culture = c.settlement_culture;
    tile.region_culture = KESHAN;
    tile.has_watchtower = true;
    tile.has_battle_site = true;
    tile.ground_type = c.ground_type;
    tile.centre_farmed = c.centre_farmed;
    RANDOM_GENERATOR random;
    random.seed(99);
    RANDOM_GENERATOR expected = random;
    ambients.place_for_battlefield(ground, tile, random);
    expected.next_in_range(c.centre_farmed ? 6 : 0, c.centre_farmed ? 10 : 0);
    expected.next_in_range(0, 5);
    if (c.settlement_culture != NO_CULTURE) {
      expected.next_in_range(0, 1);
      expected.next_in_range(0, 5);
    }
    EXPECT_EQ(random.state, expected.state) << c.settlement_culture;
    EXPECT_EQ(ground.placed.count(), 0);
  }
}

TEST_F(LandscapePlacement, SameSeedGivesTheSamePlacedModels) {
  const auto build = [&](uint32_t seed) {
    GROUND_TILE fresh;
    open_ground(fresh);
    fresh.settlement_culture = KESHAN;
    fresh.region_culture = KESHAN;
    fresh.has_watchtower = true;
    fresh.ground_type = 2;
    fresh.centre_farmed = true;
    for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) {
      for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y)
        fresh.cell(x, y).height = static_cast<float>((x * 7 + y * 3) % 5);
    }
    BATTLEFIELD_GROUND own;
    own.models.tile = &fresh;
    RANDOM_GENERATOR random;
    random.seed(seed * 0x9E3779B9u);
    features.place_for_battlefield(own, fresh, random);
    ambients.place_for_battlefield(own, fresh, random);
    std::vector<std::string> rows;
    for (int32_t i = 0; i < own.placed.count(); ++i) {
      const PLACED_GROUND_MODEL& m = *own.placed.at(i);
      rows.push_back(std::to_string(m.kind) + " " + m.underlay + " " + m.plan_name + " " +
                     std::to_string(m.x) + " " + std::to_string(m.y) + " " + std::to_string(m.z) + " " +
                     std::to_string(m.rotation));
    }
    return rows;
  };
  load_features("general_feature tree\n{\nbase tree.cas\nclimates\n{\nall\n{\nall 0.5\n}\n}\n}\n");
  const std::vector<std::string> first = build(1234);
  EXPECT_GT(first.size(), 5u);
  EXPECT_EQ(build(1234), first);
  EXPECT_NE(build(1235), first);
}

TEST_F(LandscapePlacement, WinterPlanOnlyInWinterOnAWinterClimate) {
  load_ambients(
      "ambient_settlement farm\n{\ntype farm\nplan farm_summer\nwinter_plan farm_winter\n}\n"
      "ambient_settlement summer_only\n{\nalways\nplan tower\n}\n");
  const struct {
    int32_t season;
    int32_t climate;
    const char* plan;
  } cases[] = {
      {SEASON_WINTER, DEFAULT_CLIMATE, "farm_winter"},
      {SEASON_SUMMER, DEFAULT_CLIMATE, "farm_summer"},
      {SEASON_WINTER, DESERT_CLIMATE, "farm_summer"},
      {SEASON_SUMMER, DESERT_CLIMATE, "farm_summer"},
  };
  for (const auto& c : cases) {
    ground.season = c.season;
    ground.placed.clear();
    open_ground(tile);
    tile.climate = static_cast<uint8_t>(c.climate);
    tile.settlement_culture = KESHAN;
    tile.centre_farmed = true;
    tile.ground_type = 0;
    RANDOM_GENERATOR random;
    random.seed(5);
    ambients.place_for_battlefield(ground, tile, random);
    const std::vector<std::string> names = placed_plans(ground.placed);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), c.plan) << c.season << " " << c.climate;
    EXPECT_EQ(names.back(), "tower");
    const PLACED_GROUND_MODEL& farm = *ground.placed.at(0);
    EXPECT_EQ(farm.underlay, underlay(c.plan == std::string("farm_winter") ? "farm_w.tga" : "farm_s.tga"));
  }
}

TEST_F(LandscapePlacement, PlacedAmbientModelCarriesItsRecord) {
  load_ambients("ambient_settlement farm\n{\nalways\nplan farm_summer\narea fields\ninfo barn\n}\n");
  RANDOM_GENERATOR random;
  random.seed(3);
  ambients.place_for_battlefield(ground, tile, random);
  ASSERT_EQ(ground.placed.count(), 1);
  const PLACED_GROUND_MODEL& m = *ground.placed.at(0);
  EXPECT_EQ(m.kind, PLACED_AMBIENT_SETTLEMENT);
  EXPECT_EQ(m.underlay, underlay("farm_s.tga"));
  EXPECT_EQ(m.overlay, "data/settlement_plans/overlays//farm_o.tga");
  EXPECT_EQ(m.texture, "data/models_building/textures");
  EXPECT_EQ(m.area, "fields");
  EXPECT_EQ(m.info, "barn");
  EXPECT_EQ(m.flags, 0x01u | 0x02u | 0x10u | 0x20u | 0x80u);
  EXPECT_EQ(m.plan_name, "farm_summer");
  EXPECT_EQ(m.entry, -1);  // no building manager to register with
  // The position is relative to the tile's centre and lies on the footprint's centre.
  EXPECT_FLOAT_EQ(m.x, static_cast<float>((m.anchor_column + 1 - 16) * 64));
  EXPECT_FLOAT_EQ(m.z, static_cast<float>((m.anchor_row + 1 - 16) * 64));
  EXPECT_GE(m.rotation, 0);
  EXPECT_LE(m.rotation, 3);
  // The committed footprint is taken.
  EXPECT_EQ(tile.cell(m.anchor_column, m.anchor_row).occupant, 0);
}

TEST_F(LandscapePlacement, MinimumScoreIsStrictlyExceeded) {
  // A checkerboard of heights 0 and 10: every 1 x 1 footprint is 5.0 off
  // at each corner, a score of exactly -5.0.
  for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) {
    for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y) tile.cell(x, y).height = (x + y) % 2 ? 10.0f : 0.0f;
  }
  ground.models.set_footprint(underlay("well.tga").c_str(), 1, 1);
  const struct {
    const char* st;
    int32_t placed;
  } cases[] = {{"", 0}, {"st -5.0\n", 0}, {"st -5.01\n", 1}};
  for (const auto& c : cases) {
    load_ambients(std::string("ambient_settlement well\n{\nalways\nplan well\n") + c.st + "}\n");
    ground.placed.clear();
    RANDOM_GENERATOR random;
    random.seed(8);
    ambients.place_for_battlefield(ground, tile, random);
    EXPECT_EQ(ground.placed.count(), c.placed) << c.st;
  }
}

TEST_F(LandscapePlacement, ChildrenStandBesideTheirFarm) {
  load_ambients(
      "ambient_settlement farm\n{\ntype farm\nplan farm_summer\nchildren\n{\nshed\nnobody\n}\n}\n"
      "ambient_settlement shed\n{\ntype ruin\nculture fenlander\nclimate sandy_desert\nplan shed\n"
      "children\n{\nfarm\n}\n}\n");
  int32_t sheds = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    open_ground(tile);
    tile.settlement_culture = KESHAN;
    tile.centre_farmed = true;
    tile.ground_type = 2;  // 6 to 10 farms with 10 to 15 children each
    ground.placed.clear();
    RANDOM_GENERATOR random;
    random.seed(seed * 0x9E3779B9u);
    ambients.place_for_battlefield(ground, tile, random);
    const PLACED_GROUND_MODEL* parent = nullptr;
    for (int32_t i = 0; i < ground.placed.count(); ++i) {
      const PLACED_GROUND_MODEL& m = *ground.placed.at(i);
      if (m.plan_name == "farm_summer") {
        parent = &m;
        continue;
      }
      // A child (never of the type, culture or climate asked for) lies
      // within three rings of its parent's cell; its own children are not placed.
      ASSERT_EQ(m.plan_name, "shed");
      ASSERT_NE(parent, nullptr);
      EXPECT_LE(std::abs(m.anchor_column - (static_cast<int32_t>(parent->x / 64.0f) + 16)), 3);
      EXPECT_LE(std::abs(m.anchor_row - (static_cast<int32_t>(parent->z / 64.0f) + 16)), 3);
      ++sheds;
    }
  }
  EXPECT_GT(sheds, 20);
}

TEST_F(LandscapePlacement, ChildOnPlanFlagTakesItsFirstValidCandidate) {
  // Ground so rough that no site passes the minimum score.
  for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) {
    for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y) tile.cell(x, y).height = (x + y) % 2 ? 100.0f : 0.0f;
  }
  AMBIENT_PLACEMENT_REQUEST request;
  request.underlay_path = underlay("shed.tga");
  request.plan = SETTLEMENT_PLAN_DB::find_ambient_plan(HASHED_STRING("shed"));
  request.child_mode = 1;
  for (bool flag : {false, true}) {
    request.plan_flag = flag;
    AMBIENT_PLACEMENT_RESULT result;
    RANDOM_GENERATOR random;
    random.seed(11);
    ambients.place_request(request, result, ground, tile, random);
    EXPECT_EQ(result.placed, flag);
    if (!flag) {
      EXPECT_EQ(result.rotation, 10);
    }
  }
  ASSERT_EQ(ground.placed.count(), 1);
  EXPECT_EQ(ground.placed.at(0)->flags & 0x40u, 0x40u);
}

TEST_F(LandscapePlacement, GeneralFileKeepsWellFormedLinesOnly) {
  load_features(
      "general_feature oak\n{\nbase oak.cas\nbase\noverlay oak_o.cas\ntexture t\ncollision oak_c\nst -3\n"
      "ground_types g.tga 1 2 3\nground_types g.tga 1 2 3 4 5\n"
      "climates\n{\nall\n{\nall 0.25\nhills 0.5\nHills 0.9\nnowhere 0.9\n}\n"
      "sandy_desert\n{\nswamp 0.75\nall 0.125\n}\nnowhere\n{\nall 1.0\n}\n}\n}\n"
      "general_feature pine\n{\nbase oak.cas\nground_types g.tga 1 2 3 4\n}\n"
      "general_feature\n{\nbase skipped.cas\n}\n");
  ASSERT_EQ(features.record_count(), 2);
  const GENERAL_FEATURE& oak = *features.record_at(0);
  EXPECT_EQ(oak.base, "oak.cas");
  EXPECT_EQ(oak.overlay, "oak_o.cas");
  EXPECT_EQ(oak.texture, "t");
  EXPECT_TRUE(oak.has_collision);
  EXPECT_EQ(oak.collision, "oak_c");
  EXPECT_FLOAT_EQ(oak.st, -3.0f);
  EXPECT_FALSE(oak.ground_types.present);  // five and seven words
  ASSERT_EQ(oak.weights.size(), 2u);
  for (int32_t g = 0; g < STRATEGY_GROUND_TYPE_COUNT; ++g) {
    // "all" then one type overrides that type; a type then "all" leaves all.
    EXPECT_FLOAT_EQ(oak.weights[0][static_cast<size_t>(g)], g == 6 ? 0.5f : 0.25f) << g;
    EXPECT_FLOAT_EQ(oak.weights[1][static_cast<size_t>(g)], 0.125f) << g;
  }
  const GENERAL_FEATURE& pine = *features.record_at(1);
  EXPECT_TRUE(pine.ground_types.present);
  EXPECT_EQ(pine.ground_types.image, "g.tga");
  EXPECT_FLOAT_EQ(pine.ground_types.points[3], 4.0f);
  EXPECT_FALSE(pine.has_collision);
  EXPECT_FLOAT_EQ(pine.st, -5.0f);
  EXPECT_FLOAT_EQ(pine.weights[1][0], 0.0f);

  EXPECT_EQ(features.find_by_base("oak.cas"), 0);  // the first of two
  EXPECT_EQ(features.find_by_base("OAK.cas"), -1);
  EXPECT_EQ(features.find_by_base("skipped.cas"), -1);
  EXPECT_EQ(features.find_by_base(nullptr), -1);
}

TEST_F(LandscapePlacement, GeneralFeatureCopiesFollowTheWeight) {
  load_features(
      "general_feature rock\n{\nbase rock.cas\ncollision rock_c\nclimates\n{\nall\n{\nhills 1.0\nswamp "
      "0.5\n}\n}\n}\n");
  ground.models.set_footprint("rock.cas", 1, 1);
  const struct {
    int32_t ground_type;
    int32_t least;
    int32_t most;
  } cases[] = {
      {6, GENERAL_FEATURE_MAX_COPIES, GENERAL_FEATURE_MAX_COPIES},  // 1.0: bounded
      {9, 0, 6},                                                    // 0.5: seldom more than a few
      {0, 0, 0},                                                    // 0.0: only a draw of exactly 0.0
      {14, 0, 0},                                                   // no ground type
  };
  for (const auto& c : cases) {
    int32_t least = 1000;
    int32_t most = -1;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      open_ground(tile);
      tile.ground_type = c.ground_type;
      ground.placed.clear();
      RANDOM_GENERATOR random;
      random.seed(seed * 0x9E3779B9u);
      features.place_for_battlefield(ground, tile, random);
      least = std::min(least, ground.placed.count());
      most = std::max(most, ground.placed.count());
    }
    EXPECT_GE(least, c.least) << c.ground_type;
    EXPECT_LE(most, c.most) << c.ground_type;
    if (c.ground_type == 9) {
      EXPECT_GT(most, 0);
    }
  }
}

TEST_F(LandscapePlacement, GeneralFeatureSearchDrawsTwentyCandidates) {
  GENERAL_FEATURE_REQUEST request;
  request.base = "rock.cas";
  request.collision = "rock_c";
  request.has_collision = true;
  AMBIENT_PLACEMENT_RESULT result;
  RANDOM_GENERATOR random;
  random.seed(77);
  RANDOM_GENERATOR expected = random;
  features.place_request(request, result, ground, tile, random);
  for (int32_t i = 0; i < 20; ++i) {
    expected.next_unit();
    expected.next_unit();
    expected.next_in_range(0, 3);
  }
  EXPECT_EQ(random.state, expected.state);
  ASSERT_TRUE(result.placed);
  ASSERT_EQ(ground.placed.count(), 1);
  const PLACED_GROUND_MODEL& m = *ground.placed.at(0);
  EXPECT_EQ(m.kind, PLACED_GENERAL_FEATURE);
  EXPECT_EQ(m.underlay, "rock.cas");
  EXPECT_EQ(m.collision, "rock_c");
  EXPECT_EQ(m.group, -1);
  EXPECT_EQ(m.flags & 0x80u, 0x80u);
  // The feature is placed in the ground frame; the result is relative to the centre.
  EXPECT_FLOAT_EQ(m.x - GROUND_FRAME_CENTRE, result.x);
  EXPECT_FLOAT_EQ(m.z - GROUND_FRAME_CENTRE, result.z);
  EXPECT_FLOAT_EQ(m.bounds[2] - m.bounds[0], 128.0f);
}

TEST_F(LandscapePlacement, FarmCountsWithBuildingGroupsFollowTheFarmLevel) {
  load_ambients("ambient_settlement farm\n{\ntype farm\nplan farm_summer\n}\n");
  BUILDING_BATTLE_MANAGER buildings;
  ASSERT_TRUE(buildings.add_group(BUILDING_GROUP_DESCRIPTION(), true));
  ground.buildings = &buildings;
  const struct {
    int32_t ground_type;
    int32_t farm_level;
    int32_t least;
    int32_t most;
  } cases[] = {
      {0, 1, 1, 3}, {1, 2, 3, 6}, {2, 3, 6, 10}, {2, 7, 6, 10}, {2, 0, 0, 0}, {5, 2, 0, 0}, {14, 3, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t least = 1000;
    int32_t most = -1;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
      open_ground(tile);
      tile.settlement_culture = KESHAN;
      tile.centre_farmed = false;  // not read with building groups
      tile.ground_type = c.ground_type;
      tile.farm_level = c.farm_level;
      ground.placed.clear();
      buildings.ambient_entries.clear();
      RANDOM_GENERATOR random;
      random.seed(seed * 0x9E3779B9u);
      ambients.place_for_battlefield(ground, tile, random);
      const int32_t farms = count_of(placed_plans(ground.placed), "farm_summer");
      least = std::min(least, farms);
      most = std::max(most, farms);
      // Each placed farm is registered with the manager, in placing order.
      ASSERT_EQ(static_cast<int32_t>(buildings.ambient_entries.size()), farms);
      for (int32_t i = 0; i < ground.placed.count(); ++i) EXPECT_EQ(ground.placed.at(i)->entry, i);
    }
    EXPECT_EQ(least, c.least) << c.ground_type << " " << c.farm_level;
    EXPECT_EQ(most, c.most) << c.ground_type << " " << c.farm_level;
  }
  ground.buildings = nullptr;
}

TEST_F(LandscapePlacement, WithBuildingGroupsHalfTheSitesLieInTheBandAroundTheSettlement) {
  // Band sites lie 750 to 1024 from the centre across one axis; open sites
  // within 750 of it.
  BUILDING_BATTLE_MANAGER buildings;
  ASSERT_TRUE(buildings.add_group(BUILDING_GROUP_DESCRIPTION(), true));
  int32_t band = 0;
  RANDOM_GENERATOR random;
  random.seed(4242);
  for (int32_t i = 0; i < 400; ++i) {
    int32_t column = 0;
    int32_t row = 0;
    int32_t rotation = 0;
    draw_landscape_site(buildings.building_group_count(), random, column, row, rotation);
    const int32_t off_column = std::abs(column - 16);
    const int32_t off_row = std::abs(row - 16);
    EXPECT_LE(std::max(off_column, off_row), 16) << i;
    if (std::max(off_column, off_row) >= 12) ++band;
    EXPECT_GE(rotation, 0);
    EXPECT_LE(rotation, 3);
  }
  EXPECT_GT(band, 120);
  EXPECT_LT(band, 280);
  // Without groups no site leaves the open square.
  for (int32_t i = 0; i < 400; ++i) {
    int32_t column = 0;
    int32_t row = 0;
    int32_t rotation = 0;
    draw_landscape_site(0, random, column, row, rotation);
    EXPECT_LE(std::max(std::abs(column - 16), std::abs(row - 16)), 11) << i;
  }
}
