#include "game/shell/setup_stream.h"

#include <cstring>
#include <initializer_list>

#include "game/campaign/world/campaign_header.h"
#include "game/multiplayer/lobby_packet_stream.h"
#include "game/util/text/byte_form.h"
#include "game/shell/data_paths.h"
#include "game/shell/map_folders.h"
#include "game/util/text/stream_utils.h"
#include "game/util/sync_checksum.h"

namespace {

constexpr char CUSTOM_MAP_FOLDER[] = "/world/maps/custom/";
constexpr char CUSTOM_MAP_FILE[] = "/map.wfc";

uint32_t float_bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float bits_float(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The combined value of the four values, as DATA_FINGERPRINT::compute makes it.
void combine_fingerprint(DATA_FINGERPRINT& fingerprint) {
  fingerprint.combined = fingerprint.values[0];
  for (int i = 1; i < 4; ++i) {
    fingerprint.combined =
        sync_checksum_mix_int(fingerprint.combined, static_cast<int32_t>(fingerprint.values[i]));
  }
}

bool read_flag(INPUT_STREAM& stream, uint8_t& flag) {
  uint8_t byte;
  if (!read_u8(stream, byte)) return false;
  flag = byte == 1 ? 1 : 0;
  return true;
}

bool read_i32(INPUT_STREAM& stream, int32_t& value) {
  uint32_t bits;
  if (!read_u32(stream, bits)) return false;
  value = static_cast<int32_t>(bits);
  return true;
}

void write_version(OUTPUT_FILE& file, const GAME_VERSION& version) {
  write_u32(file, version.build_a);
  write_u32(file, version.build_b);
  write_u8(file, version.version_kind);
  write_u8(file, version.edition);
  write_u8(file, version.version_digits);
  write_u8(file, version.spare);
  write_u32(file, version.build_value);
}

bool read_version(INPUT_STREAM& stream, GAME_VERSION& version) {
  return read_u32(stream, version.build_a) && read_u32(stream, version.build_b) &&
         read_u8(stream, version.version_kind) && read_u8(stream, version.edition) &&
         read_u8(stream, version.version_digits) && read_u8(stream, version.spare) &&
         read_u32(stream, version.build_value);
}

// Option forms: 3 current (16 bytes), 2 scale and 10 switch bits, 1 scale
// and 9 switch bits.
bool read_game_options(INPUT_STREAM& stream, GAME_OPTIONS& options, int form) {
  uint32_t scale, word;
  if (!read_u32(stream, scale)) return false;
  if (form == 3 && !(read_u32(stream, options.value_a) && read_u32(stream, options.value_b))) return false;
  if (!read_u32(stream, word)) return false;
  options.unit_scale = bits_float(scale);
  options.set_switch_word(word, form == 3 ? 13u : form == 2 ? 10u : 9u);
  return true;
}

void write_network_settings(OUTPUT_FILE& file, const NETWORK_GAME_SETTINGS& settings) {
  write_u8(file, NETWORK_SETTINGS_STREAM_VERSION);
  write_unistring(file, settings.map_name);
  write_unistring(file, settings.map_file);
  for (uint32_t value :
       {settings.value_0, settings.max_value, settings.funds, static_cast<uint32_t>(settings.limit),
        settings.value_4, settings.value_11, settings.value_12, settings.battle_kind}) {
    write_u32(file, value);
  }
  write_u8(file, settings.flag_b);
  write_u32(file, settings.value_10);
  for (uint32_t value : {static_cast<uint32_t>(settings.value_6), settings.value_7, settings.value_8,
                         settings.value_9, settings.value_15, settings.value_16}) {
    write_u32(file, value);
  }
  write_u8(file, settings.is_campaign);
  write_u32(file, settings.value_13);
  write_u32(file, settings.value_14);
}

bool read_network_settings(INPUT_STREAM& stream, NETWORK_GAME_SETTINGS& settings) {
  uint8_t version;
  if (!read_u8(stream, version) || version < 1 || version > 3) return false;
  if (!read_unistring(stream, settings.map_name)) return false;
  settings.map_file = UNISTRING();
  if (version == 3 && !read_unistring(stream, settings.map_file)) return false;
  settings.used = 1;
  settings.value_12 = 0;
  bool ok = read_u32(stream, settings.value_0) && read_u32(stream, settings.max_value) &&
            read_u32(stream, settings.funds) && read_i32(stream, settings.limit) &&
            read_u32(stream, settings.value_4) && read_u32(stream, settings.value_11) &&
            (version == 1 || read_u32(stream, settings.value_12)) && read_u32(stream, settings.battle_kind) &&
            read_flag(stream, settings.flag_b) && read_u32(stream, settings.value_10) &&
            read_i32(stream, settings.value_6) && read_u32(stream, settings.value_7) &&
            read_u32(stream, settings.value_8) && read_u32(stream, settings.value_9) &&
            read_u32(stream, settings.value_15) && read_u32(stream, settings.value_16) &&
            read_flag(stream, settings.is_campaign) && read_u32(stream, settings.value_13) &&
            read_u32(stream, settings.value_14);
  return ok && is_plain_map_name(settings.map_name);
}

// The description path of a set-up read from outside, under this machine's
// data folder; false when its name may not name a map folder.
bool rebuild_description_path(GAME_SETUP& setup) {
  if (!is_plain_map_name(setup.name)) return false;
  setup.descr_path =
      setup.is_battle != 0 ? battle_description_path(setup.name) : campaign_description_path(setup.name);
  return true;
}

}  // namespace

void write_game_options(OUTPUT_FILE& file, const GAME_OPTIONS& options) {
  write_u32(file, float_bits(options.unit_scale));
  write_u32(file, options.value_a);
  write_u32(file, options.value_b);
  write_u32(file, options.switch_word());
}

bool write_game_setup(OUTPUT_FILE& file, const GAME_SETUP& setup) {
  if (setup.valid == 0 || (setup.is_network_battle != 0 && setup.network.used == 0)) return false;
  write_u8(file, GAME_SETUP_STREAM_VERSION);
  write_unistring(file, setup.data_fingerprint.data_folder);
  for (uint32_t value : setup.data_fingerprint.values) write_u32(file, value);
  write_version(file, setup.version);
  write_u32(file, setup.map_checksum);
  write_u32(file, setup.files_checksum);
  write_u32(file, setup.seed);
  write_u32(file, setup.check_mask);
  write_unistring(file, setup.source_name);
  write_unistring(file, setup.name);
  write_unistring(file, setup.title);
  write_u8(file, setup.is_battle);
  write_game_options(file, setup.options);
  write_u32(file, setup.playable_factions.bits);
  write_u32(file, setup.other_factions.bits);
  write_u32(file, setup.playable_count);
  write_u32(file, 8);
  write_u32(file, 0);
  write_u32(file, 0);
  write_u8(file, setup.is_network_battle);
  if (setup.is_network_battle != 0) write_network_settings(file, setup.network);
  write_u8(file, setup.no_recording);
  return !file.has_error();
}

bool read_game_setup(INPUT_STREAM& stream, GAME_SETUP& setup) {
  uint8_t version;
  if (!read_u8(stream, version) || version < 1 || version > GAME_SETUP_STREAM_VERSION) return false;
  DATA_FINGERPRINT& fingerprint = setup.data_fingerprint;
  if (!read_unistring(stream, fingerprint.data_folder)) return false;
  for (uint32_t& value : fingerprint.values) {
    if (!read_u32(stream, value)) return false;
  }
  combine_fingerprint(fingerprint);
  if (version >= 2 && !read_version(stream, setup.version)) return false;
  setup.map_checksum = 0;
  if (version >= 3 && !read_u32(stream, setup.map_checksum)) return false;
  if (!(read_u32(stream, setup.files_checksum) && read_u32(stream, setup.seed) &&
        read_u32(stream, setup.check_mask))) {
    return false;
  }
  if (!read_unistring(stream, setup.source_name) || !read_unistring(stream, setup.name)) return false;
  setup.title = UNISTRING();
  if (version >= 6 && !read_unistring(stream, setup.title)) return false;
  if (!read_flag(stream, setup.is_battle)) return false;
  const int form = version >= 5 ? 3 : version == 4 ? 2 : 1;
  uint32_t ignored;
  if (!read_game_options(stream, setup.options, form) || !read_u32(stream, setup.playable_factions.bits) ||
      !read_u32(stream, setup.other_factions.bits) || !read_u32(stream, setup.playable_count) ||
      !read_u32(stream, ignored) || !read_u32(stream, ignored) || !read_u32(stream, ignored)) {
    return false;
  }
  if (!read_flag(stream, setup.is_network_battle)) return false;
  if (setup.is_network_battle != 0 && !read_network_settings(stream, setup.network)) return false;
  setup.no_recording = 0;
  if (version == 7 && !read_flag(stream, setup.no_recording)) return false;
  if (!rebuild_description_path(setup)) return false;
  setup.valid = 1;
  return true;
}

bool write_slot_array(OUTPUT_FILE& file, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]) {
  write_u8(file, SLOT_ARRAY_STREAM_VERSION);
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    const GAME_SETUP_SLOT& slot = slots[i];
    write_u32(file, slot.slot_value_a);
    write_u32(file, slot.slot_value_b);
    write_u8(file, slot.used);
    write_u8(file, slot.human);
    write_u32(file, static_cast<uint32_t>(slot.alliance));
    slot.battle.write(file);
    write_u32(file, static_cast<uint32_t>(slot.faction));
    write_u32(file, static_cast<uint32_t>(slot.player_number));
    write_unistring(file, slot.player_name);
  }
  return !file.has_error();
}

