#include "game/campaign/world/world.h"

#include "game/campaign/map/battle_site_marker.h"
#include "game/util/step_trace.h"

#include "game/battle/core/battle.h"

void WORLD::start_battle() {
  step_trace_note("WORLD::start_battle");
  ++battle_starts;
}

void WORLD::end_battle() {
  step_trace_note("WORLD::end_battle");
  ++battle_ends;
}

void WORLD::start_display() {
  step_trace_note("WORLD::start_display");
  ++display_starts;
}

void WORLD::end_display() {
  step_trace_note("WORLD::end_display");
  ++display_ends;
}

void WORLD::display_pass() {
  step_trace_note("WORLD::display_pass");
  ++display_passes;
}

void WORLD::frame_passes() {
  step_trace_note("WORLD::frame_passes");
  ++frames_shown;
  draw_faction_objects_1();
  draw_faction_objects_2();
  draw_faction_objects_3();
  draw_faction_objects_4();
  draw_battle_sites();
}

void WORLD::last_display_pass() { step_trace_note("WORLD::last_display_pass"); }

void WORLD::draw_battle_sites() { famous_battle_sites().draw(); }
