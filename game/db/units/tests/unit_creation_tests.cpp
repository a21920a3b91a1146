#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/campaign/world/tests/test_description.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/db/units/unit_db.h"
#include "game/db/units/unit_group_formation_db.h"
#include "game/db/units/unit_id_counter.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/shell/database_loader.h"
#include "game/shell/game_start.h"
#include "game/shell/shell_options.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

// The sample game's tables through the database loader, then a campaign
// world built over a map of two regions: Red_Hills holds a settlement.
// Factions: red_house 0, blue_house 1 (keshan), green_house 2 (fenlander),
// slave 3.
class UnitCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    folder.copy_sample_data();
    ASSERT_TRUE(load_all_databases()) << data_error_text();
    const char* regions[] = {"Red_Hills", "Blue_Vale"};
    map.set_regions(regions, 2);
    set_world_map(&map);
    set_strategy_map(&strategy);
    set_world(&world);
    build_world(1.0f);
  }
  void TearDown() override {
    map.region(0)->settlement = nullptr;
    world.clear();
    set_world(nullptr);
    set_strategy_map(nullptr);
    set_world_map(nullptr);
    unload_all_databases();
    devtools_reset();
    set_unit_scale(1.0f);
    VERSION_REGISTRY::release_instance();
    data_error_reset();
  }

  // The game start's way: the game options' unit scale reaches the world
  // through its set-up record.
  void build_world(float unit_scale) {
    GAME_SETUP setup;
    setup.seed = 7;
    setup.options.unit_scale = unit_scale;
    GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
    for (int32_t faction = 0; faction < 3; ++faction) {
      setup.playable_factions.add(faction);
      slots[faction].set_faction(faction);
    }
    WORLD_SETUP world_setup = world_setup_of(setup, slots);
    give_slot_description(world_setup);
    ASSERT_TRUE(world.build(world_setup)) << data_error_text();
    // The build makes the map from the campaign's regions.
    map.region(0)->settlement = &settlement;
  }

  static int32_t index_of(const char* id) { return unit_db().index_of(id); }
  MAP_REGION* settled() { return map.region(0); }

  // The unit envelope written to a file and the bytes of that file.
  std::vector<uint8_t> envelope_bytes(const UNIT* unit, const char* name) {
    OUTPUT_FILE out;
    EXPECT_TRUE(out.open(UNISTRING(name).chars(), false));
    EXPECT_TRUE(UNIT_DB::write_unit(unit, out));
    out.close();
    return folder.read(name);
  }
  static void write_bytes(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  // Reads the envelope file back as a save whose "UNIT_DB" version is the
  // one given (-1: a save without the key).
  static UNIT* read_envelope(const char* name, int32_t unit_db_version, uint32_t* left = nullptr) {
    std::vector<uint8_t> block;
    put_u32(block, 7);
    put_u32(block, unit_db_version < 0 ? 0 : 1);
    if (unit_db_version >= 0) {
      for (const char* c = "UNIT_DB"; *c; ++c) block.push_back(static_cast<uint8_t>(*c));
      block.push_back(0);
      put_u32(block, static_cast<uint32_t>(unit_db_version));
    }
    write_bytes("versions.bin", block);
    INPUT_FILE versions;
    EXPECT_TRUE(versions.open(UNISTRING("versions.bin"), true));
    EXPECT_TRUE(VERSION_REGISTRY::instance().read(versions));
    INPUT_FILE in;
    EXPECT_TRUE(in.open(UNISTRING(name), true));
    UNIT* unit = UNIT_DB::read_unit(in);
    if (left) *left = in.bytes_left();
    return unit;
  }

  SINE_TABLE_GUARD sines;
  SHELL_TEST_FOLDER folder;
  WORLD world;
  WORLD_MAP map;
  STRATEGY_MAP strategy;
  SETTLEMENT settlement;
};

struct UNIT_DELETER {
  void operator()(UNIT* unit) const { HF_DELETE(unit); }
};
using UNIT_PTR = std::unique_ptr<UNIT, UNIT_DELETER>;

std::string narrow(const UNISTRING& text) {
  std::string out;
  for (int i = 0; i < text.length(); ++i) out += static_cast<char>(text.char_at(i));
  return out;
}

}  // namespace

