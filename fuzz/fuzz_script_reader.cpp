// Fuzz target: the data-file tokenizer over arbitrary text and an arbitrary
// sequence of its operations.
//
// The input's last byte counts the operation bytes taken from its front (bit 7
// of the first picks mode 1); the bytes between are the file's text. The operations run in
// turn, cycling, for a number of steps bounded by the text's size, and after
// each one the cursor must lie inside the buffer. At the end the text must
// still hold every LF and ';' it was read with: the zeros the reader writes
// after words and fields never land on a line end. Any read outside the
// buffer, undefined behaviour or leak is a finding.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/util/text/script_reader.h"
#include "zi_dudi/core/unistring.h"

namespace {

size_t count_line_ends(const SCRIPT_READER& reader) {
  size_t count = 0;
  for (const char* p = reader.data(); p < reader.end(); ++p) count += (*p == '\n' || *p == ';') ? 1 : 0;
  return count;
}

// A returned text must end inside the buffer (or be the reader's own empty text).
void check_text(const SCRIPT_READER& reader, const char* text) {
  if (!text) return;
  if (text < reader.data() || text > reader.end()) {
    if (*text != 0) std::abort();
    return;
  }
  const char* p = text;
  while (*p) ++p;
  if (p > reader.end()) std::abort();
}

void run_operation(SCRIPT_READER& reader, uint8_t operation) {
  static const char* const keywords[] = {"type", "{", "}", "", "a b", "-1", ";x"};
  const char* keyword = keywords[(operation >> 5) % 7];
  int32_t line = 0;
  int32_t column = 0;
  switch (operation % 28) {
    case 0: reader.next_line(); break;
    case 1: reader.next_line_keep_comments(); break;
    case 2: reader.next_token(); break;
    case 3: reader.next_field(); break;
    case 4: reader.advance_char(); break;
    case 5: reader.at_line_end(); reader.at_separator(); reader.at_word_end(); reader.at_field_end(); break;
    case 6: reader.at_number(); break;
    case 7: reader.is_keyword(keyword); reader.is_keyword_nocase(keyword); reader.starts_with(keyword); break;
    case 8: reader.token_length(); reader.field_length(); break;
    case 9: check_text(reader, reader.read_word()); break;
    case 10: check_text(reader, reader.read_word_and_advance()); break;
    case 11: check_text(reader, reader.read_word_consume()); break;
    case 12: check_text(reader, reader.read_field()); break;
    case 13: reader.field_and_advance(); break;
    case 14: check_text(reader, reader.read_letters()); break;
    case 15: check_text(reader, reader.text_before_char('<')); break;
    case 16: check_text(reader, reader.read_rest_of_line()); break;
    case 17: check_text(reader, reader.read_bracketed('{', '}')); break;
    case 18: check_text(reader, reader.read_bracketed('"', '"')); break;
    case 19: check_text(reader, reader.read_field_after_char()); break;
    case 20: reader.read_int(); break;
    case 21: reader.read_card32(); reader.read_card16(); reader.read_card8(); break;
    case 22: reader.read_float(); break;
    case 23: reader.get_position(&line, &column); break;
    case 24: reader.file_name_text(); break;
    case 25: check_text(reader, reader.read_bracketed('[', ';')); break;
    case 26: check_text(reader, reader.text_before_char(static_cast<char>(operation))); break;
    default: reader.next_line(); break;
  }
  if (reader.cursor() < reader.data() || reader.cursor() > reader.end()) std::abort();
  if (reader.line_start() > reader.cursor() || reader.line() < 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  size_t operation_count = provider.ConsumeIntegralInRange<size_t>(0, 64);
  std::vector<uint8_t> operations = provider.ConsumeBytes<uint8_t>(operation_count);
  std::vector<uint8_t> text = provider.ConsumeRemainingBytes<uint8_t>();
  if (operations.empty()) operations = {9, 2, 0};  // a plain walk: words, lines
  int mode = operations[0] & 0x80 ? 1 : 0;

  SCRIPT_READER reader(UNISTRING("fuzz.txt"), text.data(), static_cast<uint32_t>(text.size()), mode);
  if (!reader.data()) std::abort();  // text in memory always loads
  const size_t line_ends = count_line_ends(reader);
  const size_t steps = 4 * (text.size() + 16);
  for (size_t step = 0; step < steps; ++step) run_operation(reader, operations[step % operations.size()]);
  if (count_line_ends(reader) != line_ends) std::abort();
  return 0;
}
