#include "game/util/crash_dump.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sys/sys_call_stack.h"
#include "platform/sys/sys_fp_control.h"

namespace {

int report_pipe = -1;

// The frame the report must name.
// The sanitizer would stop the null load before it faults.
__attribute__((noinline, no_sanitize("undefined"))) int crash_dump_fault_here(volatile int* pointer) {
  return *pointer + 1;
}

int32_t faulting_body(void*) {
  volatile int* nothing = nullptr;
  return crash_dump_fault_here(nothing);
}

int32_t write_report(const SYS_EXCEPTION_RECORD& record) {
  const char* text = dump_call_stack(nullptr, record.context,
                                     CALL_STACK_DECLARATION | CALL_STACK_ARGUMENTS | CALL_STACK_LINES);
  if (text == nullptr) text = "(no symbols)";
  if (write(report_pipe, text, std::strlen(text)) < 0) _exit(3);
  _exit(0);
}

void report_from_handler(int, siginfo_t*, void* context) {
  SYS_EXCEPTION_RECORD record = {};
  record.context = context;
  write_report(record);
}

// The child crashes under the engine's exception filter (on its alternate
// signal stack) or, with plain_handler, under a handler of its own on the
// thread's stack.
std::string crash_report(bool plain_handler, int* status) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(ends[0]);
    report_pipe = ends[1];
    sys_call_stack_prepare();
    if (plain_handler) {
      struct sigaction action = {};
      action.sa_sigaction = report_from_handler;
      action.sa_flags = SA_SIGINFO;
      sigaction(SIGSEGV, &action, nullptr);
      faulting_body(nullptr);
    } else {
      sys_run_with_exception_filter(faulting_body, nullptr, write_report, 0);
    }
    _exit(2);
  }
  close(ends[1]);
  std::string report;
  char buffer[1024];
  ssize_t n;
  while ((n = read(ends[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  waitpid(child, status, 0);
  return report;
}

// AddressSanitizer's allocator cannot run on the alternate signal stack that
// the engine's filter uses, and symbol lookup allocates; a sanitizer build's
// child reports from a handler on its own stack instead (a plain build runs
// the filter's path).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PLAIN_HANDLER = true;
#else
constexpr bool PLAIN_HANDLER = false;
#endif

TEST(CrashDump, AChildThatDereferencesNullReportsTheFunctionAndItsFile) {
  int status = 0;
  const std::string report = crash_report(PLAIN_HANDLER, &status);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << "\n" << report;
  EXPECT_EQ(WEXITSTATUS(status), 0) << report;
  // The first frame is the faulting function, with its declaration and file.
  EXPECT_EQ(report.rfind("Decl:", 0), 0u) << report;
  EXPECT_NE(report.find("Decl:(anonymous namespace)::crash_dump_fault_here(int volatile*)\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("crash_dump_tests.cpp\tLine:"), std::string::npos) << report;
  EXPECT_NE(report.find("faulting_body"), std::string::npos) << report;
  EXPECT_LE(report.size(), static_cast<size_t>(CALL_STACK_TEXT_BYTES - 1));
}

TEST(CrashDump, TheCallersOwnStackWithEveryDetail) {
  const char* text = dump_call_stack(
      nullptr, nullptr, CALL_STACK_MODULE | CALL_STACK_SYMBOL | CALL_STACK_DECLARATION | CALL_STACK_LINES);
  ASSERT_NE(text, nullptr);
  const std::string report = text;
  // The first frame is the caller of the dump.
  EXPECT_EQ(report.rfind("Module:", 0), 0u) << report;
  EXPECT_NE(report.find("Decl:dump_call_stack("), std::string::npos) << report;
  EXPECT_EQ(report.find("sys_call_stack_frames"), std::string::npos) << report;
  EXPECT_NE(report.find("Symbol:_ZN"), std::string::npos) << report;
  EXPECT_NE(
      report.find("Decl:(anonymous namespace)::CrashDump_TheCallersOwnStackWithEveryDetail_Test::TestBody()"),
      std::string::npos)
      << report;
  // Every line is whole: the text ends with a line end.
  EXPECT_EQ(report.back(), '\n');
  // Only the declaration: no frame without symbols adds a File line alone.
  const char* declarations_only = dump_call_stack(nullptr, nullptr, CALL_STACK_DECLARATION);
  ASSERT_NE(declarations_only, nullptr);
  EXPECT_EQ(std::string(declarations_only).find("File:"), std::string::npos);
  EXPECT_EQ(std::string(declarations_only).find("Module:"), std::string::npos);
}

}  // namespace
