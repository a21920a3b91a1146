#include "game/front_end/front_end_flags_stand_in.h"

#include <cstdlib>

#include "game/front_end/shared_text.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

FRONT_END_FLAGS front_end_flags;

int32_t front_end_game_mode() { return front_end_flags.game_mode; }

namespace {

FRONT_END_LOAD_GAME* load_game_handler = nullptr;

// Reads the lines of one faction list up to its "end"; false when the data
// ends first.
bool read_faction_list(SCRIPT_READER& reader, uint8_t playable, std::vector<WORLD_INFO_FACTION>& out) {
  while (reader.next_line()) {
    if (reader.is_keyword("end")) return true;
    WORLD_INFO_FACTION entry;
    entry.faction = faction_index_from_name(reader.read_word());
    entry.playable = playable;
    out.push_back(entry);
  }
  return false;
}

}  // namespace

bool WORLD_INFO::read_battle(const UNISTRING& data_folder, const UNISTRING& battle_name) {
  factions.clear();
  UNISTRING path = data_folder;
  path.append_text("/world/maps/battle/");
  path.append(battle_name);
  path.append_text("/descr_battle.txt");
  SCRIPT_READER reader(path);
  if (reader.data() == nullptr) return false;
  bool seen_playable = false;
  while (reader.next_line()) {
    if (reader.is_keyword("playable")) {
      if (!read_faction_list(reader, 1, factions)) return false;
      seen_playable = true;
    } else if (reader.is_keyword("unlockable") || reader.is_keyword("nonplayable")) {
      if (!read_faction_list(reader, 0, factions)) return false;
    }
  }
  return seen_playable;
}

UNISTRING signed_year_text(int32_t year) {
  UNISTRING text = shared_text(year >= 0 ? 182 : 181);
  text.append_text_char(' ');
  const uint32_t magnitude = year >= 0 ? static_cast<uint32_t>(year) : 0u - static_cast<uint32_t>(year);
  text.append(UNISTRING::construct_from_unsigned(magnitude));
  return text;
}

void FRONT_END_LOAD_GAME::update() {
  ++runs;
  last_result = load != nullptr && load(file_name);
}

FRONT_END_LOAD_GAME* get_front_end_load_game() {
  if (load_game_handler == nullptr) {
    static FRONT_END_LOAD_GAME handler;
    load_game_handler = &handler;
  }
  return load_game_handler;
}

void front_end_flags_reset() {
  front_end_flags = FRONT_END_FLAGS();
  FRONT_END_LOAD_GAME* handler = get_front_end_load_game();
  handler->file_name = UNISTRING();
  handler->runs = 0;
  handler->last_result = false;
}
