#include "game/db/units/expect_keyword.h"

#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

bool expect_keyword(SCRIPT_READER& reader, const char* keyword) {
  if (reader.is_keyword(keyword)) return true;
  report_data_file_error_format(reader, "Expected %s, found %s", keyword, reader.read_word());
  return false;
}
