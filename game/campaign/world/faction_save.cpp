// The saved record of a faction ("FACTION" 23, inside the world record after
// the faction index the world writes), its family sub-record, the reading of
// every older version, the links' fix-up after a load and the faction's
// fog-of-war piece, which the world saves apart.
//
// Record, little-endian ("marker": the save's position marker; a link is the
// linked object's save id, 0 none; "count16" an unsigned 16-bit count):
//    2  save id                  3  marker
//    4  culture; capital, leader and heir links
//    5  controlled_by_player     6  marker
//    7  has controller (u8)      8  the controller's kind word and record
//    9  marker                  10  economic_ai, military_ai
//   11  do_not_attack_faction   12  turns_value
//   13  count16 records         14  each: marker, the CHARACTER_RECORD record
//   15  marker                  16  count16 characters
//   17  each: marker, the CHARACTER record (type key and id first)
//   18  marker                  19  count16 armies   20  the ARMY records
//   21-24 settlements, forts, watchtowers, ports: marker, count16, links
//   25  marker                  26  turn_number      27  state
//   28  marker                  29  re_emergent (u8) 30  marker
//   31  mission count, the missions; 32  history count, its missions
//   33  marker                  34  saved_word_a, saved_word_b
//   35  marker                  36  count16 pending characters, links
//   37  marker                  38  count16 watched characters, links
//   39  marker                  40  ranking count, six floats each
//   41  marker                  42  battles_won, battles_lost, last_battle_opponent
//   43  marker                  44  battle record count, wins, losses, last_result each
//   45  marker                  46  cooldown_a, cooldown_b
//   47  assistant_flag_1, assistant_switch_a, _b, _c (u8 each)
//   48  assistant_level (f32)   49  marker
//   50  the economics record    51  the family record   52  marker
//   53  the win condition's record, or the word 8 for none
//   54  treasury_at_turn_start  55  subfactions   56  superfaction
//   57  is_horde (u8)           58  the horde record
// Older saves leave out or change items as read_older_items and the reader
// below say. Every count is outside input: it is held against the bytes
// left (and a battle-record count against the faction table) before
// anything is made.
#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_id_counter.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t FACTION_RECORD_VERSION = 23;
// The word that stands for "no win condition" (one past the last kind).
constexpr uint32_t NO_WIN_CONDITION = 8;
constexpr uint32_t MARRIAGE_OFFER_KIND = 1;
constexpr uint32_t ADOPTION_OFFER_KIND = 2;
// The fewest bytes one entry of each saved list takes: a record with its
// marker, a character with its marker, an army, a mission, a link, a
// ranking and a battle record.
constexpr uint32_t SAVED_RECORD_MINIMUM = 4 + 107;
constexpr uint32_t SAVED_CHARACTER_MINIMUM = 4 + 85;
constexpr uint32_t SAVED_ARMY_MINIMUM = 65;
constexpr uint32_t SAVED_MISSION_MINIMUM = 8;
constexpr uint32_t SAVED_LINK_BYTES = 4;
constexpr uint32_t SAVED_RANKING_BYTES = 24;
constexpr uint32_t SAVED_BATTLE_RECORD_BYTES = 12;
// Lists the inline horde state of saves 16 to 19 carries.
constexpr uint32_t SAVED_HORDE_DROPPED_LIMIT = 4096;
constexpr uint32_t SAVED_HORDE_LIST_LIMIT = 64;

constexpr char DUPLICATE_RECORD_TEXT[] =
    "\n2 character_records are pointing to the same character. Removing to avoid a crash";
constexpr char MISSING_RECORD_TEXT[] = "\ncharacter_record not loaded properly.";

void faction_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("FACTION", FACTION_RECORD_VERSION);
}

const VERSION_KEYS faction_version_keys(faction_register_versions);

// A count16 the bytes left can hold at entry_bytes each.
bool read_count16(INPUT_STREAM& stream, uint32_t entry_bytes, uint32_t& count) {
  uint16_t value = 0;
  if (!read_u16(stream, value)) return false;
  count = value;
  return uint64_t{count} * entry_bytes <= stream.bytes_left();
}

