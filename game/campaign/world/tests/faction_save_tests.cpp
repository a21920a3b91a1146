// The saved records of factions with their character records, characters,
// armies and units, and of the diplomatic attitudes: the sample campaign's
// factions written to a real file, read into fresh factions, resolved and
// written again; links that resolve or miss; damaged and cut records.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/tests/record_bytes.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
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
constexpr size_t EMPTY_FACTION_BYTES = 291;
constexpr size_t EMPTY_RECORD_BYTES = 107;
constexpr size_t EMPTY_CHARACTER_BYTES = 85;
constexpr size_t EMPTY_ARMY_BYTES = 65;
// A controller's kind word and record, a mission, a ranking, a battle record
// and the horde record.
constexpr size_t CONTROLLER_BYTES = 4 + 8;
constexpr size_t MISSION_BYTES = 8;
constexpr size_t RANKING_BYTES = 24;
constexpr size_t BATTLE_RECORD_BYTES = 12;
constexpr size_t HORDE_BYTES = 30;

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
    for (FACTION* faction : factions) {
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
    for (const std::unique_ptr<FACTION>& faction : loaded) faction->resolve_missions_after_load();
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

// The width (1, 2 or 4) low bytes of value at a place, little-endian.
void set_bytes(RECORD_BYTES& bytes, size_t at, uint32_t value, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Bytes of a save built by hand: the version block first, so that each
// position marker (the count of bytes before it) is right for the file.
struct SAVE_BYTES {
  RECORD_BYTES bytes;
  void u8(uint8_t value) { bytes.push_back(value); }
  void u16(uint16_t value) {
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
  }
  void u32(uint32_t value) { put_u32(bytes, value); }
  void f32(float value) { u32(std::bit_cast<uint32_t>(value)); }
  void marker() { u32(static_cast<uint32_t>(bytes.size())); }
  void append(const RECORD_BYTES& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
};

// A version block naming these keys with these versions.
RECORD_BYTES version_block(std::initializer_list<std::pair<const char*, int32_t>> keys) {
  SAVE_BYTES out;
  size_t longest = 0;
  for (const auto& key : keys) longest = std::max(longest, std::strlen(key.first));
  out.u32(static_cast<uint32_t>(longest));
  out.u32(static_cast<uint32_t>(keys.size()));
  for (const auto& [key, version] : keys) {
    out.bytes.insert(out.bytes.end(), key, key + std::strlen(key) + 1);
    out.u32(static_cast<uint32_t>(version));
  }
  return out.bytes;
}

// What an older faction record of the fixtures holds: two records (A with
// a plain character, B a man without character or father) and A's
// character, as their own writers give them, and a win condition.
struct OLDER_PARTS {
  RECORD_BYTES record_a, record_b, character, win_condition;
  uint32_t id_a = 0, id_b = 0, character_id = 0;
  int32_t region = 0;  // the region a version 13 horde gathers at
};

constexpr uint32_t OLDER_FACTION_ID = 0x5150;

// A faction record of an older version, laid out item by item as that
// version wrote it.
RECORD_BYTES older_faction_record(int32_t version, const OLDER_PARTS& parts) {
  const VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  SAVE_BYTES out;
  out.bytes = version_block({{"FACTION", version},
                             {"CHARACTER_RECORD", registry.current_version("CHARACTER_RECORD")},
                             {"CHARACTER", registry.current_version("CHARACTER")},
                             {"FACTION_ECONOMICS", registry.current_version("FACTION_ECONOMICS")},
                             {"HORDE", 5},
                             {"WIN_CONDITION", registry.current_version("WIN_CONDITION")}});
  const bool markers = version >= 13;
  auto marker = [&] {
    if (markers) out.marker();
  };
  out.u32(OLDER_FACTION_ID);
  out.marker();
  out.u32(2);           // culture
  out.u32(0);           // capital
  out.u32(parts.id_b);  // leader
  out.u32(0);           // heir
  out.u32(0);           // controlled by player
  marker();
  out.u8(0);  // no controller
  marker();
  out.u32(3);  // economic AI
  out.u32(4);  // military AI
  if (version >= 23) out.u32(7);
  if (version >= 2) out.u32(11);  // turns value
  out.u16(2);
  out.marker();
  out.append(parts.record_a);
  out.marker();
  out.append(parts.record_b);
  marker();
  out.u16(1);
  out.marker();
  out.append(parts.character);
  marker();
  out.u16(0);  // armies
  for (int list = 0; list < 4; ++list) {
    marker();
    out.u16(0);
  }
  marker();
  out.u32(40);  // turn number
  if (version <= 12) {
    out.u32(0xAAAA);
    out.u32(0xBBBB);
  }
  out.u32(0);  // state
  marker();
  if (version >= 15) out.u8(1);  // re-emergent
  if (version < 8) out.u8(0x55);
  marker();
  out.u32(1);  // one mission of kind 1, target 9
  out.u32(1);
  out.u32(9);
  out.u32(1);  // the history: one record the factory skips
  out.u32(0);
  out.u32(0);
  marker();
  out.u32(21);  // saved words
  out.u32(22);
  marker();
  out.u16(1);  // pending: A's character
  out.u32(parts.character_id);
  marker();
  if (version >= 4) {
    out.u16(1);  // watched: A's character
    out.u32(parts.character_id);
  }
  marker();
  out.u32(1);
  for (float value : {1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) out.f32(value);
  if (version >= 3) {
    marker();
    out.u32(5);                     // won
    out.u32(6);                     // lost
    if (version >= 22) out.u32(2);  // last opponent
    if (version >= 21) {
      out.marker();
      out.u32(1);
      out.u32(3);
      out.u32(4);
      out.u32(2);
      out.marker();
    }
    out.u32(7);  // cooldowns
    out.u32(8);
  }
  out.u8(1);  // assistant flag and switches
  out.u8(0);
  out.u8(0);
  if (version >= 7) out.u8(1);
  out.f32(0.5f);
  out.marker();
  out.marker();  // economics: no rows, the faction, treasury, income, upkeep
  out.u32(0);
  out.u32(OLDER_FACTION_ID);
  out.u32(1000);
  out.u32(0);
  out.u32(0);
  out.marker();  // family: a marriage of B to A, an adoption of B by A
  out.u32(OLDER_FACTION_ID);
  out.u32(1);
  out.u32(parts.id_b);
  out.u32(parts.id_a);
  out.u32(2);
  out.u32(parts.id_b);
  out.u32(parts.id_a);
  if (version >= 11) out.u32(parts.character_id);
  if (version >= 6 && version <= 10) out.u8(version == 6 ? 1 : 0);
  out.marker();
  if (version >= 5) out.append(parts.win_condition);
  if (version >= 12) out.u32(900);
  if (version >= 13) {
    out.u32(0);   // subfactions
    out.u32(21);  // superfaction
    out.u8(1);    // a horde
    if (version < 20) {
      if (version == 13) {
        out.u32(static_cast<uint32_t>(parts.region));
      } else {
        out.u32(12);
        out.u32(13);
      }
      out.u32(4);  // units to raise
      if (version >= 16) {
        out.u8(1);   // surrendered this turn
        out.u32(2);  // times horded
        if (version >= 17) out.u32(2);
        out.u32(0xDD);
        if (version >= 17) out.u32(0xEE);
        if (version == 19) {
          out.u32(1);
          out.u32(6);
        }
      }
    } else {
      for (uint32_t value : {12u, 13u, 4u}) out.u32(value);
      out.u8(1);
      out.u32(2);
      out.u32(1);
      out.u32(6);
      out.u8(1);
      out.u32(0);
      out.u32(21);
    }
  }
  return out.bytes;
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
  red.ranking_history.push_back({2.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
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
  // One faction holding one empty record, one character and one army, with
  // a computer controller, one mission, one ranking and one battle record.
  FACTION faction(5);
  CHARACTER_RECORD* record = faction.new_record();
  faction.add_character(HF_NEW(CHARACTER, record, nullptr));
  faction.add_army(HF_NEW(ARMY));
  faction.controller = HF_NEW(AI_FACTION, &faction, AI_FACTION_COMPUTER);
  faction.missions.push_back(HF_NEW(SENATE_MISSION_IMPL));
  faction.ranking_history.push_back({});
  faction.battle_records.push_back({});
  const size_t header = header_size();
  const RECORD_BYTES whole = save("whole.sav", [&](OUTPUT_FILE& file) { EXPECT_TRUE(faction.write(file)); });
  ASSERT_EQ(whole.size(), header + EMPTY_FACTION_BYTES + CONTROLLER_BYTES + MISSION_BYTES + RANKING_BYTES +
                              BATTLE_RECORD_BYTES + 4 + EMPTY_RECORD_BYTES + 4 + EMPTY_CHARACTER_BYTES +
                              EMPTY_ARMY_BYTES);
  // Where the parts begin, from the record's layout.
  const size_t controller = header + 32;
  const size_t records = controller + 1 + CONTROLLER_BYTES + 4 + 16;
  const size_t first_record = records + 2 + 4;
  const size_t characters = first_record + EMPTY_RECORD_BYTES + 4;
  const size_t first_character = characters + 2 + 4;
  const size_t armies = first_character + EMPTY_CHARACTER_BYTES + 4;
  const size_t first_army = armies + 2;
  const size_t lists = first_army + EMPTY_ARMY_BYTES;
  const size_t missions = lists + 4 * 6 + 4 + 8 + 4 + 1 + 4;
  const size_t pending = missions + 4 + MISSION_BYTES + 4 + 4 + 8 + 4;
  const size_t rankings = pending + 2 + 4 + 2 + 4;
  const size_t battle_records = rankings + 4 + RANKING_BYTES + 4 + 12 + 4;
  const uint32_t descriptors = faction_db().count();
  ASSERT_GE(descriptors, 1u);

  struct CASE {
    const char* what;
    size_t at;
    uint32_t value;
    uint32_t width;
  };
  const CASE cases[] = {
      {"faction save id 0", header, 0, 4},
      {"culture 8", header + 8, 8, 4},
      {"a controller byte of 2", controller, 2, 1},
      {"controller kind 4", controller + 1, 4, 4},
      {"do-not-attack faction 22", controller + 1 + CONTROLLER_BYTES + 4 + 8, 22, 4},
      {"more records than bytes", records, 0xFFFF, 2},
      {"record save id 0", first_record, 0, 4},
      {"a record with 5 children", first_record + 67, 5, 4},
      {"1001 traits", first_record + 99, 1001, 4},
      {"9 ancillaries", first_record + 103, 9, 4},
      {"a moved record marker", first_record - 4, 1, 4},
      {"more characters than bytes", characters, 0xFFFF, 2},
      {"character type key 2", first_character, 2, 4},
      {"character save id 0", first_character + 4, 0, 4},
      {"a character no record names", first_character + 4, 12345, 4},
      {"more armies than bytes", armies, 0xFFFF, 2},
      {"army save id 0", first_army + 4, 0, 4},
      {"65 travellers", first_army + 49, 65, 4},
      {"65 carried armies", first_army + 53, 65, 4},
      {"21 units", first_army + 57, 21, 4},
      {"a moved army check word", first_army, 1, 4},
      {"more settlements than bytes", lists + 4, 0xFFFF, 2},
      {"more ports than bytes", lists + 3 * 6 + 4, 0xFFFF, 2},
      {"state 4", lists + 24 + 8, 4, 4},
      {"more missions than bytes", missions, 0x10000000, 4},
      {"a mission of kind 2", missions + 4, 2, 4},
      {"more pending characters than bytes", pending, 0xFFFF, 2},
      {"more watched characters than bytes", pending + 6, 0xFFFF, 2},
      {"more rankings than bytes", rankings, 0x10000000, 4},
      {"last battle opponent 22", rankings + 4 + RANKING_BYTES + 4 + 8, 22, 4},
      {"more battle records than bytes", battle_records, 0x10000000, 4},
      {"more battle records than factions", battle_records, descriptors + 1, 4},
      {"a moved marker after the battle records", battle_records + 4 + BATTLE_RECORD_BYTES, 1, 4},
      {"superfaction 22", whole.size() - 1 - HORDE_BYTES - 4, 22, 4},
  };
  // The last case must fail for its count, not for the bytes left.
  ASSERT_LE((descriptors + 1) * 12, whole.size() - battle_records - 4);
  for (const CASE& c : cases) {
    RECORD_BYTES bytes = whole;
    set_bytes(bytes, c.at, c.value, c.width);
    put_file("damaged.sav", bytes);
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
    FACTION back(5);
    EXPECT_FALSE(load("damaged.sav", [&](INPUT_STREAM& in) { return back.read(in); })) << c.what;
  }
  data_error_reset();
  put_file("whole.sav", whole);
  ASSERT_TRUE(SAVE_POINTER_MAP::create());
  FACTION back(5);
  EXPECT_TRUE(load("whole.sav", [&](INPUT_STREAM& in) { return back.read(in) && in.bytes_left() == 0; }));
}

TEST_F(FactionSave, CutsOfASampleFactionFailWithoutHarm) {
  FACTION& red = *get_world()->faction_at(RED);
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
  FACTION& red = *get_world()->faction_at(RED);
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

TEST_F(FactionSave, AFullFactionComesBackAndWritesTheSameBytes) {
  WORLD& world = *get_world();
  FACTION& red = *world.faction_at(RED);
  FACTION& blue = *world.faction_at(BLUE);
  ASSERT_GE(red.characters.size(), 2u);
  ASSERT_GE(red.character_records.size(), 2u);
  ASSERT_FALSE(blue.characters.empty());
  CHARACTER* own = red.characters[0];
  CHARACTER* foreign = blue.characters[0];
  CHARACTER_RECORD* first_record = red.character_records[0].get();
  CHARACTER_RECORD* second_record = red.character_records[1].get();

  // A player's assistant with its own record, switches and level.
  HF_DELETE(red.controller);
  red.controlled_by_player = 1;
  red.controller = HF_NEW(AI_FACTION, &red, AI_FACTION_ASSISTANT);
  red.controller->horde_target = BLUE;
  red.controller->base_region = 2;
  red.assistant_flag_1 = 1;
  red.assistant_switch_c = 1;
  red.assistant_level = 0.3f;
  red.economic_ai = 2;
  red.military_ai = 5;
  red.do_not_attack_faction = BLUE;
  red.turns_value = 6;
  for (int32_t target : {3, 4, 5}) {
    SENATE_MISSION_IMPL* mission = HF_NEW(SENATE_MISSION_IMPL);
    mission->target = target;
    (target < 5 ? red.missions : red.mission_history).push_back(mission);
  }
  red.saved_word_a = 17;
  red.saved_word_b = -3;
  red.pending_characters.push_back(red.characters.back());
  ASSERT_EQ(red.watch_character(foreign), 1);
  // A watched character that has come over to red is not written.
  red.watched_characters.push_back(std::make_unique<WATCHED_CHARACTER>(own));
  red.ranking_history = {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f}};
  red.battle_records = {{3, 1, 2}, {0, 4, 0}};
  red.battles_won = 3;
  red.battles_lost = 5;
  red.last_battle_opponent = BLUE;
  red.cooldown_a = 2;
  red.cooldown_b = 1;
  red.economics.faction = &red;
  red.economics.start_turn_row();
  red.economics.add_expense(75, ECONOMICS_EXPENSE_MERCENARIES);
  red.family.marriage_offer = new MARRIAGE_OFFER(red, first_record, second_record);
  red.family.adoption_offer = new ADOPTION_OFFER(red, second_record, first_record, own);
  if (red.win_condition == nullptr) red.set_win_condition(new SETTLEMENT_COUNT_CONDITION(5));
  red.is_horde = 1;
  red.horde->position_x = 3;
  red.horde->position_y = 4;
  red.horde->units_to_raise = 2;
  red.horde->times_horded = 1;
  red.horde->hordes_in_territory = {BLUE};
  red.treasury_at_turn_start = 321;
  red.turn_number = 9;
  red.re_emergent = 1;

  const RECORD_BYTES first =
      save("first.sav", [&](OUTPUT_FILE& file) { write_factions(file, world_factions()); });
  ASSERT_EQ(red.watched_characters.size(), 1u);
  register_settlements_and_forts();
  ASSERT_TRUE(read_factions("first.sav"));
  const RECORD_BYTES again =
      save("again.sav", [&](OUTPUT_FILE& file) { write_factions(file, loaded_list()); });
  EXPECT_EQ(again, first);

  const FACTION& back = *loaded_faction(RED);
  const FACTION& blue_back = *loaded_faction(BLUE);
  ASSERT_NE(back.controller, nullptr);
  EXPECT_EQ(back.controller->kind, AI_FACTION_ASSISTANT);
  EXPECT_EQ(back.controller->horde_target, BLUE);
  EXPECT_EQ(back.controller->base_region, 2);
  EXPECT_EQ(back.controller->loads_finished, 1u);
  EXPECT_EQ(back.controller->economic_ai, 2);
  EXPECT_EQ(back.controller->military_ai, 5);
  EXPECT_EQ(back.controller->planner.switch_a, 1);
  EXPECT_EQ(back.controller->planner.switch_c, 1);
  EXPECT_EQ(back.controller->planner.level, 3);
  EXPECT_EQ(back.do_not_attack_faction, BLUE);
  EXPECT_EQ(back.turns_value, 6);
  ASSERT_EQ(back.missions.size(), 2u);
  EXPECT_EQ(back.missions[0]->target, 3);
  EXPECT_EQ(back.missions[1]->target, 4);
  EXPECT_EQ(back.missions[1]->resolves, 1u);
  ASSERT_EQ(back.mission_history.size(), 1u);
  EXPECT_EQ(back.mission_history[0]->target, 5);
  EXPECT_EQ(back.saved_word_b, -3);
  ASSERT_EQ(back.pending_characters.size(), 1u);
  EXPECT_EQ(back.pending_characters[0], back.characters.back());
  ASSERT_EQ(back.watched_characters.size(), 1u);
  EXPECT_EQ(back.watched_characters[0]->get(), blue_back.characters[0]);
  ASSERT_EQ(back.ranking_history.size(), 2u);
  EXPECT_EQ(back.ranking_history[1].population, 6.5f);
  EXPECT_EQ(back.ranking_score, 1.5f);
  ASSERT_EQ(back.battle_records.size(), 2u);
  EXPECT_EQ(back.battle_records[1].losses, 4);
  EXPECT_EQ(back.battle_records[0].last_result, 2);
  EXPECT_EQ(back.battles_lost, 5);
  EXPECT_EQ(back.last_battle_opponent, BLUE);
  EXPECT_EQ(back.cooldown_a, 2);
  EXPECT_EQ(back.assistant_level, 0.3f);
  EXPECT_EQ(back.economics.current().expense(ECONOMICS_EXPENSE_MERCENARIES), 75);
  EXPECT_EQ(back.economics.faction, &back);
  ASSERT_NE(back.family.marriage_offer, nullptr);
  EXPECT_EQ(back.family.marriage_offer->suitor, back.character_records[0].get());
  EXPECT_EQ(back.family.marriage_offer->daughter, back.character_records[1].get());
  ASSERT_NE(back.family.adoption_offer, nullptr);
  EXPECT_EQ(back.family.adoption_offer->candidate, back.character_records[1].get());
  EXPECT_EQ(back.family.adoption_offer->character, back.characters[0]);
  ASSERT_NE(back.win_condition, nullptr);
  EXPECT_EQ(back.win_condition->kind, red.win_condition->kind);
  EXPECT_EQ(back.is_horde, 1);
  EXPECT_EQ(back.horde->position_y, 4);
  EXPECT_EQ(back.horde->hordes_in_territory, std::vector<int32_t>{BLUE});
  EXPECT_EQ(back.treasury_at_turn_start, 321);
  EXPECT_EQ(back.turn_number, 9);
  EXPECT_EQ(back.re_emergent, 1);
  EXPECT_EQ(back.culture, red.culture);
}

TEST_F(FactionSave, OlderVersionsReadAsTheyWereWritten) {
  WORLD& world = *get_world();
  const WORLD_MAP& map = *get_world_map();
  ASSERT_TRUE(map.has_region(1));
  // The parts the fixtures share, made by their own writers.
  FACTION scratch(6);
  CHARACTER_RECORD* a = scratch.new_record();
  CHARACTER* character = HF_NEW(CHARACTER, a, nullptr);
  scratch.add_character(character);
  CHARACTER_RECORD* b = scratch.new_record();
  SETTLEMENT_COUNT_CONDITION condition(5);
  auto bytes_of = [](auto write) {
    OUTPUT_FILE file;
    EXPECT_TRUE(file.open(UNISTRING("part.sav").chars(), false));
    EXPECT_TRUE(write(file));
    file.close();
    return file_bytes("part.sav");
  };
  OLDER_PARTS parts;
  parts.record_a = bytes_of([&](OUTPUT_FILE& file) { return a->write(file); });
  parts.record_b = bytes_of([&](OUTPUT_FILE& file) { return b->write(file); });
  parts.character = bytes_of([&](OUTPUT_FILE& file) { return character->write(file); });
  parts.win_condition = bytes_of([&](OUTPUT_FILE& file) { return condition.write(file); });
  parts.id_a = a->save_id;
  parts.id_b = b->save_id;
  parts.character_id = character->save_id;
  parts.region = 1;
  const int32_t descriptors = static_cast<int32_t>(faction_db().count());
  ASSERT_NE(descriptors, 1);

  // Per version: what its layout carries. root: record B becomes the
  // family root; under_3: factions 0-2 join faction 3; adoption: the
  // adoption offer survives; horde_x: the horde's gathering tile (-1: no
  // inline or saved horde), territory: hordes reported in its lands.
  struct CASE {
    int32_t version;
    int32_t turns_value;
    uint8_t re_emergent;
    size_t watched;
    int32_t battles_won;
    int32_t opponent;
    int32_t battle_records;
    uint8_t switch_c;
    bool win_condition;
    int32_t treasury_at_turn_start;
    bool under_3;
    bool adoption;
    bool root;
    int32_t horde_x;
    int32_t times_horded;
    size_t territory;
  };
  const int32_t v13_x = map.region(1)->settlement_x;
  const CASE cases[] = {
      {1, 0, 0, 0, 0, 21, descriptors, 0, false, 0, true, true, true, -1, 0, 0},
      {2, 11, 0, 0, 0, 21, descriptors, 0, false, 0, true, true, true, -1, 0, 0},
      {3, 11, 0, 0, 5, 21, descriptors, 0, false, 0, true, true, true, -1, 0, 0},
      {4, 11, 0, 1, 5, 21, descriptors, 0, false, 0, true, true, true, -1, 0, 0},
      {6, 11, 0, 1, 5, 21, descriptors, 0, true, 0, true, false, true, -1, 0, 0},
      {10, 11, 0, 1, 5, 21, descriptors, 1, true, 0, true, true, true, -1, 0, 0},
      {12, 11, 0, 1, 5, 21, descriptors, 1, true, 900, true, true, true, -1, 0, 0},
      {13, 11, 0, 1, 5, 21, descriptors, 1, true, 900, false, true, true, v13_x, 0, 0},
      {16, 11, 1, 1, 5, 21, descriptors, 1, true, 900, false, true, true, 12, 2, 0},
      {19, 11, 1, 1, 5, 21, descriptors, 1, true, 900, false, true, false, 12, 2, 1},
      {20, 11, 1, 1, 5, 21, descriptors, 1, true, 900, false, true, false, 12, 2, 1},
      {21, 11, 1, 1, 5, 21, 1, 1, true, 900, false, true, false, 12, 2, 1},
      {22, 11, 1, 1, 5, 2, 1, 1, true, 900, false, true, false, 12, 2, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.version);
    put_file("older.sav", older_faction_record(c.version, parts));
    world.superfactions.clear();
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
    FACTION back(6);
    INPUT_FILE in;
    ASSERT_TRUE(in.open(UNISTRING("older.sav"), true));
    ASSERT_TRUE(VERSION_REGISTRY::instance().read(in));
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(in.bytes_left(), 0u);
    back.resolve_pointers();

    EXPECT_EQ(back.save_id, OLDER_FACTION_ID);
    EXPECT_EQ(back.culture, 2);
    EXPECT_EQ(back.economic_ai, 3);
    EXPECT_EQ(back.do_not_attack_faction, 21);
    EXPECT_EQ(back.turns_value, c.turns_value);
    EXPECT_EQ(back.turn_number, 40);
    EXPECT_EQ(back.state, 0);
    EXPECT_EQ(back.re_emergent, c.re_emergent);
    ASSERT_EQ(back.character_records.size(), 2u);
    ASSERT_EQ(back.characters.size(), 1u);
    EXPECT_EQ(back.characters[0]->record, back.character_records[0].get());
    EXPECT_EQ(back.leader, back.character_records[1].get());
    ASSERT_EQ(back.missions.size(), 1u);
    EXPECT_EQ(back.missions[0]->target, 9);
    EXPECT_TRUE(back.mission_history.empty());
    EXPECT_EQ(back.saved_word_b, 22);
    EXPECT_EQ(back.pending_characters, std::vector<CHARACTER*>{back.characters[0]});
    EXPECT_EQ(back.watched_characters.size(), c.watched);
    ASSERT_EQ(back.ranking_history.size(), 1u);
    EXPECT_EQ(back.ranking_score, 1.5f);
    EXPECT_EQ(back.battles_won, c.battles_won);
    EXPECT_EQ(back.cooldown_b, c.battles_won != 0 ? 8 : 0);
    EXPECT_EQ(back.last_battle_opponent, c.opponent);
    ASSERT_EQ(static_cast<int32_t>(back.battle_records.size()), c.battle_records);
    EXPECT_EQ(back.battle_records[0].wins, c.battle_records == 1 ? 3 : 0);
    EXPECT_EQ(back.assistant_flag_1, 1);
    EXPECT_EQ(back.assistant_switch_a, 0);
    EXPECT_EQ(back.assistant_switch_c, c.switch_c);
    EXPECT_EQ(back.assistant_level, 0.5f);
    EXPECT_EQ(back.economics.treasury, 1000);
    ASSERT_NE(back.family.marriage_offer, nullptr);
    EXPECT_EQ(back.family.marriage_offer->suitor, back.character_records[1].get());
    EXPECT_EQ(back.family.adoption_offer != nullptr, c.adoption);
    if (back.family.adoption_offer != nullptr) {
      EXPECT_EQ(back.family.adoption_offer->adopter, back.character_records[0].get());
      EXPECT_EQ(back.family.adoption_offer->character, c.version >= 11 ? back.characters[0] : nullptr);
    }
    EXPECT_EQ(back.win_condition != nullptr, c.win_condition);
    EXPECT_EQ(back.treasury_at_turn_start, c.treasury_at_turn_start);
    EXPECT_FALSE(back.character_records[0]->is_family_root());
    EXPECT_EQ(back.character_records[1]->is_family_root(), c.root);
    const bool registered = world.superfactions.size() == 1 && world.superfactions[0].superfaction == 3 &&
                            world.superfactions[0].members == 7u;
    EXPECT_EQ(registered, c.under_3);
    EXPECT_EQ(back.superfaction, 21);
    EXPECT_EQ(back.is_horde, c.horde_x >= 0 ? 1 : 0);
    if (c.horde_x >= 0) {
      EXPECT_EQ(back.horde->position_x, c.horde_x);
      EXPECT_EQ(back.horde->units_to_raise, 4);
      EXPECT_EQ(back.horde->has_horde_units, 1);
    }
    EXPECT_EQ(back.horde->times_horded, c.times_horded);
    EXPECT_EQ(back.horde->hordes_in_territory.size(), c.territory);
  }
  world.superfactions.clear();
}

TEST_F(FactionSave, RecordsNamingOneCharacterTwiceOrNotAtAllGiveTheirTexts) {
  // Faction 5: record A with its character; record B naming the same
  // character; record C naming none.
  FACTION faction(5);
  CHARACTER_RECORD* a = faction.new_record();
  CHARACTER* character = HF_NEW(CHARACTER, a, nullptr);
  faction.add_character(character);
  CHARACTER_RECORD* b = faction.new_record();
  faction.new_record();
  b->character = character;
  faction.leader = b;
  const RECORD_BYTES twice = save("twice.sav", [&](OUTPUT_FILE& file) { EXPECT_TRUE(faction.write(file)); });
  b->character = nullptr;
  a->character = nullptr;
  const RECORD_BYTES none = save("none.sav", [&](OUTPUT_FILE& file) { EXPECT_TRUE(faction.write(file)); });
  a->character = character;

  const std::string duplicate =
      "Generic Error:\n\n\n2 character_records are pointing to the same character. Removing to avoid a crash";
  const std::string missing = "Generic Error:\n\n\ncharacter_record not loaded properly.";
  data_error_reset();
  {
    FACTION back(5);
    ASSERT_TRUE(load("twice.sav", [&](INPUT_STREAM& in) { return back.read(in) && in.bytes_left() == 0; }));
    EXPECT_EQ(data_error_text(), duplicate);
    // The later record is gone, also from the links that named it.
    ASSERT_EQ(back.character_records.size(), 2u);
    back.resolve_pointers();
    EXPECT_EQ(back.characters[0]->record, back.character_records[0].get());
    EXPECT_EQ(back.leader, nullptr);
  }
  // Once per run: the second error keeps the first text, and still fails.
  {
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
    FACTION back(5);
    EXPECT_FALSE(load("none.sav", [&](INPUT_STREAM& in) { return back.read(in); }));
    EXPECT_EQ(data_error_text(), duplicate);
  }
  data_error_reset();
  {
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
    FACTION back(5);
    EXPECT_FALSE(load("none.sav", [&](INPUT_STREAM& in) { return back.read(in); }));
    EXPECT_EQ(data_error_text(), missing);
  }
  data_error_reset();
}

TEST_F(FactionSave, ListEntriesThisLoadDoesNotKnowAreDropped) {
  WORLD& world = *get_world();
  SETTLEMENT* kesh = world.settlements.find_at(4, 9);
  ASSERT_NE(kesh, nullptr);
  ASSERT_FALSE(world.forts.empty());
  CHARACTER* character = world.faction_at(BLUE)->characters[0];
  PORT port(kesh);
  WATCHTOWER tower(kesh);
  constexpr uint32_t UNKNOWN = 0x7777;
  SAVE_POINTER_MAP::add_settlement(kesh, kesh->save_id);
  SAVE_POINTER_MAP::add_fort(world.forts[0], world.forts[0]->save_id);
  SAVE_POINTER_MAP::add_port(&port, port.save_id);
  SAVE_POINTER_MAP::add_watchtower(&tower, tower.save_id);
  SAVE_POINTER_MAP::add_character(character, character->save_id);

  FACTION faction(5);
  faction.saved_links.settlements = {UNKNOWN, kesh->save_id, UNKNOWN};
  faction.saved_links.forts = {world.forts[0]->save_id, UNKNOWN};
  faction.saved_links.ports = {UNKNOWN, port.save_id};
  faction.saved_links.watchtowers = {tower.save_id, UNKNOWN};
  // An id of another kind is not known as a character either.
  faction.saved_links.pending = {kesh->save_id, character->save_id};
  faction.saved_links.watched = {UNKNOWN, character->save_id};
  faction.resolve_pointers();
  EXPECT_EQ(faction.settlements, std::vector<SETTLEMENT*>{kesh});
  EXPECT_EQ(faction.forts, std::vector<FORT*>{world.forts[0]});
  EXPECT_EQ(faction.ports, std::vector<PORT*>{&port});
  EXPECT_EQ(faction.watchtowers, std::vector<WATCHTOWER*>{&tower});
  EXPECT_EQ(faction.pending_characters, std::vector<CHARACTER*>{character});
  ASSERT_EQ(faction.watched_characters.size(), 1u);
  EXPECT_EQ(faction.watched_characters[0]->get(), character);
}