TEST_F(UnitCreation, SoldierCountsKeepTheirBounds) {
  struct CASE {
    uint16_t type_soldiers;
    float scale;
    bool toggled;
    int32_t asked;
    uint32_t made;
  };
  const CASE cases[] = {
      {40, 1.0f, false, 10, 13},   // 0.33 x 40 = 13.2
      {40, 1.0f, false, 200, 160},  // 4.0 x 40
      {40, 1.0f, false, 0, 13},
      {40, 1.0f, false, 13, 13},
      {40, 1.0f, false, 160, 160},
      {40, 1.5f, false, -1, 60},  // from the unit scale
      {40, 0.5f, false, -1, 20},
      {40, 1.0f, true, 10, 10},
      {40, 1.0f, true, 400, 300},
      {40, 1.0f, true, 300, 300},
      {40, 1.0f, true, 0, 1},
      {2, 1.0f, false, 0, 1},  // 0.66 truncated to 0, raised to 1
      {2, 1.0f, false, 9, 8},
  };
  UNIT_TYPE& type = unit_db().at(index_of("keshan legionaries"));
  for (const CASE& c : cases) {
    type.soldier_count = c.type_soldiers;
    set_unit_scale(c.scale);
    dev_console().unit_size_bounds_off = false;
    if (c.toggled) dev_console().toggle_pr();
    UNIT_PTR unit(UNIT_DB::create_unit(nullptr, "keshan legionaries", 0, 0, c.asked, 0, 0));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->soldier_count(), c.made) << c.type_soldiers << " " << c.asked << " " << c.toggled;
  }
}

TEST_F(UnitCreation, FactoryMakesTheKindOfTheCategoryAndMount) {
  struct CASE {
    const char* type;
    int32_t asked;
    UNIT_OBJECT_KIND kind;
    uint32_t soldiers;
    int32_t extras;
  };
  const CASE cases[] = {
      {"keshan legionaries", 40, UNIT_OBJECT_INFANTRY, 40, 0},
      {"keshan bodyguard", 20, UNIT_OBJECT_CAVALRY_HORSE, 20, 1},
      {"desert camels", 24, UNIT_OBJECT_CAVALRY_HORSE, 24, 1},
      {"war elephants", 12, UNIT_OBJECT_CAVALRY_ELEPHANT, 12, 6},  // 12 / (12 / 6)
      {"war elephants", 7, UNIT_OBJECT_CAVALRY_ELEPHANT, 7, 4},    // rounded up
      {"scythed chariots", 16, UNIT_OBJECT_CAVALRY_CHARIOT, 16, 8},
      {"scorpion carts", 7, UNIT_OBJECT_CAVALRY_SCORPION_CART, 8, 4},  // odd raised by one
      {"trireme marines", 30, UNIT_OBJECT_SHIP, 30, 0},
      {"war dogs", 10, UNIT_OBJECT_WARDOGS, 10, 30},  // 10 x (30 / 10)
  };
  for (const CASE& c : cases) {
    UNIT_PTR unit(UNIT_DB::raise_unit(nullptr, index_of(c.type), 1, 0, c.asked));
    ASSERT_NE(unit, nullptr) << c.type;
    EXPECT_EQ(unit->object_kind(), c.kind) << c.type;
    EXPECT_EQ(unit->soldier_count(), c.soldiers) << c.type;
    EXPECT_EQ(unit->extras, c.extras) << c.type;
    EXPECT_EQ(unit->get_type(), &unit_db().at(index_of(c.type)));
    EXPECT_EQ(unit->get_faction(), 1);
  }
  EXPECT_EQ(UNIT_DB::raise_unit(nullptr, index_of("camp followers"), 0, 0, 50), nullptr);
  EXPECT_EQ(UNIT_DB::raise_unit(nullptr, 999, 0, 0, 50), nullptr);
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  // The type's own answers through the unit.
  UNIT_PTR phalanx(UNIT_DB::raise_unit(nullptr, index_of("keshan phalanx"), 0, 0, -1));
  EXPECT_EQ(phalanx->get_category(), UNIT_CATEGORY_INFANTRY);
  EXPECT_EQ(phalanx->get_class(), UNIT_CLASS_SPEARMEN);
  EXPECT_EQ(phalanx->get_special_ability(),
            phalanx->get_type()->has_formation(UNIT_FORMATION_PHALANX) ? UNIT_SPECIAL_PHALANX : UNIT_SPECIAL_NONE);
}