// A word count the bytes left can hold at entry_bytes each.
bool read_count32(INPUT_STREAM& stream, uint32_t entry_bytes, uint32_t& count) {
  return read_u32(stream, count) && uint64_t{count} * entry_bytes <= stream.bytes_left();
}

bool write_count16(OUTPUT_FILE& file, size_t count) {
  return count <= 0xFFFF && write_u16(file, static_cast<uint16_t>(count));
}

template <class T>
bool write_links(OUTPUT_FILE& file, const std::vector<T*>& objects) {
  bool ok = write_count16(file, objects.size());
  for (const T* object : objects) ok = write_u32(file, save_id_of(object)) && ok;
  return ok;
}

bool read_links(INPUT_STREAM& stream, std::vector<uint32_t>& ids) {
  uint32_t count = 0;
  if (!read_count16(stream, SAVED_LINK_BYTES, count)) return false;
  ids.assign(count, 0);
  for (uint32_t& id : ids) {
    if (!read_u32(stream, id)) return false;
  }
  return true;
}

// A faction index of a save: 0..20, or 21 for none.
bool read_faction_word(INPUT_STREAM& stream, int32_t& value) {
  return read_s32(stream, value) && value >= 0 && value <= 21;
}

// The objects the pointer map knows for the ids, in order; ids it does not
// know are left out.
template <class T, class FIND>
void resolve_list(std::vector<T*>& out, const std::vector<uint32_t>& ids, FIND find) {
  out.clear();
  for (uint32_t id : ids) {
    if (T* object = find(id)) out.push_back(object);
  }
}

bool is_slave_faction(const FACTION& faction) {
  if (faction.descriptor != nullptr) return faction.descriptor->slave;
  return faction.index == faction_db().get_slave_index();
}

}  // namespace

// ---- the family sub-record

bool FACTION_FAMILY::write(OUTPUT_FILE& file) const {
  bool ok = save_write_position_marker(file);
  ok = write_u32(file, save_id_of(faction)) && ok;
  if (marriage_offer != nullptr) {
    ok = write_u32(file, MARRIAGE_OFFER_KIND) && write_u32(file, save_id_of(marriage_offer->suitor)) &&
         write_u32(file, save_id_of(marriage_offer->daughter)) && ok;
  } else {
    ok = write_u32(file, 0) && ok;
  }
  if (adoption_offer != nullptr) {
    ok = write_u32(file, ADOPTION_OFFER_KIND) && write_u32(file, save_id_of(adoption_offer->candidate)) &&
         write_u32(file, save_id_of(adoption_offer->adopter)) &&
         write_u32(file, save_id_of(adoption_offer->character)) && ok;
  } else {
    ok = write_u32(file, 0) && ok;
  }
  return ok;
}

bool FACTION_FAMILY::read(INPUT_STREAM& stream, int32_t saved_version) {
  drop_offers();
  saved_links = SAVED_LINKS();
  uint32_t kind = 0;
  if (!save_check_position_marker(stream) || !read_u32(stream, saved_links.faction) ||
      !read_u32(stream, kind) || (kind != 0 && kind != MARRIAGE_OFFER_KIND)) {
    return false;
  }
  if (kind == MARRIAGE_OFFER_KIND) {
    if (!read_u32(stream, saved_links.suitor) || !read_u32(stream, saved_links.daughter)) return false;
    marriage_offer = new MARRIAGE_OFFER(*faction, nullptr, nullptr);
  }
  if (!read_u32(stream, kind) || (kind != 0 && kind != ADOPTION_OFFER_KIND)) return false;
  if (kind == 0) return true;
  if (!read_u32(stream, saved_links.candidate) || !read_u32(stream, saved_links.adopter)) return false;
  bool keep = true;
  if (saved_version >= 11) {
    if (!read_u32(stream, saved_links.character)) return false;
  } else if (saved_version >= 6) {
    uint8_t general = 0;
    if (!read_u8(stream, general)) return false;
    keep = general == 0;
  }
  if (keep) adoption_offer = new ADOPTION_OFFER(*faction, nullptr, nullptr, nullptr);
  return true;
}