bool read_slot_array(INPUT_STREAM& stream, GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) slots[i].clear();
  uint8_t version;
  if (!read_u8(stream, version)) return false;
  if (version == 0) {
    if (!stream.put_back(version)) return false;
    version = 1;
  }
  if (version > SLOT_ARRAY_STREAM_VERSION) return false;
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    GAME_SETUP_SLOT& slot = slots[i];
    if (version == 1) {
      if (!read_u32(stream, slot.slot_value_a)) return false;
      slot.slot_value_b = slot.slot_value_a;
    } else if (!read_u32(stream, slot.slot_value_a) || !read_u32(stream, slot.slot_value_b)) {
      return false;
    }
    if (!read_flag(stream, slot.used) || !read_flag(stream, slot.human) || !read_i32(stream, slot.alliance) ||
        !slot.battle.read(stream)) {
      return false;
    }
    if (version >= 3) {
      if (!read_i32(stream, slot.faction) || !read_i32(stream, slot.player_number)) return false;
    } else {
      slot.faction = i;
      slot.player_number = 0;
    }
    if (version == 4 && !read_unistring(stream, slot.player_name)) return false;
  }
  return true;
}

void RECORDED_SETUP::set_from_game(const GAME_SETUP& game, const GAME_OPTIONS& game_options,
                                   const GAME_SETUP_SLOT* game_slots, uint32_t local,
                                   const CAMPAIGN_OPTIONS& game_campaign_options, uint32_t replay,
                                   uint32_t game_season, int32_t game_year) {
  setup.copy(game);
  options = game_options;
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) slots[i] = game_slots[i];
  local_slot = local;
  campaign_options = game_campaign_options;
  is_replay = replay;
  season = game_season;
  year = game_year;
  format_version = RECORDED_SETUP_FORMAT;
  finished = 1;
  read_ok = 1;
}