TEST_F(UnitCreation, MountsOfManyRidersRefuseOfficers) {
  struct CASE {
    const char* type;
    const char* message;
  };
  const CASE cases[] = {
      {"war elephants", "Generic Error:\n\nUnit_db error: elephant units may not have officers.\n"},
      {"scythed chariots", "Generic Error:\n\nUnit_db error: chariot units may not have officers.\n"},
      {"scorpion carts", "Generic Error:\n\nUnit_db error: scorpion cart units may not have officers.\n"},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    UNIT_TYPE& type = unit_db().at(index_of(c.type));
    type.officer_count = 1;
    EXPECT_EQ(UNIT_DB::raise_unit(nullptr, type.index, 0, 0, -1), nullptr);
    EXPECT_STREQ(data_error_text(), c.message);
    type.officer_count = 0;
  }
  data_error_reset();
  EXPECT_EQ(UNIT_DB::create_unit(nullptr, "no such unit", 0, 0, -1, 0, 0), nullptr);
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nWorld creation error: couldn't find unit description for unit type 'no such unit'.");
}

TEST_F(UnitCreation, LegionNumbersInNumerals) {
  struct CASE {
    int32_t number;
    const char* name;
  };
  const CASE cases[] = {
      {1, "Legio I Gemina"},     {4, "Legio IV Gemina"},     {9, "Legio IX Gemina"},
      {14, "Legio XIV Gemina"},  {40, "Legio XL Gemina"},    {90, "Legio XC Gemina"},
      {400, "Legio CD Gemina"},  {999, "Legio CMXCIX Gemina"}, {1000, "Legio DD Gemina"},
      {1400, "Legio DCM Gemina"},
  };
  LEGION_DESCRIPTION* legion = LEGION_DESCRIPTION::find_or_create_with_text("gemina", UNISTRING("Gemina"));
  settled()->legion = legion;
  for (const CASE& c : cases) {
    legion->count = c.number - 1;
    UNIT_PTR unit(UNIT_DB::create_default_unit(settled(), "keshan legionaries", 0, 0));
    EXPECT_EQ(narrow(unit->name), c.name);
    EXPECT_EQ(legion->count, c.number);
  }
  // No legion record: number 0, nothing after "Legio ". No settlement, or a
  // type without legionary_name: no name at all.
  settled()->legion = nullptr;
  UNIT_PTR plain(UNIT_DB::create_default_unit(settled(), "keshan legionaries", 0, 0));
  EXPECT_EQ(narrow(plain->name), "Legio ");
  // The build gave the second region a village: take it away for the case.
  SETTLEMENT* village = std::exchange(map.region(1)->settlement, nullptr);
  UNIT_PTR unsettled(UNIT_DB::create_default_unit(map.region(1), "keshan legionaries", 0, 0));
  EXPECT_EQ(unsettled->name.length(), 0);
  map.region(1)->settlement = village;
  UNIT_PTR phalanx(UNIT_DB::create_default_unit(settled(), "keshan phalanx", 0, 0));
  EXPECT_EQ(phalanx->name.length(), 0);
}

TEST_F(UnitCreation, LevelsIdsAndCreatedCounts) {
  UNIT_TYPE& legion = unit_db().at(index_of("keshan legionaries"));
  UNIT_PTR capped(UNIT_DB::create_unit(nullptr, "keshan legionaries", 0, 2, -1, 7, 5));
  EXPECT_EQ(capped->armour_level, 3u);
  EXPECT_EQ(capped->weapon_level, 3u);
  EXPECT_EQ(capped->experience, 2u);
  EXPECT_EQ(capped->general_experience, 0u);
  EXPECT_EQ(capped->id, 1u);  // the first unit after the world build
  EXPECT_EQ(legion.created_count, 0);
  UNIT_PTR levelled(UNIT_DB::create_unit_with_levels(nullptr, legion.index, 0, 4, -1, 5, 260));
  EXPECT_EQ(levelled->armour_level, 5u);  // no cap here; the low 8 bits
  EXPECT_EQ(levelled->weapon_level, 4u);
  EXPECT_EQ(levelled->general_experience, 4u);
  EXPECT_EQ(levelled->id, 2u);
  EXPECT_EQ(legion.created_count, 1);
  UNIT_PTR plain(UNIT_DB::create_unit_with_levels(nullptr, legion.index, 0, 0, -1, 0, 0));
  EXPECT_EQ(plain->armour_level, 0u);
  EXPECT_EQ(plain->general_experience, 0u);
  EXPECT_EQ(legion.created_count, 2);
  build_world(1.0f);
  UNIT_PTR after(UNIT_DB::create_default_unit(nullptr, "keshan legionaries", 0, 0));
  EXPECT_EQ(after->id, 1u);
}

