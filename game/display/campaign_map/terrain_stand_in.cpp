#include "game/display/campaign_map/terrain_stand_in.h"

#include "game/util/step_trace.h"

namespace {

TERRAIN the_terrain;

}  // namespace

void TERRAIN::set_mode(const TERRAIN_MODE& record) {
  step_trace_note("TERRAIN::set_mode");
  current = record;
  modes.push_back(record);
}

void TERRAIN::open_for_battle() {
  step_trace_note("TERRAIN::open_for_battle");
  ++battle_opens;
}

void TERRAIN::close() {
  step_trace_note("TERRAIN::close");
  ++closes;
}

void TERRAIN::frame() {
  step_trace_note("TERRAIN::frame");
  ++frames;
}

TERRAIN& terrain() { return the_terrain; }

void terrain_reset() { the_terrain = TERRAIN{}; }