void FACTION_FAMILY::resolve_pointers() {
  if (FACTION* owner = SAVE_POINTER_MAP::find_faction(saved_links.faction)) faction = owner;
  // An offer whose people did not come back with the save cannot be
  // answered: it is dropped.
  if (marriage_offer != nullptr) {
    marriage_offer->suitor = SAVE_POINTER_MAP::find_character_record(saved_links.suitor);
    marriage_offer->daughter = SAVE_POINTER_MAP::find_character_record(saved_links.daughter);
    if (marriage_offer->suitor == nullptr || marriage_offer->daughter == nullptr) {
      delete marriage_offer;
      marriage_offer = nullptr;
    }
  }
  if (adoption_offer != nullptr) {
    adoption_offer->candidate = SAVE_POINTER_MAP::find_character_record(saved_links.candidate);
    adoption_offer->adopter = SAVE_POINTER_MAP::find_character_record(saved_links.adopter);
    adoption_offer->character = SAVE_POINTER_MAP::find_character(saved_links.character);
    if (adoption_offer->candidate == nullptr || adoption_offer->adopter == nullptr) {
      delete adoption_offer;
      adoption_offer = nullptr;
    }
  }
}

// ---- the faction record

bool FACTION::write(OUTPUT_FILE& file) {
  if (!file.is_open()) return false;
  // Characters gone or come over to this faction are no longer watched.
  for (size_t i = 0; i < watched_characters.size();) {
    const CHARACTER* character = watched_characters[i]->get();
    if (character != nullptr && character->get_faction() != index) {
      ++i;
      continue;
    }
    watched_characters[i] = std::move(watched_characters.back());
    watched_characters.pop_back();
  }

  bool ok = write_u32(file, save_id);
  ok = save_write_position_marker(file) && ok;
  ok = write_s32(file, culture) && write_u32(file, save_id_of(capital)) &&
       write_u32(file, save_id_of(leader)) && write_u32(file, save_id_of(heir)) && ok;
  ok = write_s32(file, controlled_by_player) && save_write_position_marker(file) && ok;
  ok = write_u8(file, controller != nullptr ? 1 : 0) && ok;
  if (controller != nullptr) {
    ok = write_s32(file, controller->kind) && ok;
    if (!controller->write(file)) return false;
  }
  ok = save_write_position_marker(file) && ok;
  for (int32_t value : {economic_ai, military_ai, do_not_attack_faction, turns_value})
    ok = write_s32(file, value) && ok;

  ok = write_count16(file, character_records.size()) && ok;
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records)
    ok = save_write_position_marker(file) && record->write(file) && ok;
  ok = save_write_position_marker(file) && write_count16(file, characters.size()) && ok;
  for (const CHARACTER* character : characters)
    ok = save_write_position_marker(file) && character->write(file) && ok;
  ok = save_write_position_marker(file) && write_count16(file, armies.size()) && ok;
  for (const ARMY* army : armies) ok = army->write(file) && ok;
  ok = save_write_position_marker(file) && write_links(file, settlements) && ok;
  ok = save_write_position_marker(file) && write_links(file, forts) && ok;
  ok = save_write_position_marker(file) && write_links(file, watchtowers) && ok;
  ok = save_write_position_marker(file) && write_links(file, ports) && ok;
  ok = save_write_position_marker(file) && write_s32(file, turn_number) && write_s32(file, state) && ok;
  ok = save_write_position_marker(file) && write_u8(file, re_emergent) && save_write_position_marker(file) &&
       ok;

  for (const std::vector<SENATE_MISSION_IMPL*>* list : {&missions, &mission_history}) {
    ok = write_u32(file, static_cast<uint32_t>(list->size())) && ok;
    for (const SENATE_MISSION_IMPL* mission : *list) {
      if (!mission->write(file)) return false;
    }
  }
  ok = save_write_position_marker(file) && write_s32(file, saved_word_a) && write_s32(file, saved_word_b) &&
       ok;
  ok = save_write_position_marker(file) && write_links(file, pending_characters) && ok;
  ok = save_write_position_marker(file) && write_count16(file, watched_characters.size()) && ok;
  for (const std::unique_ptr<WATCHED_CHARACTER>& watched : watched_characters)
    ok = write_u32(file, save_id_of(watched->get())) && ok;
  ok = save_write_position_marker(file) && write_u32(file, static_cast<uint32_t>(ranking_history.size())) &&
       ok;
  for (const FACTION_RANKING& ranking : ranking_history) {
    for (float value : {ranking.score, ranking.military, ranking.production, ranking.regions,
                        ranking.treasury, ranking.population})
      ok = write_f32(file, value) && ok;
  }
  ok = save_write_position_marker(file) && ok;
  for (int32_t value : {battles_won, battles_lost, last_battle_opponent}) ok = write_s32(file, value) && ok;
  ok =
      save_write_position_marker(file) && write_u32(file, static_cast<uint32_t>(battle_records.size())) && ok;
  for (const FACTION_BATTLE_RECORD& record : battle_records) {
    ok = write_s32(file, record.wins) && write_s32(file, record.losses) &&
         write_s32(file, record.last_result) && ok;
  }
  ok = save_write_position_marker(file) && write_s32(file, cooldown_a) && write_s32(file, cooldown_b) && ok;
  for (uint8_t value : {assistant_flag_1, assistant_switch_a, assistant_switch_b, assistant_switch_c})
    ok = write_u8(file, value) && ok;
  ok = write_f32(file, assistant_level) && save_write_position_marker(file) && ok;
  ok = economics.write(file) && family.write(file) && save_write_position_marker(file) && ok;
  ok = (win_condition != nullptr ? win_condition->write(file) : write_u32(file, NO_WIN_CONDITION)) && ok;
  ok = write_s32(file, treasury_at_turn_start) && write_u32(file, subfactions) &&
       write_s32(file, superfaction) && ok;
  ok = write_u8(file, is_horde) && horde->write(file) && ok;
  return ok && !file.has_error();
}

