#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/campaign/world/tests/test_description.h"
#include "game/campaign/character/character.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/enums/enum_character.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The sample game copied in, its cultures, factions and character types read
// with a fixed campaign generator; factions set up.
class CHARACTER_TYPES : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    set_world(&world);
    folder.copy_sample_data();
    ASSERT_TRUE(load_cultures());
    ASSERT_TRUE(load_factions());
    get_campaign_random().seed(1234);
    ASSERT_TRUE(load_character_types());
    for (uint32_t i = 0; i < faction_db().count(); ++i) world.add_faction(static_cast<int32_t>(i));
  }
  void TearDown() override {
    for (CHARACTER* character : made) HF_DELETE(character);
    set_world(nullptr);
    unload_character_types();
    unload_factions();
    unload_cultures();
    set_model_db_names(nullptr, 0);
    set_battle_model_names(nullptr, 0);
    data_error_reset();
  }
  CHARACTER* keep(CHARACTER* character) {
    if (character) made.push_back(character);
    return character;
  }
  // Reads text as descr_character.txt into the database.
  static bool read(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_character.txt"), text.data(), static_cast<uint32_t>(text.size()));
    character_type_db().unload();
    return character_type_db().load(reader);
  }

  SHELL_TEST_FOLDER folder;
  WORLD world;
  std::vector<CHARACTER*> made;
};

const char TYPE_SPY[] = "type spy\nactions spying\nwage_base 1\n";
const char RED_BLOCK[] = "faction red_house\ndictionary 3\nstrat_model m\n";

TEST_F(CHARACTER_TYPES, SampleReadsSixTypesWithTheirEntries) {
  CHARACTER_TYPE_DB& database = character_type_db();
  EXPECT_EQ(character_type_count(), 6u);
  EXPECT_EQ(database.starting_action_points, 80);
  const CHARACTER_TYPE_DESCRIPTOR* named = database.find_character_type(HASHED_STRING("named character"));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named, database.descriptor(CHARACTER_TYPE_NAMED));
  EXPECT_EQ(named->entry_count, 4);
  EXPECT_EQ(database.find_character_type(HASHED_STRING("wizard")), nullptr);
  const CHARACTER_TYPE_DESCRIPTOR* spy = database.descriptor(CHARACTER_TYPE_SPY);
  EXPECT_EQ(spy->wage_base, 150);
  EXPECT_TRUE(spy->actions[character_action_type_from_name("spying")]);
  EXPECT_FALSE(spy->actions[character_action_type_from_name("attack")]);
  for (int32_t faction = 0; faction < 4; ++faction) {
    const CHARACTER_TYPE_ENTRY* entry = database.entry_for(CHARACTER_TYPE_GENERAL, faction);
    ASSERT_NE(entry, nullptr) << faction;
    EXPECT_EQ(entry->type, CHARACTER_TYPE_GENERAL);
    EXPECT_EQ(entry->battle_model, nullptr);
    EXPECT_EQ(entry->actions, database.descriptor(CHARACTER_TYPE_GENERAL)->actions);
  }
  EXPECT_STREQ(database.entry_for(CHARACTER_TYPE_GENERAL, 2)->strat_model.text(), "strat_captain_fenlander");
  EXPECT_EQ(database.entry_for(CHARACTER_TYPE_GENERAL, 4), nullptr);
  // No captain pictures in the sample: the fallbacks. red_house shadows
  // blue_house, so its entry has no rebel pictures.
  const CHARACTER_TYPE_ENTRY& first = database.descriptor(CHARACTER_TYPE_GENERAL)->entries[0];
  EXPECT_STREQ(first.captain_card.text(), "data/ui/captain banners/captain_card_keshans_julii.tga");
  EXPECT_STREQ(first.captain_portrait.text(), "data/ui/captain banners/captain_portrait_keshans_julii.tga");
  EXPECT_TRUE(first.rebel_captain_card.is_empty());
  const CHARACTER_TYPE_ENTRY& second = database.descriptor(CHARACTER_TYPE_GENERAL)->entries[1];
  EXPECT_STREQ(second.rebel_captain_portrait.text(), "data/ui/captain banners/captain_card_keshans_portrait.tga");
}

