#include "game/util/geometry/axis_box.h"

#include <bit>
#include <initializer_list>

#include "game/util/geometry/line_segment.h"
#include "game/util/sync_checksum.h"

AXIS_BOX_2D& AXIS_BOX_2D::construct_around(const POINT_2D& point, float r) {
  min_x = point.x - r;
  max_y = point.y + r;
  max_x = point.x + r;
  min_y = point.y - r;
  return *this;
}

AXIS_BOX_2D& AXIS_BOX_2D::from_segment(const LINE_SEGMENT_2D& segment) {
  min_x = segment.start.x < segment.end.x ? segment.start.x : segment.end.x;
  max_x = segment.start.x < segment.end.x ? segment.end.x : segment.start.x;
  min_y = segment.start.y < segment.end.y ? segment.start.y : segment.end.y;
  max_y = segment.start.y < segment.end.y ? segment.end.y : segment.start.y;
  return *this;
}

bool AXIS_BOX_2D::contains(const POINT_2D& point) const {
  return min_x <= point.x && point.x <= max_x && min_y <= point.y && point.y <= max_y;
}

bool AXIS_BOX_2D::overlaps(const AXIS_BOX_2D& box) const {
  const bool x_overlap = in_range(box.min_x, min_x, max_x) || in_range(box.max_x, min_x, max_x) ||
                         in_range(min_x, box.min_x, box.max_x) || in_range(max_x, box.min_x, box.max_x);
  if (!x_overlap) return false;
  return in_range(box.max_y, max_y, min_y) || in_range(box.min_y, max_y, min_y) ||
         in_range(max_y, box.max_y, box.min_y) || in_range(min_y, box.max_y, box.min_y);
}

bool AXIS_BOX_2D::segment_crosses_edge(const LINE_SEGMENT_2D& segment) const {
  const POINT_2D& s = segment.start;
  const POINT_2D& e = segment.end;
  const float dx = e.x - s.x;
  const float dy = e.y - s.y;
  // Top, then bottom: where the segment meets the horizontal edge line.
  for (const float edge_y : {max_y, min_y}) {
    if (in_range(edge_y, s.y, e.y) && dy != 0.0f) {
      const float x = s.x + dx * ((edge_y - s.y) / dy);
      if (min_x <= x && x <= max_x) return true;
    }
  }
  // Left, then right.
  for (const float edge_x : {min_x, max_x}) {
    if (in_range(edge_x, s.x, e.x) && dx != 0.0f) {
      const float y = s.y + dy * ((edge_x - s.x) / dx);
      if (min_y <= y && y <= max_y) return true;
    }
  }
  return false;
}

AXIS_BOX_2D& AXIS_BOX_2D::unite(const AXIS_BOX_2D& box, AXIS_BOX_2D& out) const {
  const AXIS_BOX_2D a = *this;  // out may be this box or the other
  const AXIS_BOX_2D b = box;
  out.min_x = a.min_x < b.min_x ? a.min_x : b.min_x;
  out.max_y = a.max_y > b.max_y ? a.max_y : b.max_y;
  out.max_x = a.max_x > b.max_x ? a.max_x : b.max_x;
  out.min_y = a.min_y < b.min_y ? a.min_y : b.min_y;
  return out;
}

POINT_2D& AXIS_BOX_2D::corner(int32_t index, POINT_2D& out) const {
  switch (index) {
    case 0: out = POINT_2D{min_x, max_y}; break;
    case 1: out = POINT_2D{max_x, max_y}; break;
    case 2: out = POINT_2D{min_x, min_y}; break;
    case 3: out = POINT_2D{max_x, min_y}; break;
    default: out = POINT_2D{(min_x + max_x) * 0.5f, (max_y + min_y) * 0.5f}; break;
  }
  return out;
}

void AXIS_BOX_2D::grow(float d) {
  min_x -= d;
  max_y += d;
  max_x += d;
  min_y -= d;
}

uint32_t AXIS_BOX_2D::checksum() const {
  const uint32_t c = sync_checksum_mix2(0, std::bit_cast<uint32_t>(min_x), std::bit_cast<uint32_t>(max_y));
  return sync_checksum_mix2(c, std::bit_cast<uint32_t>(max_x), std::bit_cast<uint32_t>(min_y));
}
