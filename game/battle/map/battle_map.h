// The battle map and the battlefield grid as the battle holds them, in their
// least form: the grid keeps its checksum record running and counts its
// objects per type (the "TYPE TOTALS: " line); the battle map keeps the 14
// counters its difference line prints. The determinism checks read both
// (game/util/sync_check.h).
//
// BATTLE_OBJECT_GRID fields: running (the checksum record kept by
// add_object), type_counts (objects per type, 255 types), objects (the grid
// objects tests place, not owned).
//
// The segment visit of the shot check (visit_segment) runs over a flat
// ground at height 0 and the boxes of the objects placed with place_object:
// an object is visited when the segment, its box widened by the segment's
// height margin on every axis, enters the object's box; the hit fraction is
// where it enters (0 when it starts inside). The ground is then sampled at
// fractions 0.1, 0.2 .. 1.0; the first sample below height 0 is the ground
// strike.
//
// BATTLE_GRID_OBJECT fields, in order:
//   kind          0 soldier, 1 body with riders and crew, 14 building,
//                 19 owned object, 20 siege engine; others are not judged
//   box_min, box_max  the object's box, metres (x, height, z)
//   alliance      soldiers and bodies: the alliance byte (low three bits the
//                 alliance index); buildings and engines: the alliance index
//   unit          the soldier's, body's or engine's unit (not owned)
//   owner         kind 19: the owning object, null without owner
//   riders, crew  kind 1: the soldiers it carries (not owned)
// BATTLE_MAP fields: counters ([0] ticks seen, [1] soldiers moved, ...).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/util/sync_check.h"

constexpr uint32_t BATTLE_OBJECT_TYPES = 255;

class UNIT;

enum : int32_t {
  BATTLE_GRID_SOLDIER = 0,
  BATTLE_GRID_BODY = 1,
  BATTLE_GRID_BUILDING = 14,
  BATTLE_GRID_OWNED = 19,
  BATTLE_GRID_SIEGE_ENGINE = 20,
};

struct BATTLE_GRID_OBJECT {
  int32_t kind = BATTLE_GRID_SOLDIER;
  float box_min[3] = {};
  float box_max[3] = {};
  uint8_t alliance = 0;
  const UNIT* unit = nullptr;
  const BATTLE_GRID_OBJECT* owner = nullptr;
  std::vector<const BATTLE_GRID_OBJECT*> riders;
  std::vector<const BATTLE_GRID_OBJECT*> crew;

  // The alliance index: the low three bits for soldiers and bodies.
  int32_t alliance_index() const {
    return kind == BATTLE_GRID_SOLDIER || kind == BATTLE_GRID_BODY ? (alliance & 7) : alliance;
  }
};

// One segment of a flight: its ends (x, height, z) and the height margin
// around it (metres).
struct BATTLE_GRID_SEGMENT {
  float start[3] = {};
  float end[3] = {};
  float margin = 0.0f;
};

// What a segment visit calls: object for every object met and ground for
// the ground strike, each with the fraction of the segment (0..1) and the
// point there; their answers decide the visit's.
class BATTLE_GRID_VISITOR {
 public:
  virtual ~BATTLE_GRID_VISITOR() = default;
  virtual bool object(const BATTLE_GRID_OBJECT& object, float fraction, const float point[3]) = 0;
  virtual bool ground(float fraction, const float point[3]) = 0;
};

// The battlefield grid: its checksum record kept running and the object
// count per type. Checks: physical_grid (the running values, or a fresh walk
// with mask 0x100); detail GRID, the count of every type present.
class BATTLE_OBJECT_GRID : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  bool append_check_detail(CHECK_PART part, std::string& text) const override;
  // A fresh walk of the grid (mask 0x100): here, the values rebuilt from
  // the per-type counts, which equal the running ones.
  BATTLE_GRID_CHECKSUMS walk() const;
  uint32_t type_count(uint32_t type) const { return type < BATTLE_OBJECT_TYPES ? type_counts[type] : 0; }
  // Counts one object of a type in or out, keeping the running values.
  void add_object(uint32_t type, int32_t delta);
  // Visits the objects the segment meets, then the ground along it: true
  // when the ground was struck (after its ground call), else true when any
  // object call answered true.
  bool visit_segment(const BATTLE_GRID_SEGMENT& segment, BATTLE_GRID_VISITOR& visitor) const;
  // Places an object in the grid (the caller keeps it alive while placed);
  // null clears every placed object.
  void place_object(const BATTLE_GRID_OBJECT* object);

  BATTLE_GRID_CHECKSUMS running;
  uint32_t type_counts[BATTLE_OBJECT_TYPES] = {};
  std::vector<const BATTLE_GRID_OBJECT*> objects;
};

// Checks: battle_map; detail BATTLE_MAP, its counters.
class BATTLE_MAP : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  bool append_check_detail(CHECK_PART part, std::string& text) const override;
  uint32_t checksum() const;
  uint32_t counters[BATTLE_MAP_COUNTERS] = {};  // [0] ticks seen, [1] soldiers moved, ...
};