TEST_F(CHARACTER_TYPES, LoaderRulesOnSmallFiles) {
  // Only starting points: no types.
  ASSERT_TRUE(read("starting_action_points 10\nstarting_action_points 12\n"));
  EXPECT_EQ(character_type_db().type_count, 0);
  EXPECT_EQ(character_type_db().starting_action_points, 12);
  // An unknown action is skipped; the last wage counts; a faction named twice
  // takes the later block; captain pictures follow the block's position; a
  // picture that exists is used.
  folder.write_text("data/ui/captain banners/captain_card_blue_house.tga", "x");
  ASSERT_TRUE(read(std::string(TYPE_SPY) +
                   "type general\nactions attack, flying\nwage_base 5, 7\n"
                   "faction red_house, blue_house\ndictionary 1\nstrat_model a\n"
                   "faction red_house\ndictionary 2\nstrat_card c\nstrat_model b\nrest of file\n"));
  CHARACTER_TYPE_DB& database = character_type_db();
  EXPECT_EQ(database.type_count, 2);
  const CHARACTER_TYPE_DESCRIPTOR* general = database.descriptor(CHARACTER_TYPE_GENERAL);
  EXPECT_EQ(general->wage_base, 7);
  EXPECT_EQ(general->dictionary, 2);
  EXPECT_TRUE(general->actions[character_action_type_from_name("attack")]);
  EXPECT_STREQ(database.entry_for(CHARACTER_TYPE_GENERAL, 0)->strat_model.text(), "b");
  EXPECT_STREQ(database.entry_for(CHARACTER_TYPE_GENERAL, 1)->strat_model.text(), "a");
  EXPECT_STREQ(general->entries[1].captain_card.text(), "data/ui/captain banners/captain_card_blue_house.tga");
  EXPECT_STREQ(general->entries[0].captain_card.text(), "data/ui/captain banners/captain_card_keshans_julii.tga");
  // A spy with no faction block: creating one gives null.
  EXPECT_EQ(create_character_of_type(CHARACTER_TYPE_SPY, 0, 20, "a", "b", 21, nullptr), nullptr);
  EXPECT_EQ(create_character_by_type_id(HASHED_STRING("diplomat"), 0, 20, "a", "b", 21, nullptr), nullptr);
}

// Types are kept at their own numbers: a file listing only some of them,
// in any order, still finds each listed one by name, and no other.
TEST_F(CHARACTER_TYPES, FindsListedTypesWhateverTheirOrderOrGaps) {
  const struct {
    std::vector<std::string> listed;
  } cases[] = {
      {{"general"}},
      {{"named character", "spy"}},
      {{"admiral", "assassin", "diplomat"}},
      {{"named character", "general", "admiral", "diplomat", "assassin", "spy"}},
  };
  const char* const names[CHARACTER_TYPE_COUNT] = {"spy", "assassin", "diplomat", "admiral", "general", "named character"};
  for (const auto& c : cases) {
    std::string text;
    for (const std::string& name : c.listed) text += "type " + name + "\nactions moving_normal\nwage_base 1\n";
    SCOPED_TRACE(text);
    ASSERT_TRUE(read(text));
    CHARACTER_TYPE_DB& database = character_type_db();
    for (int32_t type = 0; type < CHARACTER_TYPE_COUNT; ++type) {
      const bool listed = std::find(c.listed.begin(), c.listed.end(), names[type]) != c.listed.end();
      EXPECT_EQ(database.find_character_type(HASHED_STRING(names[type])), listed ? database.descriptor(type) : nullptr)
          << names[type];
    }
  }
}

