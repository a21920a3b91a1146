#include "game/battle/fortification/block_lines.h"

#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

bool expect_brace_line(SCRIPT_READER& reader, const char* brace, const char* after_message) {
  if (!reader.is_keyword(brace)) {
    report_data_file_error_format(reader, "Expected %s, found %s", brace, reader.read_word());
    return false;
  }
  if (reader.next_token()) {
    report_data_file_error(reader, after_message);
    return false;
  }
  reader.next_line();
  return true;
}

}  // namespace

bool expect_block_open_line(SCRIPT_READER& reader) {
  return expect_brace_line(reader, "{", "Expected empty line after '{'");
}

bool expect_block_close_line(SCRIPT_READER& reader) {
  return expect_brace_line(reader, "}", "Expected empty line after '}'");
}