bool RECORDED_SETUP::write(OUTPUT_FILE& file) const {
  write_u8(file, static_cast<uint8_t>((format_version & 0x7F) | RECORDED_SETUP_UNFINISHED));
  if (!write_game_setup(file, setup)) return false;
  write_game_options(file, options);
  write_slot_array(file, slots);
  write_u8(file, static_cast<uint8_t>(local_slot));
  write_u8(file, static_cast<uint8_t>(season));
  write_u8(file, static_cast<uint8_t>(is_replay));
  write_u32(file, static_cast<uint32_t>(year));
  for (uint8_t value :
       {campaign_options.strip_unit_ability_text, campaign_options.ai_can_win_campaign,
        campaign_options.prebattle_night_battle_tickbox, campaign_options.defeat_movie_vosk_style,
        campaign_options.ancillary_ui_vosk_style, campaign_options.defeat_text_vosk_style}) {
    write_u8(file, value);
  }
  return !file.has_error();
}

bool RECORDED_SETUP::read(INPUT_STREAM& stream) {
  read_ok = 0;
  uint8_t header;
  if (!read_u8(stream, header)) return false;
  format_version = header & 0x7F;
  finished = (header & RECORDED_SETUP_UNFINISHED) == 0 ? 1 : 0;
  if (format_version < 1 || format_version > RECORDED_SETUP_FORMAT) return false;
  if (!read_game_setup(stream, setup)) return false;
  if (format_version >= 2 && !read_game_options(stream, options, 3)) return false;
  if (!read_slot_array(stream, slots)) return false;
  uint8_t local, season_byte, replay_byte;
  if (!read_u8(stream, local) || !read_u8(stream, season_byte) || !read_u8(stream, replay_byte) ||
      !read_i32(stream, year)) {
    return false;
  }
  local_slot = local;
  season = season_byte;
  is_replay = replay_byte;
  if (format_version <= 2) local_slot = static_cast<uint32_t>(GAME_SETUP_SLOT::slot_of_faction(slots, local));
  if (format_version == RECORDED_SETUP_FORMAT) {
    uint8_t values[6];
    for (uint8_t& value : values) {
      if (!read_u8(stream, value)) return false;
    }
    uint8_t* members[6] = {
        &campaign_options.strip_unit_ability_text,        &campaign_options.ai_can_win_campaign,
        &campaign_options.prebattle_night_battle_tickbox, &campaign_options.defeat_movie_vosk_style,
        &campaign_options.ancillary_ui_vosk_style,        &campaign_options.defeat_text_vosk_style};
    for (int i = 0; i < 6; ++i) *members[i] = values[i] != 0 ? 1 : 0;
  } else {
    CAMPAIGN_HEADER header_record;
    campaign_options =
        read_campaign_header(setup.descr_path, header_record) ? header_record.features : CAMPAIGN_OPTIONS();
  }
  read_ok = 1;
  return true;
}

