// Fuzz target: the database table template reading arbitrary text.
//
// The input is a data file for a table of 8 records, one record per line:
// its id (the first word) and a number; a line starting with '!' cannot be
// read. After read_all the count must stay within 8, and every record read
// before the result (all of them on success, all but the failing one
// otherwise) must be found by its id at its own index. Then the table is
// cleared, must be empty, and reads the same text again with the same
// result. Any read outside a buffer, undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/util/text/database_table.h"
#include "game/util/text/data_error.h"
#include "game/util/text/hashed_string.h"

namespace {

struct FUZZ_RECORD {
  HASHED_STRING id;
  int32_t value = 0;

  bool read(SCRIPT_READER& reader) {
    if (reader.starts_with("!")) return false;
    id.assign(reader.read_word_and_advance());
    value = reader.read_int();
    reader.next_line();
    return true;
  }
  const char* id_text() const { return id.text(); }
};

using FUZZ_TABLE = DATABASE_TABLE<FUZZ_RECORD, 8>;

bool read(FUZZ_TABLE& table, const uint8_t* data, size_t size) {
  SCRIPT_READER reader(UNISTRING("descr_fuzz.txt"), data, static_cast<uint32_t>(size));
  return table.read_all(reader);
}

void check(FUZZ_TABLE& table, bool ok) {
  int32_t count = table.get_count();
  if (count < 0 || count > FUZZ_TABLE::capacity()) std::abort();
  int32_t checked = ok ? count : count - 1;
  for (int32_t i = 0; i < checked; ++i) {
    const char* id = table.at(i).id_text();
    if (!id) continue;  // an empty word gives no id and no index entry
    if (table.index_of(id) != i) std::abort();
    if (&table.find(id) != &table.at(i)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFF) return 0;
  data_error_reset();
  FUZZ_TABLE table;
  bool first = read(table, data, size);
  check(table, first);
  int32_t first_count = table.get_count();
  table.clear();
  if (table.get_count() != 0) std::abort();
  bool second = read(table, data, size);
  if (second != first || table.get_count() != first_count) std::abort();
  check(table, second);
  return 0;
}
