// POLYGON_CLIPPER: cuts one subject polygon by closed clip contours and open
// cut lines and hands back the pieces as tagged contours.
//
// The battle map's areas and deployment zones split regions along cut lines
// and intersect them with other regions through it; the outline sectors and
// holes (outline_cut.h) and the battlefield shorelines use it. A clipper is
// used once: set the subject, add contours (each add tells how the contour
// relates to the subject), run, read the results, destroy.
//
// How it works: the subject is a doubly linked ring of vertices. Each added
// contour is crossed with the ring; every stretch of the contour that runs
// inside the subject between two crossings becomes a bridge: a vertex is
// inserted into the ring at each crossing and a chain of bridge nodes (the
// contour points between) joins them. Contours are numbered from 0 in the
// order they are added (refused ones get no number); ring vertices and bridge
// nodes carry the number of the contour that made them, -1 for the subject's
// own. run traces the pieces: forward from every bridge start (the piece
// inside a closed contour, tagged with its number) and backward from every
// bridge end (the piece outside, tagged -1). Two points closer than 0.1 on
// both axes are one point. All arithmetic is 32-bit float.
//
// Contacts: a contour through a ring vertex meets the ring once there (on
// the edge that starts at it). A contour stretch along the subject's own edge
// is no bridge. Where a contour touches the ring from inside, the bridge
// arriving there and the one leaving are ordered by whether the ring reaches
// into the contour's corner. Two crossings closer than 0.1 but apart still
// bound a bridge (a corner cut off, or a contour leaving the subject for a
// moment). Without a crossing, points on the other's edge count as inside
// for the answers 2 and 4. Each piece is traced once. Pieces thinner than
// 0.1 can lose points, and a trace meeting bridges of two contours fails the
// run (overlapping contours are not supported).
//
// Sense: a closed contour of the opposite rotational sense to the subject is
// taken reversed, so its inside piece is always the one tagged with its number.
// A cut has no sense: the piece after the cut's exit point in the subject's
// ring order gets its number. For a subject in the outline's standard
// orientation (clockwise with y up) that is the piece on the right of the cut's
// direction, the side of (d.y, -d.x); for a counter-clockwise one the left.
//
// Fields, in order:
//   ring_vertices   CHUNKED_ARRAY of ring vertex records (8 first, doubling)
//   bridge_nodes    CHUNKED_ARRAY of bridge node records (8 first, doubling)
//   results         CHUNKED_ARRAY of CLIPPER_CONTOUR (8 first, doubling)
//   first           first ring vertex of the subject, null until set
//   contour_count   int32_t, contours added so far (clip contours and cuts)
//   subject_area    float, signed area of the subject (its sense)
//   crossed         bool, an added contour crossed the subject
//   subject_inside  bool, the subject lies wholly inside a clip contour
//   ran             bool, run was called (a clipper runs once)
#pragma once

#include <cstdint>

#include "game/util/geometry/point_array.h"
#include "game/util/geometry/point_types.h"
#include "zi_dudi/hf_include/chunked_array.h"

// One result piece.
//   points  POINT_ARRAY, the piece's outline in trace order (room 8 at first)
//   tag     int32_t, number of the contour the piece lies inside, or -1
struct CLIPPER_CONTOUR {
  POINT_ARRAY points;  // the piece
  int32_t tag = -1;    // contour number, -1 outside every contour
};

// Answers of set_subject, add_clip_contour, add_cut and run.
enum : int32_t {
  CLIPPER_REFUSED = 0,         // contour refused (or run refused / failed)
  CLIPPER_ACCEPTED = 1,        // set_subject and run: done
  CLIPPER_CROSSED = 1,         // clip contour crossed the subject
  CLIPPER_CONTOUR_INSIDE = 2,  // no crossing, every contour point inside the subject
  CLIPPER_APART = 3,           // no crossing, neither inside the other
  CLIPPER_SUBJECT_INSIDE = 4,  // no crossing, every subject vertex inside the contour
  CLIPPER_CUT_CROSSED = 5,     // cut crossed the subject
  CLIPPER_CUT_INSIDE = 6,      // no crossing, every cut point inside the subject
  CLIPPER_CUT_APART = 7,       // no crossing otherwise
};