bool FACTION::read_records(INPUT_STREAM& stream, bool& any_family_root) {
  uint32_t count = 0;
  if (!read_count16(stream, SAVED_RECORD_MINIMUM, count)) return false;
  any_family_root = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!save_check_position_marker(stream)) return false;
    CHARACTER_RECORD* record = new_record();
    if (!record->read(stream)) return false;
    if (record->is_family_root()) any_family_root = true;
  }
  return true;
}

bool FACTION::read_characters(INPUT_STREAM& stream) {
  uint32_t count = 0;
  if (!read_count16(stream, SAVED_CHARACTER_MINIMUM, count)) return false;
  // A record is claimed by the first character that names it.
  std::vector<uint8_t> claimed(character_records.size(), 0);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t type_key = 0, id = 0;
    if (!save_check_position_marker(stream) || !CHARACTER::read_head(stream, type_key, id)) return false;
    size_t found = character_records.size();
    for (size_t r = 0; r < character_records.size();) {
      if (claimed[r] != 0 || character_records[r]->saved_links.character != id) {
        ++r;
        continue;
      }
      if (found == character_records.size()) {
        found = r++;
        continue;
      }
      report_generic_data_error("Generic Error:\n\n%s", DUPLICATE_RECORD_TEXT);
      SAVE_POINTER_MAP::forget(character_records[r].get());
      character_records.erase(character_records.begin() + static_cast<std::ptrdiff_t>(r));
      claimed.erase(claimed.begin() + static_cast<std::ptrdiff_t>(r));
    }
    if (found == character_records.size()) {
      report_generic_data_error("Generic Error:\n\n%s", MISSING_RECORD_TEXT);
      return false;
    }
    claimed[found] = 1;
    CHARACTER* character = CHARACTER::create_for_key(type_key, character_records[found].get());
    characters.push_back(character);
    if (!character->read(stream, id)) return false;
  }
  return true;
}

