// The saved records of factions with their character records, characters,
// armies and units, and of the diplomatic attitudes: the sample campaign's
// factions written to a real file, read into fresh factions, resolved and
// written again; links that resolve or miss; damaged and cut records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/record_bytes.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/trait_db.h"
#include "game/shell/static_blocks.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;

// Sizes of the records of objects with nothing in them (empty texts, lists
// and links), from the layouts in the record comments.
constexpr size_t EMPTY_FACTION_BYTES = 151;
constexpr size_t EMPTY_RECORD_BYTES = 107;
constexpr size_t EMPTY_CHARACTER_BYTES = 82;
constexpr size_t EMPTY_ARMY_BYTES = 65;

using FACTIONS = std::vector<std::unique_ptr<FACTION>>;

class FactionSave : public SAMPLE_CAMPAIGN_TEST {
 protected:
  void SetUp() override {
    SAMPLE_CAMPAIGN_TEST::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(build_sample_campaign(7)) << data_error_text();
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
  }
  void TearDown() override {
    loaded.clear();
    SAVE_POINTER_MAP::release();
    SAMPLE_CAMPAIGN_TEST::TearDown();
    VERSION_REGISTRY::release_instance();
  }

  // The version block, then what body writes, in a new file; its bytes.
  template <class BODY>
  RECORD_BYTES save(const char* name, BODY body) {
    OUTPUT_FILE file;
    EXPECT_TRUE(file.open(UNISTRING(name).chars(), false));
    EXPECT_TRUE(VERSION_REGISTRY::instance().write(file));
    body(file);
    file.close();
    return file_bytes(name);
  }
  // Bytes of the version block alone.
  size_t header_size() {
    return save("header.sav", [](OUTPUT_FILE&) {}).size();
  }
  // The file's version block read, then body's answer on the rest.
  template <class BODY>
  bool load(const char* name, BODY body) {
    INPUT_FILE in;
    if (!in.open(UNISTRING(name), true) || !VERSION_REGISTRY::instance().read(in)) return false;
    return body(in);
  }

  // Each faction's index and record, in list order.
  static void write_factions(OUTPUT_FILE& file, const std::vector<FACTION*>& factions) {
    for (const FACTION* faction : factions) {
      EXPECT_TRUE(write_u32(file, static_cast<uint32_t>(faction->index)));
      EXPECT_TRUE(faction->write(file));
    }
  }
  // Reads factions as written above into loaded, as the world's reader
  // makes them, then runs their fix-up and passes; false when a read fails.
  bool read_factions(const char* name) {
    const bool read = load(name, [&](INPUT_STREAM& in) {
      uint32_t index = 0;
      while (in.bytes_left() > 0) {
        if (!read_u32(in, index) || index > 20) return false;
        loaded.push_back(std::make_unique<FACTION>(static_cast<int32_t>(index)));
        if (!loaded.back()->read(in)) return false;
      }
      return true;
    });
    if (!read) return false;
    for (const std::unique_ptr<FACTION>& faction : loaded) faction->resolve_pointers();
    for (const std::unique_ptr<FACTION>& faction : loaded) faction->post_load_pass_1();
    for (const std::unique_ptr<FACTION>& faction : loaded) faction->post_load_pass_2();
    return true;
  }
  std::vector<FACTION*> loaded_list() const {
    std::vector<FACTION*> list;
    for (const std::unique_ptr<FACTION>& faction : loaded) list.push_back(faction.get());
    return list;
  }
  static std::vector<FACTION*> world_factions() {
    const WORLD& world = *get_world();
    return std::vector<FACTION*>(world.turn_order, world.turn_order + world.faction_count);
  }
  // The world's settlements and forts stand for those a load makes through
  // their own records.
  static void register_settlements_and_forts() {
    const WORLD& world = *get_world();
    for (uint32_t i = 0; i < world.settlements.count(); ++i) {
      SETTLEMENT* settlement = world.settlements.at(i);
      SAVE_POINTER_MAP::add_settlement(settlement, settlement->save_id);
    }
    for (FORT* fort : world.forts) SAVE_POINTER_MAP::add_fort(fort, fort->save_id);
  }
  FACTION* loaded_faction(int32_t index) const {
    for (const std::unique_ptr<FACTION>& faction : loaded) {
      if (faction->index == index) return faction.get();
    }
    return nullptr;
  }

