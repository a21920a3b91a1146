#include "game/util/geometry/perimeter_slots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "hfm/loader/hfm_file.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

// A point this close to the pivot (or to the hull's last point) on both
// axes is the same place.
constexpr float SAME_PLACE = 0.00005f;
// Points this close to the leftmost x compete for the pivot by z.
constexpr float PIVOT_X_TOLERANCE = 0.0001f;
// Turn values within this of 0 count as in line.
constexpr float IN_LINE = 0.0001f;
// Vertices at this height or above (the model's upper parts) stay out of the
// hull: the outline is what the engine stands on.
constexpr float HULL_MAXIMUM_HEIGHT = 4.0f;

constexpr double PI_DOUBLE = 3.14159265358979323846;

bool same_place(const HULL_POINT& a, const HULL_POINT& b) {
  return std::fabs(a.x - b.x) <= SAME_PLACE && std::fabs(a.z - b.z) <= SAME_PLACE;
}

float distance_sq(const HULL_POINT& a, const HULL_POINT& b) {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  return dx * dx + dz * dz;
}

// The 16-bit bearing of a direction, rounded (half a turn reads -32768).
int16_t bearing_of(const POINT_2D& direction) {
  const double units =
      std::atan2(static_cast<double>(direction.x), static_cast<double>(direction.y)) * (32768.0 / PI_DOUBLE);
  if (!std::isfinite(units)) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(std::lround(units)) & 0xFFFF));
}

}  // namespace

int32_t compare_hull_points(const HULL_POINT& a, const HULL_POINT& b) {
  if (a.bearing < b.bearing) return -1;
  if (a.bearing > b.bearing) return 1;
  return 0;
}

void PERIMETER_SLOTS::build_hull(const HFM_MODEL_DATA& model) {
  // 1. Every vertex of every record, placed by its matrix.
  std::vector<HULL_POINT> points;
  for (const HFM_RIGID_DATA& piece : model.rigid_records) {
    const HFM_MATRIX& m = piece.object_matrix();
    const uint32_t n = piece.vertex_count();
    for (uint32_t i = 0; i < n; ++i) {
      const float* v = piece.vertex(i)->position;
      const float x = v[0] * m.at(0, 0) + v[1] * m.at(1, 0) + v[2] * m.at(2, 0) + m.at(3, 0);
      const float y = v[0] * m.at(0, 1) + v[1] * m.at(1, 1) + v[2] * m.at(2, 1) + m.at(3, 1);
      const float z = v[0] * m.at(0, 2) + v[1] * m.at(1, 2) + v[2] * m.at(2, 2) + m.at(3, 2);
      // A point that is not finite has no bearing and would break the sort.
      if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
      points.push_back(HULL_POINT{x, z, 0.0f, y});
    }
  }
  if (points.empty()) {
    outline.release();
    vertex_count = 0;
    return;
  }

  // 2. Pivot: the leftmost point, the nearer one in z among near-equal x.
  size_t pivot_index = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const HULL_POINT& p = points[i];
    const HULL_POINT& pivot = points[pivot_index];
    if (std::fabs(p.x - pivot.x) <= PIVOT_X_TOLERANCE) {
      if (p.z < pivot.z) pivot_index = i;
    } else if (p.x < pivot.x) {
      pivot_index = i;
    }
  }
  // The whole record moves, so every point keeps its own height.
  std::swap(points[0], points[pivot_index]);
  const HULL_POINT pivot = points[0];

  // 3. The others, without the pivot's own place, with their bearings.
  std::vector<HULL_POINT> kept;
  for (size_t i = 1; i < points.size(); ++i) {
    HULL_POINT p = points[i];
    if (same_place(p, pivot)) continue;
    p.bearing = static_cast<float>(
        std::atan2(static_cast<double>(p.x - pivot.x), static_cast<double>(p.z - pivot.z)));
    kept.push_back(p);
  }

  // 4. By bearing; points on one ray from the pivot nearer first, so that
  // in-line points on the first and the closing edge give way to the edge's
  // end point; equal ones keep their model order.
  std::stable_sort(kept.begin(), kept.end(), [&pivot](const HULL_POINT& a, const HULL_POINT& b) {
    const int32_t order = compare_hull_points(a, b);
    if (order != 0) return order < 0;
    return distance_sq(pivot, a) < distance_sq(pivot, b);
  });

  // 5. Graham scan from the pivot and the first sorted point.
  std::vector<HULL_POINT> hull;
  hull.push_back(pivot);
  if (!kept.empty()) hull.push_back(kept[0]);
  for (size_t i = 1; i < kept.size(); ++i) {
    const HULL_POINT& p = kept[i];
    if (same_place(p, hull.back()) || p.height >= HULL_MAXIMUM_HEIGHT) continue;
    for (;;) {
      if (hull.size() < 2) {
        hull.push_back(p);
        break;
      }
      const HULL_POINT& t = hull[hull.size() - 1];
      const HULL_POINT& u = hull[hull.size() - 2];
      const float turn = (t.z - u.z) * (p.x - t.x) - (t.x - u.x) * (p.z - t.z);
      if (turn > IN_LINE) {
        hull.push_back(p);
        break;
      }
      if (turn < -IN_LINE) {
        hull.pop_back();
        continue;
      }
      // In line with the last edge: the farther of t and p stays.
      if (distance_sq(u, p) >= distance_sq(u, t)) hull.back() = p;
      break;
    }
  }

  // 6. The ring starts at the last hull point, then the pivot onward.
  POINT_ARRAY ring_points;
  const size_t n = hull.size();
  ring_points.append(POINT_2D{hull[n - 1].x, hull[n - 1].z});
  for (size_t i = 0; i + 1 < n; ++i) ring_points.append(POINT_2D{hull[i].x, hull[i].z});
  outline_array_from_points(ring_points, outline);
  vertex_count = outline.size();
}