TEST_F(CHARACTER_TYPES, BattleModelsAndStratModelsBind) {
  const char* battle[] = {"captain_red"};
  set_battle_model_names(battle, 1);
  ASSERT_TRUE(read(std::string("type general\nactions attack\nwage_base 0\n") + RED_BLOCK +
                   "battle_model captain_red\nbattle_equip sword, armour\n"));
  CHARACTER_TYPE_DB& database = character_type_db();
  const CHARACTER_TYPE_ENTRY* entry = database.entry_for(CHARACTER_TYPE_GENERAL, 0);
  ASSERT_NE(entry->battle_model, nullptr);
  EXPECT_NE(entry->battle_model->battle_model, nullptr);
  // A model the model database lacks stays unbound (-1, null).
  database.bind_character_battle_models();
  EXPECT_EQ(entry->battle_model->model_index, -1);
  EXPECT_EQ(entry->battle_model->model_entry, nullptr);
  EXPECT_FALSE(database.bind_character_strat_models());
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nUnable to find character model m for character type general.\n");
  const char* models[] = {"other", "captain_red", "m"};
  set_model_db_names(models, 3);
  database.bind_character_battle_models();
  EXPECT_EQ(entry->battle_model->model_index, 1);
  EXPECT_EQ(entry->battle_model->model_entry, model_db_get_entry(1));
  data_error_reset();
  EXPECT_TRUE(database.bind_character_strat_models());
  EXPECT_EQ(entry->strat_model_entry, model_db_get_entry(2));
  CHARACTER* general = keep(create_character_of_type(CHARACTER_TYPE_GENERAL, 0, 30, "a", "b", 21, nullptr));
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->animation, model_db_get_entry(2));
  database.unbind_character_strat_models();
  EXPECT_EQ(entry->strat_model_entry, nullptr);
}

struct ERROR_ROW {
  std::string text;
  const char* message;  // the error text after "Script Error in descr_character.txt, "
};

TEST_F(CHARACTER_TYPES, FirstErrorOfEachKindWithItsPosition) {
  std::string seven;
  for (const char* name : {"spy", "assassin", "diplomat", "admiral", "general", "family"}) {
    seven += std::string("type ") + name + "\nactions x\nwage_base 0\n";
  }
  seven += "type spy\n";
  std::string many = "type spy\nactions x\nwage_base 0\n";
  for (int i = 0; i < 22; ++i) many += RED_BLOCK;
  const ERROR_ROW rows[] = {
      {seven, "at line 19, column 1.\n\nToo many character types specified in descr_character. The current "
              "maximum is 6."},
      {"type wizard\n", "at line 1, column 6.\n\nUnknown character type wizard."},
      {"type spy\nwage_base 1\n", "at line 2, column 1.\n\nUnknown identifier when available actions expected spy."},
      {"type spy\nactions x\nfaction red_house\n",
       "at line 3, column 1.\n\nUnknown identifier when wage level expected spy.\n"},
      {std::string(TYPE_SPY) + "faction red_house, nobody\n",
       "at line 4, column 20.\n\nUnknown identifier nobody when faction name expected while processing type spy."},
      {std::string(TYPE_SPY) + "faction red_house\nstrat_model m\n",
       "at line 5, column 1.\n\nUnknown identifier when dictionary (entry number) expected in type spy."},
      {std::string(TYPE_SPY) + "faction red_house\ndictionary 0\nstrat_card c\nbattle_model b\n",
       "at line 7, column 1.\n\nExpected strat_model."},
      {std::string(TYPE_SPY) + RED_BLOCK + "battle_model b\nfaction red_house\n",
       "at line 8, column 1.\n\nExpected battle_equip."},
      {std::string(TYPE_SPY) + RED_BLOCK + "battle_model b\nbattle_equip e\n",
       "at line 8, column 14.\n\nCould not find character battle model\n"},
      {many, "at line 67, column 1.\n\nToo many faction entries for character type spy. The current maximum is 21."},
  };
  for (const ERROR_ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(read(row.text)) << row.message;
    EXPECT_EQ(std::string(data_error_text()), std::string("Script Error in descr_character.txt, ") + row.message);
  }
}

