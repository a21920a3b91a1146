#include "hfm/loader/hfm_curve_data.h"

#include <cmath>
#include <cstring>

#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

namespace {

constexpr int32_t HFM_CURVE_MAX_DEGREE = 3;
constexpr uint32_t HFM_BINOMIAL_ROW = 4;  // floats per row

float* binomial_table = nullptr;  // 4 rows of 4, row n using n + 1 entries
uint32_t live_curves = 0;

uint32_t factorial(uint32_t n) { return n <= 1 ? 1 : n * factorial(n - 1); }

void take_table() {
  if (live_curves++ == 0) {
    binomial_table = HF_NEW_ARRAY(float, HFM_BINOMIAL_ROW * HFM_BINOMIAL_ROW);
    if (!binomial_table) return;
    for (uint32_t n = 0; n < HFM_BINOMIAL_ROW; ++n)
      for (uint32_t j = 0; j < HFM_BINOMIAL_ROW; ++j)
        binomial_table[n * HFM_BINOMIAL_ROW + j] =
            j <= n ? static_cast<float>(factorial(n)) / static_cast<float>(factorial(j) * factorial(n - j)) : 0.0f;
  }
}

void drop_table() {
  if (live_curves && --live_curves == 0) {
    HF_DELETE_ARRAY(binomial_table);
    binomial_table = nullptr;
  }
}

// The Bernstein sum of degree n over the points, in single precision.
GFX_VECTOR bernstein(const GFX_VECTOR* points, int32_t n, float t, bool differences) {
  GFX_VECTOR sum = {0.0f, 0.0f, 0.0f};
  if (!binomial_table || n < 0 || n > HFM_CURVE_MAX_DEGREE) return sum;
  const float* row = binomial_table + n * HFM_BINOMIAL_ROW;
  for (int32_t i = 0; i <= n; ++i) {
    float weight = row[i] * static_cast<float>(std::pow(1.0f - t, n - i)) * static_cast<float>(std::pow(t, i));
    GFX_VECTOR p = points[i];
    if (differences) p = {points[i + 1].x - p.x, points[i + 1].y - p.y, points[i + 1].z - p.z};
    sum.x += weight * p.x;
    sum.y += weight * p.y;
    sum.z += weight * p.z;
  }
  return sum;
}

}  // namespace

const float* hfm_binomial_table() { return binomial_table; }

GFX_VECTOR HFM_CURVE_SEGMENT::evaluate(float t) const {
  if (degree < 0 || !points) return {0.0f, 0.0f, 0.0f};
  return bernstein(points, degree, t, false);
}

GFX_VECTOR HFM_CURVE_SEGMENT::tangent(float t) const {
  if (degree <= 0 || !points) return {0.0f, 0.0f, 0.0f};
  return bernstein(points, degree - 1, t, true);
}

HFM_CURVE_DATA::HFM_CURVE_DATA() { take_table(); }

HFM_CURVE_DATA::HFM_CURVE_DATA(const HFM_CURVE_DATA& other)
    : text(other.text), index(other.index), control_points(other.control_points), segments(other.segments) {
  std::memcpy(name, other.name, sizeof name);
  for (HFM_CURVE_SEGMENT& segment : segments)
    segment.points = control_points.begin() + (segment.points - other.control_points.begin());
  take_table();
}

HFM_CURVE_DATA::~HFM_CURVE_DATA() { drop_table(); }

bool HFM_CURVE_DATA::read(INPUT_STREAM& stream, float) {
  hfm_read_sized_name(stream, name, sizeof name);
  text = hfm_read_counted_text(stream);
  control_points.clear();
  uint32_t stored_points = 0;
  hfm_read_u32(stream, &stored_points);
  const uint32_t point_count = hfm_count_within(stream, stored_points, 12);
  control_points.reserve_exact(control_points.count() + point_count);
  for (uint32_t i = 0; i < point_count && control_points.count() < control_points.capacity(); ++i) {
    GFX_VECTOR& point = control_points.emplace(GFX_VECTOR{0.0f, 0.0f, 0.0f});
    hfm_read_vector(stream, point);
  }
  uint32_t stored_segments = 0;
  hfm_read_u32(stream, &stored_segments);
  const uint32_t segment_count = hfm_count_within(stream, stored_segments, 4);
  segments.clear();
  segments.reserve_exact(segment_count);
  uint64_t start = 0;
  for (uint32_t i = 0; i < segment_count; ++i) {
    uint32_t degree = 0;
    hfm_read_u32(stream, &degree);
    if (degree <= static_cast<uint32_t>(HFM_CURVE_MAX_DEGREE) && start + degree < control_points.count() &&
        segments.count() < segments.capacity())
      segments.emplace(HFM_CURVE_SEGMENT{control_points.begin() + start, static_cast<int32_t>(degree)});
    start += degree;
  }
  return true;
}

const HFM_CURVE_SEGMENT* HFM_CURVE_DATA::segment_at(float t, float* local) const {
  const uint32_t s = segments.count();
  if (s == 0) return nullptr;
  const float u = t * static_cast<float>(s);
  uint32_t i = s - 1;
  if (u < static_cast<float>(s)) i = u > 0.0f ? static_cast<uint32_t>(u) : 0;
  *local = u - static_cast<float>(i);
  return &segments[i];
}

GFX_VECTOR HFM_CURVE_DATA::point_at(float t) const {
  float local = 0.0f;
  const HFM_CURVE_SEGMENT* segment = segment_at(t, &local);
  if (!segment) return control_points.count() ? control_points[0] : GFX_VECTOR{0.0f, 0.0f, 0.0f};
  return segment->evaluate(local);
}

GFX_VECTOR HFM_CURVE_DATA::tangent_at(float t) const {
  float local = 0.0f;
  const HFM_CURVE_SEGMENT* segment = segment_at(t, &local);
  if (!segment) return {0.0f, 0.0f, 0.0f};
  return segment->tangent(local);
}
