// Floating-point exception reporting.
//
// A developer can run the program with floating-point exceptions unmasked
// (options fpex, fperr, fplog) to find the operations that produce invalid,
// infinite or overflowing results. set_fp_control unmasks invalid operation,
// divide by zero and overflow in all three modes; with fperr and fplog the
// whole of game_main also runs under fp_exception_filter, which names each
// exception and:
//   - floating-point (divide by zero, invalid operation, overflow, underflow):
//     on another thread than the main one logs "FLOATING POINT EXCEPTION
//     DETECTED OUTSIDE MAIN THREAD. [name] (Address 0x...)"; on the main
//     thread shows the Abort/Retry/Ignore box (fperr) or logs one line
//     (fplog); then the program goes on. Going on masks the exceptions and
//     lets the faulting instruction complete with its default result (NaN for
//     0/0, infinity for x/0), not 0.0: the result cannot be replaced on this
//     system. The exceptions stay masked until the next set_fp_control, which
//     the main loop calls on every pass.
//   - anything else: with a debugger attached nothing is logged; otherwise the
//     name, the address and the call stack are logged, marked "(In Kesh
//     thread:) " or "(NOT in Kesh thread:) ", and the system's own handling
//     runs (the process ends).
// With fpex no filter is installed: an unmasked exception ends the process.
//
// Globals, in order:
//   main_thread_id               the thread id record_main_thread saw; written
//                                once before any worker thread starts
//   report_fatal_fp_exceptions   byte: 1 for fperr (box), 0 for fplog (log line)
#pragma once

#include <cstdint>

struct SYS_EXCEPTION_RECORD;

extern uint32_t main_thread_id;
extern uint8_t report_fatal_fp_exceptions;

void record_main_thread();
bool is_main_thread();

// The exception's name: the classic constant name of the code
// ("EXCEPTION_FLT_INVALID_OPERATION"), "Unknown exception" for other codes.
const char* exception_name(uint32_t code);
// True for the four floating-point codes that are reported and continued.
bool is_reported_fp_exception(uint32_t code);

// Reports one exception as above and answers the filter decision
// (SYS_EXCEPTION_CONTINUE_EXECUTION or SYS_EXCEPTION_CONTINUE_SEARCH).
int32_t report_exception(uint32_t code, const SYS_EXCEPTION_RECORD& record);
int32_t fp_exception_filter(const SYS_EXCEPTION_RECORD& record);

// Runs game_main under fp_exception_filter; answers game_main's result, or 0
// should the filter ever choose to end the call.
int32_t run_with_fp_exception_filter();
