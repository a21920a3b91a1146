#include "game/db/campaign/db_lines.h"

#include <cstring>

#include "game/util/text/script_reader.h"

namespace {

bool has_digit(const char* text) { return std::strpbrk(text, "0123456789") != nullptr; }

}  // namespace

bool at_value_end(const SCRIPT_READER& reader) {
  return reader.cursor() >= reader.end() || *reader.cursor() == 0 || reader.at_line_end();
}

bool take_keyword(SCRIPT_READER& reader, const char* keyword) {
  if (!reader.is_keyword(keyword)) return false;
  reader.next_token();
  return true;
}

const char* take_word(SCRIPT_READER& reader) {
  if (at_value_end(reader)) return nullptr;
  return reader.read_word_and_advance();
}

const char* take_field(SCRIPT_READER& reader) {
  if (at_value_end(reader)) return nullptr;
  const char* field = reader.read_field();
  reader.next_field();
  return field;
}

bool take_float(SCRIPT_READER& reader, float* value) {
  if (at_value_end(reader)) return false;
  const char* word = reader.read_word();
  if (!has_digit(word)) return false;
  reader.next_token();
  *value = static_cast<float>(script_text_to_double(word));
  return true;
}

bool take_int(SCRIPT_READER& reader, int32_t* value) {
  if (at_value_end(reader)) return false;
  const char* word = reader.read_word();
  if (!has_digit(word)) return false;
  reader.next_token();
  *value = script_text_to_int(word);
  return true;
}

void skip_opening_blank_line(SCRIPT_READER& reader) {
  if (reader.cursor() < reader.end() && reader.at_line_end()) reader.next_line();
}