TEST_F(CHARACTER_TYPES, ActionPermits) {
  auto action = [](const char* name) { return character_action_type_from_name(name); };
  EXPECT_TRUE(character_action_permits(action("moving_normal"), action("attack")));
  EXPECT_TRUE(character_action_permits(action("assassinate"), action("ambush")));
  EXPECT_FALSE(character_action_permits(action("moving_normal"), action("ambush")));
  EXPECT_TRUE(character_action_permits(action("sabotage"), action("blockade")));
  EXPECT_FALSE(character_action_permits(action("sabotage"), action("ambush")));
  EXPECT_FALSE(character_action_permits(action("attack"), 33));
}

// A culture slot whose portrait folder is "probe", with n young general cards.
void make_cards(const SHELL_TEST_FOLDER& folder, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    char name[96];
    std::snprintf(name, sizeof name, "data/ui/probe/portraits/cards/young/generals/%03d.tga", i);
    folder.write_text(name, "x");
  }
}

TEST_F(CHARACTER_TYPES, PortraitCountsAndTheSeededShuffle) {
  CULTURE culture;
  culture.portrait_mapping.assign("probe");
  for (int32_t n : {0, 1, 2, 3, 5, 12}) {
    std::filesystem::remove_all(folder.file("data/ui/probe"));
    make_cards(folder, n);
    PORTRAIT_SET set;
    RANDOM_GENERATOR& random = get_campaign_random();
    random.seed(77);
    build_portrait_set(set, culture);
    const PORTRAIT_LIST& list = set.lists[PORTRAIT_CLASS_GENERALS][3];
    EXPECT_EQ(list.count, static_cast<uint32_t>(n));
    EXPECT_EQ(set.lists[PORTRAIT_CLASS_GENERALS][0].count, 0u);
    // count - 1 draws, none for the empty lists.
    RANDOM_GENERATOR expected;
    expected.seed(77);
    for (int32_t i = 0; i + 1 < n; ++i) expected.next();
    EXPECT_EQ(random.state, expected.state) << n;
    // Still a permutation.
    std::vector<int32_t> sorted = list.numbers;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
  }
  // The order of the twelve with seed 77, as the swaps of positions i + 1
  // and next_in_range(i, 11) give it.
  PORTRAIT_SET set;
  get_campaign_random().seed(77);
  build_portrait_set(set, culture);
  std::vector<int32_t> order(12);
  for (int32_t i = 0; i < 12; ++i) order[static_cast<size_t>(i)] = i;
  RANDOM_GENERATOR replay;
  replay.seed(77);
  for (int32_t i = 0; i < 11; ++i) std::swap(order[static_cast<size_t>(i + 1)], order[static_cast<size_t>(replay.next_in_range(i, 11))]);
  EXPECT_EQ(set.lists[PORTRAIT_CLASS_GENERALS][3].numbers, order);
  EXPECT_NE(order[0], -1);
  EXPECT_STREQ(portrait_path(set, 7, 0, 0).text(), "invalid portrait type");
  EXPECT_STREQ(portrait_path(set, 2, 1, 4).text(), "data/ui/probe/portraits/portraits/dead/004.tga");
}

