#include "game/shell/map_folders.h"

#include <string>

#include "game/battle/core/battle_setup_stand_in.h"
#include "game/campaign/world/campaign_header.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/shell/game_setup.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/input_file.h"

namespace {

constexpr char MAPS_FOLDER[] = "world/maps";
constexpr char CUSTOM_PREFIX[] = "custom/";
constexpr int CUSTOM_PREFIX_LENGTH = 7;

// "D/world/maps/<kind>/N/<file>".
UNISTRING description_path(const char* kind, const UNISTRING& name, const char* file) {
  const UNISTRING data = get_data_folder_wide();
  return UNISTRING::format(UNISTRING("%S/%s/%s/%S/%s"), &data, MAPS_FOLDER, kind, &name, file);
}

bool has_custom_prefix(const UNISTRING& name) { return name.begins_with(UNISTRING(CUSTOM_PREFIX)); }

std::string narrow_copy(const UNISTRING& text) { return std::string(unistring_to_narrow(text)); }

int32_t count_bits(uint32_t bits) {
  int32_t count = 0;
  for (; bits != 0; bits &= bits - 1) ++count;
  return count;
}

}  // namespace

bool is_plain_map_name(const UNISTRING& name) {
  int start = has_custom_prefix(name) ? CUSTOM_PREFIX_LENGTH : 0;
  const int length = name.length();
  if (length == start) return false;
  for (int i = start; i < length; ++i) {
    const char16_t c = name.char_at(i);
    if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
  }
  const UNISTRING rest = name.substring(start, length - start);
  return !rest.equals(UNISTRING(".")) && !rest.equals(UNISTRING(".."));
}

UNISTRING campaign_description_path(const UNISTRING& name) {
  return description_path("campaign", name, "descr_strat.txt");
}

UNISTRING win_conditions_path_of(const UNISTRING& name) {
  return description_path("campaign", name, "descr_win_conditions.txt");
}

UNISTRING battle_description_path(const UNISTRING& name) {
  return description_path("battle", name, "descr_battle.txt");
}

bool file_checksum_of(const UNISTRING& path, uint32_t& checksum) {
  INPUT_FILE file;
  if (!file.open(path, false)) return false;
  checksum = checksum_file(file);
  return true;
}

UNISTRING GAME_SETUP::map_folder() const {
  const char* kind = is_battle != 0 ? "battle" : "campaign";
  const char* custom = has_custom_prefix(name) ? "/custom" : "";
  const UNISTRING data = get_data_folder_wide();
  return UNISTRING::format(UNISTRING("%S/%s/%s%s"), &data, MAPS_FOLDER, kind, custom);
}

UNISTRING GAME_SETUP::map_name() const {
  if (!has_custom_prefix(name)) return name;
  return name.substring(CUSTOM_PREFIX_LENGTH, name.length() - CUSTOM_PREFIX_LENGTH);
}

UNISTRING GAME_SETUP::tournament_folder() const {
  if (is_tournament == 0) return UNISTRING();
  const UNISTRING data = get_data_folder_wide();
  return UNISTRING::format(UNISTRING("%S/%s/battle/tournaments"), &data, MAPS_FOLDER);
}

uint32_t GAME_SETUP::map_checksum_now() const {
  const UNISTRING folder = map_folder();
  const UNISTRING map = map_name();
  const UNISTRING data = get_data_folder_wide();
  uint32_t checksum = 0;
  if (!file_checksum_of(UNISTRING::format(UNISTRING("%S/%S/map.rwm"), &folder, &map), checksum) &&
      !file_checksum_of(UNISTRING::format(UNISTRING("%S/world/maps/base/map.rwm"), &data), checksum)) {
    return 0;
  }
  return checksum != 0 ? checksum : 1;
}

uint32_t GAME_SETUP::files_checksum_now() const {
  if (is_network_battle != 0) {
    uint32_t checksum = 0;
    if (network.map_file.length() == 0 || !file_checksum_of(network.map_file, checksum)) return 0;
    return checksum;
  }
  if (is_tournament != 0) {
    const UNISTRING folder = tournament_folder();
    return BATTLE_PRESET_MANAGER::tournament_checksum(
        UNISTRING::format(UNISTRING("%S/%S"), &folder, &tournament.file_name));
  }
  static const char* const FILES[] = {"/descr_battle.txt", "/descr_strat.txt", "/map.rwm", "/map.rbm",
                                      "/map.wfc"};
  const UNISTRING folder = map_folder();
  const UNISTRING map = map_name();
  uint32_t checksum = 0;
  for (const char* file : FILES) {
    uint32_t one = 0;
    if (file_checksum_of(UNISTRING::format(UNISTRING("%S/%S%s"), &folder, &map, file), one)) {
      checksum = sync_checksum_mix_int(checksum, static_cast<int32_t>(one));
    }
  }
  return checksum;
}

bool GAME_SETUP::files_exist() const {
  if (is_network_battle != 0) return true;
  if (is_tournament != 0) {
    const UNISTRING folder = tournament_folder();
    return file_exists_wide(UNISTRING::format(UNISTRING("%S/%S"), &folder, &tournament.file_name));
  }
  const UNISTRING folder = map_folder();
  const UNISTRING map = map_name();
  return is_directory(UNISTRING::format(UNISTRING("%S/%S"), &folder, &map));
}

