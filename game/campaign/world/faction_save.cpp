// The saved record of a faction ("FACTION", item 50 of the world record,
// after the faction index the world writes) and its post-load work.
//
// Record, little-endian: check word; save id; state; controller (u8);
// superfaction index; superfaction member set; horde and reformed (u8);
// treasury, 16 expenses, 10 incomes; the leader, heir and capital links
// (save ids); the settlements' ids (count at most 200); ranking score
// (f32); emergence x, y, strength; economic and military AI labels; the
// faction it never attacks; re-emergent (u8); win condition (u8 present,
// then the condition's own record); check word; the character records
// (count, then each record); check word; the characters (count, then each
// record); check word; the armies (count, then each record); check word.
// Counts are outside input: each is held against its limit and against the
// bytes left before anything is made.
#include <unordered_set>
#include <utility>

#include "game/battle/core/battle.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/win_conditions.h"
#include "game/db/units/unit_id_counter.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t FACTION_RECORD_VERSION = 23;
// Limits of the lists one faction may hold in a save.
constexpr uint32_t FACTION_SAVED_SETTLEMENT_LIMIT = 200;
constexpr uint32_t FACTION_SAVED_RECORD_LIMIT = 4096;
constexpr uint32_t FACTION_SAVED_CHARACTER_LIMIT = 2048;
constexpr uint32_t FACTION_SAVED_ARMY_LIMIT = 1024;
// The fewest bytes a character record, a character and an army take.
constexpr uint32_t CHARACTER_RECORD_SAVED_MINIMUM = 107;
constexpr uint32_t CHARACTER_SAVED_MINIMUM = 82;
constexpr uint32_t ARMY_SAVED_MINIMUM = 65;

void faction_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("FACTION", FACTION_RECORD_VERSION);
}

const VERSION_KEYS faction_version_keys(faction_register_versions);

}  // namespace

bool FACTION::write(OUTPUT_FILE& file) const {
  bool ok = save_write_position_marker(file);
  ok = write_u32(file, save_id) && ok;
  ok = write_s32(file, state) && write_u8(file, static_cast<uint8_t>(controlled_by_player)) && ok;
  ok = write_s32(file, superfaction) && write_u32(file, subfactions) && ok;
  ok = write_u8(file, is_horde) && write_u8(file, reformed) && ok;
  ok = write_s32(file, economics.treasury) && ok;
  for (int32_t value : economics.expenses) ok = write_s32(file, value) && ok;
  for (int32_t value : economics.income) ok = write_s32(file, value) && ok;
  ok = write_u32(file, save_id_of(leader)) && write_u32(file, save_id_of(heir)) &&
       write_u32(file, save_id_of(capital)) && ok;
  ok = write_u32(file, static_cast<uint32_t>(settlements.size())) && ok;
  for (const SETTLEMENT* settlement : settlements) ok = write_u32(file, save_id_of(settlement)) && ok;
  ok = write_f32(file, ranking_score) && ok;
  for (int32_t value :
       {emergence_x, emergence_y, emergence_strength, economic_ai, military_ai, do_not_attack_faction}) {
    ok = write_s32(file, value) && ok;
  }
  ok = write_u8(file, re_emergent) && ok;
  ok = write_u8(file, win_condition ? 1 : 0) && ok;
  if (win_condition) ok = win_condition->write(file) && ok;
  ok = save_write_position_marker(file) && ok;
  ok = write_u32(file, static_cast<uint32_t>(character_records.size())) && ok;
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) ok = record->write(file) && ok;
  ok = save_write_position_marker(file) && ok;
  ok = write_u32(file, static_cast<uint32_t>(characters.size())) && ok;
  for (const CHARACTER* character : characters) ok = character->write(file) && ok;
  ok = save_write_position_marker(file) && ok;
  ok = write_u32(file, static_cast<uint32_t>(armies.size())) && ok;
  for (const ARMY* army : armies) ok = army->write(file) && ok;
  ok = save_write_position_marker(file) && ok;
  return ok && !file.has_error();
}

