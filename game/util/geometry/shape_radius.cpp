#include "game/util/geometry/shape_radius.h"

#include <bit>
#include <cmath>

#include "game/util/sync_checksum.h"
#include "zi_dudi/hf_include/dynamic_array.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

// Normalised extents closer than this share a table.
constexpr float SHAPE_RADIUS_MATCH = 0.001f;
constexpr int32_t SHAPE_RADIUS_FIRST_CAPACITY = 8;
constexpr int32_t HALF_TURN_START = 16384;  // first angle of the half turn behind
constexpr int32_t HALF_TURN_END = 49152;    // first angle after it

struct SHAPE_RADIUS_CACHE {
  DYNAMIC_ARRAY<SHAPE_RADIUS_TABLE> tables;

  SHAPE_RADIUS_CACHE() { tables.reserve(SHAPE_RADIUS_FIRST_CAPACITY); }
  ~SHAPE_RADIUS_CACHE() { tables.clear(); }
};

// Made on first use (the module's start-up, before any data file is read,
// whatever the order of static construction), freed at exit.
DYNAMIC_ARRAY<SHAPE_RADIUS_TABLE>& cached_tables() {
  static SHAPE_RADIUS_CACHE cache;
  return cache.tables;
}

// Answer for an index that names no record: no shape, every radius 0.
const SHAPE_RADIUS_TABLE& empty_table() {
  static const SHAPE_RADIUS_TABLE table(-1, 0.0f, 0.0f);
  return table;
}

// Touches the cache while the module starts so that it exists before any reader runs.
const bool shape_radius_cache_made = (cached_tables(), true);

float ellipse_radius(float a, float b, float s, float c) {
  const float a2 = a * a;
  const float b2 = b * b;
  return std::sqrt(a2 * b2 / (b2 * s * s + a2 * c * c));
}

float circle_radius(float a, float s, float c) {
  const float a2 = a * a;
  return std::sqrt(a2 * a2 / (a2 * s * s + a2 * c * c));
}

// Radians to a signed 16-bit angle, rounded to nearest.
int32_t corner_angle(float y, float x) {
  const float units = std::atan2(y, x) * MATHS_RADIANS_TO_ANGLE;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(std::lround(units)) & 0xFFFF));
}

float usable_extent(float v) { return v > 0.0f && std::isfinite(v) ? v : 1.0f; }

}  // namespace

SHAPE_RADIUS_TABLE::SHAPE_RADIUS_TABLE(int32_t footprint_shape, float extent_a, float extent_b)
    : shape(footprint_shape), a(extent_a), b(extent_b) {
  for (float& r : radius) r = 0.0f;
  if (shape < FOOTPRINT_ELLIPSE || shape > FOOTPRINT_REVERSE_DROP) return;
  if (!trig_sine_table) trig_tables_build(TRIG_TABLE_SINE);
  if (!trig_sine_table) return;  // out of memory: radii stay 0, checksum 0
  if (shape == FOOTPRINT_RECTANGLE) {
    const int32_t a1 = corner_angle(-a, b);
    const int32_t a2 = corner_angle(a, b);
    const int32_t a3 = corner_angle(-a, -b);
    const int32_t a4 = corner_angle(a, -b);
    for (int32_t i = 0; i < DIRECTIONS; ++i) {
      const int32_t t = static_cast<int16_t>(static_cast<uint16_t>(i));
      const float s = angle_sine(i);
      const float c = angle_cosine(i);
      if (a1 <= t && t <= a2) {
        radius[i] = b / c;
      } else if (a3 < t && t < a4) {
        radius[i] = t <= a1 ? -a / s : a / s;
      } else {
        radius[i] = -b / c;
      }
    }
  } else {
    for (int32_t i = 0; i < DIRECTIONS; ++i) {
      const float s = angle_sine(i);
      const float c = angle_cosine(i);
      const bool behind = i >= HALF_TURN_START && i < HALF_TURN_END;
      const bool circle = (shape == FOOTPRINT_DROP && !behind) || (shape == FOOTPRINT_REVERSE_DROP && behind);
      radius[i] = circle ? circle_radius(a, s, c) : ellipse_radius(a, b, s, c);
    }
  }
  uint32_t sum = static_cast<uint32_t>(shape);
  sum = sync_checksum_mix(sum, std::bit_cast<uint32_t>(a));
  sum = sync_checksum_mix(sum, std::bit_cast<uint32_t>(b));
  for (const float r : radius) sum = sync_checksum_mix(sum, std::bit_cast<uint32_t>(r));
  checksum = sum;
}

int32_t shape_radius_table_index(int32_t shape, float a, float b) {
  a = usable_extent(a);
  b = usable_extent(b);
  float na = 1.0f;
  float nb = 1.0f;
  if (b > a) {
    na = a / b;
  } else {
    nb = b / a;
  }
  DYNAMIC_ARRAY<SHAPE_RADIUS_TABLE>& tables = cached_tables();
  for (uint32_t i = 0; i < tables.count(); ++i) {
    const SHAPE_RADIUS_TABLE& t = tables[i];
    if (t.shape == shape && std::fabs(na - t.a) <= SHAPE_RADIUS_MATCH && std::fabs(nb - t.b) <= SHAPE_RADIUS_MATCH) {
      return static_cast<int32_t>(i);
    }
  }
  const int32_t index = static_cast<int32_t>(tables.count());
  tables.append(shape, na, nb);
  return index;
}

const SHAPE_RADIUS_TABLE& shape_radius_table(int32_t index) {
  DYNAMIC_ARRAY<SHAPE_RADIUS_TABLE>& tables = cached_tables();
  if (index < 0 || static_cast<uint32_t>(index) >= tables.count()) return empty_table();
  return tables[static_cast<uint32_t>(index)];
}

int32_t shape_radius_table_count() { return static_cast<int32_t>(cached_tables().count()); }

int32_t shape_radius_table_capacity() { return static_cast<int32_t>(cached_tables().capacity()); }
