// Landmarks and resources standing on the campaign map, and their lists.
//
// LANDMARK: a wonder on the map; fields after the base object's:
//   wonder_type   1..9 (WONDER_TYPE)
//   description   its record in the landmark database (not owned)
// RESOURCE: a trade resource on the map; fields after the base object's:
//   scale         model scale, 1.0
//   resource_class  0..25 (REGION_RESOURCE_CLASS)
//   value         the value its creator gave (the resource's amount)
//   active        cleared for the slave resources of land regions at a
//                 campaign start and when its countdown runs out
//   description   its record in the resource database (not owned)
//   region_index, settlement, save_id  its region, settlement and save id
//   countdown, state_word  the cycle countdown (-1 none) and the word it
//                 clears when it runs out (not saved yet)
//
// LANDMARK_MANAGER (program-wide, emptied when the world is cleared) and
// RESOURCE_MANAGER (campaign block) own the objects added to them, in
// order of addition, and delete them at clear and on destruction. Both note
// their life in the block trace. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/util/block_trace.h"
#include "game/util/save_id.h"
#include "zi_dudi/core/core_memory.h"

class INPUT_STREAM;
class OUTPUT_FILE;

class FACTION;
struct LANDMARK_DESCRIPTION;
struct RESOURCE_DESCRIPTION;

class LANDMARK : public STRATEGY_MAP_OBJECT {
 public:
  LANDMARK(int32_t type, const LANDMARK_DESCRIPTION* record) : wonder_type(type), description(record) {}
  int32_t type_id() const override { return 31; }
  // The faction it belongs to: the owner of the settlement of the region it
  // stands in (21 none, also off the map).
  int32_t get_faction() const;
  // A new owner (flag 1 when the region had one before), recorded.
  void change_owner(FACTION* faction, int32_t flag) {
    owner = faction;
    owner_flag = flag;
  }

  int32_t wonder_type;
  int32_t region_index = -1;
  FACTION* owner = nullptr;
  int32_t owner_flag = -1;
  const LANDMARK_DESCRIPTION* description;
};

class RESOURCE : public STRATEGY_MAP_OBJECT {
 public:
  RESOURCE(int32_t type, int32_t amount) : resource_class(type), value(amount) {}
  // A resource object's type id is its class.
  int32_t type_id() const override { return resource_class; }
  void set_settlement(SETTLEMENT* owner) { settlement = owner; }

  float scale = 1.0f;
  int32_t resource_class;
  int32_t value;
  bool active = true;
  const RESOURCE_DESCRIPTION* description = nullptr;
  int32_t region_index = -1;
  SETTLEMENT* settlement = nullptr;
  uint32_t save_id = new_save_id();  // its id in saves
  // A countdown (-1 none) that each new cycle takes down by
  // one; at 0 the state word is cleared and the countdown becomes -1.
  int32_t countdown = -1;
  int32_t state_word = 0;
};

// A list that owns its objects, traced under NAME.
template <class OBJECT, const char* NAME>
class OWNED_MAP_OBJECT_LIST : public TRACED_BLOCK_MEMBER<NAME> {
 public:
  ~OWNED_MAP_OBJECT_LIST() { clear(); }
  // Takes the object (null is ignored).
  void add(OBJECT* object) {
    if (object) list.push_back(object);
  }
  void clear() {
    for (OBJECT* object : list) HF_DELETE(object);
    list.clear();
  }

 protected:
  std::vector<OBJECT*> list;
};

inline constexpr char LANDMARK_MANAGER_TRACE_NAME[] = "LANDMARK_MANAGER";
class LANDMARK_MANAGER : public OWNED_MAP_OBJECT_LIST<LANDMARK, LANDMARK_MANAGER_TRACE_NAME> {
 public:
  const std::vector<LANDMARK*>& landmarks() const { return list; }
  // The first landmark whose id (wonder type, 1..9) is id; null when none.
  const LANDMARK* find(int32_t id) const;
  // Saved record ("LANDMARK_MANAGER"): each landmark's type name (made again
  // through LANDMARK_DB::create_landmark), wonder type, tile and visibility.
  // The reader appends and places them in saved order; false on a damaged
  // record or a type the database does not know.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // Landmarks keep no links to other objects: nothing to turn back.
  void resolve_pointers() {}
};

inline constexpr char RESOURCE_MANAGER_TRACE_NAME[] = "RESOURCE_MANAGER";
class RESOURCE_MANAGER : public OWNED_MAP_OBJECT_LIST<RESOURCE, RESOURCE_MANAGER_TRACE_NAME> {
 public:
  const std::vector<RESOURCE*>& resources() const { return list; }
  // Saved record ("RESOURCE_MANAGER", "RESOURCE"): each resource's save id,
  // its database description (class index, -1 none), class, value, active
  // flag, scale, tile and visibility. The reader makes them through
  // RESOURCE_DB::create_resource, registers them with SAVE_POINTER_MAP and
  // places them in saved order; false on a damaged record.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // Every resource's countdown, one cycle on.
  void advance_countdowns();
  // Resources keep no links to other objects: passes ok on.
  bool resolve_pointers(bool ok) { return ok; }
};

// The landmark list, outside the blocks, from the first call to exit.
LANDMARK_MANAGER* get_landmark_manager();
// Empties the landmark list when it exists; does not make it.
void clear_landmark_manager();
// The resource list of the campaign block; null while none exists (set as
// get_strategy_map's map is).
RESOURCE_MANAGER* get_resource_manager();
void set_resource_manager(RESOURCE_MANAGER* manager);
