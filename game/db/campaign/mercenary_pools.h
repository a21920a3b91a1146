// MERCENARY_POOL_LIST: a campaign's mercenary pools, read from the campaign
// folder's "descr_mercenaries.txt": named groups of map regions sharing a
// list of hireable units. Each unit of a pool has an experience, a cost, and
// a pool size that grows every campaign turn by a random amount between two
// bounds up to a maximum, and may be restricted to listed factions. An army
// standing in one of a pool's regions hires from it.
//
// File grammar (words end at blanks, tabs, commas, colons and ';'):
//   pool <name>
//     regions <region> <region> ...
//     unit <unit type id>, exp <n> cost <n> replenish <min> - <max> max <n> initial <n> [restrict <faction> ...]
// The first line that is not "pool" ends the reading; a missing file gives
// no pools. Data errors use the script-error form and fail the load.
//
// MERCENARY_POOL fields, in order: name, regions (in file order), entries,
//   saved_regions (region indices read from a save until relink_regions).
// MERCENARY_POOL_ENTRY fields, in order:
//   unit_type         UNIT_DB index
//   experience, cost  as read (u32)
//   replenish_minimum, replenish_maximum  growth per turn
//   maximum           cap of the pool size
//   pool_size         units available now
//   factions          who may hire (all factions without "restrict")
//   pool_index, entry_index  positions; an entry's id is pool | entry << 16
//   pool              the owning pool
//
// Save record (little-endian): u32 pool count; per pool its name
// (HASHED_STRING form), u32 entry count, the entries (unit type id, u32
// experience, u32 cost, f32 minimum, f32 maximum, u32 maximum, f32 size, u16
// entry index, u16 pool index, u32 faction bits; version 0 has a u32 unit
// index for the id and versions 0 and 1 no faction bits), u32 region count
// and the u32 region indices. The record is outside input: counts are
// checked against the bytes left before anything is allocated, a short
// record fails, and a region index outside the map is dropped with a log
// line when the regions are linked.
//
// Draws: replenish draws next_unit once per entry from the campaign
// generator, in pool and entry order, full or not. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class ARMY;
class INPUT_STREAM;
class OUTPUT_FILE;
class SCRIPT_READER;
class MERCENARY_POOL;
struct MAP_REGION;

class MERCENARY_POOL_ENTRY {
 public:
  // The pool size truncated when faction may hire, else 0.
  int32_t available_for_faction(int32_t faction) const;
  // Army in one of the pool's regions, with a faction that can pay the cost
  // and hire one, and room for one more unit.
  bool can_hire(const ARMY& army) const;
  // Pays, takes one from the pool and adds the unit to the end of the army.
  bool hire(ARMY& army);
  // The unit type's card picture, in a static text the next call overwrites.
  const char* card_image_path() const;
  UNISTRING unit_display_name() const;
  uint32_t id() const { return static_cast<uint32_t>(pool_index) | static_cast<uint32_t>(entry_index) << 16; }

  int32_t unit_type = -1;
  uint32_t experience = 0;
  uint32_t cost = 0;
  float replenish_minimum = 0.0f;
  float replenish_maximum = 0.0f;
  uint32_t maximum = 0;
  float pool_size = 0.0f;
  FACTION_SET factions;
  uint16_t pool_index = 0;
  uint16_t entry_index = 0;
  MERCENARY_POOL* pool = nullptr;
};

class MERCENARY_POOL {
 public:
  int32_t units_available_for_faction(int32_t faction) const;
  // One "pool" block at the reader; false after a data error.
  bool read(SCRIPT_READER& reader, uint16_t index);
  // One pool of a save; false when the record is damaged or short.
  bool read_saved(INPUT_STREAM& stream, int32_t version);
  bool write(OUTPUT_FILE& file) const;

  HASHED_STRING name;
  std::vector<MAP_REGION*> regions;
  std::vector<std::unique_ptr<MERCENARY_POOL_ENTRY>> entries;
  std::vector<uint32_t> saved_regions;
};

class MERCENARY_POOL_LIST {
 public:
  // Reads campaign_folder + "/descr_mercenaries.txt"; a missing file is no
  // error. Clears the regions' pool references and the list first.
  bool load(const char* campaign_folder);
  // Reads the pools of an open reader (load's work, for tests and fuzzing).
  bool load_from(SCRIPT_READER& reader);
  void clear();
  void replenish();
  bool write(OUTPUT_FILE& file) const;
  // Reads the pools of a save written under version ("MERCENARY_DESCRIPTION").
  bool read(INPUT_STREAM& stream, int32_t version);
  void relink_regions();
  uint32_t count() const { return static_cast<uint32_t>(pools.size()); }
  MERCENARY_POOL* pool_at(uint32_t index) const { return index < pools.size() ? pools[index].get() : nullptr; }
  MERCENARY_POOL_ENTRY* entry_by_id(uint32_t id) const;

  std::vector<std::unique_ptr<MERCENARY_POOL>> pools;
};
