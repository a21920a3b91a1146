#include "game/shell/hardware_detection.h"

#include <cstring>

#include "game/battle/core/battle_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/shell/game_setup.h"
#include "game/ui/framework/ui_switches_stand_in.h"
#include "game/util/enums/enum_order.h"
#include "game/util/text/script_reader.h"
#include "platform/sys/sys_clock.h"
#include "platform/sys/sys_hardware.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr int32_t CLOCK_RATE_ROUNDS = 10;
constexpr uint32_t CLOCK_RATE_SLEEP_MS = 50;
// The monotonic clock's counts per second (microseconds).
constexpr double PERFORMANCE_FREQUENCY = 1000000.0;

// Two next-line steps: over one line that is not read, onto the next.
bool skip_two_lines(SCRIPT_READER& reader) {
  const bool first = reader.next_line();
  const bool second = reader.next_line();
  return first && second;
}

// The 32 fields of the row the reader stands on, each read and then passed
// with one next-token step. A short line gives 0 or the empty word for the
// fields it lacks.
void read_row_fields(SCRIPT_READER& reader, QUALITY_ROW* row) {
  auto word = [&reader]() { return reader.read_word(); };
  row->triple_buffer = yes_no_from_name(word());
  reader.next_token();
  row->colour32 = yes_no_from_name(word());
  reader.next_token();
  row->unused = yes_no_from_name(word());
  reader.next_token();
  row->smoke = yes_no_from_name(word());
  reader.next_token();
  row->splashes = yes_no_from_name(word());
  reader.next_token();
  row->shadows = yes_no_from_name(word());
  reader.next_token();
  row->gloss_mapping = yes_no_from_name(word());
  reader.next_token();
  row->detailed_unit_shadows = yes_no_from_name(word());
  reader.next_token();
  row->stencil_shadows = yes_no_from_name(word());
  reader.next_token();
  row->vegetation = yes_no_from_name(word());
  reader.next_token();
  row->multi_texture = yes_no_from_name(word());
  reader.next_token();
  row->unit_size = reader.read_card32();
  reader.next_token();
  row->cloud_transitions = yes_no_from_name(word());
  reader.next_token();
  row->aa_quality = level_of_four_from_name(word());
  reader.next_token();
  row->strategy_width = reader.read_card16();
  reader.next_token();
  row->strategy_height = reader.read_card16();
  reader.next_token();
  row->battle_width = reader.read_card16();
  reader.next_token();
  row->battle_height = reader.read_card16();
  reader.next_token();
  row->options_ceiling = level_of_four_from_name(word());
  reader.next_token();
  row->strategy_max_width = reader.read_card16();
  reader.next_token();
  row->strategy_max_height = reader.read_card16();
  reader.next_token();
  row->battle_max_width = reader.read_card16();
  reader.next_token();
  row->battle_max_height = reader.read_card16();
  reader.next_token();
  row->unit_detail = level_of_six_from_name(word());
  reader.next_token();
  row->building_detail = level_of_six_from_name(word());
  reader.next_token();
  row->grass_distance = static_cast<float>(reader.read_float());
  reader.next_token();
  row->desync = yes_no_from_name(word());
  reader.next_token();
  row->interface_lock = yes_no_from_name(word());
  reader.next_token();
  row->terrain_quality = detail_level_from_name(word());
  reader.next_token();
  row->effect_quality = quality_level_from_name(word());
  reader.next_token();
  row->vegetation_quality = detail_level_from_name(word());
  reader.next_token();
  row->unit_use_shaders = yes_no_from_name(word());
  reader.next_token();
}

}  // namespace

uint8_t yes_no_from_name(const char* word) { return word != nullptr && std::strcmp(word, "yes") == 0 ? 1 : 0; }

int32_t level_of_four_from_name(const char* word) {
  if (word == nullptr) return 2;
  if (std::strcmp(word, "off") == 0) return 0;
  if (std::strcmp(word, "low") == 0) return 1;
  if (std::strcmp(word, "medium") == 0) return 2;
  if (std::strcmp(word, "high") == 0) return 3;
  return 2;
}

