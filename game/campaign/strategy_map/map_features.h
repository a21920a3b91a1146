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
//
// LANDMARK_MANAGER (program-wide, kept from game to game) and
// RESOURCE_MANAGER (campaign block) own the objects added to them, in
// order of addition, and delete them at clear and on destruction. Both note
// their life in the block trace. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/util/block_trace.h"

struct LANDMARK_DESCRIPTION;
struct RESOURCE_DESCRIPTION;

class LANDMARK : public STRATEGY_MAP_OBJECT {
 public:
  LANDMARK(int32_t type, const LANDMARK_DESCRIPTION* record) : wonder_type(type), description(record) {}
  int32_t type_id() const override { return 31; }

  int32_t wonder_type;
  const LANDMARK_DESCRIPTION* description;
};

class RESOURCE : public STRATEGY_MAP_OBJECT {
 public:
  RESOURCE(int32_t type, int32_t amount) : resource_class(type), value(amount) {}
  // A resource object's type id is its class.
  int32_t type_id() const override { return resource_class; }

  float scale = 1.0f;
  int32_t resource_class;
  int32_t value;
  bool active = true;
  const RESOURCE_DESCRIPTION* description = nullptr;
};

inline constexpr char LANDMARK_MANAGER_TRACE_NAME[] = "LANDMARK_MANAGER";
class LANDMARK_MANAGER : public TRACED_BLOCK_MEMBER<LANDMARK_MANAGER_TRACE_NAME> {
 public:
  ~LANDMARK_MANAGER() { clear(); }
  // Takes the landmark (null is ignored).
  void add(LANDMARK* landmark);
  void clear();
  const std::vector<LANDMARK*>& landmarks() const { return list; }

 private:
  std::vector<LANDMARK*> list;
};

inline constexpr char RESOURCE_MANAGER_TRACE_NAME[] = "RESOURCE_MANAGER";
class RESOURCE_MANAGER : public TRACED_BLOCK_MEMBER<RESOURCE_MANAGER_TRACE_NAME> {
 public:
  ~RESOURCE_MANAGER() { clear(); }
  // Takes the resource (null is ignored).
  void add(RESOURCE* resource);
  void clear();
  const std::vector<RESOURCE*>& resources() const { return list; }

 private:
  std::vector<RESOURCE*> list;
};
