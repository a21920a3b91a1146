// Hardware detection and the automatic quality settings.
//
// At every start (and for the front end's automatic-settings action) the
// program measures the machine and picks one row of graphics settings from
// "data/descr_auto_optimise_options.txt"; the row's values go into the player
// preferences, which the preference file read later may override.
//
// HARDWARE_PROFILE, in order:
//   vendor               processor vendor text (CPUID leaf 0: EBX, EDX, ECX), zero-terminated
//   features_eax, features_ecx  CPUID leaf 1 (read when leaf 0 reports a maximum above 0)
//   cpu_hz               highest measured clock rate, cycles per second (0.0 unmeasured)
//   cpu_hz_adjusted      cpu_hz x 1.35 for "AuthenticAMD", else cpu_hz
//   physical_memory      bytes; measured in 64 bits and clamped to 0xFFFFFFFF,
//                        so a machine with 4 GiB or more reads as the most
//                        memory there is, never as a small remainder
//   video_memory         free local video memory in bytes; 0 until the display
//                        library can ask the device
//   vertex_shader_version  major in the high byte, minor in the low (1.1 is
//                        0x101, 2.0 is 0x200); 0 without the display library
//
// The file: lines 3, 5 and 7 (counting only lines that are neither blank nor
// comments) hold four processor thresholds in GHz, four memory thresholds in
// MB and four video-memory thresholds in MB; the table of 192 rows starts at
// line 9. A row: four leading words (labels, skipped), then the 32 fields of
// QUALITY_ROW. Levels: a measurement at or below threshold 0 is level 0, at
// or below 1 level 1, at or below 2 level 2, otherwise 3. The row is
//   cpu_level x 16 + memory_level x 4 + video_level,
// plus 128 for vertex shaders 2.0 and up, else plus 64 for 1.1 and up.
//
// A file that cannot be read, or that ends before the chosen row, changes no
// setting (the defaults stay) instead of applying a row of zeros.
//
// Main thread; the measurement sleeps about half a second.
#pragma once

#include <cstdint>

class SCRIPT_READER;

struct HARDWARE_PROFILE {
  char vendor[13] = {};
  uint32_t features_eax = 0;
  uint32_t features_ecx = 0;
  double cpu_hz = 0.0;
  double cpu_hz_adjusted = 0.0;
  uint32_t physical_memory = 0;
  uint32_t video_memory = 0;
  uint16_t vertex_shader_version = 0;
};

// One row of settings, fields in file order.
struct QUALITY_ROW {
  uint8_t triple_buffer;          // 1 "USE_TRIPLE_BUFFER"
  uint8_t colour32;               // 2 "STRATEGY_32_BIT" and "BATTLE_32_BIT"
  uint8_t unused;                 // 3 read, not applied
  uint8_t smoke;                  // 4 "SMOKE"
  uint8_t splashes;               // 5 "SPLASHES"
  uint8_t shadows;                // 6 "SHADOWS"
  uint8_t gloss_mapping;          // 7 "GLOSS_MAPPING"
  uint8_t detailed_unit_shadows;  // 8 "DETAILED_UNIT_SHADOWS"
  uint8_t stencil_shadows;        // 9 "STENCIL_SHADOWS"
  uint8_t vegetation;             // 10 "VEGETATION"
  uint8_t multi_texture;          // 11 "MULTI_TEXTURE"
  uint32_t unit_size;             // 12 "UNIT_SIZE"
  uint8_t cloud_transitions;      // 13 "CLOUD_TRANSITIONS"
  int32_t aa_quality;             // 14 "AA_QUALITY", level of four
  uint16_t strategy_width;        // 15 "STRATEGY_RESOLUTION"
  uint16_t strategy_height;       // 16
  uint16_t battle_width;          // 17 "BATTLE_RESOLUTION"
  uint16_t battle_height;         // 18
  int32_t options_ceiling;        // 19 level of four
  uint16_t strategy_max_width;    // 20 "STRATEGY_MAX_RESOLUTION"
  uint16_t strategy_max_height;   // 21
  uint16_t battle_max_width;      // 22 "BATTLE_MAX_RESOLUTION"
  uint16_t battle_max_height;     // 23
  int32_t unit_detail;            // 24 "UNIT_DETAIL", level of six
  int32_t building_detail;        // 25 "BUILDING_DETAIL", level of six
  float grass_distance;           // 26 "GRASS_DISTANCE"
  uint8_t desync;                 // 27 "DESYNC" and the game options' default
  uint8_t interface_lock;         // 28 the interface lock of the UI
  int32_t terrain_quality;        // 29 "TERRAIN_QUALITY", level of three
  int32_t effect_quality;         // 30 "EFFECT_QUALITY", quality level
  int32_t vegetation_quality;     // 31 "VEGETATION_QUALITY", level of three
  uint8_t unit_use_shaders;       // 32 "UNIT_USE_SHADERS"
};

constexpr const char AUTO_OPTIMISE_FILE[] = "data/descr_auto_optimise_options.txt";
constexpr double AMD_CLOCK_FACTOR = 1.35;
constexpr int32_t QUALITY_ROW_COUNT = 192;

// The whole procedure: measure, read the file, apply the row.
void detect_hardware_and_choose_settings();

// The measurements (CPUID, ten 50 ms clock-rate rounds, physical memory).
void measure_hardware(HARDWARE_PROFILE& profile);

// The clock rate the levels compare: x 1.35 for "AuthenticAMD".
double adjusted_clock_rate(double hz, const char* vendor);
// Physical memory as the 32-bit field holds it: at most 0xFFFFFFFF.
uint32_t clamp_physical_memory(uint64_t bytes);
// (bytes / 1 MiB, rounded down) + 31, rounded down to a multiple of 32.
uint32_t memory_class_mb(uint32_t bytes);
// 0..3: the first of thresholds[0..2] the value is at or below, else 3.
int32_t threshold_level(double value, const double thresholds[4]);
int32_t threshold_level(uint32_t value, const uint32_t thresholds[4]);
// The row number of the levels and the vertex shader version.
int32_t quality_row_number(int32_t cpu_level, int32_t memory_level, int32_t video_level,
                           uint16_t vertex_shader_version);

// Reads the thresholds and the row for the profile from an open reader
// standing on the file's first line. False (row untouched) when the file is
// empty or ends before the row. out_cpu_level receives the processor level.
bool read_quality_row(SCRIPT_READER& reader, const HARDWARE_PROFILE& profile, QUALITY_ROW* row,
                      int32_t* out_cpu_level);

// Writes the row into the preferences (see the rules in the .cpp).
void apply_quality_row(const QUALITY_ROW& row, int32_t cpu_level, uint16_t vertex_shader_version);

// Reads the named file and applies its row for the profile; false when the
// file or the row is missing (nothing applied).
bool choose_settings_for_profile(const HARDWARE_PROFILE& profile, const char* file_name);

// Token forms of the row.
uint8_t yes_no_from_name(const char* word);
int32_t level_of_four_from_name(const char* word);
int32_t level_of_six_from_name(const char* word);