class POLYGON_CLIPPER {
 public:
  POLYGON_CLIPPER();
  POLYGON_CLIPPER(const POLYGON_CLIPPER&) = delete;
  POLYGON_CLIPPER& operator=(const POLYGON_CLIPPER&) = delete;

  // 1 when accepted: more than 2 points, simple, and no subject yet; else 0.
  int32_t set_subject(const POINT_ARRAY& contour);
  // 0 refused (fewer than 3 points, not simple, no subject, or after run);
  // 1 crossed; 4 subject inside it (sets subject_inside); 2 it lies inside the
  // subject; 3 otherwise.
  int32_t add_clip_contour(const POINT_ARRAY& contour);
  // 0 refused (fewer than 2 points, not simple, no subject, first or last
  // point inside the subject, or after run); 5 crossed; 6 every point inside;
  // 7 otherwise.
  int32_t add_cut(const POINT_ARRAY& polyline);
  // 1 when the results were made; 0 when run before, without a subject, or
  // when a trace failed (then no results are kept).
  int32_t run();

  bool crossed() const { return crossed_; }
  bool subject_inside() const { return subject_inside_; }
  int32_t contour_count() const { return contour_count_; }
  uint32_t result_count() const { return results_.count(); }
  const CLIPPER_CONTOUR& result(uint32_t index) const { return results_.at(index); }
  const CHUNKED_ARRAY<CLIPPER_CONTOUR>& results() const { return results_; }

 private:
  // A ring vertex (on_ring) or a bridge node. A ring vertex carries at most
  // one bridge end: the start in bridge_forward or the end in bridge_back.
  struct VERTEX {
    VERTEX* prev = nullptr;            // ring: previous vertex
    VERTEX* next = nullptr;            // ring: next vertex
    VERTEX* bridge_back = nullptr;     // bridge: toward its start
    VERTEX* bridge_forward = nullptr;  // bridge: toward its end
    POINT_2D point;                    // map units
    int32_t contour = -1;              // contour that made it, -1 the subject
    bool on_ring = false;              // ring vertex rather than bridge node
    bool starts_bridge = false;        // inserted ring vertex where a bridge starts
    POINT_2D bridge_direction;         // inserted ring vertex: the bridge leaving (start) or arriving (end)
    bool traced = false;               // its bridge was walked by a trace in the trace's own direction
  };
  // Where a contour edge meets a ring edge.
  struct CROSSING {
    VERTEX* edge_start;  // ring edge start when found
    VERTEX* edge_end;    // its next when found
    POINT_2D point;      // the crossing
    float t;             // along the contour edge
    uint32_t edge;       // contour edge number
  };

  int32_t add_contour(const POINT_ARRAY& contour, bool closed);
  bool inside_subject(const POINT_2D& point) const;
  // Within 0.00005 of a ring edge on both axes.
  bool on_subject_edge(const POINT_2D& point) const;
  bool try_join(const POINT_ARRAY& contour, const CROSSING& p, const CROSSING& q, bool wrap, int32_t number);
  VERTEX* insert_at(const CROSSING& crossing, int32_t number, bool starts_bridge, const POINT_2D& direction);
  // Traces one piece from start; false when it fails.
  bool trace(VERTEX* start, bool forward);

  CHUNKED_ARRAY<VERTEX> ring_vertices_;      // the subject ring's records
  CHUNKED_ARRAY<VERTEX> bridge_nodes_;       // the bridges' inner records
  CHUNKED_ARRAY<CLIPPER_CONTOUR> results_;   // the pieces
  VERTEX* first_ = nullptr;                  // the subject's first vertex
  int32_t contour_count_ = 0;                // contours numbered so far
  float subject_area_ = 0.0f;                // the subject's signed area
  bool crossed_ = false;                     // a contour crossed the subject
  bool subject_inside_ = false;              // the subject lies inside a contour
  bool ran_ = false;                         // run was called
};

// The signed area of the piece's points as an outline: positive for the
// standard orientation (clockwise with y up).
float clipper_contour_signed_area(const CLIPPER_CONTOUR& contour);
// The same over plain points; 0 for fewer than three.
float points_signed_area(const POINT_ARRAY& points);
