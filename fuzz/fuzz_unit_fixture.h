// The unit types the save-record fuzz targets read units of: two infantry
// types, "fixture foot" and "fixture_guard", over the unit fixture's small
// tables, with the recording window backend and the sine table the unit
// reader needs. Loaded on the first call and kept.
#pragma once

#include <cstdlib>

#include "game/db/units/tests/support/unit_fixture.h"
#include "platform/win/win_events.h"
#include "zi_dudi/maths/maths_trig.h"

inline void fuzz_load_unit_fixture() {
  static bool done = false;
  if (done) return;
  done = true;
  win_use_recording_backend(true);
  trig_tables_build(TRIG_TABLE_SINE);
  const char* ids[] = {"fixture foot", "fixture_guard"};
  if (!load_unit_fixture_tables() || !load_unit_fixture(ids, 2)) std::abort();
}