bool FACTION::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("FACTION") != FACTION_RECORD_VERSION) return false;
  if (!save_check_position_marker(stream)) return false;
  uint32_t id = 0, count = 0;
  uint8_t player = 0;
  if (!read_u32(stream, id) || id == 0 || !read_s32(stream, state) || !read_u8(stream, player) ||
      !read_s32(stream, superfaction) || !read_u32(stream, subfactions) || !read_u8(stream, is_horde) ||
      !read_u8(stream, reformed) || !read_s32(stream, economics.treasury)) {
    return false;
  }
  controlled_by_player = player;
  for (int32_t& value : economics.expenses) {
    if (!read_s32(stream, value)) return false;
  }
  for (int32_t& value : economics.income) {
    if (!read_s32(stream, value)) return false;
  }
  SAVED_LINKS links;
  if (!read_u32(stream, links.leader) || !read_u32(stream, links.heir) || !read_u32(stream, links.capital) ||
      !read_saved_count(stream, FACTION_SAVED_SETTLEMENT_LIMIT, 4, count)) {
    return false;
  }
  links.settlements.assign(count, 0);
  for (uint32_t& settlement : links.settlements) {
    if (!read_u32(stream, settlement)) return false;
  }
  uint8_t has_condition = 0;
  if (!read_f32(stream, ranking_score) || !read_s32(stream, emergence_x) || !read_s32(stream, emergence_y) ||
      !read_s32(stream, emergence_strength) || !read_s32(stream, economic_ai) ||
      !read_s32(stream, military_ai) || !read_s32(stream, do_not_attack_faction) ||
      !read_u8(stream, re_emergent) || !read_u8(stream, has_condition) || has_condition > 1) {
    return false;
  }
  if (has_condition) {
    WIN_CONDITION* condition = read_saved_win_condition(stream);
    if (condition == nullptr) return false;
    set_win_condition(condition);
  }
  save_id = id;
  saved_links = std::move(links);
  note_loaded_save_id(id);
  SAVE_POINTER_MAP::add_faction(this, id);

  if (!save_check_position_marker(stream) ||
      !read_saved_count(stream, FACTION_SAVED_RECORD_LIMIT, CHARACTER_RECORD_SAVED_MINIMUM, count)) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    character_records.push_back(std::make_unique<CHARACTER_RECORD>());
    if (!character_records.back()->read(stream)) return false;
  }
  if (!save_check_position_marker(stream) ||
      !read_saved_count(stream, FACTION_SAVED_CHARACTER_LIMIT, CHARACTER_SAVED_MINIMUM, count)) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t kind = 0;
    if (!CHARACTER::read_kind(stream, kind)) return false;
    CHARACTER* character =
        kind == 0 ? HF_NEW(CHARACTER, nullptr, nullptr) : HF_NEW(MAP_GENERAL, nullptr, nullptr);
    characters.push_back(character);
    if (!character->read(stream)) return false;
  }
  if (!save_check_position_marker(stream) ||
      !read_saved_count(stream, FACTION_SAVED_ARMY_LIMIT, ARMY_SAVED_MINIMUM, count)) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    ARMY* army = HF_NEW(ARMY);
    armies.push_back(army);
    if (!army->read(stream)) return false;
  }
  return save_check_position_marker(stream);
}

void FACTION::resolve_pointers() {
  leader = SAVE_POINTER_MAP::find_character_record(saved_links.leader);
  heir = SAVE_POINTER_MAP::find_character_record(saved_links.heir);
  capital = SAVE_POINTER_MAP::find_settlement(saved_links.capital);
  settlements.clear();
  for (uint32_t id : saved_links.settlements) {
    if (SETTLEMENT* settlement = SAVE_POINTER_MAP::find_settlement(id)) settlements.push_back(settlement);
  }
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) record->resolve_pointers();
  for (CHARACTER* character : characters) character->resolve_pointers();
  for (ARMY* army : armies) army->resolve_pointers();
  // A character and its record name each other and belong to this faction;
  // a saved pair that does not (a damaged save) loses the link, so that
  // neither outlives the other holding it.
  std::unordered_set<const CHARACTER_RECORD*> own_records;
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) own_records.insert(record.get());
  std::unordered_set<const CHARACTER*> own_characters(characters.begin(), characters.end());
  for (CHARACTER* character : characters) {
    if (character->record != nullptr &&
        (own_records.count(character->record) == 0 || character->record->character != character)) {
      character->record = nullptr;
    }
  }
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) {
    if (record->character != nullptr &&
        (own_characters.count(record->character) == 0 || record->character->record != record.get())) {
      record->character = nullptr;
    }
  }
}

void FACTION::post_load_pass_1() {
  // The unit id counter is not saved: it moves past every loaded unit's id,
  // so units made later never repeat one.
  for (const ARMY* army : armies) {
    for (uint32_t i = 0; i < army->unit_count; ++i) {
      const uint32_t id = army->units[i]->id;
      if (id != 0 && id >= unit_id_counter) unit_id_counter = id + 1;
    }
  }
}

void FACTION::post_load_pass_2() {
  // A general's unit carries him: the unit's flag follows its army's link.
  for (ARMY* army : armies) {
    for (uint32_t i = 0; i < army->unit_count; ++i)
      army->units[i]->generals_unit = army->units[i] == army->general_unit;
  }
}