TEST_F(UnitCreation, BodyguardsSizeAndType) {
  CHARACTER_RECORD record;
  record.faction = 0;
  CHARACTER general(&record, nullptr);
  const UNIT_TYPE& guard = unit_db().at(index_of("keshan bodyguard"));
  struct CASE {
    uint32_t flags;
    int32_t rating;
    int32_t bonus;
    int32_t size;
  };
  const CASE cases[] = {
      {0, 0, 0, 20},
      {CHARACTER_RECORD_LEADER, 0, 0, 26},
      {CHARACTER_RECORD_HEIR, 0, 0, 24},
      {CHARACTER_RECORD_LEADER | CHARACTER_RECORD_HEIR, 0, 0, 26},
      {0, 7, 0, 23},   // half of 7
      {0, 15, 0, 25},  // rating cut to 10
      {0, -4, 0, 20},
      {0, 0, -3, 17},
      {0, 0, -30, 4},
      {CHARACTER_RECORD_LEADER, 10, 9, 31},
  };
  for (const CASE& c : cases) {
    record.flags = c.flags;
    record.bodyguard_rating = c.rating;
    record.bodyguard_size_bonus = c.bonus;
    EXPECT_EQ(UNIT_DB::general_unit_size(&general, &guard), c.size) << c.flags << " " << c.rating << " " << c.bonus;
  }
  record.flags = CHARACTER_RECORD_LEADER;
  record.bodyguard_rating = 0;
  record.bodyguard_size_bonus = 0;
  record.bodyguard_experience_bonus = 2;
  set_unit_scale(0.5f);
  UNIT_PTR unit(UNIT_DB::create_general_unit(&general, 1, 2, 3, nullptr));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->get_type(), &guard);
  EXPECT_EQ(unit->soldier_count(), 13u);  // 26 x 0.5
  EXPECT_EQ(unit->experience, 3u);
  EXPECT_EQ(unit->general_experience, 3u);
  EXPECT_EQ(unit->weapon_level, 2u);
  EXPECT_EQ(unit->armour_level, 3u);
  record.bodyguard_experience_bonus = -5;
  UNIT_PTR negative(UNIT_DB::create_general_unit(&general, 1, 0, 0, nullptr));
  EXPECT_EQ(negative->experience, 1u);
  // The fenlander house owns no general's type; the upgrade is nobody's.
  record.faction = 2;
  EXPECT_EQ(UNIT_DB::create_general_unit(&general, 0, 0, 0, nullptr), nullptr);
  world.marian_reforms_activated = 1;
  record.faction = 1;
  UNIT_PTR reformed(UNIT_DB::create_general_unit(&general, 0, 0, 0, nullptr));
  EXPECT_EQ(reformed->get_type(), &guard);
  for (int32_t faction = 0; faction < 4; ++faction) EXPECT_FALSE(UNIT_DB::faction_has_general_upgrade(faction));
  unit_db().at(guard.index).abilities[UNIT_ABILITY_GENERAL_UNIT_UPGRADE >> 3] |= 1u << (UNIT_ABILITY_GENERAL_UNIT_UPGRADE & 7);
  EXPECT_TRUE(UNIT_DB::faction_has_general_upgrade(1));
  EXPECT_FALSE(UNIT_DB::faction_has_general_upgrade(2));
}

