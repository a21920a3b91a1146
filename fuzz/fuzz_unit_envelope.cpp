// Fuzz target: the unit envelope of a saved army (UNIT_DB::read_unit).
//
// Two infantry types, "fixture foot" and "fixture_guard", are read once over
// the small fixed tables of the unit tests. The first byte of the input picks
// the save's "UNIT_DB" version (0, 1, or no key: ids of version 0 and of no
// key have their underscores turned into blanks); the rest is a run of
// envelopes read one after another until the stream ends or a read makes no
// progress. Every unit read must keep its limits (at most 300 soldiers, a
// faction of 0 to 20, a type of the table); any read outside the input,
// undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "fuzz/fuzz_unit_fixture.h"
#include "game/battle/unit/unit.h"
#include "game/db/units/unit_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr uint32_t ENVELOPES_AT_MOST = 64;

// A version block holding "UNIT_DB" at version (none when version < 0).
void set_saved_unit_db_version(int32_t version) {
  std::vector<uint8_t> block = {7, 0, 0, 0, static_cast<uint8_t>(version < 0 ? 0 : 1), 0, 0, 0};
  if (version >= 0) {
    for (const char* c = "UNIT_DB"; *c; ++c) block.push_back(static_cast<uint8_t>(*c));
    block.insert(block.end(), {0, static_cast<uint8_t>(version), 0, 0, 0});
  }
  MEMORY_STREAM stream(block.data(), block.size());
  if (!VERSION_REGISTRY::instance().read(stream)) std::abort();
}

void check_unit(const UNIT& unit) {
  if (unit.soldier_count() > UNIT_SOLDIER_LIMIT) std::abort();
  if (unit.get_faction() < 0 || unit.get_faction() > 20) std::abort();
  const int32_t type = unit.get_type_index();
  if (type < 0 || type >= unit_db().get_count() || unit.get_type() != &unit_db().at(type)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  fuzz_load_unit_fixture();
  data_error_reset();
  set_saved_unit_db_version(data[0] == 0 ? 0 : data[0] == 1 ? 1 : -1);
  MEMORY_STREAM stream(data + 1, size - 1);
  for (uint32_t i = 0; i < ENVELOPES_AT_MOST && stream.bytes_left() > 0; ++i) {
    const uint32_t before = stream.position();
    UNIT* unit = UNIT_DB::read_unit(stream);
    if (unit) check_unit(*unit);
    HF_DELETE(unit);
    if (stream.position() == before) break;
  }
  data_error_reset();
  return 0;
}
