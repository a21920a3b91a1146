// Fuzz target: string-table files and key lists.
//
// The first byte chooses: even, the rest is a string-table file read into an
// enum table of 8 entries and a keyed table, then every index and key asked
// for and add_text run; odd, the rest is a lookup file read as a plain key
// list and as an enumeration header. Checks that an enum table never holds
// more entries than asked for and that every key the keyed table lists by
// index is found again. Any read outside the buffer, undefined behaviour or
// leak is a finding.
#include <cstdint>
#include <cstdlib>

#include "game/front_end/keyed_string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const uint32_t length = static_cast<uint32_t>(size - 1);
  if (data[0] % 2 == 1) {
    DYNAMIC_ARRAY<UNISTRING> plain, header;
    read_key_list_bytes(bytes, length, false, plain);
    read_key_list_bytes(bytes, length, true, header);
    for (uint32_t i = 0; i < plain.count(); ++i) {
      for (uint32_t j = i + 1; j < plain.count(); ++j) {
        if (plain[i].equals(plain[j])) std::abort();
      }
    }
    return 0;
  }
  STRING_TABLE_SOURCE source;
  source.assign(bytes, length);
  ENUM_STRING_TABLE table(8, source, unistring_empty);
  if (table.get_key_count() != 8) std::abort();
  for (int32_t i = -1; i <= 8; ++i) table.text_by_index(i);
  table.add_text(UNISTRING("Big Army"), true);

  source.at = 0;
  KEYED_STRING_TABLE keyed(source, unistring_empty, false);
  uint32_t live = keyed.live_count();
  for (uint32_t i = 0; i < live; ++i) {
    if (!keyed.text_by_index(static_cast<int32_t>(i))) std::abort();
  }
  if (keyed.text_by_index(static_cast<int32_t>(live))) std::abort();
  keyed.add_text(UNISTRING("Two Words"), true);
  return 0;
}