bool write_data_fingerprint_packet(LOBBY_PACKET_STREAM& packet, const DATA_FINGERPRINT& fingerprint) {
  bool ok = packet.write_text(fingerprint.data_folder);
  for (uint32_t value : fingerprint.values) ok = ok && packet.write_card32(value);
  return ok;
}

bool read_data_fingerprint_packet(LOBBY_PACKET_STREAM& packet, DATA_FINGERPRINT& fingerprint) {
  if (!packet.read_text(fingerprint.data_folder)) return false;
  for (uint32_t& value : fingerprint.values) {
    if (!packet.read_card32(value)) return false;
  }
  combine_fingerprint(fingerprint);
  return true;
}

namespace {

bool write_byte(LOBBY_PACKET_STREAM& packet, uint32_t value) {
  const uint8_t byte = static_cast<uint8_t>(value);
  return packet.write_bytes(&byte, 1);
}

bool read_byte(LOBBY_PACKET_STREAM& packet, uint32_t& value) {
  uint8_t byte;
  if (!packet.read_bytes(&byte, 1)) return false;
  value = byte;
  return true;
}

bool read_flag_byte(LOBBY_PACKET_STREAM& packet, uint8_t& flag) {
  uint8_t byte;
  if (!packet.read_bytes(&byte, 1)) return false;
  flag = byte == 1 ? 1 : 0;
  return true;
}

bool write_options_packet(LOBBY_PACKET_STREAM& packet, const GAME_OPTIONS& options) {
  return packet.write_card32(float_bits(options.unit_scale)) && packet.write_card32(options.value_a) &&
         packet.write_card32(options.value_b) && packet.write_card32(options.switch_word()) &&
         packet.write_card32(float_bits(options.scale_b));
}

bool read_options_packet(LOBBY_PACKET_STREAM& packet, GAME_OPTIONS& options) {
  uint32_t scale, word, scale_b;
  if (!(packet.read_card32(scale) && packet.read_card32(options.value_a) &&
        packet.read_card32(options.value_b) && packet.read_card32(word) && packet.read_card32(scale_b))) {
    return false;
  }
  options.unit_scale = bits_float(scale);
  options.set_switch_word(word, 13);
  options.scale_b = bits_float(scale_b);
  return true;
}

// The custom map folder prefix under this machine's data folder.
UNISTRING custom_map_prefix() {
  UNISTRING prefix = get_data_folder_wide();
  prefix.append_text(CUSTOM_MAP_FOLDER);
  return prefix;
}

}  // namespace

