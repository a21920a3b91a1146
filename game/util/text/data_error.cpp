#include "game/util/text/data_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"

namespace {

struct ERROR_TEXT {
  char bytes[DATA_ERROR_TEXT_SIZE];
};

constexpr ERROR_TEXT initial_error_text() {
  ERROR_TEXT text{};
  for (int i = 0; i < DATA_ERROR_TEXT_SIZE - 1 && DATA_ERROR_INITIAL_TEXT[i]; ++i) {
    text.bytes[i] = DATA_ERROR_INITIAL_TEXT[i];
  }
  return text;
}

// Constant-initialised, so a report made by another file's static
// initialiser already finds the initial text in place.
constinit ERROR_TEXT error_text_storage = initial_error_text();
char* const error_text = error_text_storage.bytes;
bool error_flag = false;

// The text is in error_text: raise the flag and log it once.
void error_text_done() {
  error_flag = true;
  log_select_channel(0);
  log_write("%s", error_text);
}

// Length actually stored by a snprintf that returned n into a buffer of size.
int stored_length(int n, int size) {
  if (n < 0) return 0;
  return n < size ? n : size - 1;
}

// The position prefix of a reader into error_text; returns its stored length.
int write_position_prefix(const SCRIPT_READER& reader) {
  int32_t line = 0;
  int32_t column = 0;
  reader.get_position(&line, &column);
  int n = std::snprintf(error_text, DATA_ERROR_TEXT_SIZE, DATA_ERROR_SCRIPT_PREFIX, reader.file_name_text(),
                        static_cast<int>(line), static_cast<int>(column));
  return stored_length(n, DATA_ERROR_TEXT_SIZE);
}

}  // namespace

void report_data_file_error(const SCRIPT_READER& reader, const char* message) {
  if (error_flag) return;
  int used = write_position_prefix(reader);
  std::snprintf(error_text + used, DATA_ERROR_TEXT_SIZE - used, "%s", message ? message : "");
  error_text_done();
}

void report_data_file_error_format(const SCRIPT_READER& reader, const char* message_format, const char* text_1,
                                   const char* text_2) {
  if (error_flag) return;
  char message[DATA_ERROR_TEXT_SIZE];
  const char* format = message_format ? message_format : "%s%s";
  std::snprintf(message, sizeof message, format, text_1 ? text_1 : "", text_2 ? text_2 : "");
  report_data_file_error(reader, message);
}

void report_script_error(const SCRIPT_READER& reader, const char* complete_format, ...) {
  if (error_flag) return;
  const char* rest = complete_format ? complete_format : "";
  size_t prefix_length = std::strlen(DATA_ERROR_SCRIPT_PREFIX);
  if (std::strncmp(rest, DATA_ERROR_SCRIPT_PREFIX, prefix_length) == 0) rest += prefix_length;
  int used = write_position_prefix(reader);
  va_list arguments;
  va_start(arguments, complete_format);
  std::vsnprintf(error_text + used, DATA_ERROR_TEXT_SIZE - used, rest, arguments);
  va_end(arguments);
  error_text_done();
}

void report_generic_data_error(const char* complete_format, ...) {
  if (error_flag) return;
  va_list arguments;
  va_start(arguments, complete_format);
  const char* format = complete_format ? complete_format : "Generic Error:\n\n";
  std::vsnprintf(error_text, DATA_ERROR_TEXT_SIZE, format, arguments);
  va_end(arguments);
  error_text_done();
}

bool data_error_reported() { return error_flag; }
const char* data_error_text() { return error_text; }

void data_error_reset() {
  error_flag = false;
  error_text_storage = initial_error_text();
}