TEST_F(CHARACTER_TYPES, FactoryMakesEachTypeWithItsActionAndPictures) {
  // Sample keshan portraits: 3 young generals, 2 young civilians, no rogues.
  ASSERT_EQ(portrait_set(0).lists[PORTRAIT_CLASS_GENERALS][3].count, 3u);
  ASSERT_EQ(portrait_set(0).lists[PORTRAIT_CLASS_CIVILIANS][3].count, 2u);
  ASSERT_EQ(portrait_set(0).lists[PORTRAIT_CLASS_ROGUES][3].count, 0u);
  ASSERT_EQ(portrait_set(0).lists[PORTRAIT_CLASS_CIVILIANS][4].count, 0u);
  struct ROW {
    int32_t type;
    const char* action;
  };
  for (const ROW& row : {ROW{0, "spying"}, ROW{1, "assassinate"}, ROW{2, "diplomacy"}, ROW{3, "moving_normal"},
                         ROW{4, "moving_normal"}, ROW{5, "diplomacy"}}) {
    CHARACTER* character = keep(create_character_of_type(row.type, 0, 30, "Ada", "Vosk", 21, nullptr));
    ASSERT_NE(character, nullptr) << row.type;
    EXPECT_EQ(character->get_type(), row.type);
    EXPECT_EQ(character->default_action, character_action_type_from_name(row.action));
    EXPECT_EQ(character->movement_points, 80);
    EXPECT_EQ(character->record->origin_faction, 0);
    EXPECT_STREQ(character->record->forename.text(), "Ada");
    EXPECT_EQ(character->record->age, 30);
  }
  // Spy of keshan: no rogues, so a civilian picture; general: captain card.
  const CHARACTER_RECORD& spy = *made[0]->record;
  EXPECT_NE(std::string(spy.card_path.text()).find("data/ui/keshan/portraits/cards/young/civilians/"),
            std::string::npos);
  EXPECT_EQ(std::string(spy.portrait_path.text()),
            "data/ui/keshan/portraits/portraits/young/civilians/" + std::string(spy.card_path.text()).substr(47));
  EXPECT_STREQ(made[4]->record->card_path.text(), "data/ui/captain banners/captain_card_keshans_julii.tga");
  // Named character: 49 young card, 50 old card with the same number.
  CHARACTER_RECORD& named = *made[5]->record;
  const int32_t number = named.portrait_number;
  ASSERT_GE(number, 0);
  named.set_age(49);
  update_character_pictures(*made[5]);
  EXPECT_NE(std::string(named.card_path.text()).find("/cards/young/generals/"), std::string::npos);
  named.set_age(50);
  update_character_pictures(*made[5]);
  char old_card[96];
  std::snprintf(old_card, sizeof old_card, "data/ui/keshan/portraits/cards/old/generals/%03d.tga", number);
  EXPECT_STREQ(named.card_path.text(), old_card);
  // Bribed, custom folder, dead general.
  CHARACTER* bribed = keep(create_character_of_type(2, 1, 30, "a", "b", 21, nullptr));
  bribed->record->death_type = DET_BRIBED;
  update_character_pictures(*bribed);
  EXPECT_STREQ(bribed->record->card_path.text(), "data/ui/generic/bribed_portrait.tga");
  EXPECT_STREQ(bribed->record->portrait_path.text(), "data/ui/generic/bribed_portrait.tga");
  CHARACTER* custom = keep(create_character_of_type(2, 1, 30, "a", "b", 21, "hero"));
  EXPECT_STREQ(custom->record->card_path.text(), "data/ui/custom_portraits/hero/card_young.tga");
  EXPECT_STREQ(custom->record->portrait_path.text(), "data/ui/custom_portraits/hero/portrait_young.tga");
  EXPECT_EQ(custom->record->portrait_number, -1);
  made[4]->record->flags = 0;
  update_character_pictures(*made[4]);
  EXPECT_STREQ(made[4]->record->card_path.text(), "data/ui/captain banners/dead/captain_card_red_house.tga");
  // No entry for faction 7 (no such faction): null.
  EXPECT_EQ(create_character_of_type(2, 7, 30, "a", "b", 21, nullptr), nullptr);
}

