// The marker objects of the campaign map: the selection and hover markers,
// highlights and rally points that SUNDRY_MANAGER places and draws, each made
// by the strategic sundries database (STRAT_SUNDRIES_DB::create_marker and
// create_linked_marker, game/db/units/strat_sundries_db.h) from a sundry type.
//
// SUNDRY (type id 32; every cast answers null): hidden at construction (drawn
// only while visible is 1). Fields behind the base fields, in order:
//   sundry_type        the SUNDRY_TYPE it was made from (model and display
//                      settings; not owned)
//   serial             the database's running number for it
//   world_x, world_height, world_z  drawing position, (tile x + 0.5, 0, tile y + 0.5)
//   target_character   the character the marker stands under, or null
//   target_settlement  the settlement it stands under or that owns the rally point
//   target_fort        the fort (or other garrison object) it stands under
//   owner_port         the port that owns a port's rally point
//   glow               current glow value
//   glow_direction     +1 rising, -1 falling; 1 at creation
//   kind               marker slot 0..9, 10 a settlement's rally point, 11 a
//                      port's, 12 a circle highlight, 13 a square highlight
//                      (10 until the manager files it)
//
// STRAT_SUNDRY (type id 33, its as_strat_sundry answers itself): a rally
// point, a SUNDRY with path_display, the campaign-map renderer's handle of
// its path display, -1 while none is shown.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/campaign/strategy_map/strategy_map_stand_in.h"

class CHARACTER;
class SETTLEMENT;
struct SUNDRY_TYPE;

constexpr int32_t STRATEGY_MAP_OBJECT_SUNDRY = 32;
constexpr int32_t STRATEGY_MAP_OBJECT_STRAT_SUNDRY = 33;
constexpr int32_t SUNDRY_KIND_UNFILED = 10;

class STRAT_SUNDRY;

class SUNDRY : public STRATEGY_MAP_OBJECT {
 public:
  SUNDRY(const SUNDRY_TYPE* type, int32_t serial_number) : sundry_type(type), serial(serial_number) { visible = 0; }
  int32_t type_id() const override { return STRATEGY_MAP_OBJECT_SUNDRY; }
  virtual STRAT_SUNDRY* as_strat_sundry() { return nullptr; }

  const SUNDRY_TYPE* sundry_type;
  int32_t serial;
  float world_x = 0.0f;
  float world_height = 0.0f;
  float world_z = 0.0f;
  CHARACTER* target_character = nullptr;
  SETTLEMENT* target_settlement = nullptr;
  STRATEGY_MAP_OBJECT* target_fort = nullptr;
  PORT* owner_port = nullptr;
  float glow = 0.0f;
  int32_t glow_direction = 1;
  int32_t kind = SUNDRY_KIND_UNFILED;
};

class STRAT_SUNDRY : public SUNDRY {
 public:
  using SUNDRY::SUNDRY;
  int32_t type_id() const override { return STRATEGY_MAP_OBJECT_STRAT_SUNDRY; }
  STRAT_SUNDRY* as_strat_sundry() override { return this; }

  int32_t path_display = -1;
};