  FACTIONS loaded;
};

size_t find_text(const RECORD_BYTES& bytes, const char* text, size_t from = 0) {
  const size_t n = std::strlen(text);
  for (size_t i = from; i + n <= bytes.size(); ++i) {
    if (std::memcmp(bytes.data() + i, text, n) == 0) return i;
  }
  return bytes.size();
}

void set_u32(RECORD_BYTES& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TEST_F(FactionSave, RecordKeysAreRegisteredByTheirOwnSources) {
  const VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  const std::pair<const char*, int32_t> keys[] = {
      {"FACTION", 23}, {"CHARACTER", 9}, {"CHARACTER_RECORD", 9},
      {"ARMY", 2},     {"UNIT", 2},      {"DIPLOMATIC_ATTITUDE", 1}};
  for (const auto& [key, version] : keys) EXPECT_EQ(registry.current_version(key), version) << key;
}

TEST_F(FactionSave, SampleFactionsComeBackWithTheirPeopleArmiesAndLinks) {
  WORLD& world = *get_world();
  FACTION& red = *world.faction_at(RED);
  CHARACTER& aldric = *red.find_character_by_name("Aldric");
  CHARACTER& cedric = *red.find_character_by_name("Cedric");
  SETTLEMENT* kesh = world.settlements.find_at(4, 9);
  ASSERT_NE(kesh, nullptr);
  // State the description does not give: an action naming another army,
  // a status word, a residence, money spent, a ranking score, a capital.
  cedric.action.kind = CHARACTER_ACTION::AFLOAT;
  cedric.action.army = aldric.army;
  cedric.action.answers = 0x8;
  cedric.action.queue_moving = 1;
  cedric.status = 1;
  cedric.army_flag = 1;
  aldric.residence = kesh;
  ASSERT_FALSE(world.forts.empty());
  cedric.residence = world.forts[0];
  // Bookings go to the turn's row, which the campaign start opens.
  red.economics.start_turn_row();
  red.economics.add_expense(120, ECONOMICS_EXPENSE_MERCENARIES);
  red.ranking_score = 2.5f;
  red.set_capital(kesh);
  ASSERT_FALSE(red.settlements.empty());

  const RECORD_BYTES first =
      save("first.sav", [&](OUTPUT_FILE& file) { write_factions(file, world_factions()); });
  register_settlements_and_forts();
  ASSERT_TRUE(read_factions("first.sav"));
  const RECORD_BYTES again =
      save("again.sav", [&](OUTPUT_FILE& file) { write_factions(file, loaded_list()); });
  EXPECT_EQ(again, first);

  ASSERT_EQ(loaded.size(), static_cast<size_t>(world.faction_count));
  for (int32_t i = 0; i < world.faction_count; ++i) {
    const FACTION& saved = *world.turn_order[i];
    const FACTION& back = *loaded[static_cast<size_t>(i)];
    EXPECT_EQ(back.save_id, saved.save_id);
    ASSERT_EQ(back.characters.size(), saved.characters.size());
    ASSERT_EQ(back.armies.size(), saved.armies.size());
    EXPECT_EQ(back.character_records.size(), saved.character_records.size());
    for (size_t c = 0; c < saved.characters.size(); ++c) {
      const CHARACTER& was = *saved.characters[c];
      const CHARACTER& is = *back.characters[c];
      EXPECT_EQ(is.tile_x, was.tile_x);
      EXPECT_EQ(is.tile_y, was.tile_y);
      EXPECT_EQ(is.entry, was.entry);
      EXPECT_EQ(is.animation, was.animation);
      ASSERT_NE(is.record, nullptr);
      EXPECT_EQ(is.record->character, &is);
      EXPECT_EQ(is.record->full_name(), was.record->full_name());
      EXPECT_EQ(is.record->traits.size(), was.record->traits.size());
      EXPECT_EQ(is.record->ancillaries, was.record->ancillaries);
    }
    for (size_t a = 0; a < saved.armies.size(); ++a) {
      const ARMY& was = *saved.armies[a];
      const ARMY& is = *back.armies[a];
      EXPECT_EQ(is.faction, &back);
      ASSERT_EQ(is.unit_count, was.unit_count);
      for (uint32_t u = 0; u < was.unit_count; ++u) {
        EXPECT_EQ(is.units[u]->get_type(), was.units[u]->get_type());
        EXPECT_EQ(is.units[u]->soldier_count(), was.units[u]->soldier_count());
        EXPECT_EQ(is.units[u]->experience, was.units[u]->experience);
        EXPECT_EQ(is.units[u]->armour_level, was.units[u]->armour_level);
        EXPECT_EQ(is.units[u]->id, was.units[u]->id);
        EXPECT_EQ(is.units[u]->generals_unit, was.units[u]->generals_unit);
      }
    }
  }

  // The links lead to the loaded objects, never to the saved ones.
  const FACTION& red_back = *loaded_faction(RED);
  CHARACTER& aldric_back = *red_back.find_character_by_name("Aldric");
  const CHARACTER& cedric_back = *red_back.find_character_by_name("Cedric");
  ASSERT_NE(aldric_back.army, nullptr);
  EXPECT_EQ(aldric_back.army->general, &aldric_back);
  EXPECT_EQ(aldric_back.army->general_unit, aldric_back.army->units[0]);
  EXPECT_EQ(aldric_back.army->units[0]->character, &aldric_back);
  EXPECT_EQ(aldric_back.residence, kesh);
  EXPECT_EQ(cedric_back.residence, world.forts[0]);
  EXPECT_EQ(red_back.leader, aldric_back.record);
  EXPECT_EQ(red_back.capital, kesh);
  EXPECT_EQ(red_back.settlements, red.settlements);
  EXPECT_EQ(red_back.economics.current().expense(ECONOMICS_EXPENSE_MERCENARIES), 120);
  EXPECT_EQ(red_back.economics.treasury, red.economics.treasury);
  EXPECT_EQ(red_back.ranking_score, 2.5f);
  EXPECT_EQ(cedric_back.action.army, aldric_back.army);
  EXPECT_TRUE(cedric_back.action.query(4));
  EXPECT_EQ(cedric_back.status, 1u);
  ASSERT_NE(red_back.win_condition, nullptr);
  EXPECT_EQ(red_back.win_condition->kind, red.win_condition->kind);
  const TRAIT* good_commander = traits_db().find_trait("GoodCommander");
  EXPECT_EQ(aldric_back.record->trait_level(good_commander), aldric.record->trait_level(good_commander));

  // Family links: Dunstan is Fulk's son, Gisela's husband, Edmund's father.
  const FACTION& blue_back = *loaded_faction(BLUE);
  const CHARACTER_RECORD* dunstan = blue_back.find_record("Dunstan Blackwater");
  ASSERT_NE(dunstan, nullptr);
  EXPECT_EQ(dunstan->father, blue_back.find_record("Fulk Blackwater"));
  EXPECT_EQ(dunstan->spouse, blue_back.find_record("Gisela Blackwater"));
  EXPECT_EQ(dunstan->children[0], blue_back.find_record("Edmund Blackwater"));
  EXPECT_EQ(dunstan->child_count, 1);
  EXPECT_NE(dunstan->father, nullptr);
}

TEST_F(FactionSave, LinksResolveToTheObjectsOfTheLoadOrToNothing) {
  SETTLEMENT* kesh = get_world()->settlements.find_at(4, 9);
  ASSERT_NE(kesh, nullptr);
  // Faction 5 holds a character leading an army that garrisons Kesh, with
  // an action naming an army of faction 6.
  FACTION own(5), other(6);
  CHARACTER_RECORD* record = own.new_record();
  CHARACTER* character = HF_NEW(CHARACTER, record, nullptr);
  own.add_character(character);
  ARMY* army = HF_NEW(ARMY);
  own.add_army(army);
  army->set_faction(&own);
  character->set_army(army);
  army->set_location_info(kesh, 0);
  character->residence = kesh;
  own.leader = record;
  own.capital = kesh;
  own.settlements.push_back(kesh);
  ARMY* foreign = HF_NEW(ARMY);
  other.add_army(foreign);
  foreign->set_faction(&other);
  character->action.army = foreign;
  foreign->add_character(character);

  struct CASE {
    const char* what;
    bool settlement_known;
    bool other_faction_loaded;
  };
  const CASE cases[] = {
      {"everything in the save", true, true},
      {"the settlement not in the save", false, true},
      {"the other faction not in the save", true, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    save("links.sav", [&](OUTPUT_FILE& file) {
      std::vector<FACTION*> list{&own};
      if (c.other_faction_loaded) list.push_back(&other);
      write_factions(file, list);
    });
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
    if (c.settlement_known) SAVE_POINTER_MAP::add_settlement(kesh, kesh->save_id);
    loaded.clear();
    ASSERT_TRUE(read_factions("links.sav"));
    const FACTION& back = *loaded[0];
    CHARACTER* character_back = back.characters[0];
    ARMY* army_back = back.armies[0];
    SETTLEMENT* expected_settlement = c.settlement_known ? kesh : nullptr;
    ARMY* expected_foreign = c.other_faction_loaded ? loaded[1]->armies[0] : nullptr;
    EXPECT_EQ(back.leader, back.character_records[0].get());
    EXPECT_EQ(character_back->record, back.character_records[0].get());
    EXPECT_EQ(back.character_records[0]->character, character_back);
    EXPECT_EQ(character_back->army, army_back);
    EXPECT_EQ(army_back->general, character_back);
    EXPECT_EQ(army_back->faction, &back);
    EXPECT_EQ(character_back->residence, expected_settlement);
    EXPECT_EQ(army_back->settlement, expected_settlement);
    EXPECT_EQ(back.capital, expected_settlement);
    EXPECT_EQ(back.settlements.size(), c.settlement_known ? 1u : 0u);
    EXPECT_EQ(character_back->action.army, expected_foreign);
    EXPECT_EQ(character_back->travelling_with, expected_foreign);
    if (c.other_faction_loaded) {
      ASSERT_EQ(expected_foreign->travellers.size(), 1u);
      EXPECT_EQ(expected_foreign->travellers[0], character_back);
    }
  }

  // An id of another kind of object finds nothing: the leader's saved link
  // made the character's id. A record whose character does not name it
  // back loses its link, as does the character.
  FACTION& back = *loaded[0];
  back.saved_links.leader = back.characters[0]->save_id;
  back.characters[0]->saved_links.record = 0;
  back.resolve_pointers();
  EXPECT_EQ(back.leader, nullptr);
  EXPECT_EQ(back.characters[0]->record, nullptr);
  EXPECT_EQ(back.character_records[0]->character, nullptr);
}

TEST_F(FactionSave, DamagedCountsAndIdsFailTheRead) {
  // One faction holding one empty record, one character and one army.
  FACTION faction(5);
  CHARACTER_RECORD* record = faction.new_record();
  faction.add_character(HF_NEW(CHARACTER, record, nullptr));
  faction.add_army(HF_NEW(ARMY));
  const size_t header = header_size();
  const RECORD_BYTES whole = save("whole.sav", [&](OUTPUT_FILE& file) { EXPECT_TRUE(faction.write(file)); });
  ASSERT_EQ(whole.size(),
            header + EMPTY_FACTION_BYTES + EMPTY_RECORD_BYTES + EMPTY_CHARACTER_BYTES + EMPTY_ARMY_BYTES);
  // Where the parts begin: the records' count follows the faction's own
  // fields; each list has its check word before its count.
  const size_t records = header + 127;
  const size_t first_record = records + 4;
  const size_t characters = first_record + EMPTY_RECORD_BYTES + 4;
  const size_t first_character = characters + 4;
  const size_t armies = first_character + EMPTY_CHARACTER_BYTES + 4;
  const size_t first_army = armies + 4;

  struct CASE {
    const char* what;
    size_t at;
    uint32_t value;
    bool byte;
  };
  const CASE cases[] = {
      {"faction save id 0", header + 4, 0, false},
      {"201 settlements", header + 89, 201, false},
      {"settlements past the bytes left", header + 89, 200, false},
      {"a win-condition flag of 2", header + 122, 2, true},
      {"4097 records", records, 4097, false},
      {"more records than bytes", records, 3, false},
      {"record save id 0", first_record, 0, false},
      {"a record with 5 children", first_record + 67, 5, false},
      {"1001 traits", first_record + 99, 1001, false},
      {"9 ancillaries", first_record + 103, 9, false},
      {"more characters than bytes", characters, 2, false},
      {"character kind 2", first_character, 2, true},
      {"character save id 0", first_character + 1, 0, false},
      {"more armies than bytes", armies, 2, false},
      {"army save id 0", first_army + 4, 0, false},
      {"65 travellers", first_army + 49, 65, false},
      {"65 carried armies", first_army + 53, 65, false},
      {"21 units", first_army + 57, 21, false},
      {"a moved army check word", first_army, 1, false},
  };
  for (const CASE& c : cases) {
    RECORD_BYTES bytes = whole;
    if (c.byte) {
      bytes[c.at] = static_cast<uint8_t>(c.value);
    } else {
      set_u32(bytes, c.at, c.value);
    }
    put_file("damaged.sav", bytes);
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
    FACTION back(5);
    EXPECT_FALSE(load("damaged.sav", [&](INPUT_STREAM& in) { return back.read(in); })) << c.what;
  }
  put_file("whole.sav", whole);
  FACTION back(5);
  EXPECT_TRUE(load("whole.sav", [&](INPUT_STREAM& in) { return back.read(in) && in.bytes_left() == 0; }));
}

TEST_F(FactionSave, CutsOfASampleFactionFailWithoutHarm) {
  const FACTION& red = *get_world()->faction_at(RED);
  const size_t header = header_size();
  const RECORD_BYTES whole = save("whole.sav", [&](OUTPUT_FILE& file) { EXPECT_TRUE(red.write(file)); });
  // Every cut through the faction's own fields and its first records, then
  // one cut in seven (their offsets fall in every field of the later
  // records, characters, armies and units).
  for (size_t cut = header; cut < whole.size(); cut += cut < header + 512 ? 1 : 7) {
    put_file("cut.sav", RECORD_BYTES(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
    FACTION back(RED);
    EXPECT_FALSE(load("cut.sav", [&](INPUT_STREAM& in) { return back.read(in); })) << cut;
  }
}

TEST_F(FactionSave, AUnitOfATypeTheTableLacksIsDroppedAndTheArmyReadOn) {
  const FACTION& red = *get_world()->faction_at(RED);
  RECORD_BYTES bytes = save("whole.sav", [&](OUTPUT_FILE& file) { EXPECT_TRUE(red.write(file)); });
  // Cedric's scorpion carts become a type nobody defines.
  const size_t at = find_text(bytes, "scorpion carts");
  ASSERT_LT(at, bytes.size());
  std::memcpy(bytes.data() + at, "scorpion cartz", 14);
  put_file("renamed.sav", bytes);
  FACTION back(RED);
  ASSERT_TRUE(load("renamed.sav", [&](INPUT_STREAM& in) { return back.read(in) && in.bytes_left() == 0; }));
  back.resolve_pointers();
  const CHARACTER* cedric = back.find_character_by_name("Cedric");
  ASSERT_NE(cedric, nullptr);
  ASSERT_NE(cedric->army, nullptr);
  EXPECT_EQ(cedric->army->unit_count, red.find_character_by_name("Cedric")->army->unit_count - 1);
  data_error_reset();
}

TEST_F(FactionSave, DiplomaticAttitudesSaveAnEmptyList) {
  DIPLOMATIC_ATTITUDE_LIST* attitudes = get_diplomatic_attitudes();
  ASSERT_EQ(attitudes, &get_campaign_block()->diplomatic_attitudes);
  const size_t header = header_size();
  const RECORD_BYTES bytes =
      save("attitudes.sav", [&](OUTPUT_FILE& file) { EXPECT_TRUE(attitudes->write(file)); });
  EXPECT_EQ(RECORD_BYTES(bytes.begin() + static_cast<std::ptrdiff_t>(header), bytes.end()),
            (RECORD_BYTES{0, 0, 0, 0}));
  struct CASE {
    const char* what;
    RECORD_BYTES record;
    bool read;
  };
  const CASE cases[] = {
      {"no entries", {0, 0, 0, 0}, true},
      {"one entry", {1, 0, 0, 0}, false},
      {"a cut count", {0, 0}, false},
  };
  for (const CASE& c : cases) {
    RECORD_BYTES file(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header));
    file.insert(file.end(), c.record.begin(), c.record.end());
    put_file("attitudes.sav", file);
    EXPECT_EQ(load("attitudes.sav", [&](INPUT_STREAM& in) { return attitudes->read(in); }), c.read) << c.what;
  }
}