bool PERIMETER_SLOTS::build(const HFM_MODEL_DATA& model, float place_spacing) {
  build_hull(model);
  float perimeter = 0.0f;
  const OUTLINE_EDGE* first = outline.ring();
  const OUTLINE_EDGE* v = first;
  for (uint32_t i = 0; i < vertex_count && v; ++i, v = v->next) perimeter += v->length;
  spacing = place_spacing;
  // Written so that a spacing of 0 or below, or one that is not a number,
  // gives no places rather than a conversion of infinity.
  const float fit = perimeter / place_spacing;
  if (!(place_spacing > 0.0f) || !(fit >= 1.0f)) {
    place_count = 0;
  } else if (fit >= static_cast<float>(PERIMETER_MAX_PLACES)) {
    place_count = PERIMETER_MAX_PLACES;
  } else {
    place_count = static_cast<uint8_t>(fit);
  }
  return true;
}

void PERIMETER_SLOTS::copy(const PERIMETER_SLOTS& other) {
  if (&other == this) return;
  if (other.vertex_count == 0 || !other.outline.ring()) {
    outline.release();
  } else {
    outline_array_copy(other.outline.ring(), outline);
  }
  vertex_count = outline.size();
  place_count = other.place_count;
  spacing = other.spacing;
}

void PERIMETER_SLOTS::transform(const POINT_2D& position, int32_t angle) {
  if (!trig_sine_table) return;
  const float s = angle_sine(angle);
  const float c = angle_cosine(angle);
  auto turn = [c, s](const POINT_2D& p) { return POINT_2D{p.x * c + p.y * s, -p.x * s + p.y * c}; };
  OUTLINE_EDGE* edges = outline.edges();
  for (uint32_t i = 0; i < vertex_count && edges; ++i) {
    OUTLINE_EDGE& e = edges[i];
    const POINT_2D moved = turn(e.position);
    e.position = POINT_2D{moved.x + position.x, moved.y + position.y};
    e.direction = turn(e.direction);
    // The offset is a vector of the same frame: left as it was, an outward
    // offset of the placed outline would push the wrong way.
    e.offset = turn(e.offset);
    e.normal = POINT_2D{-e.direction.y, e.direction.x};
    e.angle = bearing_of(e.direction);
  }
}

bool PERIMETER_SLOTS::has_free_place() const {
  for (int32_t i = 0; i < place_count; ++i) {
    if (!(taken[i >> 5] & (1u << (i & 31)))) return true;
  }
  return false;
}

int32_t PERIMETER_SLOTS::take_place() {
  int32_t lowest = 64;
  if (taken[0] != 0xFFFFFFFFu) {
    lowest = std::countr_zero(~taken[0]);
  } else if (taken[1] != 0xFFFFFFFFu) {
    lowest = 32 + std::countr_zero(~taken[1]);
  }
  if (lowest >= place_count) return -1;
  taken[lowest >> 5] |= 1u << (lowest & 31);
  return lowest;
}

void PERIMETER_SLOTS::release_place(int32_t n) {
  if (n < 0 || n > 63) return;
  taken[n >> 5] &= ~(1u << (n & 31));
}

bool PERIMETER_SLOTS::place_position(int32_t n, POINT_2D& out) const {
  const OUTLINE_EDGE* first = outline.ring();
  if (!first || vertex_count == 0) return false;
  float remaining = (static_cast<float>(n) + 0.5f) * spacing;
  const OUTLINE_EDGE* v = first;
  // Written so that a remaining distance that is not a number walks once
  // round and stops.
  while (!(remaining < v->length)) {
    remaining -= v->length;
    v = v->next;
    if (!v || v == first) {
      v = first;
      break;
    }
  }
  out = POINT_2D{v->position.x + remaining * v->direction.x, v->position.y + remaining * v->direction.y};
  return true;
}
