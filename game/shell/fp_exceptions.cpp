#include "game/shell/fp_exceptions.h"

#include <csignal>

#include "game/shell/program_entry.h"
#include "game/util/crash_dump.h"
#include "platform/sys/sys_call_stack.h"
#include "platform/sys/sys_fp_control.h"
#include "platform/sys/sys_thread.h"
#include "zi_dudi/core/core_log.h"

uint32_t main_thread_id = 0;
uint8_t report_fatal_fp_exceptions = 0;

namespace {

struct EXCEPTION_NAME {
  uint32_t code;
  const char* name;
};

constexpr EXCEPTION_NAME EXCEPTION_NAMES[] = {
    {SYS_EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {SYS_EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION"},
    {SYS_EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW"},
    {SYS_EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW"},
    {SYS_EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {SYS_EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {SYS_EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT"},
    {SYS_EXCEPTION_SINGLE_STEP, "EXCEPTION_SINGLE_STEP"},
    {SYS_EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {SYS_EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {SYS_EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT"},
    {SYS_EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK"},
    {SYS_EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {SYS_EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW"},
    {SYS_EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
    {SYS_EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR"},
    {SYS_EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {SYS_EXCEPTION_NONCONTINUABLE_EXCEPTION, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {SYS_EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW"},
    {SYS_EXCEPTION_INVALID_DISPOSITION, "EXCEPTION_INVALID_DISPOSITION"},
    {SYS_EXCEPTION_GUARD_PAGE, "EXCEPTION_GUARD_PAGE"},
    {SYS_EXCEPTION_INVALID_HANDLE, "EXCEPTION_INVALID_HANDLE"},
};

constexpr char FATAL_FP_FORMAT[] =
    "FLOATING POINT EXCEPTION. [%s] (Address 0x%p)\n"
    "Retry and set error_on_fp_exception to false to disable FP errors.\n"
    "For context of error, hit retry and in disassembly window use Edit->Go To with Address mode to go to the "
    "supplied address.\n"
    "Set a break point at the next line, and hit F5 to continue.\n";

int32_t game_main_body(void*) { return game_main(); }

}  // namespace

void record_main_thread() { main_thread_id = sys_thread_current_id(); }

bool is_main_thread() { return sys_thread_current_id() == main_thread_id; }

const char* exception_name(uint32_t code) {
  for (const EXCEPTION_NAME& entry : EXCEPTION_NAMES) {
    if (entry.code == code) return entry.name;
  }
  return "Unknown exception";
}

bool is_reported_fp_exception(uint32_t code) {
  return code == SYS_EXCEPTION_FLT_DIVIDE_BY_ZERO || code == SYS_EXCEPTION_FLT_INVALID_OPERATION ||
         code == SYS_EXCEPTION_FLT_OVERFLOW || code == SYS_EXCEPTION_FLT_UNDERFLOW;
}

int32_t report_exception(uint32_t code, const SYS_EXCEPTION_RECORD& record) {
  const char* name = exception_name(code);
  const void* address = record.address;
  log_select_channel(0);
  const bool main_thread = record.thread_id == main_thread_id;
  if (is_reported_fp_exception(code)) {
    if (!main_thread) {
      log_write("FLOATING POINT EXCEPTION DETECTED OUTSIDE MAIN THREAD. [%s] (Address 0x%p)\n", name, address);
    } else if (report_fatal_fp_exceptions != 0) {
      log_select_channel(1);
      // Abort ends the program inside the box; Retry breaks into an attached
      // debugger; Ignore goes on.
      const bool retry = core_fatal_message(false, FATAL_FP_FORMAT, name, address);
      if (retry && core_is_debugger_present()) std::raise(SIGTRAP);
    } else {
      log_write("FLOATING POINT EXCEPTION. [%s] (Address 0x%p)\n", name, address);
    }
    log_select_channel(1);
    // The platform completes the instruction with the masked result.
    return SYS_EXCEPTION_CONTINUE_EXECUTION;
  }
  if (core_is_debugger_present()) return SYS_EXCEPTION_CONTINUE_SEARCH;
  const char* stack =
      dump_call_stack(nullptr, record.context, CALL_STACK_DECLARATION | CALL_STACK_ARGUMENTS | CALL_STACK_LINES);
  if (stack == nullptr) stack = "";
  log_write("%s%s\t(Address 0x%p)\n%s\n", main_thread ? "(In Kesh thread:) " : "(NOT in Kesh thread:) ", name,
            address, stack);
  log_select_channel(1);
  return SYS_EXCEPTION_CONTINUE_SEARCH;
}

int32_t fp_exception_filter(const SYS_EXCEPTION_RECORD& record) { return report_exception(record.code, record); }

int32_t run_with_fp_exception_filter() {
  sys_call_stack_prepare();
  return sys_run_with_exception_filter(game_main_body, nullptr, fp_exception_filter, 0);
}
