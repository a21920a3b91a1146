#include "zi_dudi/maths/maths_trig.h"

#include <cmath>

#include "zi_dudi/core/core_memory.h"

float* trig_sine_table = nullptr;
float* trig_tangent_table = nullptr;
float* trig_arcsine_table = nullptr;
int16_t* trig_arcsine_angle_table = nullptr;
float* trig_arccosine_table = nullptr;
int16_t* trig_arccosine_angle_table = nullptr;
float* trig_arctangent_table = nullptr;
int16_t* trig_arctangent_angle_table = nullptr;

namespace {

template <typename T>
void trig_table_release(T*& table) {
  HF_DELETE_ARRAY(table);
  table = nullptr;
}

// Angle of entry i of the sine and tangent tables. The step is formed in
// single precision as pi * (1 / 8192) and the product is a float product.
float trig_table_angle(int32_t i) {
  const float step = static_cast<float>(MATHS_PI_DOUBLE) * (1.0f / 8192.0f);
  return static_cast<float>(i) * step;
}

// x of entry i of the arc tables: i / 4096 - 1, exact in float.
float trig_arc_argument(int32_t i) { return static_cast<float>(i) / 4096.0f - 1.0f; }

// Radians to angle units rounded to nearest, halves to even. acos(-1) gives
// 32,768, which wraps to -32,768: the same 16-bit direction (a half turn).
int16_t trig_radians_to_angle(double radians) {
  const long units = std::lrint(radians * (32768.0 / MATHS_PI_DOUBLE));
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(units) & 0xFFFFu));
}

bool trig_build_turn_table(float*& table, double (*function)(double)) {
  trig_table_release(table);
  table = HF_NEW_ARRAY(float, TRIG_SINE_TABLE_SIZE);
  if (!table) return false;
  for (int32_t i = 0; i < TRIG_SINE_TABLE_SIZE; ++i)
    table[i] = static_cast<float>(function(static_cast<double>(trig_table_angle(i))));
  return true;
}

bool trig_build_arc_tables(float*& radians_table, int16_t*& angle_table, double (*function)(double)) {
  trig_table_release(radians_table);
  trig_table_release(angle_table);
  radians_table = HF_NEW_ARRAY(float, TRIG_ARC_TABLE_SIZE);
  angle_table = HF_NEW_ARRAY(int16_t, TRIG_ARC_TABLE_SIZE);
  if (!radians_table || !angle_table) {
    trig_table_release(radians_table);
    trig_table_release(angle_table);
    return false;
  }
  for (int32_t i = 0; i < TRIG_ARC_TABLE_SIZE; ++i) {
    const double radians = function(static_cast<double>(trig_arc_argument(i)));
    radians_table[i] = static_cast<float>(radians);
    angle_table[i] = trig_radians_to_angle(radians);
  }
  return true;
}

double trig_sine(double x) { return std::sin(x); }
double trig_tangent(double x) { return std::tan(x); }
double trig_arcsine(double x) { return std::asin(x); }
double trig_arccosine(double x) { return std::acos(x); }
double trig_arctangent(double x) { return std::atan2(x, 1.0); }

}  // namespace

bool trig_tables_build(uint32_t flags) {
  bool built = true;
  if (flags & TRIG_TABLE_SINE) built &= trig_build_turn_table(trig_sine_table, &trig_sine);
  if (flags & TRIG_TABLE_TANGENT) built &= trig_build_turn_table(trig_tangent_table, &trig_tangent);
  if (flags & TRIG_TABLE_ARCSINE)
    built &= trig_build_arc_tables(trig_arcsine_table, trig_arcsine_angle_table, &trig_arcsine);
  if (flags & TRIG_TABLE_ARCCOSINE)
    built &= trig_build_arc_tables(trig_arccosine_table, trig_arccosine_angle_table, &trig_arccosine);
  if (flags & TRIG_TABLE_ARCTANGENT)
    built &= trig_build_arc_tables(trig_arctangent_table, trig_arctangent_angle_table, &trig_arctangent);
  return built;
}

void trig_tables_free() {
  trig_table_release(trig_sine_table);
  trig_table_release(trig_tangent_table);
  trig_table_release(trig_arcsine_table);
  trig_table_release(trig_arcsine_angle_table);
  trig_table_release(trig_arccosine_table);
  trig_table_release(trig_arccosine_angle_table);
  trig_table_release(trig_arctangent_table);
  trig_table_release(trig_arctangent_angle_table);
}
