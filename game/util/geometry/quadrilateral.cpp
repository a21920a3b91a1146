#include "game/util/geometry/quadrilateral.h"

#include <cfloat>
#include <cmath>

namespace {

float length_of(float x, float y) { return std::sqrt(x * x + y * y); }

float dot(const POINT_2D& a, const POINT_2D& b) { return a.x * b.x + a.y * b.y; }

POINT_2D difference(const POINT_2D& a, const POINT_2D& b) { return POINT_2D{a.x - b.x, a.y - b.y}; }

// The strict inside test of one corner set; either winding.
bool strictly_inside(const POINT_2D corners[4], const POINT_2D& point) {
  float previous = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const POINT_2D& p = corners[(i + 3) & 3];
    const POINT_2D& c = corners[i];
    const float s = point_cross(c, p, point);
    if (s == 0.0f) return false;
    if (i > 0 && (s > 0.0f) != (previous > 0.0f)) return false;
    if (!(s == s)) return false;  // not a number: no side at all
    previous = s;
  }
  return true;
}

}  // namespace

void QUAD_2D::set(const POINT_2D& c0, const POINT_2D& c1, const POINT_2D& c2, const POINT_2D& c3) {
  corners_[0] = c0;
  corners_[1] = c1;
  corners_[2] = c2;
  corners_[3] = c3;
  width_ = length_of(c1.x - c0.x, c1.y - c0.y);
  depth_ = length_of(c3.x - c0.x, c3.y - c0.y);
  centre_ = POINT_2D{(c0.x + c1.x + c2.x + c3.x) * 0.25f, (c0.y + c1.y + c2.y + c3.y) * 0.25f};
  inner_radius_ = (width_ < depth_ ? width_ : depth_) * 0.5f;
  outer_radius_ = length_of(c2.x - c0.x, c2.y - c0.y) * 0.5f;
}

void QUAD_2D::translate(const POINT_2D& vector) {
  for (POINT_2D& c : corners_) c = POINT_2D{c.x + vector.x, c.y + vector.y};
  centre_ = POINT_2D{centre_.x + vector.x, centre_.y + vector.y};
}

void QUAD_2D::rotate(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  auto turn = [c, s](POINT_2D& p) { p = POINT_2D{p.x * c + p.y * s, -p.x * s + p.y * c}; };
  for (POINT_2D& corner_point : corners_) turn(corner_point);
  turn(centre_);
}

bool QUAD_2D::contains(const POINT_2D& point) const { return strictly_inside(corners_, point); }

void QUAD_2D::axes(POINT_2D& u, POINT_2D& v) const {
  const bool has_u = width_ > 0.0f;
  const bool has_v = depth_ > 0.0f;
  if (has_u) u = POINT_2D{(corners_[1].x - corners_[0].x) / width_, (corners_[1].y - corners_[0].y) / width_};
  if (has_v) v = POINT_2D{(corners_[0].x - corners_[3].x) / depth_, (corners_[0].y - corners_[3].y) / depth_};
  if (has_u && !has_v) v = POINT_2D{-u.y, u.x};
  if (!has_u && has_v) u = POINT_2D{v.y, -v.x};
  if (!has_u && !has_v) {
    u = POINT_2D{1.0f, 0.0f};
    v = POINT_2D{0.0f, 1.0f};
  }
}

bool QUAD_2D::contains_with_margin(const POINT_2D& point, float margin) const {
  POINT_2D u;
  POINT_2D v;
  axes(u, v);
  const float su = width_ * 0.5f + margin;
  const float sv = depth_ * 0.5f + margin;
  u = POINT_2D{u.x * su, u.y * su};
  v = POINT_2D{v.x * sv, v.y * sv};
  const POINT_2D& m = centre_;
  const POINT_2D grown[4] = {{m.x - u.x + v.x, m.y - u.y + v.y},
                             {m.x + u.x + v.x, m.y + u.y + v.y},
                             {m.x + u.x - v.x, m.y + u.y - v.y},
                             {m.x - u.x - v.x, m.y - u.y - v.y}};
  return strictly_inside(grown, point);
}

bool QUAD_2D::overlaps(const QUAD_2D& other) const {
  for (int32_t i = 0; i < 4; ++i) {
    const LINE_SEGMENT_2D mine = edge(i);
    for (int32_t j = 0; j < 4; ++j) {
      if (mine.crosses(other.edge(j))) return true;
    }
  }
  return contains(other.corners_[0]) || other.contains(corners_[0]);
}

bool QUAD_2D::overlaps_segment(const LINE_SEGMENT_2D& segment) const {
  if (contains(segment.start) || contains(segment.end)) return true;
  for (int32_t k = 0; k < 4; ++k) {
    if (edge(k).crosses(segment)) return true;
  }
  return false;
}