TEST_F(UnitCreation, EnvelopeRoundTripIsByteIdentical) {
  LEGION_DESCRIPTION* legion = LEGION_DESCRIPTION::find_or_create_with_text("gemina", UNISTRING("Gemina"));
  legion->count = 13;
  settled()->legion = legion;
  UNIT_PTR unit(UNIT_DB::create_unit(settled(), "keshan legionaries", 2, 3, 33, 1, 2));
  const std::vector<uint8_t> bytes = envelope_bytes(unit.get(), "unit.bin");
  std::vector<uint8_t> expected;
  expected.reserve(bytes.size());
  put_text(expected, "keshan legionaries");
  expected.push_back(2);                           // faction
  expected.insert(expected.end(), {33, 0});        // soldiers
  put_u32(expected, 3);                            // experience
  expected.insert(expected.end(), {1, 2});         // armour, weapon
  put_u32(expected, unit->id);
  expected.insert(expected.end(), {16, 0});        // "Legio XIV Gemina"
  for (char c : std::string("Legio XIV Gemina")) expected.insert(expected.end(), {static_cast<uint8_t>(c), 0});
  EXPECT_EQ(bytes, expected);

  uint32_t left = 1;
  UNIT_PTR back(read_envelope("unit.bin", 1, &left));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back->get_faction(), 2);
  EXPECT_EQ(back->soldier_count(), 33u);
  EXPECT_EQ(narrow(back->name), "Legio XIV Gemina");
  EXPECT_EQ(envelope_bytes(back.get(), "again.bin"), bytes);
}

TEST_F(UnitCreation, VersionZeroEnvelopeFindsTheTypeWithBlanks) {
  UNIT_PTR unit(UNIT_DB::create_default_unit(nullptr, "keshan legionaries", 1, 0));
  std::vector<uint8_t> bytes = envelope_bytes(unit.get(), "unit.bin");
  bytes[2 + 6] = '_';  // "keshan_legionaries"
  write_bytes("unit.bin", bytes);
  for (int32_t version : {0, -1}) {
    UNIT_PTR back(read_envelope("unit.bin", version));
    ASSERT_NE(back, nullptr) << version;
    EXPECT_EQ(back->get_type(), unit->get_type());
  }
  // Version 1 keeps the underscore: no such type.
  EXPECT_EQ(read_envelope("unit.bin", 1), nullptr);
}

TEST_F(UnitCreation, UnknownTypeReadsThroughASubstitute) {
  UNIT_PTR unit(UNIT_DB::create_default_unit(nullptr, "war dogs", 2, 0));
  std::vector<uint8_t> bytes = envelope_bytes(unit.get(), "unit.bin");
  bytes[2] = 'W';  // "War dogs"
  write_bytes("unit.bin", bytes);
  const int32_t first_created = unit_db().at(0).created_count;
  uint32_t left = 1;
  EXPECT_EQ(read_envelope("unit.bin", 1, &left), nullptr);
  EXPECT_EQ(left, 0u);  // the record was read through
  EXPECT_EQ(unit_db().at(0).created_count, first_created + 1);
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nWorld creation error: couldn't find unit description for unit type 'War dogs'.");
}

TEST_F(UnitCreation, EnvelopesThatMakeNothing) {
  UNIT_PTR unit(UNIT_DB::create_default_unit(nullptr, "war dogs", 2, 0));
  const std::vector<uint8_t> bytes = envelope_bytes(unit.get(), "unit.bin");
  struct CASE {
    const char* what;
    size_t at;  // byte changed, or the length kept when cut
    int value;  // -1: cut there
  };
  const CASE cases[] = {
      {"faction 21", 11, 21},
      {"faction 255", 11, 255},
      {"cut in the id", 5, -1},
      {"cut before the faction", 11, -1},
      {"cut in the record", 20, -1},
      {"301 soldiers", 12, 0x2D},  // 0x012D
  };
  for (const CASE& c : cases) {
    std::vector<uint8_t> damaged = bytes;
    if (c.value < 0) {
      damaged.resize(c.at);
    } else {
      damaged[c.at] = static_cast<uint8_t>(c.value);
      if (c.value == 0x2D) damaged[c.at + 1] = 1;
    }
    write_bytes("damaged.bin", damaged);
    EXPECT_EQ(read_envelope("damaged.bin", 1), nullptr) << c.what;
  }
  // An unknown type with no table to take a substitute from.
  unit_db().clear();
  EXPECT_EQ(read_envelope("unit.bin", 1), nullptr);
}

