#include "game/shell/game_setup.h"


#include "game/front_end/front_end_flags_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/shell/shell_options.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/core_clock.h"

CHECK_LOG_SETTINGS program_check_log_settings;
uint8_t game_options_default_desync = 0;

namespace {

// Folded into the build value before the build's date and time.
constexpr uint32_t BUILD_VALUE_CONSTANTS[] = {0x56414C44u, 0x52454321u, 1024u, 0x91u};

uint32_t fold_text(uint32_t running, const char* text) {
  for (; *text != '\0'; ++text) running = sync_checksum_mix(running, static_cast<uint8_t>(*text));
  return running;
}

struct SWITCH_BIT {
  uint8_t GAME_OPTIONS::*member;
  uint32_t bit;
};

// The stream word's bit of each switch.
constexpr SWITCH_BIT SWITCH_BITS[] = {
    {&GAME_OPTIONS::fog_of_war, 0},
    {&GAME_OPTIONS::morale, 1},
    {&GAME_OPTIONS::fatigue, 2},
    {&GAME_OPTIONS::limited_ammo, 3},
    {&GAME_OPTIONS::supply, 4},
    {&GAME_OPTIONS::restrict_camera, 5},
    {&GAME_OPTIONS::battle_camera_is_zero, 6},
    {&GAME_OPTIONS::switch_15, 7},
    {&GAME_OPTIONS::disable_events, 8},
    {&GAME_OPTIONS::no_campaign_battle_time_limit, 9},
    {&GAME_OPTIONS::switch_16, 10},
    {&GAME_OPTIONS::switch_14, 11},
    {&GAME_OPTIONS::desync_check, 12},
};

}  // namespace

uint32_t program_build_value() {
  static const uint32_t value = [] {
    uint32_t running = 0;
    for (uint32_t constant : BUILD_VALUE_CONSTANTS) running = sync_checksum_mix(running, constant);
    running = fold_text(running, __DATE__);
    return fold_text(running, __TIME__);
  }();
  return value;
}

void GAME_VERSION::set_current() {
  version_kind = 4;
  build_a = 1024;
  build_b = 1024;
  build_value = program_build_value();
}

bool GAME_VERSION::equals(const GAME_VERSION& other) const {
  return build_b == other.build_b && build_value == other.build_value;
}

const char* GAME_VERSION::edition_name() const {
  if (edition == 0) return "Kesh";
  if (edition == 1) return "VOSK";
  return "Unknown";
}

int32_t GAME_VERSION::major() const { return (version_digits & 15) != 0 ? version_digits & 15 : 1; }

int32_t GAME_VERSION::minor() const { return (version_digits & 15) != 0 ? version_digits >> 4 : 2; }

const GAME_VERSION& program_game_version() {
  static const GAME_VERSION version = [] {
    GAME_VERSION made;
    made.set_current();
    return made;
  }();
  return version;
}

GAME_OPTIONS::GAME_OPTIONS() {
  if (front_end_flags.prologue != 0) {
    unit_scale = 1.0f;
    morale = fatigue = limited_ammo = supply = restrict_camera = fog_of_war = desync_check = 1;
    battle_camera_is_zero = disable_events = switch_15 = no_campaign_battle_time_limit = 0;
    return;
  }
  const PLAYER_PREFERENCES& p = player_preferences;
  float scale = static_cast<float>(p.unit_size) * 0.025f;
  if (scale < 0.33f) scale = 0.33f;
  if (scale > 4.0f) scale = 4.0f;
  unit_scale = scale;
  morale = p.morale;
  fatigue = p.fatigue;
  limited_ammo = p.limited_ammo;
  supply = p.supply;
  restrict_camera = p.restrict_camera;
  fog_of_war = p.fog_of_war;
  disable_events = p.disable_events;
  no_campaign_battle_time_limit = p.no_campaign_battle_time_limit;
  battle_camera_is_zero = p.default_battle_camera == 0 ? 1 : 0;
  desync_check = (p.desync != 0 || game_options_default_desync != 0) ? 1 : 0;
  switch_15 = p.option_check_box;
  value_b = p.option_list_choice;
}

uint32_t GAME_OPTIONS::switch_word() const {
  uint32_t word = 0;
  for (const SWITCH_BIT& entry : SWITCH_BITS) {
    if (this->*entry.member != 0) word |= 1u << entry.bit;
  }
  return word;
}

