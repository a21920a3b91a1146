// The program file information text: the program path with and without
// quotes, the arguments-only form, the cut at 259 characters, a missing
// program file, and the secret options hidden.
#include "game/shell/program_file_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/shell/program_entry.h"
#include "game/shell/tests/shell_test_folder.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/unistring.h"

namespace {

std::string text_of(bool arguments_only) {
  UNISTRING out(u"stale");
  program_file_info_text(out, arguments_only);
  return sys_utf16_to_utf8(out.chars(), static_cast<size_t>(out.length()));
}

void set_command_line(const std::string& line) {
  std::memset(command_line_text, 0, sizeof command_line_text);
  std::strncpy(command_line_text, line.c_str(), COMMAND_LINE_TEXT_LIMIT);
}

TEST(ProgramFileInfo, QuotedPathArgumentsAndFileFacts) {
  SHELL_TEST_FOLDER folder;
  folder.write_text("my game/valdrec", "12345");
  const std::string exe = folder.path + "/my game/valdrec";
  set_command_line("\"" + exe + "\" -na -gs_password:\"open sesame\" -multirun");

  const std::string whole = text_of(false);
  EXPECT_EQ(whole.rfind("\"" + exe + "\" -na -gs_password:", 0), 0u) << whole;
  EXPECT_EQ(whole.find("sesame"), std::string::npos) << whole;
  EXPECT_NE(whole.find("  (exe: "), std::string::npos);
  EXPECT_NE(whole.find(", 5 bytes, "), std::string::npos) << whole;
  EXPECT_NE(whole.find(folder.path + ")"), std::string::npos) << whole;
  // "dd/mm/yy hh:mm:ss"
  const size_t time_at = whole.find("(exe: ") + 6;
  const std::string time = whole.substr(time_at, 17);
  EXPECT_EQ(time[2], '/');
  EXPECT_EQ(time[5], '/');
  EXPECT_EQ(time[11], ':');
  EXPECT_EQ(time[14], ':');

  const std::string arguments = text_of(true);
  EXPECT_EQ(arguments.rfind(" -na -gs_password:", 0), 0u) << arguments;
  EXPECT_EQ(arguments.find("sesame"), std::string::npos);
}

TEST(ProgramFileInfo, PlainPathMissingFileAndTheCut) {
  SHELL_TEST_FOLDER folder;
  set_command_line("nowhere/valdrec -na");
  EXPECT_EQ(text_of(false), "nowhere/valdrec -na  (Failed to open exe)");
  EXPECT_EQ(text_of(true), "-na  (Failed to open exe)");

  set_command_line("nowhere/valdrec " + std::string(400, 'a'));
  const std::string cut = text_of(false);
  EXPECT_EQ(cut, "nowhere/valdrec " + std::string(259 - 16, 'a') + "  (Failed to open exe)");
}

}  // namespace