bool write_network_settings_packet(LOBBY_PACKET_STREAM& packet, const NETWORK_GAME_SETTINGS& settings) {
  if (settings.used == 0) return false;
  const UNISTRING prefix = custom_map_prefix();
  const UNISTRING suffix(CUSTOM_MAP_FILE);
  UNISTRING map_text;
  const int length = settings.map_file.length();
  if (length > prefix.length() + suffix.length() && settings.map_file.begins_with(prefix) &&
      settings.map_file.ends_with(suffix)) {
    map_text = settings.map_file.substring(prefix.length(), length - prefix.length() - suffix.length());
  } else {
    map_text = UNISTRING("!");
    map_text.append(settings.map_file);
  }
  return packet.write_text(settings.map_name) && packet.write_text(map_text) &&
         write_byte(packet, settings.value_0) && write_byte(packet, settings.max_value) &&
         packet.write_card32(settings.funds) && write_byte(packet, static_cast<uint32_t>(settings.limit)) &&
         packet.write_card32(settings.value_4) && write_byte(packet, settings.value_11) &&
         write_byte(packet, settings.value_12) && write_byte(packet, settings.battle_kind) &&
         write_byte(packet, settings.flag_b) && write_byte(packet, settings.value_10) &&
         write_byte(packet, settings.value_7) && write_byte(packet, settings.value_9) &&
         write_byte(packet, settings.value_8) &&
         write_byte(packet, static_cast<uint32_t>(settings.value_6)) &&
         packet.write_card32(settings.value_15) && packet.write_card32(settings.value_16) &&
         write_byte(packet, settings.is_campaign) && packet.write_card32(settings.value_13) &&
         packet.write_card32(settings.value_14) && write_byte(packet, settings.flag_c);
}

bool read_network_settings_packet(LOBBY_PACKET_STREAM& packet, NETWORK_GAME_SETTINGS& settings) {
  UNISTRING map_text;
  uint32_t limit, value_6;
  bool ok = packet.read_text(settings.map_name) && packet.read_text(map_text) &&
            read_byte(packet, settings.value_0) && read_byte(packet, settings.max_value) &&
            packet.read_card32(settings.funds) && read_byte(packet, limit) &&
            packet.read_card32(settings.value_4) && read_byte(packet, settings.value_11) &&
            read_byte(packet, settings.value_12) && read_byte(packet, settings.battle_kind) &&
            read_flag_byte(packet, settings.flag_b) && read_byte(packet, settings.value_10) &&
            read_byte(packet, settings.value_7) && read_byte(packet, settings.value_9) &&
            read_byte(packet, settings.value_8) && read_byte(packet, value_6) &&
            packet.read_card32(settings.value_15) && packet.read_card32(settings.value_16) &&
            read_flag_byte(packet, settings.is_campaign) && packet.read_card32(settings.value_13) &&
            packet.read_card32(settings.value_14) && read_flag_byte(packet, settings.flag_c);
  if (!ok || !is_plain_map_name(settings.map_name)) return false;
  settings.limit = static_cast<int32_t>(limit);
  settings.value_6 = static_cast<int32_t>(value_6);
  if (map_text.length() > 0 && map_text.char_at(0) == u'!') {
    // A full path from a peer names no file here: only the empty one passes.
    if (map_text.length() != 1) return false;
    settings.map_file = UNISTRING();
  } else {
    if (!is_plain_map_name(map_text) || map_text.begins_with(UNISTRING("custom/"))) return false;
    settings.map_file = custom_map_prefix();
    settings.map_file.append(map_text);
    settings.map_file.append_text(CUSTOM_MAP_FILE);
  }
  settings.used = 1;
  return true;
}

