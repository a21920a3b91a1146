// Lookup tables for the engine's 16-bit angles, and the angle constants.
//
// Angles are 16-bit: 65,536 units to a full turn, a quarter turn is 0x4000,
// the largest positive angle 0x7FFF. Bearing 0 points along +y and bearings
// grow toward +x, so the direction of bearing a is (sine a, cosine a).
//
// Tables (all null until trig_tables_build makes them; built once by the shell
// at start-up before any other thread runs, then only read):
//   trig_sine_table              - 16,384 floats, sin(i * step): a full turn, 4 angle units per entry
//   trig_tangent_table           - 16,384 floats, tan(i * step)
//   trig_arcsine_table           - 8,192 floats, asin(x) in radians for x = i / 4096 - 1 (-1 to just below 1)
//   trig_arcsine_angle_table     - 8,192 int16, asin(x) in angle units rounded to nearest (-16,384 .. 16,383)
//   trig_arccosine_table         - 8,192 floats, acos(x) in radians
//   trig_arccosine_angle_table   - 8,192 int16, acos(x) in angle units; entry 0 is the half turn
//                                  32,768, which as a 16-bit angle reads -32,768 (the same direction)
//   trig_arctangent_table        - 8,192 floats, atan(x) in radians
//   trig_arctangent_angle_table  - 8,192 int16, atan(x) in angle units (-8,192 .. 8,191)
// step is pi / 8192 formed in single precision as pi * (1 / 8192); the angle
// i * step is a float product and the sine or tangent of it is rounded once to
// float, so every build gives bit-identical tables.
#pragma once

#include <cstdint>

// Flags of trig_tables_build: one per table (the arc tables in both forms).
enum : uint32_t {
  TRIG_TABLE_SINE = 1,
  TRIG_TABLE_TANGENT = 2,
  TRIG_TABLE_ARCSINE = 4,
  TRIG_TABLE_ARCCOSINE = 8,
  TRIG_TABLE_ARCTANGENT = 16,
  TRIG_TABLE_ALL = 31,
};

inline constexpr int32_t TRIG_SINE_TABLE_SIZE = 16384;
inline constexpr int32_t TRIG_ARC_TABLE_SIZE = 8192;

// Each file including this header gets its own copy of these three (floats
// rounded from the double values).
constexpr double MATHS_PI_DOUBLE = 3.14159265358979323846;
constexpr float MATHS_ONE_OVER_PI = static_cast<float>(1.0 / MATHS_PI_DOUBLE);
constexpr float MATHS_RADIANS_TO_ANGLE = static_cast<float>(32768.0 / MATHS_PI_DOUBLE);
constexpr float MATHS_ANGLE_TO_RADIANS = static_cast<float>(MATHS_PI_DOUBLE / 32768.0);

// Single constants of the module, read directly by game code.
inline constexpr int16_t ANGLE_LARGEST_POSITIVE = 0x7FFF;
inline constexpr int16_t ANGLE_QUARTER_TURN = 0x4000;

extern float* trig_sine_table;
extern float* trig_tangent_table;
extern float* trig_arcsine_table;
extern int16_t* trig_arcsine_angle_table;
extern float* trig_arccosine_table;
extern int16_t* trig_arccosine_angle_table;
extern float* trig_arctangent_table;
extern int16_t* trig_arctangent_angle_table;

// For each flag set, frees that table (if built) and builds it anew. The shell
// passes TRIG_TABLE_ALL. False when memory ran out (the tables not made stay null).
bool trig_tables_build(uint32_t flags);
// Frees every table and sets it to null.
void trig_tables_free();

// Sine and cosine of a 16-bit angle through the sine table (built first):
// one shift and one load each.
inline float angle_sine(int32_t angle) { return trig_sine_table[static_cast<uint16_t>(angle) >> 2]; }
inline float angle_cosine(int32_t angle) {
  return trig_sine_table[static_cast<uint16_t>(angle + ANGLE_QUARTER_TURN) >> 2];
}