void FACTION::repair_family_root() {
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) {
    const CHARACTER* character = record->character;
    if ((character == nullptr || character->is_named()) && record->is_male() &&
        record->saved_links.father == 0) {
      record->make_family_root();
      return;
    }
  }
}

bool FACTION::read_inline_horde(INPUT_STREAM& stream, int32_t version) {
  uint8_t horde_flag = 0;
  if (!read_u8(stream, horde_flag)) return false;
  is_horde = horde_flag;
  horde->has_horde_units = horde_flag;
  if (version == 13) {
    int32_t region_index = -1;
    if (!read_s32(stream, region_index)) return false;
    const WORLD_MAP* map = get_world_map();
    if (const MAP_REGION* region = map != nullptr ? map->region(region_index) : nullptr) {
      horde->position_x = region->settlement_x;
      horde->position_y = region->settlement_y;
    }
  } else if (!read_s32(stream, horde->position_x) || !read_s32(stream, horde->position_y)) {
    return false;
  }
  if (!read_s32(stream, horde->units_to_raise)) return false;
  if (version < 16) return true;
  if (!read_u8(stream, horde->surrendered_this_turn) || !read_s32(stream, horde->times_horded)) return false;
  uint32_t count = version == 16 ? 1 : 0;
  if (version >= 17 && !read_saved_count(stream, SAVED_HORDE_DROPPED_LIMIT, 4, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t dropped = 0;
    if (!read_s32(stream, dropped)) return false;
  }
  if (version < 19) return true;
  if (!read_saved_count(stream, SAVED_HORDE_LIST_LIMIT, 4, count)) return false;
  horde->hordes_in_territory.assign(count, 0);
  for (int32_t& entry : horde->hordes_in_territory) {
    if (!read_s32(stream, entry)) return false;
  }
  return true;
}

bool FACTION::read(INPUT_STREAM& stream) {
  if (!stream.is_open()) return false;
  const int32_t version = VERSION_REGISTRY::instance().saved_version("FACTION");
  if (version < 0 || version > FACTION_RECORD_VERSION) return false;
  // Saves up to 12 have only some of the markers.
  const bool markers = version >= 13;
  auto marker = [&](bool present) { return !present || save_check_position_marker(stream); };

  uint32_t id = 0;
  SAVED_LINKS links;
  if (!read_u32(stream, id) || id == 0 || !marker(true) || !read_s32(stream, culture) || culture < 0 ||
      culture > 7 || !read_u32(stream, links.capital) || !read_u32(stream, links.leader) ||
      !read_u32(stream, links.heir) || !read_s32(stream, controlled_by_player) || !marker(markers)) {
    return false;
  }
  save_id = id;
  note_loaded_save_id(id);
  SAVE_POINTER_MAP::add_faction(this, id);

  uint8_t has_controller = 0;
  if (!read_u8(stream, has_controller) || has_controller > 1) return false;
  if (has_controller != 0) {
    int32_t kind = -1;
    if (!read_s32(stream, kind) || kind < AI_FACTION_COMPUTER || kind > AI_FACTION_ASSISTANT) return false;
    HF_DELETE(controller);
    if (kind == AI_FACTION_SENATE) {
      AI_SENATE_FACTION* senate = HF_NEW(AI_SENATE_FACTION, this);
      controller = senate;
      if (WORLD* world = get_world()) world->senate = senate;
    } else {
      controller = HF_NEW(AI_FACTION, this, kind);
    }
    if (!controller->read(stream)) return false;
  }
  if (!marker(markers) || !read_s32(stream, economic_ai) || !read_s32(stream, military_ai)) return false;
  if (version >= 23 && !read_faction_word(stream, do_not_attack_faction)) return false;
  if (version >= 2 && !read_s32(stream, turns_value)) return false;

  bool any_family_root = false;
  uint32_t count = 0;
  if (!read_records(stream, any_family_root) || !marker(markers) || !read_characters(stream) ||
      !marker(markers) || !read_count16(stream, SAVED_ARMY_MINIMUM, count)) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    ARMY* army = HF_NEW(ARMY);
    armies.push_back(army);
    if (!army->read(stream)) return false;
  }
  for (std::vector<uint32_t>* list : {&links.settlements, &links.forts, &links.watchtowers, &links.ports}) {
    if (!marker(markers) || !read_links(stream, *list)) return false;
  }
  if (!marker(markers) || !read_s32(stream, turn_number)) return false;
  if (version <= 12) {
    int32_t ignored = 0;
    if (!read_s32(stream, ignored) || !read_s32(stream, ignored)) return false;
  }
  if (!read_s32(stream, state) || state < 0 || state > 3) return false;
  if (version < 18 && state == 0 && !is_slave_faction(*this) && !character_records.empty() &&
      !any_family_root)
    repair_family_root();

  // re_emergent: from 15 between its markers; 13 and 14 have the markers
  // alone; below 8 a byte stands in its place.
  if (!marker(markers)) return false;
  uint8_t ignored_byte = 0;
  if ((version >= 15 && !read_u8(stream, re_emergent)) || (version < 8 && !read_u8(stream, ignored_byte)))
    return false;
  if (!marker(markers)) return false;

  for (std::vector<SENATE_MISSION_IMPL*>* list : {&missions, &mission_history}) {
    if (!read_count32(stream, SAVED_MISSION_MINIMUM, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      SENATE_MISSION_IMPL* mission = nullptr;
      const int32_t answer = read_mission(stream, mission);
      if (answer == 0) return false;
      if (mission != nullptr) list->push_back(mission);
    }
  }
  if (!marker(markers) || !read_s32(stream, saved_word_a) || !read_s32(stream, saved_word_b) ||
      !marker(markers) || !read_links(stream, links.pending) || !marker(markers)) {
    return false;
  }
  if (version >= 4 && !read_links(stream, links.watched)) return false;
  if (!marker(markers) || !read_count32(stream, SAVED_RANKING_BYTES, count)) return false;
  ranking_history.assign(count, FACTION_RANKING());
  for (FACTION_RANKING& ranking : ranking_history) {
    for (float* value : {&ranking.score, &ranking.military, &ranking.production, &ranking.regions,
                         &ranking.treasury, &ranking.population}) {
      if (!read_f32(stream, *value)) return false;
    }
  }
  ranking_score = ranking_history.empty() ? 0.0f : ranking_history.back().score;

  if (version >= 3) {
    if (!marker(markers) || !read_s32(stream, battles_won) || !read_s32(stream, battles_lost)) return false;
    if (version >= 22 && !read_faction_word(stream, last_battle_opponent)) return false;
    battle_records.clear();
    if (version >= 21) {
      if (!marker(true) || !read_count32(stream, SAVED_BATTLE_RECORD_BYTES, count) ||
          count > faction_db().count())
        return false;
      battle_records.resize(count);
      for (FACTION_BATTLE_RECORD& record : battle_records) {
        if (!read_s32(stream, record.wins) || !read_s32(stream, record.losses) ||
            !read_s32(stream, record.last_result))
          return false;
      }
      if (!marker(true)) return false;
    } else {
      append_battle_records(static_cast<int32_t>(faction_db().count()));
    }
    if (!read_s32(stream, cooldown_a) || !read_s32(stream, cooldown_b)) return false;
  } else {
    battle_records.clear();
    append_battle_records(static_cast<int32_t>(faction_db().count()));
  }
  if (!read_u8(stream, assistant_flag_1) || !read_u8(stream, assistant_switch_a) ||
      !read_u8(stream, assistant_switch_b) || (version >= 7 && !read_u8(stream, assistant_switch_c)) ||
      !read_f32(stream, assistant_level) || !marker(true)) {
    return false;
  }
  if (!economics.read(stream) || !family.read(stream, version) || !marker(true)) return false;

  if (version >= 5) {
    uint32_t kind = 0;
    const uint32_t at = stream.position();
    if (!read_u32(stream, kind)) return false;
    if (kind != NO_WIN_CONDITION) {
      if (!stream.seek(at)) return false;
      WIN_CONDITION* condition = read_saved_win_condition(stream);
      if (condition == nullptr) return false;
      set_win_condition(condition);
    }
  }
  if (version >= 12 && !read_s32(stream, treasury_at_turn_start)) return false;
  if (version <= 12) {
    // Before superfactions were saved, factions 0 to 2 served faction 3.
    if (WORLD* world = get_world()) {
      for (int32_t member = 0; member < 3; ++member) world->add_superfaction_member(member, 3);
    }
  } else {
    if (!read_u32(stream, subfactions) || !read_faction_word(stream, superfaction)) return false;
    subfactions &= (1u << 21) - 1u;
    if (version < 20) {
      if (!read_inline_horde(stream, version)) return false;
    } else if (!read_u8(stream, is_horde) || !horde->read(stream)) {
      return false;
    }
  }
  saved_links = std::move(links);
  return true;
}

void FACTION::resolve_pointers() {
  leader = SAVE_POINTER_MAP::find_character_record(saved_links.leader);
  heir = SAVE_POINTER_MAP::find_character_record(saved_links.heir);
  capital = SAVE_POINTER_MAP::find_settlement(saved_links.capital);
  economics.resolve_pointers();
  family.resolve_pointers();
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) record->resolve_pointers();
  for (ARMY* army : armies) army->resolve_pointers();
  for (CHARACTER* character : characters) character->resolve_pointers();
  resolve_list(pending_characters, saved_links.pending, SAVE_POINTER_MAP::find_character);
  std::vector<CHARACTER*> watched;
  resolve_list(watched, saved_links.watched, SAVE_POINTER_MAP::find_character);
  watched_characters.clear();
  for (CHARACTER* character : watched)
    watched_characters.push_back(std::make_unique<WATCHED_CHARACTER>(character));
  resolve_list(settlements, saved_links.settlements, SAVE_POINTER_MAP::find_settlement);
  resolve_list(forts, saved_links.forts, SAVE_POINTER_MAP::find_fort);
  resolve_list(watchtowers, saved_links.watchtowers, SAVE_POINTER_MAP::find_watchtower);
  resolve_list(ports, saved_links.ports, SAVE_POINTER_MAP::find_port);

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

  if (controller != nullptr) {
    controller->finish_load();
    controller->set_personalities(economic_ai, military_ai);
    if (controller->kind == AI_FACTION_ASSISTANT) {
      controller->planner.set_switch_a(assistant_switch_a != 0);
      controller->planner.set_switch_b(assistant_switch_b != 0);
      controller->planner.set_switch_c(assistant_switch_c != 0);
      set_assistant_level(assistant_level);
    }
  }
}

void FACTION::resolve_missions_after_load() {
  for (SENATE_MISSION_IMPL* mission : missions) mission->resolve_after_load();
  for (SENATE_MISSION_IMPL* mission : mission_history) mission->resolve_after_load();
}

bool FACTION::write_fog_of_war(OUTPUT_FILE& file) const {
  bool ok = save_write_position_marker(file);
  ok = (fog_of_war != nullptr ? *fog_of_war : FOG_OF_WAR_TABLE()).write(file) && ok;
  return save_write_position_marker(file) && ok;
}

bool FACTION::read_fog_of_war(INPUT_STREAM& stream) {
  if (!save_check_position_marker(stream)) return false;
  std::shared_ptr<FOG_OF_WAR_TABLE> table = std::make_shared<FOG_OF_WAR_TABLE>();
  if (const WORLD_MAP* map = get_world_map()) table->resize(map->width, map->height);
  if (!table->read(stream) || !save_check_position_marker(stream)) return false;
  fog_of_war = std::move(table);
  return true;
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
