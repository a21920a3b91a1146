#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/world/climates.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/units/settlement_plan_reader.h"
#include "game/util/hfm_model_ptr.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "hfm/loader/hfm_file.h"
#include "tools/hfm_gen/hfm_gen_model.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// The sample's buildings, cultures and climates read; plan texts read from
// memory or the sample's own files.
class SettlementPlans : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    ASSERT_TRUE(building_db().load()) << data_error_text();
    ASSERT_TRUE(climate_db().load()) << data_error_text();
  }
  void TearDown() override {
    SETTLEMENT_PLAN_DB::unload();
    climate_db().unload();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }
  static std::string sample_text() {
    std::ifstream in("data/descr_settlement_plan.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Reads text as the plan file with a fresh error state.
  static bool read(const std::string& text) {
    data_error_reset();
    SCRIPT_READER reader(UNISTRING("descr_settlement_plan.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return SETTLEMENT_PLAN_DB::load_from(reader);
  }
  // The message of the data error, after its position line.
  static std::string message() {
    const std::string text = data_error_text();
    const size_t at = text.find("\n\n");
    return at == std::string::npos ? text : text.substr(at + 2);
  }
  // The sample text with its first `find` replaced by `by`.
  static std::string sample_with(const std::string& find, const std::string& by) {
    std::string text = sample_text();
    const size_t at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    if (at != std::string::npos) text.replace(at, find.size(), by);
    return text;
  }
};

// Every section empty but one plan with a street plan whose body is given.
std::string one_plan(const std::string& body) {
  return "primary\n{\n}\nclimate_groups\n{\n}\nambient_groups\n{\n}\nculture_groups\n{\n}\nslots\n{\n}\n"
         "plans\n{\nplan p\n{\n" +
         body +
         "}\n}\nplans_by_level\n{\n}\nplan_sets\n{\n}\ncamps\n{\n}\nbaggage_trains\n{\n}\nforts\n{\n}\n"
         "ambient_plans\n{\n}\n";
}

std::string walled_plan(const std::vector<std::string>& features) {
  std::string body = "floor none\nstreet_plan town_a_streets.tga\nborders\n{\n";
  for (const std::string& line : features) body += line + "\n";
  return one_plan(body + "}\n");
}

// The sample town's loop, clockwise with a gateway.
const std::vector<std::string> CLOCKWISE = {
    "straight 0 0 0 0",          "gateway 32 0 0 0",           "straight 64 0 0 0",
    "external_corner_link 96 0 0 0", "straight 112 -16 -90 0", "external_corner_link 112 -48 -90 0",
    "straight 96 -64 180 0",      "straight_link 64 -64 180 0", "straight 32 -64 180 0",
    "external_corner_link 0 -64 180 0", "straight -16 -48 90 0", "external_corner_link -16 -16 90 0",
};

}  // namespace

TEST_F(SettlementPlans, SampleLoadsEverySection) {
  ASSERT_TRUE(SETTLEMENT_PLAN_DB::load()) << data_error_text();
  EXPECT_EQ(SETTLEMENT_PLAN_DB::model_count(), static_cast<int32_t>(building_db().battle_description_count()));
  for (int32_t i = 0; i < SETTLEMENT_PLAN_DB::model_count(); ++i) {
    const SETTLEMENT_PLAN_MODEL& model = *SETTLEMENT_PLAN_DB::model_at(i);
    EXPECT_EQ(model.description, &building_db().battle_description_at(static_cast<uint32_t>(i)));
    EXPECT_EQ(model.is_primary(), model.description->name.equals_text("kesh_hall")) << "only kesh_hall is primary";
  }
  ASSERT_EQ(SETTLEMENT_PLAN_DB::climate_group_count(), 1);
  const SETTLEMENT_PLAN_VARIANT_CHOICE& climate = *SETTLEMENT_PLAN_DB::climate_group_at(0);
  ASSERT_EQ(climate.entry_count(), 1u);
  EXPECT_EQ(climate.entry(0).climate, climate_db().find_climate("sandy_desert"));
  EXPECT_EQ(climate.entry(0).season, 2);
  EXPECT_EQ(climate.choose(climate.entry(0).climate, 0), climate.default_element()) << "winter falls back";
  const SETTLEMENT_PLAN_GROUP& corner = *SETTLEMENT_PLAN_DB::ambient_group_at(0);
  EXPECT_EQ(corner.child_count(), 3u);
  EXPECT_EQ(corner.child(2), &climate);
  EXPECT_FLOAT_EQ(corner.child_transform(1).angle, -1.5707964f);
  const SETTLEMENT_PLAN_CULTURE_CHOICE& cultures = *SETTLEMENT_PLAN_DB::culture_group_at(0);
  EXPECT_TRUE(cultures.is_primary());
  EXPECT_EQ(cultures.choose(6), cultures.default_element());

  ASSERT_EQ(SETTLEMENT_PLAN_DB::slot_count(), 1);
  const SETTLEMENT_PLAN_SLOT& slot = *SETTLEMENT_PLAN_DB::slot_at(0);
  EXPECT_EQ(slot.guard.status, 15) << "the slot's own guard stays reset";
  ASSERT_EQ(slot.variants.count(), 2u);
  EXPECT_EQ(slot.variants[0].guard.cultures, 3u) << "any: both cultures of the table";
  EXPECT_EQ(slot.variants[0].guard.status, 12);
  EXPECT_EQ(slot.variants[0].guard.count, 2);
  EXPECT_EQ(slot.variants[0].guard.exact[1], 1);
  EXPECT_EQ(slot.variants[1].guard.count, 0);
  EXPECT_EQ(slot.variants[1].guard.status, 15);
  ASSERT_EQ(SETTLEMENT_PLAN_DB::gateway_slot_count(), 1);
  ASSERT_EQ(SETTLEMENT_PLAN_DB::gateway_slot_at(0)->entries.count(), 1u);
  EXPECT_EQ(SETTLEMENT_PLAN_DB::gateway_slot_at(0)->entries[0].id, 1);

  ASSERT_EQ(SETTLEMENT_PLAN_DB::plan_count(), 2);
  const SETTLEMENT_PLAN& town_a = *SETTLEMENT_PLAN_DB::plan_at(0);
  EXPECT_STREQ(town_a.kind.text(), "Settlement");
  EXPECT_STREQ(town_a.name.text(), "town_a");
  EXPECT_TRUE(town_a.file_name.is_empty());
  EXPECT_STREQ(town_a.street_plan.text(), "town_a_streets.tga");
  EXPECT_EQ(town_a.target.kind, PLAN_TARGET_RECTANGLE);
  EXPECT_FLOAT_EQ(town_a.target.width, 200.0f);
  EXPECT_EQ(town_a.borders.feature_count, 12);
  EXPECT_EQ(town_a.borders.limits.point_count(), 24);
  EXPECT_TRUE(town_a.borders.limits.is_clockwise());
  EXPECT_TRUE(town_a.borders.walls.is_clockwise());
  ASSERT_EQ(town_a.borders.gateways.size(), 1u);
  EXPECT_FLOAT_EQ(town_a.borders.gateways[0].x, 32.0f);
  EXPECT_EQ(town_a.borders.gateways[0].orientation, 0);
  ASSERT_EQ(town_a.slots.size(), 1u);
  EXPECT_EQ(town_a.slots[0], &slot);
  ASSERT_EQ(town_a.ambients.size(), 1u);
  EXPECT_EQ(town_a.group.child_count(), 2u);
  EXPECT_FLOAT_EQ(town_a.group.child_transform(1).y, 0.5f);
  const SETTLEMENT_PLAN& town_b = *SETTLEMENT_PLAN_DB::plan_at(1);
  EXPECT_STREQ(town_b.name.text(), "town_b");
  EXPECT_STREQ(town_b.file_name.text(), "town_b.txt");
  EXPECT_EQ(town_b.target.kind, PLAN_TARGET_CIRCLE);
  EXPECT_FLOAT_EQ(town_b.target.radius, 60.0f);
  EXPECT_EQ(town_b.borders.feature_count, 8);

  ASSERT_EQ(SETTLEMENT_PLAN_DB::plan_levels_count(), 1);
  const PLAN_LEVELS& levels = *SETTLEMENT_PLAN_DB::plan_levels_at(0);
  EXPECT_EQ(levels.plans[0], &town_b);
  EXPECT_EQ(levels.plans[5], &town_a);
  const SETTLEMENT_PLAN_SET* set = SETTLEMENT_PLAN_DB::find_plan_set(HASHED_STRING("default_set"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->plan_list(1), &levels) << "fenlander takes the default";
  EXPECT_EQ(SETTLEMENT_PLAN_DB::choose_plan_set(SETTLEMENT_PLAN_KEY(), nullptr), set);
  for (int32_t which = 0; which < 3; ++which) {
    ASSERT_EQ(SETTLEMENT_PLAN_DB::culture_plan_count(which), 1) << which;
    EXPECT_STREQ(SETTLEMENT_PLAN_DB::culture_plan_at(which, 0)->plan.kind.text(), "Camp");
  }
  EXPECT_EQ(SETTLEMENT_PLAN_DB::culture_plan_at(0, 0)->culture, PLAN_CULTURE_ANY);
  EXPECT_EQ(SETTLEMENT_PLAN_DB::culture_plan_at(1, 0)->locale.climate, 1);
  EXPECT_EQ(SETTLEMENT_PLAN_DB::culture_plan_at(1, 0)->locale.terrain, 1);
  EXPECT_EQ(SETTLEMENT_PLAN_DB::choose_fort_plan(0, SETTLEMENT_PLAN_KEY(), nullptr)->culture, 1);
  const AMBIENT_PLAN* farm = SETTLEMENT_PLAN_DB::find_ambient_plan(HASHED_STRING("farmstead"));
  ASSERT_NE(farm, nullptr);
  EXPECT_STREQ(farm->plan.kind.text(), "Ambient");
  EXPECT_TRUE(SETTLEMENT_PLAN_DB::has_ambient_plan(HASHED_STRING("farmstead")));

  // Unknown names and indices past the tables.
  EXPECT_EQ(SETTLEMENT_PLAN_DB::find_plan_set(HASHED_STRING("nowhere")), nullptr);
  EXPECT_EQ(SETTLEMENT_PLAN_DB::find_ambient_plan(HASHED_STRING("nowhere")), nullptr);
  EXPECT_EQ(SETTLEMENT_PLAN_DB::ambient_plan_index(HASHED_STRING("nowhere")),
            6);  // the count: six ambient plans
  EXPECT_FALSE(SETTLEMENT_PLAN_DB::has_ambient_plan(HASHED_STRING("nowhere")));
  EXPECT_EQ(SETTLEMENT_PLAN_DB::plan_set_at(1), nullptr);
  EXPECT_EQ(SETTLEMENT_PLAN_DB::plan_set_at(-1), nullptr);

  // A second load starts from empty tables.
  ASSERT_TRUE(SETTLEMENT_PLAN_DB::load()) << data_error_text();
  EXPECT_EQ(SETTLEMENT_PLAN_DB::plan_count(), 2);
}

TEST_F(SettlementPlans, SectionAndNameErrorsGiveTheirMessages) {
  struct CASE {
    const char* what;
    const char* find;
    const char* by;
    const char* message;  // null: the text loads
  };
  const CASE cases[] = {
      {"optional section misspelt", "gateway_slots\n{\n\tgateway_slot gate_slot",
       "xgateway_slots\n{\n\tgateway_slot gate_slot", "Expected plans, found xgateway_slots"},
      {"a required section left out",
       "climate_groups\n{\n\tgroup fence_by_climate\n\t{\n\t\tdefault palisade_section\n\t\tsandy_desert summer "
       "palisade_section\n\t}\n}\n",
       "", "Expected climate_groups, found ambient_groups"},
      {"group named as a building", "group market_corner", "group kesh_hall",
       "Name already used, must have a unique name: kesh_hall"},
      {"slot named as a group", "slot hall_slot", "slot market_corner",
       "Name already used, must have unique names: market_corner"},
      {"gateway slot named as a slot", "gateway_slot gate_slot", "gateway_slot hall_slot",
       "Name already used, must have unique names: hall_slot"},
      {"group keyword wrong", "group fence_by_climate", "grupe fence_by_climate", "Expected 'group', found grupe"},
      {"culture followed by a blank", "keshan\tkesh_hall", "keshan kesh_hall",
       "Expected culture name or 'default', found keshan kesh_hall\n"},
      {"culture group without default", "\t\tdefault\tkesh_hall\n\t}\n}\n\nslots", "\t}\n}\n\nslots",
       "No entry found for culture fenlander, and no default provided."},
      {"climate item naming a later group", "default palisade_section", "default market_corner",
       "Unable to find ambient id or building battle description: market_corner"},
      {"climate group naming itself", "default palisade_section", "default fence_by_climate",
       "Unable to find ambient id or building battle description: fence_by_climate"},
      {"ambient group naming itself", "fence_by_climate 4 4 0 0", "market_corner 4 4 0 0",
       "Unable to find ambient id or building battle description: market_corner"},
      {"unknown climate", "sandy_desert summer", "tundra summer", "Expected 'default' or climate name: 'tundra'"},
      {"unknown season", "sandy_desert summer", "sandy_desert monsoon", "Expected season, found: 'monsoon'"},
      {"primary not a building", "\tkesh_hall\n}", "\tkesh_barn\n}",
       "Parsing primary ambients, expected valid building_battle name, found 'kesh_barn'"},
      {"plan levels missing village", "\t\tvillage town_b\n", "",
       "No entry in plan levels for settlement village"},
      {"plan levels naming no plan", "village town_b", "village town_c", "Failed to find plan id town_c"},
      {"bad settlement level", "village town_b", "hamlet town_b", "Expected settlement level, found hamlet"},
      {"plan set without fenlander", "\t\tdefault\tdefault_levels\n", "",
       "Plan set has no entry for culture fenlander"},
      {"plan set naming no levels", "default\tdefault_levels", "default\tno_levels",
       "Failed to find plan levels id no_levels"},
      {"plan set keyword", "plan_set default_set", "set default_set", "Expected 'plan_set'"},
      {"bad locale word", "locale grass plain", "locale grass swamp",
       "Expected 'any', 'grass', 'desert' or 'mountain', found: swamp"},
      {"culture plan culture", "culture fenlander", "culture elves", "Expected culture type, found: elves"},
      {"repeated ambient plan", "plan farmstead\n", "plan farmstead\n\t{\n\t\tfloor none\n\t}\n\tplan farmstead\n",
       "Ambient plan repeated definition found: farmstead"},
      {"town without street plan", "\t\tstreet_plan town_a_streets.tga\n\t\tborders\n\t\t{",
       "\t\tborders\n\t\t{", "Major settlement plan 'town_a' should be provided with a street plan!\n"},
      {"street plan without borders", "\t\tborders\n\t\t{\n\t\t\tstraight 0 0 0 0\n", "\t\txborders\n\t\t{\n",
       "Settlement plans: any plan that provides a street plan must also provide borders definition with "
       "limits"},
      {"camp naming a slot", "\t\t\tgate_slot 10 0 0 0\n", "\t\t\thall_slot 10 0 0 0\n",
       "Name not recognised: 'hall_slot' - make sure you defined it in descr_building_battle.txt, or as a slot or "
       "group in descr_settlement_plan.txt"},
      {"slot variant status word", "status normal upgrade", "status normal sacked",
       "Expected status type, 'construction', 'repair', 'upgrade', 'normal', 'all': found 'sacked'"},
      {"seventh guard", "\t\t\t\tcore_building hall\n",
       "\t\t\t\tcore_building hall\n\t\t\t\tcore_building hall\n\t\t\t\tcore_building hall\n"
       "\t\t\t\tcore_building hall\n\t\t\t\tcore_building hall\n\t\t\t\tcore_building hall\n",
       "Unable to add variant guard - exceeded maximum"},
      {"variant culture unknown", "\t\t\t\tkeshan\n\t\t\t}", "\t\t\t\tgnomes\n\t\t\t}",
       "Expected culture type, found gnomes"},
      {"guard naming no building", "exact core_building manor", "exact core_building castle",
       "No building in tech tree under type: core_building level: castle"},
      {"guard without primary building", "\t\t\thall_by_culture 0 0 0 0\n", "\t\t\tpalisade_section 0 0 0 0\n",
       "WARNING: No primary building in slot"},
      {"status construction only, no primary", "status normal upgrade\n", "status construction\n", nullptr},
      {"status construction only, no primary building",
       "status normal upgrade\n\t\t\tbuildings\n\t\t\t{\n\t\t\t\tcore_building hall\n\t\t\t\texact "
       "core_building manor\n\t\t\t}\n\t\t\thall_by_culture",
       "status construction\n\t\t\tbuildings\n\t\t\t{\n\t\t\t\tcore_building hall\n\t\t\t}\n\t\t\tpalisade_section",
       nullptr},
      {"gateway variant not a number", "variant 1", "variant one", "Expected number, found 'one'"},
      {"gateway variant negative", "variant 1", "variant -1", "Expected non-negative number"},
      {"text after a brace", "primary\n{\n", "primary\n{ x\n", "Expected empty line after '{'"},
      {"plan body starting with street_plan",
       "\t\ttarget rectangle x 48 z -32 rot 0 width 200 height 160\n\t\tfloor none\n", "",
       "Expected 'target' or 'floor'"},
      {"target hexagon keeps the default", "target rectangle x 48 z -32 rot 0 width 200 height 160",
       "target hexagon", nullptr},
      {"target breaking off", "target rectangle x 48 z -32 rot 0", "target circle x 5 radius 3 rot 0",
       "Expected floor, found radius"},
      {"missing overlay", "\t\tfloor none\n\t\tstreet_plan town_a", "\t\tfloor none ov.tga\n\t\tstreet_plan town_a",
       "File data/settlement_plans/overlays/ov.tga does not exist"},
      {"missing plan file", "plan town_b town_b.txt", "plan town_b town_c.txt",
       "Plan file not found (or not readable) in data/settlement_plans/: town_c.txt"},
  };
  for (const CASE& c : cases) {
    const bool loaded = read(sample_with(c.find, c.by));
    if (!c.message) {
      EXPECT_TRUE(loaded) << c.what << ": " << data_error_text();
      continue;
    }
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_EQ(message(), c.message) << c.what;
  }
}

TEST_F(SettlementPlans, PlanFilesChainAndRefuseLoops) {
  std::ofstream("data/settlement_plans/outer.txt") << "plan inner.txt\n";
  std::ofstream("data/settlement_plans/inner.txt")
      << "plan\n{\nfloor none\nground_types g.tga 10 -5 -10 5\nkesh_hall 1 2 90 0.5\n}\ntrailing words not read\n";
  std::filesystem::create_directories("data/settlement_plans/ground_types");
  std::ofstream("data/settlement_plans/ground_types/g.tga") << "g";
  const std::string ambient = "\tplan farmstead\n";
  ASSERT_TRUE(read(sample_with(ambient, "\tplan yard outer.txt\n" + ambient))) << data_error_text();
  ASSERT_EQ(SETTLEMENT_PLAN_DB::ambient_plan_count(), 7);  // the yard and the sample's six
  const SETTLEMENT_PLAN& yard = SETTLEMENT_PLAN_DB::ambient_plan_at(0)->plan;
  EXPECT_STREQ(yard.file_name.text(), "outer.txt");
  EXPECT_STREQ(yard.name.text(), "yard");
  EXPECT_FLOAT_EQ(yard.ground_area[0], -10.0f);
  EXPECT_FLOAT_EQ(yard.ground_area[1], -5.0f);
  EXPECT_FLOAT_EQ(yard.ground_area[2], 10.0f);
  EXPECT_FLOAT_EQ(yard.ground_area[3], 5.0f);

  std::ofstream("data/settlement_plans/inner.txt") << "plan outer.txt\n";
  EXPECT_FALSE(read(sample_with(ambient, "\tplan yard outer.txt\n" + ambient)));
  EXPECT_EQ(message(), "Plan file loop in data/settlement_plans/: outer.txt");
}

TEST_F(SettlementPlans, PlacementLineStoresItsTransform) {
  ASSERT_TRUE(read(sample_with("\t\tkesh_hall 80 -40 0 0.5\n", "\t\tkesh_hall 1 2 90 0.5\n")))
      << data_error_text();
  const SETTLEMENT_PLAN_TRANSFORM& placed = SETTLEMENT_PLAN_DB::plan_at(0)->group.child_transform(1);
  EXPECT_EQ(placed.x, 1.0f);
  EXPECT_EQ(placed.y, 0.5f);
  EXPECT_EQ(placed.z, 2.0f);
  EXPECT_EQ(placed.angle, -1.5707964f);
}

TEST_F(SettlementPlans, WallFeatureChains) {
  std::vector<std::string> counter_clockwise = {
      "straight 0 0 0 0",          "internal_corner_link 32 0 0 0", "straight 48 16 90 0",
      "internal_corner_link 48 48 90 0", "straight 32 64 180 0",      "internal_corner_link 0 64 180 0",
      "straight -16 48 -90 0",     "internal_corner_link -16 16 -90 0",
  };
  std::vector<std::string> reordered = CLOCKWISE;
  std::swap(reordered[3], reordered[9]);
  std::vector<std::string> open = CLOCKWISE;
  open.pop_back();
  std::vector<std::string> gap = CLOCKWISE;
  gap.erase(gap.begin() + 4);
  std::vector<std::string> adjoining = CLOCKWISE;
  adjoining.push_back("gateway 32 0 0 0");
  std::vector<std::string> linking = CLOCKWISE;
  linking[7] = "straight 64 -64 180 0";
  std::vector<std::string> slanted = CLOCKWISE;
  slanted[1] = "gateway 32 0 45 0";
  // The last corner turned a little: it still starts where the straight
  // before it ends, and ends 0.05 away from the first feature's start.
  std::vector<std::string> off_by = CLOCKWISE;
  off_by.back() = "external_corner_link -16 -16 90.113 0";
  std::vector<std::string> unknown = CLOCKWISE;
  unknown[0] = "moat 0 0 0 0";
  struct CASE {
    const char* what;
    const std::vector<std::string>* features;
    const char* message;  // null: valid; a last '*' compares what comes before it
  };
  const CASE cases[] = {
      {"closed clockwise", &CLOCKWISE, nullptr},
      {"clockwise listed out of order", &reordered, nullptr},
      {"counter-clockwise", &counter_clockwise, "Border definition: walls do not form a clockwise outline"},
      {"open", &open,
       "Border definition: wall does not form a closed loop (failed to find feature starting near "
       "(-18.00000*"},
      {"gap", &gap,
       "Error in border definition: wall features do not form a connected loop (failed to find feature "
       "starting near (114.000000, -16.000000))\n"},
      {"two adjoining", &adjoining,
       "Border wall features - found more than one adjoining feature, there must be overlap somewhere (position "
       "(32.000000, 2.000000))"},
      {"adjacent linking", &linking, "Wall definition - contains two adjacent linking sections, not permitted"},
      {"gateway at 45 degrees", &slanted, "Gateway orientation must be exactly 0, 90, 180, or 270 degrees\n"},
      {"end 0.05 from the start", &off_by,
       "Border definition: wall does not form a closed loop (failed to find feature starting near *"},
      {"unknown kind", &unknown, "Unknown wall feature type: 'moat'"},
  };
  for (const CASE& c : cases) {
    const bool loaded = read(walled_plan(*c.features));
    if (!c.message) {
      EXPECT_TRUE(loaded) << c.what << ": " << data_error_text();
      continue;
    }
    EXPECT_FALSE(loaded) << c.what;
    std::string expected = c.message;
    if (expected.back() == '*') {
      expected.pop_back();
      EXPECT_EQ(message().substr(0, expected.size()), expected) << c.what;
    } else {
      EXPECT_EQ(message(), expected) << c.what;
    }
  }
}

TEST_F(SettlementPlans, GatewayOrientationsAndFeatureRoom) {
  const struct {
    const char* degrees;
    int32_t orientation;
  } turns[] = {{"0", 0}, {"270", 1}, {"-90", 1}, {"180", 2}, {"-180", 2}, {"90", 3}, {"-270", 3}};
  for (const auto& turn : turns) {
    data_error_reset();
    const std::string text = std::string("borders\n{\ngateway 5 6 ") + turn.degrees + " 1\n}\n";
    SCRIPT_READER reader(UNISTRING("b.txt"), text.data(), static_cast<uint32_t>(text.size()));
    PLAN_BORDERS borders;
    read_plan_borders(reader, borders, false);
    ASSERT_EQ(borders.gateways.size(), 1u);
    EXPECT_EQ(borders.gateways[0].orientation, turn.orientation) << turn.degrees;
    EXPECT_EQ(borders.gateways[0].y, 1.0f);
  }
  std::string many;
  for (int32_t i = 0; i < 299; ++i) many += "straight 0 0 0 0\n";
  for (int32_t extra = 0; extra < 2; ++extra) {
    data_error_reset();
    const std::string text = "borders\n{\n" + many + (extra ? "straight 0 0 0 0\n" : "") + "}\n";
    SCRIPT_READER reader(UNISTRING("b.txt"), text.data(), static_cast<uint32_t>(text.size()));
    PLAN_BORDERS borders;
    read_plan_borders(reader, borders, false);
    EXPECT_EQ(message() == "Too many wall features specified", extra == 1) << message();
  }
}

TEST_F(SettlementPlans, BordersWithoutLimitsAndEmptySections) {
  const std::string alone = "borders\nnext line\n";
  for (const bool required : {false, true}) {
    data_error_reset();
    SCRIPT_READER reader(UNISTRING("b.txt"), alone.data(), static_cast<uint32_t>(alone.size()));
    PLAN_BORDERS borders;
    EXPECT_EQ(read_plan_borders(reader, borders, required), !required);
    EXPECT_EQ(borders.limits.point_count(), 0);
    EXPECT_TRUE(reader.is_keyword("next")) << "the reader on the line after";
  }
  EXPECT_EQ(message(),
            "This border requires a limit outline, either explicitly in a border hfm file or as a wall definition.  "
            "(All plans with street plans must have limits defined.)");
  // Every section empty, gateway_slots left out: the file loads.
  EXPECT_TRUE(read("primary\n{\n}\nclimate_groups\n{\n}\nambient_groups\n{\n}\nculture_groups\n{\n}\nslots\n{\n}\n"
                   "plans\n{\n}\nplans_by_level\n{\n}\nplan_sets\n{\n}\ncamps\n{\n}\nbaggage_trains\n{\n}\n"
                   "forts\n{\n}\nambient_plans\n{\n}\n"))
      << data_error_text();
}

namespace {

// The border models of the tests: objects named by the model's file name
// (names separated by '+').
bool border_model(HFM_FILE& file, const char* path) {
  std::string names = std::string(path).substr(std::string(path).rfind('/') + 1);
  names = names.substr(0, names.find('.'));
  HFM_GEN_MODEL model;
  size_t start = 0;
  while (start <= names.size()) {
    const size_t end = names.find('+', start);
    const std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
    model.rigid_records.push_back(hfm_gen_box(name.c_str(), {0, 0, 0}, {10, 2, 10}, -1));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  static std::vector<uint8_t> bytes;
  bytes.clear();
  if (!hfm_gen_model_bytes(model, bytes)) return false;
  MEMORY_STREAM stream(bytes.data(), bytes.size());
  return file.load_stream(stream, path, false);
}

}  // namespace

TEST_F(SettlementPlans, BorderModelGivesLimitsAndBoundaries) {
  HFM_MODEL_PTR::set_reader(border_model);
  std::filesystem::create_directories("data/settlement_plans/borders");
  for (const char* name : {"limits_a+boundary1+roof+boundaryX.hfm", "limits_a+limits_b.hfm", "boundary1.hfm"}) {
    std::ofstream(std::string("data/settlement_plans/borders/") + name) << "model";
  }
  struct CASE {
    const char* line;
    const char* message;
  };
  {
    data_error_reset();
    const std::string text = "borders limits_a+boundary1+roof+boundaryX.hfm\n";
    SCRIPT_READER reader(UNISTRING("b.txt"), text.data(), static_cast<uint32_t>(text.size()));
    PLAN_BORDERS borders;
    EXPECT_TRUE(read_plan_borders(reader, borders, true)) << data_error_text();
    EXPECT_EQ(borders.limits_from_file, 1);
    EXPECT_EQ(borders.limits.point_count(), 8);
    EXPECT_EQ(borders.walls.point_count(), 8);
    ASSERT_EQ(borders.boundaries.size(), 2u);
    EXPECT_EQ(borders.boundaries[1].point_count(), 8);
    EXPECT_FLOAT_EQ(std::fabs(borders.limits.point(0).x), 5.0f);
  }
  const CASE cases[] = {
      {"borders limits_a+limits_b.hfm\n",
       "Border specifying file data/settlement_plans/borders/limits_a+limits_b.hfm contains multiple 'limits' "
       "geometries"},
      {"borders boundary1.hfm\n",
       "This border requires a limit outline, either explicitly in a border hfm file or as a wall definition.  "
       "(All plans with street plans must have limits defined.)"},
      {"borders gone.hfm\n", "File data/settlement_plans/borders/gone.hfm does not exist"},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    const std::string text = c.line;
    SCRIPT_READER reader(UNISTRING("b.txt"), text.data(), static_cast<uint32_t>(text.size()));
    PLAN_BORDERS borders;
    EXPECT_FALSE(read_plan_borders(reader, borders, true)) << c.line;
    EXPECT_EQ(message(), c.message) << c.line;
  }
  std::string walls = "borders limits_a+boundary1+roof+boundaryX.hfm\n{\n";
  for (const std::string& line : CLOCKWISE) walls += line + "\n";
  EXPECT_FALSE(read(one_plan("floor none\nstreet_plan town_a_streets.tga\n" + walls + "}\n")));
  EXPECT_EQ(message(),
            "Border definition: limits were provided in hfm file, but walls were also defined - one or the "
            "other, only, please!");
  HFM_MODEL_PTR::set_reader(nullptr);
}

TEST_F(SettlementPlans, NameAndEntryLimits) {
  std::string groups;
  for (int32_t i = 0; i < 1001; ++i) groups += "\tgroup g" + std::to_string(i) + "\n\t{\n\t}\n";
  EXPECT_FALSE(read(sample_with("ambient_groups\n{\n", "ambient_groups\n{\n" + groups)));
  EXPECT_EQ(message(), "Too many names, the maximum is 1000");
  std::string entries;
  for (int32_t i = 0; i < 51; ++i) entries += "\t\tsandy_desert any palisade_section\n";
  EXPECT_FALSE(read(sample_with("\t\tsandy_desert summer palisade_section\n", entries)));
  EXPECT_EQ(message(), "Too many entries in climate group fence_by_climate, the maximum is 50");
  entries.erase(0, entries.find('\n') + 1);
  EXPECT_TRUE(read(sample_with("\t\tsandy_desert summer palisade_section\n", entries))) << data_error_text();

  // Placements of a plan and lines of a group: the limit is accepted, one
  // more is refused.
  struct CASE {
    const char* find;  // the line repeated
    int32_t limit;
    const char* message;
  };
  const CASE cases[] = {
      {"\t\thall_slot 40 -30 0 0\n", 50, "Number of slots per level exceeded"},
      {"\t\tgate_slot 48 0 0 0\n", 50, "Number of gateway_slots per level exceeded"},
      {"\t\tkesh_hall 80 -40 0 0.5\n", 1499, "Number of ambients per level exceeded"},
      {"\t\tpalisade_section 0 0 0 0\n\t\tpalisade_section 8 0 90 0\n", 1498,
       "Exceeded max number of ambient buildings per ambient group\n"},
  };
  for (const CASE& c : cases) {
    for (int32_t extra = 0; extra < 2; ++extra) {
      std::string lines = c.find;
      const std::string line = lines.substr(0, lines.find('\n') + 1);
      for (int32_t i = 1; i < c.limit + extra; ++i) lines += line;
      const bool loaded = read(sample_with(c.find, lines));
      EXPECT_EQ(loaded, extra == 0) << c.message << ": " << data_error_text();
      if (extra) {
        EXPECT_EQ(message(), c.message);
      }
    }
  }
}

TEST_F(SettlementPlans, ChoosingPlanSetsAndForts) {
  const std::string sets =
      "\tplan_set desert_set\n\t{\n\t\tlocale desert\n\t\tdefault\tdefault_levels\n\t}\n"
      "\tplan_set any_a\n\t{\n\t\tlocale any\n\t\tdefault\tdefault_levels\n\t}\n"
      "\tplan_set any_b\n\t{\n\t\tlocale any\n\t\tdefault\tdefault_levels\n\t}\n";
  const std::string fort =
      "\tfort\n\t{\n\t\tculture keshan\n\t\tlocale any\n\t\tplan\n\t\t{\n\t\t\tfloor none\n\t\t}\n\t}\n";
  std::string text = sample_with("plan_sets\n{\n", "plan_sets\n{\n" + sets);
  text.replace(text.find("forts\n{\n") + 8, 0, fort + fort);
  ASSERT_TRUE(read(text)) << data_error_text();
  SETTLEMENT_PLAN_KEY wanted;
  wanted.climate = 1;
  EXPECT_STREQ(SETTLEMENT_PLAN_DB::choose_plan_set(SETTLEMENT_PLAN_KEY(), nullptr)->name.text(), "any_a");
  EXPECT_STREQ(SETTLEMENT_PLAN_DB::choose_plan_set(wanted, nullptr)->name.text(), "any_a");
  RANDOM_GENERATOR generator;
  generator.seed(7);
  int32_t drawn[4] = {};
  for (int32_t i = 0; i < 200; ++i) ++drawn[SETTLEMENT_PLAN_DB::choose_plan_set(wanted, &generator)->index];
  EXPECT_EQ(drawn[0], 0) << "the desert set never fits grass";
  EXPECT_GT(drawn[1], 0);
  EXPECT_GT(drawn[2], 0);
  EXPECT_GT(drawn[3], 0) << "default_set is any too";

  // Two equally good keshan forts: r of 0..3 gives the first for 0, 2, 3.
  const CULTURE_PLAN* first = SETTLEMENT_PLAN_DB::culture_plan_at(2, 0);
  const CULTURE_PLAN* second = SETTLEMENT_PLAN_DB::culture_plan_at(2, 1);
  ASSERT_EQ(first->culture, 0);
  EXPECT_EQ(SETTLEMENT_PLAN_DB::choose_fort_plan(0, SETTLEMENT_PLAN_KEY(), nullptr), first);
  for (uint32_t seed = 0; seed < 64; ++seed) {
    RANDOM_GENERATOR a;
    a.seed(seed);
    RANDOM_GENERATOR b = a;
    const int32_t r = b.next_in_range(0, 3);
    EXPECT_EQ(SETTLEMENT_PLAN_DB::choose_fort_plan(0, SETTLEMENT_PLAN_KEY(), &a), r == 1 ? second : first) << r;
  }
  SETTLEMENT_PLAN_DB::unload();
  EXPECT_EQ(SETTLEMENT_PLAN_DB::choose_fort_plan(0, SETTLEMENT_PLAN_KEY(), nullptr), nullptr);
}
