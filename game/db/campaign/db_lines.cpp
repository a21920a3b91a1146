#include "game/db/campaign/db_lines.h"

#include <cstring>

#include "game/display/models/model_lod_set.h"
#include "game/util/text/data_error.h"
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

bool line_error(SCRIPT_READER& reader, const char* message) {
  report_data_file_error(reader, message);
  return false;
}

bool require_numbers_line(SCRIPT_READER& reader, const char* keyword, float* values, int count, const char* message) {
  if (!take_keyword(reader, keyword)) return line_error(reader, message);
  for (int i = 0; i < count; ++i) {
    if (!take_float(reader, values + i)) return line_error(reader, message);
  }
  reader.next_line();
  return true;
}

bool read_level_lines(SCRIPT_READER& reader, const char* keyword, MODEL_LOD_SET& set) {
  bool any = false;
  while (take_keyword(reader, keyword)) {
    const char* file = take_word(reader);
    float squared = 1000000.0f;
    if (!at_value_end(reader) && reader.at_number()) {
      const float distance = static_cast<float>(reader.read_float());
      squared = distance * distance;
    }
    set.add_level(file ? file : "", squared);
    any = true;
    reader.next_line();
  }
  return any;
}