bool QUAD_2D::closest_corners(const QUAD_2D& other, float early_exit_sq, int32_t& best_i, int32_t& best_j) const {
  float best = FLT_MAX;
  best_i = 0;
  best_j = 0;
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 4; ++j) {
      const float d = point_distance_sq(corners_[i], other.corners_[j]);
      if (d < early_exit_sq) return true;
      if (d < best) {
        best = d;
        best_i = i;
        best_j = j;
      }
    }
  }
  return false;
}

bool QUAD_2D::wedge_test(const QUAD_2D& other, int32_t i, int32_t j) const {
  const POINT_2D& p = corner(i);
  const POINT_2D& q = other.corner(j);
  const POINT_2D w = difference(q, p);
  if (dot(w, difference(corner(i + 1), p)) >= 0.0f && dot(w, difference(corner(i + 3), p)) >= 0.0f) return true;
  return dot(w, difference(other.corner(j + 1), q)) < 0.0f && dot(w, difference(other.corner(j + 3), q)) < 0.0f;
}

float QUAD_2D::corner_edges_distance_sq(const QUAD_2D& other, int32_t i, int32_t j) const {
  const LINE_SEGMENT_2D mine[2] = {LINE_SEGMENT_2D(corner(i), corner(i + 1)), LINE_SEGMENT_2D(corner(i), corner(i + 3))};
  const LINE_SEGMENT_2D theirs[2] = {LINE_SEGMENT_2D(other.corner(j), other.corner(j + 1)),
                                     LINE_SEGMENT_2D(other.corner(j), other.corner(j + 3))};
  float best = FLT_MAX;
  for (const LINE_SEGMENT_2D& a : mine) {
    for (const LINE_SEGMENT_2D& b : theirs) {
      const float d = a.distance_sq(b);
      if (d < best) best = d;
    }
  }
  return best;
}

bool QUAD_2D::within_distance(const QUAD_2D& other, float r) const {
  const float centre_sq = point_distance_sq(centre_, other.centre_);
  const float outer = r + outer_radius_ + other.outer_radius_;
  if (outer * outer < centre_sq) return false;
  const float inner = r + inner_radius_ + other.inner_radius_;
  if (centre_sq < inner * inner) return true;
  int32_t i = 0;
  int32_t j = 0;
  const float r_sq = r * r;
  if (closest_corners(other, r_sq, i, j)) return true;
  if (wedge_test(other, i, j)) return true;
  return corner_edges_distance_sq(other, i, j) < r_sq;
}

float QUAD_2D::distance_sq(const QUAD_2D& other) const {
  const float inner = inner_radius_ + other.inner_radius_;
  if (inner * inner > point_distance_sq(centre_, other.centre_)) return 0.0f;
  int32_t i = 0;
  int32_t j = 0;
  closest_corners(other, -1.0f, i, j);
  if (wedge_test(other, i, j)) return 0.0f;
  return corner_edges_distance_sq(other, i, j);
}

float QUAD_2D::segment_distance_sq(const LINE_SEGMENT_2D& segment) const {
  float best = FLT_MAX;
  for (int32_t k = 0; k < 4; ++k) {
    const float d = edge(k).distance_sq(segment);
    if (d == 0.0f) return 0.0f;
    if (d < best) best = d;
  }
  return best;
}

float QUAD_2D::point_edge_distance_sq(const POINT_2D& point) const {
  float best = FLT_MAX;
  POINT_2D foot;
  for (int32_t k = 0; k < 4; ++k) {
    const float d = point_distance_sq(point, edge(k).closest_point(foot, point, false));
    if (d < best) best = d;
  }
  return best;
}

void QUAD_2D::enclose(const QUAD_2D& other) {
  POINT_2D u;
  POINT_2D v;
  axes(u, v);
  const POINT_2D m{(centre_.x + other.centre_.x) * 0.5f, (centre_.y + other.centre_.y) * 0.5f};
  float negative_u = 0.0f;
  float positive_u = 0.0f;
  float negative_v = 0.0f;
  float positive_v = 0.0f;
  auto take = [&](const POINT_2D& c) {
    const POINT_2D w = difference(c, m);
    const float a = dot(w, u);
    const float b = dot(w, v);
    if (a < 0.0f) {
      if (-a > negative_u) negative_u = -a;
    } else if (a > positive_u) {
      positive_u = a;
    }
    if (b < 0.0f) {
      if (-b > negative_v) negative_v = -b;
    } else if (b > positive_v) {
      positive_v = b;
    }
  };
  for (const POINT_2D& c : corners_) take(c);
  for (const POINT_2D& c : other.corners_) take(c);
  auto place = [&](float along_u, float along_v) {
    return POINT_2D{m.x + along_u * u.x + along_v * v.x, m.y + along_u * u.y + along_v * v.y};
  };
  set(place(-negative_u, positive_v), place(positive_u, positive_v), place(positive_u, -negative_v),
      place(-negative_u, -negative_v));
}