bool write_game_setup_packet(LOBBY_PACKET_STREAM& packet, const GAME_SETUP& setup) {
  if (setup.valid == 0) return false;
  const GAME_VERSION& v = setup.version;
  bool ok = packet.write_card32(v.build_a) && packet.write_card32(v.build_b) &&
            write_byte(packet, v.version_kind) && write_byte(packet, v.edition) &&
            write_byte(packet, v.version_digits) && write_byte(packet, v.spare) &&
            packet.write_card32(v.build_value) && packet.write_card32(setup.map_checksum) &&
            packet.write_card32(setup.files_checksum) && packet.write_card32(setup.seed) &&
            packet.write_card32(setup.check_mask) && write_byte(packet, setup.is_battle) &&
            write_byte(packet, setup.is_network_battle) && write_byte(packet, setup.is_tournament);
  if (!ok) return false;
  if (setup.is_network_battle != 0) {
    if (!write_network_settings_packet(packet, setup.network)) return false;
  } else {
    if (setup.is_tournament != 0) {
      const TOURNAMENT_ENTRY& t = setup.tournament;
      if (t.used == 0 || !packet.write_text(t.file_name) || !write_byte(packet, t.playable_count) ||
          !write_byte(packet, t.pick) || !write_byte(packet, t.flag)) {
        return false;
      }
    }
    if (!packet.write_text(setup.name)) return false;
  }
  return packet.write_text(setup.title) && write_options_packet(packet, setup.options) &&
         packet.write_card32(setup.playable_factions.bits) &&
         packet.write_card32(setup.other_factions.bits) && packet.write_card32(setup.playable_count) &&
         packet.write_card32(8) && packet.write_card32(0) && packet.write_card32(0);
}

bool read_game_setup_packet(LOBBY_PACKET_STREAM& packet, GAME_SETUP& setup, const UNISTRING& source) {
  setup.valid = 0;
  GAME_VERSION& v = setup.version;
  uint32_t kind, edition, digits, spare;
  bool ok = packet.read_card32(v.build_a) && packet.read_card32(v.build_b) && read_byte(packet, kind) &&
            read_byte(packet, edition) && read_byte(packet, digits) && read_byte(packet, spare) &&
            packet.read_card32(v.build_value) && packet.read_card32(setup.map_checksum) &&
            packet.read_card32(setup.files_checksum) && packet.read_card32(setup.seed) &&
            packet.read_card32(setup.check_mask) && read_flag_byte(packet, setup.is_battle) &&
            read_flag_byte(packet, setup.is_network_battle) && read_flag_byte(packet, setup.is_tournament);
  if (!ok) return false;
  v.version_kind = static_cast<uint8_t>(kind);
  v.edition = static_cast<uint8_t>(edition);
  v.version_digits = static_cast<uint8_t>(digits);
  v.spare = static_cast<uint8_t>(spare);
  if (setup.is_network_battle != 0) {
    if (!read_network_settings_packet(packet, setup.network)) return false;
    setup.name = setup.network.map_name;
  } else {
    if (setup.is_tournament != 0) {
      TOURNAMENT_ENTRY& t = setup.tournament;
      uint32_t playable, pick;
      if (!packet.read_text(t.file_name) || !read_byte(packet, playable) || !read_byte(packet, pick) ||
          !read_flag_byte(packet, t.flag)) {
        return false;
      }
      if (!is_plain_map_name(t.file_name)) return false;
      t.used = 1;
      t.playable_count = playable;
      t.pick = pick;
    }
    if (!packet.read_text(setup.name)) return false;
  }
  uint32_t ignored;
  ok = packet.read_text(setup.title) && read_options_packet(packet, setup.options) &&
       packet.read_card32(setup.playable_factions.bits) && packet.read_card32(setup.other_factions.bits) &&
       packet.read_card32(setup.playable_count) && packet.read_card32(ignored) &&
       packet.read_card32(ignored) && packet.read_card32(ignored);
  if (!ok) return false;
  setup.source_name = source;
  if (setup.is_tournament == 0 || setup.is_network_battle != 0) {
    if (!rebuild_description_path(setup)) return false;
  } else if (!is_plain_map_name(setup.name)) {
    return false;
  }
  setup.valid = 1;
  return true;
}
