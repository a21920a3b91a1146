#include "game/util/geometry/oriented_box_fit.h"

#include <cmath>

ORIENTED_BOX_FIT::ORIENTED_BOX_FIT(const POINT_2D& axis) : ORIENTED_BOX_FIT(axis, POINT_2D{}) {}

ORIENTED_BOX_FIT::ORIENTED_BOX_FIT(const POINT_2D& axis, const POINT_2D& origin_point)
    : u(axis), v{-axis.y, axis.x}, origin(origin_point) {}

void ORIENTED_BOX_FIT::to_box(POINT_2D& point) const {
  float dx = point.x - origin.x;
  float dy = point.y - origin.y;
  point = POINT_2D{dx * u.x + dy * u.y, dx * v.x + dy * v.y};
}

void ORIENTED_BOX_FIT::to_plane(POINT_2D& point) const {
  float a = point.x;
  float b = point.y;
  point = POINT_2D{a * u.x + b * v.x + origin.x, a * u.y + b * v.y + origin.y};
}

void ORIENTED_BOX_FIT::add_point(POINT_2D& out, const POINT_2D& point) {
  out = point;
  to_box(out);
  if (point_count == 0) {
    minimum = out;
    maximum = out;
  } else {
    if (out.x < minimum.x) minimum.x = out.x;
    if (out.y < minimum.y) minimum.y = out.y;
    if (out.x > maximum.x) maximum.x = out.x;
    if (out.y > maximum.y) maximum.y = out.y;
  }
  ++point_count;
}

void ORIENTED_BOX_FIT::finish() {
  size = POINT_2D{std::fabs(maximum.x - minimum.x), std::fabs(maximum.y - minimum.y)};
  centre_box = POINT_2D{minimum.x + size.x * 0.5f, minimum.y + size.y * 0.5f};
  centre = centre_box;
  to_plane(centre);
  first_corner = minimum;
  to_plane(first_corner);
  opposite_corner = maximum;
  to_plane(opposite_corner);
}

void rotate_by_rows(const POINT_2D& row1, const POINT_2D& row2, POINT_2D& vector) {
  float x = vector.x;
  float y = vector.y;
  vector = POINT_2D{x * row1.x + y * row1.y, x * row2.x + y * row2.y};
}