int32_t level_of_six_from_name(const char* word) {
  static const char* const NAMES[6] = {"super_low", "low", "normal", "high", "super_high", "ultra_high"};
  if (word == nullptr) return 2;
  for (int32_t i = 0; i < 6; ++i) {
    if (std::strcmp(word, NAMES[i]) == 0) return i;
  }
  return 2;
}

double adjusted_clock_rate(double hz, const char* vendor) {
  return vendor != nullptr && std::strcmp(vendor, "AuthenticAMD") == 0 ? hz * AMD_CLOCK_FACTOR : hz;
}

uint32_t clamp_physical_memory(uint64_t bytes) {
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

uint32_t memory_class_mb(uint32_t bytes) { return ((bytes / 1048576u) + 31u) & ~31u; }

int32_t threshold_level(double value, const double thresholds[4]) {
  if (value <= thresholds[0]) return 0;
  if (value <= thresholds[1]) return 1;
  if (value <= thresholds[2]) return 2;
  return 3;
}

int32_t threshold_level(uint32_t value, const uint32_t thresholds[4]) {
  if (value <= thresholds[0]) return 0;
  if (value <= thresholds[1]) return 1;
  if (value <= thresholds[2]) return 2;
  return 3;
}

int32_t quality_row_number(int32_t cpu_level, int32_t memory_level, int32_t video_level,
                           uint16_t vertex_shader_version) {
  int32_t row = cpu_level * 16 + memory_level * 4 + video_level;
  if (vertex_shader_version >= 0x200) {
    row += 128;
  } else if (vertex_shader_version >= 0x101) {
    row += 64;
  }
  return row;
}

void measure_hardware(HARDWARE_PROFILE& profile) {
  profile = HARDWARE_PROFILE{};
  profile.physical_memory = clamp_physical_memory(sys_physical_memory_bytes());
  // No display library yet: no video memory figure and no vertex shaders.
  profile.video_memory = 0;
  profile.vertex_shader_version = 0;

  uint32_t registers[4];
  if (sys_cpuid(0, registers)) {
    std::memcpy(profile.vendor + 0, &registers[1], 4);
    std::memcpy(profile.vendor + 4, &registers[3], 4);
    std::memcpy(profile.vendor + 8, &registers[2], 4);
    profile.vendor[12] = '\0';
    if (registers[0] > 0 && sys_cpuid(1, registers)) {
      profile.features_eax = registers[0];
      profile.features_ecx = registers[2];
    }
  }

  double best = 0.0;
  for (int32_t round = 0; round < CLOCK_RATE_ROUNDS; ++round) {
    sys_sleep_milliseconds(0);
    (void)sys_clock_microseconds();
    const uint64_t stamp_start = sys_read_time_stamp_counter();
    const uint64_t counter_start = sys_clock_microseconds();
    sys_sleep_milliseconds(CLOCK_RATE_SLEEP_MS);
    const uint64_t stamp_end = sys_read_time_stamp_counter();
    const uint64_t counter_end = sys_clock_microseconds();
    if (counter_end <= counter_start) continue;
    const double rate = static_cast<double>(stamp_end - stamp_start) * PERFORMANCE_FREQUENCY /
                        static_cast<double>(counter_end - counter_start);
    if (rate > best) best = rate;
  }
  profile.cpu_hz = best;
  profile.cpu_hz_adjusted = adjusted_clock_rate(best, profile.vendor);
}

bool read_quality_row(SCRIPT_READER& reader, const HARDWARE_PROFILE& profile, QUALITY_ROW* row,
                      int32_t* out_cpu_level) {
  if (reader.data() == nullptr) return false;
  // A file that opens with a comment or a blank line leaves the reader on
  // that line's end; the first counted line is the one after it.
  if (reader.at_line_end() && !reader.next_line()) return false;
  double cpu[4];
  uint32_t memory[4];
  uint32_t video[4];
  if (!skip_two_lines(reader)) return false;
  for (double& threshold : cpu) {
    threshold = reader.read_float();
    reader.next_token();
  }
  if (!skip_two_lines(reader)) return false;
  for (uint32_t& threshold : memory) {
    threshold = reader.read_card32();
    reader.next_token();
  }
  if (!skip_two_lines(reader)) return false;
  for (uint32_t& threshold : video) {
    threshold = reader.read_card32();
    reader.next_token();
  }
  if (!skip_two_lines(reader)) return false;

  const double speed_ghz = profile.cpu_hz_adjusted * 1e-9;
  const int32_t cpu_level = threshold_level(speed_ghz, cpu);
  const int32_t memory_level = threshold_level(memory_class_mb(profile.physical_memory), memory);
  const int32_t video_level = threshold_level(memory_class_mb(profile.video_memory), video);
  const int32_t row_number = quality_row_number(cpu_level, memory_level, video_level, profile.vertex_shader_version);
  for (int32_t i = 0; i < row_number; ++i) {
    if (!reader.next_line()) return false;
  }
  for (int32_t i = 0; i < 4; ++i) reader.next_token();
  read_row_fields(reader, row);
  if (out_cpu_level != nullptr) *out_cpu_level = cpu_level;
  return true;
}

void apply_quality_row(const QUALITY_ROW& row, int32_t cpu_level, uint16_t vertex_shader_version) {
  PLAYER_PREFERENCES& preferences = player_preferences;
  // Detailed unit shadows need the unit shaders: the field counts only while
  // they are on, and goes off when the row turns them off.
  const bool shaders_were_on = preferences.unit_use_shaders != 0;
  preferences.use_triple_buffer = row.triple_buffer;
  preferences.strategy_32_bit = row.colour32;
  preferences.battle_32_bit = row.colour32;
  preferences.smoke = row.smoke;
  preferences.splashes = row.splashes;
  preferences.shadows = row.shadows;
  preferences.gloss_mapping = row.gloss_mapping;
  if (shaders_were_on) preferences.detailed_unit_shadows = row.detailed_unit_shadows;
  preferences.stencil_shadows = row.stencil_shadows;
  preferences.vegetation = row.vegetation;
  preferences.multi_texture = row.multi_texture;
  preferences.unit_size = row.unit_size;
  preferences.cloud_transitions = row.cloud_transitions;
  preferences.aa_quality = row.aa_quality;
  set_strategy_resolution(row.strategy_width, row.strategy_height);
  set_battle_resolution(row.battle_width, row.battle_height);
  preferences.options_ceiling = row.options_ceiling;
  preferences.strategy_max_width = row.strategy_max_width;
  preferences.strategy_max_height = row.strategy_max_height;
  preferences.battle_max_width = row.battle_max_width;
  preferences.battle_max_height = row.battle_max_height;
  preferences.unit_detail = row.unit_detail;
  set_building_detail(row.building_detail);
  set_grass_distance(row.grass_distance);
  preferences.desync = row.desync;
  game_options_default_desync = row.desync;
  ui_interface_lock = row.interface_lock != 0;
  preferences.terrain_quality = row.terrain_quality;
  preferences.effect_quality = row.effect_quality;
  preferences.vegetation_quality = row.vegetation_quality;
  preferences.unit_use_shaders = row.unit_use_shaders;
  if (row.unit_use_shaders == 0) preferences.detailed_unit_shadows = 0;
  preferences.use_widescreen = 0;

  if (preferences.unit_size <= 20) {
    battle_soldier_limit = 1200;
  } else if (preferences.unit_size <= 40) {
    battle_soldier_limit = cpu_level == 3 ? 3200 : 2400;
  } else {
    battle_soldier_limit = vertex_shader_version >= 0x101 ? 6400 : 4800;
  }
}

bool choose_settings_for_profile(const HARDWARE_PROFILE& profile, const char* file_name) {
  SCRIPT_READER reader(UNISTRING(file_name), 0);
  QUALITY_ROW row = {};
  int32_t cpu_level = 0;
  if (!read_quality_row(reader, profile, &row, &cpu_level)) return false;
  apply_quality_row(row, cpu_level, profile.vertex_shader_version);
  return true;
}

void detect_hardware_and_choose_settings() {
  HARDWARE_PROFILE profile;
  measure_hardware(profile);
  choose_settings_for_profile(profile, AUTO_OPTIMISE_FILE);
}
