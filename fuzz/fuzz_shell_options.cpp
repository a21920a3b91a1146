// Fuzz target: the shell's command-line options over an arbitrary command
// line, and the command line printed without its secrets.
//
// The input is the command line (up to its first zero byte). It is split by
// the engine's option parser and read by parse_command_line_options; every
// name setting must stay a terminated text of at most 255 characters. Then
// the line is printed through command_line_for_log into a small buffer and a
// large one: each must be terminated inside its buffer, and when the option
// store holds a secret option with a value the large print must show the
// mask. Any read outside a buffer, undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/shell/shell_options.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/core_options.h"

namespace {

void check_name(const char* setting) {
  if (std::memchr(setting, 0, SHELL_NAME_SIZE) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line.resize(std::strlen(line.c_str()));

  command_line_clear();
  reset_command_line_options();
  data_error_reset();
  command_line_parse(line.c_str());
  parse_command_line_options();
  for (const char* setting : {mod_folder, default_campaign, menu_main_campaign, start_name})
    check_name(setting);

  char small[16];
  command_line_for_log(line.c_str(), small, sizeof small);
  if (std::memchr(small, 0, sizeof small) == nullptr) std::abort();

  // Room for any line the option store accepts, masked.
  std::string large(line.size() * 2 + 64, '\0');
  command_line_for_log(line.c_str(), large.data(), large.size());
  bool secret_with_value = false;
  for (int32_t i = 0; i < command_line_count(); ++i) {
    if (is_secret_option(command_line_name(i)) && command_line_value(i)[0]) secret_with_value = true;
  }
  if (secret_with_value && std::strstr(large.c_str(), "********") == nullptr) std::abort();
  return 0;
}