TEST_F(CHARACTER_TYPES, DrawsRepeatAfterTheListAndFenlandersFallBackToSlotZero) {
  // 3 young general pictures: the fourth named character repeats the first.
  std::vector<int32_t> numbers;
  for (int i = 0; i < 4; ++i) {
    numbers.push_back(keep(create_character_of_type(5, 1, 20, "a", "b", 21, nullptr))->record->portrait_number);
  }
  EXPECT_EQ(numbers[3], numbers[0]);
  EXPECT_EQ(numbers[0], portrait_set(0).lists[PORTRAIT_CLASS_GENERALS][3].numbers[0]);
  // green_house is fenlander, whose folder has no pictures: slot 0's.
  CHARACTER* green = keep(create_character_of_type(2, 2, 20, "a", "b", 21, nullptr));
  EXPECT_NE(std::string(green->record->card_path.text()).find("data/ui/keshan/"), std::string::npos);
  // A new game starts every list again.
  EXPECT_EQ(portrait_set(0).lists[PORTRAIT_CLASS_GENERALS][3].next, 1);
  // The lists restart before the description is read; this test has no
  // campaign map for the read's later steps.
  WORLD other;
  WORLD_SETUP setup;
  setup.playable_factions.add(0);
  setup.slots[0] = {1, 0, 0, 1, 1, 0, {}};
  give_slot_description(setup);
  other.build(setup);
  EXPECT_EQ(portrait_set(0).lists[PORTRAIT_CLASS_GENERALS][3].next, 0);
}

TEST_F(CHARACTER_TYPES, RecordsAndRecruitsDrawExactly) {
  world.calendar.current_date.year = -250;
  world.random.seed(5);
  CHARACTER_RECORD* record = create_character_record(*world.faction_at(1), -1, -1, 14, true, true, true);
  ASSERT_NE(record, nullptr);
  RANDOM_GENERATOR expected;
  expected.seed(5);
  EXPECT_EQ(record->random_value, expected.next_in_range(0, 1) * 2);
  EXPECT_EQ(world.random.state, expected.state);
  EXPECT_EQ(record->birth_year, -264);
  EXPECT_EQ(record->flags, CHARACTER_RECORD_ALIVE | CHARACTER_RECORD_MALE | CHARACTER_RECORD_CHILD |
                               CHARACTER_RECORD_HAS_LED);
  EXPECT_EQ(create_character_record(*world.faction_at(1), -1, -1, 14, false, true, false)->flags, CHARACTER_RECORD_ALIVE);
  // A recruit: the age draw first, then one picture draw's worth of nothing
  // (pictures come from the shuffled lists, not the generator).
  world.random.seed(9);
  expected.seed(9);
  CHARACTER* recruit = keep(create_recruited_character(CHARACTER_TYPE_DIPLOMAT, 0, 21));
  ASSERT_NE(recruit, nullptr);
  EXPECT_EQ(recruit->record->age, expected.next_in_range(16, 32));
  EXPECT_EQ(world.random.state, expected.state);
  EXPECT_EQ(recruit->record->forename.text(), nullptr);  // no names database yet
  // No entry: the age is still drawn.
  EXPECT_EQ(create_recruited_character(CHARACTER_TYPE_DIPLOMAT, 9, 21), nullptr);
  expected.next();
  EXPECT_EQ(world.random.state, expected.state);
}

TEST_F(CHARACTER_TYPES, TypeChangesAndRecordCharacters) {
  CHARACTER* general = keep(create_character_of_type(4, 1, 30, "a", "b", 21, nullptr));
  CHARACTER* diplomat = keep(create_character_of_type(2, 1, 30, "c", "d", 21, nullptr));
  change_character_type(*diplomat, nullptr);
  EXPECT_EQ(diplomat->get_type(), CHARACTER_TYPE_GENERAL);
  EXPECT_EQ(diplomat->record->forename.text(), nullptr);
  EXPECT_STREQ(diplomat->record->card_path.text(), "data/ui/captain banners/captain_card_keshans_julii.tga");
  make_named_character(*general);
  EXPECT_EQ(general->get_type(), CHARACTER_TYPE_NAMED);
  EXPECT_GE(general->record->portrait_number, 0);
  CHARACTER* again = keep(create_named_character_for_record(general->record));
  EXPECT_EQ(again->get_type(), CHARACTER_TYPE_NAMED);
  CHARACTER* plain = keep(create_character_for_record(general->record, CHARACTER_TYPE_SPY));
  EXPECT_EQ(plain->get_type(), CHARACTER_TYPE_SPY);
  MAP_GENERAL* map_general = create_map_general(1);  // the faction owns it
  EXPECT_EQ(map_general->get_type(), CHARACTER_TYPE_GENERAL);
  EXPECT_EQ(map_general->map_flag, 0);
  EXPECT_EQ(get_faction(1)->characters.back(), map_general);
  EXPECT_EQ(create_map_general(9), nullptr);
  CHARACTER_RECORD orphan;
  orphan.faction = 9;
  EXPECT_EQ(create_named_character_for_record(&orphan), nullptr);
}