TEST_F(UnitCreation, PicturesFallBackAndLogOnlyUnderTheOption) {
  struct CASE {
    const char* type;
    int32_t faction;
    const char* card;
    const char* info;
  };
  const CASE cases[] = {
      {"keshan legionaries", 0, "data/ui/units/red_house/#keshan_legionaries.tga",
       "data/ui/unit_info/red_house/keshan_legionaries_info.tga"},
      {"keshan legionaries", 1, "data/ui/generic/generic_unit_card.tga", "data/ui/generic/generic_unit_info.tga"},
      {"merc_spearmen", 2, "data/ui/units/mercs/#merc_spearmen.tga", "data/ui/unit_info/merc/merc_spearmen_info.tga"},
  };
  std::filesystem::create_directories("logs");
  for (bool reporting : {false, true}) {
    report_missing_images = reporting ? 1 : 0;
    for (const CASE& c : cases) {
      HASHED_STRING card, info;
      UNIT_DB::card_image_path(index_of(c.type), c.faction, card);
      UNIT_DB::info_image_path(index_of(c.type), c.faction, info);
      EXPECT_STREQ(card.text(), c.card);
      EXPECT_STREQ(info.text(), c.info);
    }
    std::ifstream log("logs/missing_images.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(text, reporting ? "Missing unit card data/ui/units/blue_house/#keshan_legionaries.tga\n"
                                "Missing unit image data/ui/unit_info/blue_house/keshan_legionaries_info.tga\n"
                              : "");
  }
}