void GAME_OPTIONS::set_switch_word(uint32_t word, uint32_t bit_count) {
  for (const SWITCH_BIT& entry : SWITCH_BITS) {
    if (entry.bit < bit_count) {
      this->*entry.member = (word >> entry.bit & 1) != 0 ? 1 : 0;
    } else if (entry.member != &GAME_OPTIONS::switch_14 && entry.member != &GAME_OPTIONS::switch_16) {
      this->*entry.member = 0;
    }
  }
}

NETWORK_GAME_SETTINGS::NETWORK_GAME_SETTINGS() : map_name(default_campaign) {}

void NETWORK_GAME_SETTINGS::set(const NETWORK_GAME_SETTINGS& values) {
  if (&values != this) *this = values;
  used = 1;
  is_campaign = 1;
  if (battle_kind != 6 && value_10 == 21) value_10 = 0;
}

void TOURNAMENT_ENTRY::set(const UNISTRING& name, uint32_t playable, uint32_t chosen) {
  used = 1;
  file_name = name;
  playable_count = playable;
  pick = chosen;
}

uint32_t program_check_mask() {
  return program_check_log_settings.use_check_mask != 0 ? program_check_log_settings.check_mask
                                                        : DEFAULT_CHECK_MASK;
}

GAME_SETUP::GAME_SETUP() { reset(); }

void GAME_SETUP::reset() {
  valid = 0;
  data_fingerprint.compute();
  options = GAME_OPTIONS();
  version = GAME_VERSION();
  source_name = UNISTRING();
  descr_path = UNISTRING();
  win_conditions_path = UNISTRING();
  is_battle = 0;
  playable_factions = FACTION_SET();
  other_factions = FACTION_SET();
  is_network_battle = 0;
  is_tournament = 0;
  map_checksum = 0;
  files_checksum = 0;
  no_recording = 0;
  battle_world = BATTLE_WORLD_SETUP();
  playable_count = 8;
  const uint32_t sum = static_cast<uint32_t>(calendar_time_now()) + clock_elapsed_milliseconds();
  seed = sum != 0 ? sum : FALLBACK_SEED;
}

int32_t GAME_SETUP::check_compatibility(uint32_t* map_checksum_out, uint32_t* files_checksum_out) const {
  if (!version.equals(program_game_version())) return 0;
  DATA_FINGERPRINT here;
  here.compute();
  if (!data_fingerprint.data_folder.equals(here.data_folder)) return 1;
  for (int i = 0; i < 4; ++i) {
    if (data_fingerprint.values[i] != here.values[i]) return 2;
  }
  const uint32_t map_now = map_checksum_now();
  if (map_checksum_out != nullptr) *map_checksum_out = map_now;
  if (map_now != map_checksum) return 3;
  if (!files_exist()) return 4;
  const uint32_t files_now = files_checksum_now();
  if (files_checksum_out != nullptr) *files_checksum_out = files_now;
  if (files_now != files_checksum) return 5;
  return 6;
}

void GAME_SETUP_SLOT::reset_all(GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], FACTION_SET used,
                                FACTION_SET human) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    slots[i].clear();
    if (!used.contains(i)) continue;
    slots[i].used = 1;
    slots[i].human = human.contains(i) ? 1 : 0;
    slots[i].faction = i;
  }
}

FACTION_SET GAME_SETUP_SLOT::human_faction_bits(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]) {
  FACTION_SET set;
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    if (slots[i].used != 0 && slots[i].human != 0) set.add(slots[i].faction);
  }
  return set;
}

FACTION_SET GAME_SETUP_SLOT::used_faction_bits(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]) {
  FACTION_SET set;
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    if (slots[i].used != 0) set.add(slots[i].faction);
  }
  return set;
}

int32_t GAME_SETUP_SLOT::human_count(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]) {
  int32_t count = 0;
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i)
    count += (slots[i].used != 0 && slots[i].human != 0) ? 1 : 0;
  return count;
}

int32_t GAME_SETUP_SLOT::slot_of_faction(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT],
                                         int32_t faction) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    if (slots[i].used != 0 && slots[i].faction == faction) return i;
  }
  return GAME_SETUP_NO_SLOT;
}

uint32_t GAME_SETUP_SLOT::slot_value_b_of_player(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT],
                                                 int32_t player) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    if (slots[i].used != 0 && slots[i].player_number == player) return slots[i].slot_value_b;
  }
  return 4;
}

UNISTRING data_fingerprint_mod_folder(const DATA_FINGERPRINT& fingerprint) {
  const UNISTRING& folder = fingerprint.data_folder;
  if (folder.equals(UNISTRING("data"))) return UNISTRING();
  if (folder.length() >= 5 && folder.ends_with(UNISTRING("/data")))
    return folder.substring(0, folder.length() - 5);
  return folder;
}