void GAME_SETUP::set_up_by_name(const char* source, const char* map, bool battle, bool tournament_flag,
                                bool full) {
  if (full) {
    reset();
    version.set_current();
    check_mask = program_check_mask();
    options = GAME_OPTIONS();
  }
  valid = 0;
  const UNISTRING given = UNISTRING::construct_from_system_text(map);
  if (!is_plain_map_name(given)) return;
  if (battle) {
    descr_path = battle_description_path(given);
  } else {
    descr_path = campaign_description_path(given);
    win_conditions_path = win_conditions_path_of(given);
  }
  CAMPAIGN_HEADER header;
  if (!read_campaign_header(descr_path, header) || (header.map_type == 1) != battle) return;
  playable_count = static_cast<uint32_t>(count_bits(header.playable_factions.bits));
  if (battle) {
    WORLD_INFO info;
    if (!info.read_battle(get_data_folder_wide(), given)) return;
    playable_count = 0;
    for (const WORLD_INFO_FACTION& entry : info.factions) playable_count += entry.playable != 0 ? 1 : 0;
  }
  playable_factions = header.playable_factions;
  FACTION_SET others = header.playable_factions;
  others.invert();
  other_factions.bits = others.bits & header.all_factions.bits;
  source_name = UNISTRING(source != nullptr ? source : "");
  title = UNISTRING();
  name = given;
  is_battle = battle ? 1 : 0;
  is_tournament = tournament_flag ? 1 : 0;
  valid = 1;
  if (full) {
    map_checksum = map_checksum_now();
    files_checksum = files_checksum_now();
  }
  if (front_end_flags.mode_byte == 0) no_recording = (is_battle != 0 && header.has_script != 0) ? 1 : 0;
}

void GAME_SETUP::set_up_network_battle(const NETWORK_GAME_SETTINGS& settings, const UNISTRING& source) {
  reset();
  valid = 0;
  if (settings.used == 0) return;
  version.set_current();
  check_mask = program_check_mask();
  if (!is_plain_map_name(settings.map_name)) return;
  descr_path = settings.is_campaign != 0 ? campaign_description_path(settings.map_name)
                                         : battle_description_path(settings.map_name);
  CAMPAIGN_HEADER header;
  if (!read_campaign_header(descr_path, header)) return;
  if ((header.map_type == 0 && settings.is_campaign == 0) || (header.map_type == 1 && settings.is_campaign != 0))
    return;
  // Every faction allows custom battles until the faction database reads
  // its "custom_battle_availability" entries.
  playable_factions.set_all();
  FACTION_SET others = playable_factions;
  others.invert();
  other_factions = others;
  source_name = source;
  title = UNISTRING();
  name = settings.map_name;
  options = GAME_OPTIONS();
  playable_count = settings.max_value;
  is_network_battle = 1;
  is_battle = settings.is_campaign == 0 ? 1 : 0;
  network = settings;
  map_checksum = map_checksum_now();
  files_checksum = files_checksum_now();
  valid = 1;
}

void GAME_SETUP::set_up_tournament(const UNISTRING& source, const TOURNAMENT_ENTRY& entry, uint32_t pick,
                                   bool full) {
  valid = 0;
  if (entry.used == 0) return;
  if (full) {
    reset();
    version.set_current();
    check_mask = program_check_mask();
    map_checksum = 0;
    files_checksum = 0;
  }
  if (!is_plain_map_name(entry.file_name) || has_custom_prefix(entry.file_name)) return;
  playable_factions = FACTION_SET();
  other_factions.set_all();
  source_name = source;
  title = UNISTRING();
  name = entry.file_name;
  playable_count = entry.playable_count;
  is_tournament = 1;
  is_battle = 0;
  tournament = entry;
  tournament.pick = pick;
  UNISTRING path("world/maps/battle/tournaments/");
  path.append(entry.file_name);
  resolve_data_path_unistring(path);
  SCRIPT_READER reader(path);
  if (reader.data() == nullptr) return;
  UNISTRING tournament_title;
  bool more = !(reader.at_line_end() || reader.at_separator()) || reader.next_line();
  if (more && reader.is_keyword("tournament_name")) {
    reader.next_token();
    const char* rest = reader.read_rest_of_line();
    tournament_title = UNISTRING(rest != nullptr ? rest : "");
    more = reader.next_line();
  }
  UNISTRING battles[TOURNAMENT_MAX_BATTLES];
  int32_t count = 0;
  for (; more && count < TOURNAMENT_MAX_BATTLES; more = reader.next_line()) {
    const char* field = reader.read_rest_of_line();
    battles[count++] = UNISTRING(field != nullptr ? field : "");
  }
  if (count == 0) return;
  const UNISTRING chosen = battles[pick % static_cast<uint32_t>(count)];
  set_up_by_name(narrow_copy(source).c_str(), narrow_copy(chosen).c_str(), true, true, full);
  title = tournament_title;
}