// Every way of making a unit, on the sample game after the database loader
// and a world build, at unit scales 0.5 and 2.5.
TEST_F(UnitCreation, DemoEveryPathAtTwoUnitScales) {
  struct SCALE {
    float scale;
    uint32_t legionaries, elephants, elephant_mounts, handlers, dogs, carts_soldiers, carts, bodyguard;
  };
  const SCALE scales[] = {
      {0.5f, 20, 6, 3, 5, 15, 6, 3, 13},
      {2.5f, 100, 30, 15, 25, 75, 30, 15, 65},
  };
  CHARACTER_RECORD record;
  record.faction = 0;
  record.flags = CHARACTER_RECORD_LEADER;
  CHARACTER general(&record, nullptr);
  for (const SCALE& s : scales) {
    unit_id_counter = 99;
    build_world(s.scale);
    ASSERT_EQ(unit_id_counter, 1u);
    EXPECT_EQ(get_unit_scale(), s.scale);
    const int32_t created_before = unit_db().at(index_of("war elephants")).created_count;
    // Every build starts the legions afresh.
    LEGION_DESCRIPTION* legion = LEGION_DESCRIPTION::find_or_create_with_text("gemina", UNISTRING("Gemina"));
    settled()->legion = legion;
    legion->count = 13;

    UNIT_PTR legionaries(UNIT_DB::create_unit(settled(), "keshan legionaries", 0, 1, -1, 1, 1));
    UNIT_PTR phalanx(UNIT_DB::create_default_unit(nullptr, "keshan phalanx", 1, 0));
    UNIT_PTR elephants(UNIT_DB::raise_unit(nullptr, index_of("war elephants"), 0, 0, -1));
    UNIT_PTR dogs(UNIT_DB::raise_unit(nullptr, index_of("war dogs"), 2, 0, -1));
    UNIT_PTR carts(UNIT_DB::create_unit_with_levels(nullptr, index_of("scorpion carts"), 0, 0, -1, 2, 2));
    UNIT_PTR bodyguard(UNIT_DB::create_general_unit(&general, 0, 0, 0, nullptr));
    ASSERT_TRUE(legionaries && phalanx && elephants && dogs && carts && bodyguard);
    EXPECT_EQ(legionaries->soldier_count(), s.legionaries);
    EXPECT_EQ(narrow(legionaries->name), "Legio XIV Gemina");
    EXPECT_EQ(phalanx->soldier_count(), s.legionaries);
    EXPECT_EQ(elephants->soldier_count(), s.elephants);
    EXPECT_EQ(elephants->extras, static_cast<int32_t>(s.elephant_mounts));
    EXPECT_EQ(dogs->soldier_count(), s.handlers);
    EXPECT_EQ(dogs->extras, static_cast<int32_t>(s.dogs));
    EXPECT_EQ(carts->soldier_count(), s.carts_soldiers);
    EXPECT_EQ(carts->extras, static_cast<int32_t>(s.carts));
    EXPECT_EQ(bodyguard->soldier_count(), s.bodyguard);  // 26 x the scale
    const UNIT* made[] = {legionaries.get(), phalanx.get(), elephants.get(), dogs.get(), carts.get(), bodyguard.get()};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(made[i]->id, i + 1);
    EXPECT_EQ(unit_db().at(index_of("war elephants")).created_count, created_before + 1);

    // Past the bounds (13..160 for 40 soldiers) only with "toggle_pr".
    UNIT_PTR small(UNIT_DB::create_unit(nullptr, "keshan legionaries", 0, 0, 5, 0, 0));
    UNIT_PTR large(UNIT_DB::raise_unit(nullptr, index_of("keshan legionaries"), 0, 0, 250));
    EXPECT_EQ(small->soldier_count(), 13u);
    EXPECT_EQ(large->soldier_count(), 160u);
    dev_console().toggle_pr();
    UNIT_PTR small_free(UNIT_DB::create_unit(nullptr, "keshan legionaries", 0, 0, 5, 0, 0));
    UNIT_PTR large_free(UNIT_DB::raise_unit(nullptr, index_of("keshan legionaries"), 0, 0, 250));
    EXPECT_EQ(small_free->soldier_count(), 5u);
    EXPECT_EQ(large_free->soldier_count(), 250u);
    dev_console().toggle_pr();

    // A saved unit comes back as it went.
    envelope_bytes(legionaries.get(), "unit.bin");
    UNIT_PTR loaded(read_envelope("unit.bin", 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->soldier_count(), s.legionaries);
    EXPECT_EQ(loaded->id, 1u);
    EXPECT_EQ(narrow(loaded->name), "Legio XIV Gemina");
    EXPECT_EQ(unit_id_counter, 12u);  // eleven units made, the loaded one included
  }
  EXPECT_FALSE(data_error_reported()) << data_error_text();
}

// Group formation preferences over made units. The sample types give the
// class, category, mount and phalanx answers; the rest is set on the loaded
// types first: legionaries, brigands and merc_spearmen throw pila (prec),
// brigands form a shield wall, merc_spearmen lose their phalanx, merc_archers
// shoot exactly 75 and screech, merc_slingers shoot 74, war dogs chant as
// druids and carry the swimming bit that no unit file sets.
TEST_F(UnitCreation, GroupFormationPreferencesMatchMadeUnits) {
  auto type = [](const char* id) -> UNIT_TYPE& { return unit_db().at(index_of(id)); };
  auto add_prec = [](UNIT_TYPE& t) {
    t.primary_weapon.set_flags_a(static_cast<uint8_t>(t.primary_weapon.flags_a() | WEAPON_A_PREC));
  };
  add_prec(type("keshan legionaries"));
  add_prec(type("rebel brigands"));
  add_prec(type("merc_spearmen"));
  type("rebel brigands").formations[UNIT_FORMATION_SHIELD_WALL] = 1;
  type("merc_spearmen").formations[UNIT_FORMATION_PHALANX] = 0;
  type("merc_archers").primary_weapon.set_range(75);
  type("merc_archers").abilities[UNIT_ABILITY_SCREECHING_WOMEN >> 3] |= 1u << (UNIT_ABILITY_SCREECHING_WOMEN & 7);
  type("merc_slingers").primary_weapon.set_range(74);
  type("war dogs").abilities[UNIT_ABILITY_DRUID >> 3] |= 1u << (UNIT_ABILITY_DRUID & 7);
  type("war dogs").abilities[0] |= 1u << 6;

  auto kind = [](int32_t k) { return UNIT_PREFERENCE::of_kind(k, 1.0f); };
  struct CASE {
    UNIT_PREFERENCE preference;
    const char* type;
    bool general;
    bool matches;
  };
  const CASE cases[] = {
      {kind(UNIT_PREFERENCE_ANY), "trireme marines", false, true},
      {kind(UNIT_PREFERENCE_GENERAL_UNIT), "keshan legionaries", true, true},
      {kind(UNIT_PREFERENCE_GENERAL_UNIT), "keshan bodyguard", false, false},
      {UNIT_PREFERENCE::of_class_and_category(UNIT_CLASS_HEAVY, UNIT_CATEGORY_CAVALRY, 1.0f), "keshan bodyguard",
       false, true},
      {UNIT_PREFERENCE::of_class_and_category(UNIT_CLASS_HEAVY, UNIT_CATEGORY_CAVALRY, 1.0f),
       "keshan legionaries", false, false},
      {UNIT_PREFERENCE::of_class_and_category(UNIT_PREFERENCE_ANY_CLASS, UNIT_CATEGORY_INFANTRY, 1.0f),
       "fen archers", false, true},
      // No unit carries an engine yet.
      {kind(UNIT_PREFERENCE_CARRYING_SIEGE_ENGINE), "scorpion carts", false, false},
      {kind(UNIT_PREFERENCE_PHALANX), "keshan phalanx", false, true},
      {kind(UNIT_PREFERENCE_PHALANX), "merc_spearmen", false, false},
      {kind(UNIT_PREFERENCE_NON_PHALANX_SPEAR), "merc_spearmen", false, true},
      {kind(UNIT_PREFERENCE_NON_PHALANX_SPEAR), "keshan phalanx", false, false},
      {kind(UNIT_PREFERENCE_SHIELD_WALL), "rebel brigands", false, true},
      {kind(UNIT_PREFERENCE_SHIELD_WALL), "keshan legionaries", false, false},
      {kind(UNIT_PREFERENCE_CHANTING_SCREECHING), "war dogs", false, true},
      {kind(UNIT_PREFERENCE_CHANTING_SCREECHING), "merc_archers", false, true},
      {kind(UNIT_PREFERENCE_CHANTING_SCREECHING), "rebel brigands", false, false},
      {kind(UNIT_PREFERENCE_RANGED_MISSILE_INFANTRY), "merc_archers", false, true},
      {kind(UNIT_PREFERENCE_RANGED_MISSILE_INFANTRY), "merc_slingers", false, false},
      {kind(UNIT_PREFERENCE_RANGED_MISSILE_INFANTRY), "scorpion carts", false, false},
      {kind(UNIT_PREFERENCE_ELEPHANTS), "war elephants", false, true},
      {kind(UNIT_PREFERENCE_ELEPHANTS), "scythed chariots", false, false},
      {kind(UNIT_PREFERENCE_HEAVY_CHARIOTS), "scythed chariots", false, true},
      {kind(UNIT_PREFERENCE_HEAVY_CHARIOTS), "scorpion carts", false, false},
      {kind(UNIT_PREFERENCE_LIGHT_PILUM_INFANTRY), "rebel brigands", false, true},
      {kind(UNIT_PREFERENCE_LIGHT_PILUM_INFANTRY), "keshan legionaries", false, false},
      {kind(UNIT_PREFERENCE_HEAVY_PILUM_INFANTRY), "keshan legionaries", false, true},
      {kind(UNIT_PREFERENCE_HEAVY_PILUM_INFANTRY), "keshan bodyguard", false, false},
      {kind(UNIT_PREFERENCE_SPEARMEN_PILUM_INFANTRY), "merc_spearmen", false, true},
      {kind(UNIT_PREFERENCE_SPEARMEN_PILUM_INFANTRY), "keshan phalanx", false, false},
      {kind(UNIT_PREFERENCE_SWIMMING), "war dogs", false, true},
      {kind(UNIT_PREFERENCE_SWIMMING), "fen archers", false, false},
      {kind(15), "keshan legionaries", true, false},
      {kind(-1), "keshan legionaries", true, false},
  };
  for (const CASE& c : cases) {
    UNIT_PTR unit(UNIT_DB::create_unit_from_index(nullptr, index_of(c.type), 0, 0, 20));
    ASSERT_NE(unit, nullptr) << c.type;
    unit->generals_unit = c.general ? 1 : 0;
    EXPECT_EQ(c.preference.matches(*unit), c.matches) << "kind " << c.preference.kind << ", " << c.type;
  }
  // Before the tweaks, no sample type swims.
  unload_all_databases();
  ASSERT_TRUE(load_all_databases()) << data_error_text();
  for (int32_t i = 0; i < unit_db().get_count(); ++i) {
    UNIT_PTR unit(UNIT_DB::create_unit_from_index(nullptr, i, 0, 0, 20));
    if (unit) {
      EXPECT_FALSE(kind(UNIT_PREFERENCE_SWIMMING).matches(*unit)) << unit_db().at(i).id.text();
    }
  }

  // Only a not_general block turns the general's unit away.
  UNIT_PTR unit(UNIT_DB::create_unit_from_index(nullptr, index_of("keshan bodyguard"), 0, 0, 20));
  GROUP_FORMATION_BLOCK open_block;
  GROUP_FORMATION_BLOCK not_general;
  not_general.not_general = 1;
  EXPECT_TRUE(not_general.accepts_unit(*unit));
  EXPECT_TRUE(open_block.accepts_unit(*unit));
  unit->generals_unit = 1;
  EXPECT_FALSE(not_general.accepts_unit(*unit));
  EXPECT_TRUE(open_block.accepts_unit(*unit));
}
