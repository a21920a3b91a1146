#include "game/shell/program_file_info.h"

#include <cstring>

#include "game/shell/program_entry.h"
#include "game/shell/shell_options.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/unistring.h"

namespace {

const char* const DAY_NAMES[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The eleventh month's name is spelt as the program has always written it.
const char* const MONTH_NAMES[12] = {"January", "February", "March",    "April",    "May",      "June",
                                     "July",    "August",   "September", "October", "Novenber", "December"};
const char* const AM_PM_NAMES[4] = {"AM", "am", "PM", "pm"};

}  // namespace

void program_file_info_text(UNISTRING& out, bool arguments_only) {
  out = UNISTRING();
  char line[PROGRAM_INFO_COMMAND_LINE_LIMIT + 1];
  std::strncpy(line, command_line_text, PROGRAM_INFO_COMMAND_LINE_LIMIT);
  line[PROGRAM_INFO_COMMAND_LINE_LIMIT] = '\0';

  // The program path, cut out of a copy; rest points after its end.
  char path[PROGRAM_INFO_COMMAND_LINE_LIMIT + 1];
  std::strcpy(path, line);
  char* start = path;
  char* end;
  if (*start == '"') {
    ++start;
    end = std::strchr(start, '"');
  } else {
    end = std::strpbrk(start, " \t");
  }
  const char* rest = line + std::strlen(line);
  if (end != nullptr) {
    rest = line + (end - path) + 1;
    *end = '\0';
  }

  char shown[PROGRAM_INFO_COMMAND_LINE_LIMIT + 1];
  command_line_for_log(arguments_only ? rest : line, shown, sizeof shown);

  const FILE_INFO info = file_get_info(UNISTRING(start));
  if (info.name.length() == 0) {
    out = UNISTRING::format(UNISTRING("%s  (Failed to open exe)"), shown);
    return;
  }
  UNISTRING days[7];
  UNISTRING months[12];
  UNISTRING am_pm[4];
  for (int i = 0; i < 7; ++i) days[i] = UNISTRING(DAY_NAMES[i]);
  for (int i = 0; i < 12; ++i) months[i] = UNISTRING(MONTH_NAMES[i]);
  for (int i = 0; i < 4; ++i) am_pm[i] = UNISTRING(AM_PM_NAMES[i]);
  UNISTRING time;
  calendar_format_time(time, calendar_time_to_local(static_cast<int64_t>(info.time)),
                       UNISTRING("%02d/%02m/%02y %02H:%02S:%02s"), days, months, am_pm);
  const UNISTRING folder = folder_current();
  out = UNISTRING::format(UNISTRING("%s  (exe: %S, %d bytes, %S)"), shown, &time, static_cast<int>(info.size),
                          &folder);
}
