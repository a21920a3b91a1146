// Fuzz target: the culture and belief readers (the faction reader is fuzzed
// with the start-up tables).
//
// The first byte chooses the reader; the rest is its file. Checks the table
// bounds (7 cultures, at most 5 walls a level, 10 beliefs). Any read outside
// the buffer, undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

bool read_cultures(const char* bytes, uint32_t length) {
  SCRIPT_READER reader(UNISTRING("descr_cultures.txt"), bytes, length);
  return culture_db().load(reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const uint32_t length = static_cast<uint32_t>(size - 1);
  data_error_reset();
  switch (data[0] % 2) {
    case 0: {
      read_cultures(bytes, length);
      const CULTURE_DB& database = culture_db();
      if (database.count() > 7) std::abort();
      for (uint32_t i = 0; i < database.count(); ++i) {
        for (const CULTURE_SETTLEMENT_LEVEL& level : database.culture(static_cast<int32_t>(i))->levels) {
          if (level.wall_count < 0 || level.wall_count > 5) std::abort();
        }
      }
      break;
    }
    default: {
      SCRIPT_READER reader(UNISTRING("descr_beliefs.txt"), bytes, length);
      load_beliefs_from(reader);
      if (belief_count() > 10) std::abort();
      break;
    }
  }
  culture_db().unload();
  unload_belief_database();
  return 0;
}