// Golden bytes of the portrait record: one set with a folder and two lists.
TEST_F(CHARACTER_TYPES, PortraitRecordGoldenBytesAndDamagedRecords) {
  clear_portrait_sets();
  PORTRAIT_SET& set = portrait_set(0);
  set.folder.assign("ab");
  set.lists[1][3] = PORTRAIT_LIST{2, {1, 0}, 1};
  OUTPUT_FILE out;
  ASSERT_TRUE(out.open(u"portraits.bin", false));
  ASSERT_TRUE(write_portrait_sets(out));
  out.close();
  std::vector<uint8_t> expected = {3, 0, 'a', 'b', 0};
  for (int32_t list = 0; list < 18; ++list) {
    if (list == 9) {  // class 1, kind 3
      for (uint8_t byte : {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}) expected.push_back(byte);
    } else {
      expected.insert(expected.end(), 8, 0);
    }
  }
  for (int32_t other = 1; other < 7; ++other) {
    expected.insert(expected.end(), {0, 0});
    expected.insert(expected.end(), 18 * 8, 0);
  }
  const std::vector<uint8_t> bytes = folder.read("portraits.bin");
  ASSERT_EQ(bytes, expected);

  // Round trip; a next at the count reads as 0.
  std::vector<uint8_t> wrapped = bytes;
  wrapped[5 + 9 * 8 + 12] = 2;
  folder.write("wrapped.bin", wrapped);
  clear_portrait_sets();
  INPUT_FILE in;
  ASSERT_TRUE(in.open(UNISTRING("wrapped.bin"), true));
  ASSERT_TRUE(read_portrait_sets(in, 1));
  EXPECT_STREQ(portrait_set(0).folder.text(), "ab");
  EXPECT_EQ(portrait_set(0).lists[1][3].numbers, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(portrait_set(0).lists[1][3].next, 0);

  // A short record and a count beyond the bytes left fail and change nothing.
  folder.write("short.bin", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
  std::vector<uint8_t> huge = bytes;
  huge[5 + 9 * 8 + 3] = 0x40;
  folder.write("huge.bin", huge);
  for (const char* name : {"short.bin", "huge.bin"}) {
    INPUT_FILE damaged;
    ASSERT_TRUE(damaged.open(UNISTRING(name), true));
    EXPECT_FALSE(read_portrait_sets(damaged, 1)) << name;
    EXPECT_EQ(portrait_set(0).lists[1][3].count, 2u);
  }

  // A save without the key: six sets led by a culture index; index 1 is
  // fenlander, 9 is no culture and leaves the folder empty.
  std::vector<uint8_t> old;
  for (uint32_t culture : {1u, 9u, 0u, 0u, 0u, 0u}) {
    for (int shift = 0; shift < 32; shift += 8) old.push_back(static_cast<uint8_t>(culture >> shift));
    old.insert(old.end(), 18 * 8, 0);
  }
  folder.write("old.bin", old);
  INPUT_FILE old_in;
  ASSERT_TRUE(old_in.open(UNISTRING("old.bin"), true));
  ASSERT_TRUE(read_portrait_sets(old_in, -1));
  EXPECT_STREQ(portrait_set(0).folder.text(), "fenlander");
  EXPECT_TRUE(portrait_set(1).folder.is_empty());
  EXPECT_STREQ(portrait_set(2).folder.text(), "keshan");
}

}  // namespace
