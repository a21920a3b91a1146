// Fuzz target: the strategic sundries reader (STRAT_SUNDRIES_DB::read of
// "descr_strat_sundries.txt").
//
// The whole input is the file. For a file that loads, the models are made
// and a marker and a linked marker of every type are made by name and
// destroyed. Checks the type count stays within the 13 records, each type
// read one model line at most, and the serial numbers run on from the type
// count. Any read outside the buffer, undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>

#include "game/campaign/strategy_map/sundry.h"
#include "game/db/units/strat_sundries_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  data_error_reset();
  STRAT_SUNDRIES_DB& db = strat_sundries_db();
  SCRIPT_READER reader(UNISTRING("descr_strat_sundries.txt"), data, static_cast<uint32_t>(size));
  if (db.read(reader)) {
    if (db.type_count() < 0 || db.type_count() > STRAT_SUNDRY_TYPE_MAXIMUM) std::abort();
    db.create_models();
    if (db.serial_counter() != db.type_count()) std::abort();
    for (int32_t i = 0; i < db.type_count(); ++i) {
      if (db.type(i).model_count != 1) std::abort();
      SUNDRY* marker = db.create_marker(db.type(i).name);
      STRAT_SUNDRY* linked = db.create_linked_marker(db.type(i).name);
      if (!marker || !linked || linked->serial != marker->serial + 1 || linked->path_display != -1) std::abort();
      HF_DELETE(marker);
      HF_DELETE(linked);
    }
  } else if (!data_error_reported()) {
    std::abort();
  }
  db.unload();
  model_db_clear_created();
  return 0;
}
