// Floating-point control and the processor-exception filter.
//
// The engine's floating-point control settings (single precision, round to
// nearest, denormal operands masked, and on request invalid operation, divide
// by zero and overflow unmasked) map onto the SSE control register (MXCSR)
// that x86-64 computes in. SSE has no precision field: single-precision
// operations round to 24 bits by themselves, so the precision setting has no
// register bits here. The x87 unit (long double only) gets the same masks.
//
// Exceptions: an unmasked floating-point exception arrives as SIGFPE, an
// access violation as SIGSEGV, and so on. sys_run_with_exception_filter runs
// a body with one filter installed for these signals, on an alternate signal
// stack (so a stack overflow can still be reported). The filter is called on
// the faulting thread with a record that carries the processor's exception
// code (the classic numeric codes below) and answers:
//   SYS_EXCEPTION_CONTINUE_EXECUTION - a floating-point exception goes on: the
//       exceptions are masked in the interrupted context and the faulting
//       instruction runs again with the masked (default) result, so 0/0
//       gives NaN and x/0 gives infinity; they stay masked until the next
//       sys_fp_set_control. (No instruction decoding, so the result cannot be
//       replaced by a chosen value.) For any other exception it means the same
//       as continue-search.
//   SYS_EXCEPTION_CONTINUE_SEARCH - the system's own handling runs: the default
//       action of the signal (the process ends, with a core file where enabled).
//   SYS_EXCEPTION_EXECUTE_HANDLER - the guarded body is left at once (siglongjmp)
//       and sys_run_with_exception_filter answers handled_result. Only sound
//       on the thread that runs the body.
//
// The filter runs inside a signal handler, on whichever thread faulted. The
// faults are synchronous (the thread stopped at the faulting instruction), so
// the engine's filter logs and shows its box from there; it must not be used
// for signals sent from outside.
//
// State: the installed filter (atomic), the guarded thread and its jump
// buffer, the signal actions and alternate stack in force before the body ran
// (given back afterwards). One guarded body at a time per process.
#pragma once

#include <cstdint>

// Exception codes as the engine names them (the classic processor-exception
// numbers).
enum : uint32_t {
  SYS_EXCEPTION_ACCESS_VIOLATION = 0xC0000005u,
  SYS_EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002u,
  SYS_EXCEPTION_BREAKPOINT = 0x80000003u,
  SYS_EXCEPTION_SINGLE_STEP = 0x80000004u,
  SYS_EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008Cu,
  SYS_EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008Du,
  SYS_EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008Eu,
  SYS_EXCEPTION_FLT_INEXACT_RESULT = 0xC000008Fu,
  SYS_EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090u,
  SYS_EXCEPTION_FLT_OVERFLOW = 0xC0000091u,
  SYS_EXCEPTION_FLT_STACK_CHECK = 0xC0000092u,
  SYS_EXCEPTION_FLT_UNDERFLOW = 0xC0000093u,
  SYS_EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094u,
  SYS_EXCEPTION_INT_OVERFLOW = 0xC0000095u,
  SYS_EXCEPTION_PRIV_INSTRUCTION = 0xC0000096u,
  SYS_EXCEPTION_IN_PAGE_ERROR = 0xC0000006u,
  SYS_EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001Du,
  SYS_EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025u,
  SYS_EXCEPTION_STACK_OVERFLOW = 0xC00000FDu,
  SYS_EXCEPTION_INVALID_DISPOSITION = 0xC0000026u,
  SYS_EXCEPTION_GUARD_PAGE = 0x80000001u,
  SYS_EXCEPTION_INVALID_HANDLE = 0xC0000008u,
};

// Filter answers (the classic values).
enum : int32_t {
  SYS_EXCEPTION_CONTINUE_EXECUTION = -1,
  SYS_EXCEPTION_CONTINUE_SEARCH = 0,
  SYS_EXCEPTION_EXECUTE_HANDLER = 1,
};

// MXCSR bits used here.
enum : uint32_t {
  SYS_MXCSR_FLAGS = 0x003Fu,           // sticky exception flags IE DE ZE OE UE PE
  SYS_MXCSR_MASK_INVALID = 0x0080u,    // IM
  SYS_MXCSR_MASK_DENORMAL = 0x0100u,   // DM
  SYS_MXCSR_MASK_ZERO_DIVIDE = 0x0200u,  // ZM
  SYS_MXCSR_MASK_OVERFLOW = 0x0400u,   // OM
  SYS_MXCSR_MASK_UNDERFLOW = 0x0800u,  // UM
  SYS_MXCSR_MASK_PRECISION = 0x1000u,  // PM
  SYS_MXCSR_MASK_ALL = 0x1F80u,
  SYS_MXCSR_ROUNDING = 0x6000u,        // RC: 00 = to nearest
  SYS_MXCSR_FLUSH_TO_ZERO = 0x8000u,   // FZ
};

// One exception as the filter sees it.
struct SYS_EXCEPTION_RECORD {
  uint32_t code;            // SYS_EXCEPTION_* above
  const void* address;      // faulting instruction (or data address for an access violation's note)
  const void* context;      // the interrupted processor context (ucontext_t), for call-stack text
  uint32_t thread_id;       // kernel id of the faulting thread
  bool floating_point;      // one of the five SSE/x87 floating-point exceptions
};

using SYS_EXCEPTION_FILTER = int32_t (*)(const SYS_EXCEPTION_RECORD& record);
using SYS_GUARDED_BODY = int32_t (*)(void* argument);

// Clears the sticky flags, sets round to nearest, no flush to zero, every
// exception masked, then unmasks invalid operation, divide by zero and
// overflow when trap is true. The same for the x87 control word (precision
// left at its default; x87 has one only for long double).
void sys_fp_set_control(bool trap);

// The current MXCSR.
uint32_t sys_fp_read_control();

// Runs body (argument) with filter installed for SIGFPE, SIGSEGV, SIGBUS,
// SIGILL and SIGTRAP and returns what body returns, or handled_result when the
// filter answered SYS_EXCEPTION_EXECUTE_HANDLER. The previous signal actions
// come back afterwards. A call while another guarded body runs answers -1
// without running body.
int32_t sys_run_with_exception_filter(SYS_GUARDED_BODY body, void* argument, SYS_EXCEPTION_FILTER filter,
                                      int32_t handled_result);
