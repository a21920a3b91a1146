#include "platform/sys/sys_fp_control.h"

#include <atomic>
#include <cfenv>
#include <fenv.h>
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define SYS_FP_X86 1
#else
#define SYS_FP_X86 0
#endif

namespace {

// The signals the filter sees, and the actions they had before.
constexpr int GUARDED_SIGNALS[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGTRAP};
constexpr int GUARDED_SIGNAL_COUNT = sizeof(GUARDED_SIGNALS) / sizeof(GUARDED_SIGNALS[0]);

// A stack overflow needs room of its own: the log line, the box of the
// engine's filter and the call-stack dump, whose symbol lookup decodes line
// tables there.
constexpr size_t ALTERNATE_STACK_SIZE = 1024 * 1024;

std::atomic<SYS_EXCEPTION_FILTER> installed_filter{nullptr};
std::atomic<bool> guard_busy{false};
std::atomic<uint32_t> guarded_thread{0};
std::atomic<bool> jump_ready{false};
sigjmp_buf guarded_jump;
struct sigaction previous_actions[GUARDED_SIGNAL_COUNT];

uint32_t current_thread_id() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

int guarded_index(int signal) {
  for (int i = 0; i < GUARDED_SIGNAL_COUNT; ++i) {
    if (GUARDED_SIGNALS[i] == signal) return i;
  }
  return -1;
}

const void* instruction_address(const ucontext_t* context) {
#if defined(__x86_64__)
  return reinterpret_cast<const void*>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
  return reinterpret_cast<const void*>(context->uc_mcontext.gregs[REG_EIP]);
#else
  (void)context;
  return nullptr;
#endif
}

uintptr_t stack_pointer(const ucontext_t* context) {
#if defined(__x86_64__)
  return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
  return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_ESP]);
#else
  (void)context;
  return 0;
#endif
}

// The exception code of a signal, and whether it is one of the floating-point
// exceptions that can go on with a masked result.
uint32_t exception_code(int signal, const siginfo_t* info, const ucontext_t* context, bool* floating_point) {
  *floating_point = false;
  switch (signal) {
    case SIGFPE:
      switch (info->si_code) {
        case FPE_INTDIV: return SYS_EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return SYS_EXCEPTION_INT_OVERFLOW;
        case FPE_FLTSUB: return SYS_EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        case FPE_FLTDIV: *floating_point = true; return SYS_EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: *floating_point = true; return SYS_EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: *floating_point = true; return SYS_EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: *floating_point = true; return SYS_EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTINV: *floating_point = true; return SYS_EXCEPTION_FLT_INVALID_OPERATION;
        default: return SYS_EXCEPTION_FLT_STACK_CHECK;
      }
    case SIGSEGV: {
      // A fault just below the stack pointer is the stack running into its
      // guard page (a push or a call).
      const uintptr_t fault = reinterpret_cast<uintptr_t>(info->si_addr);
      const uintptr_t sp = stack_pointer(context);
      if (sp != 0 && fault + 65536 > sp && fault < sp + 256) return SYS_EXCEPTION_STACK_OVERFLOW;
      return SYS_EXCEPTION_ACCESS_VIOLATION;
    }
    case SIGBUS:
      return info->si_code == BUS_ADRALN ? SYS_EXCEPTION_DATATYPE_MISALIGNMENT : SYS_EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
      return (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG) ? SYS_EXCEPTION_PRIV_INSTRUCTION
                                                                           : SYS_EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGTRAP:
      return info->si_code == TRAP_TRACE ? SYS_EXCEPTION_SINGLE_STEP : SYS_EXCEPTION_BREAKPOINT;
    default:
      return SYS_EXCEPTION_NONCONTINUABLE_EXCEPTION;
  }
}

// Masks every floating-point exception in the interrupted context and clears
// the pending flags, so the faulting instruction completes with its default
// result when it runs again.
void mask_in_context(ucontext_t* context) {
#if defined(__x86_64__)
  if (context->uc_mcontext.fpregs != nullptr) {
    context->uc_mcontext.fpregs->mxcsr |= SYS_MXCSR_MASK_ALL;
    context->uc_mcontext.fpregs->mxcsr &= ~SYS_MXCSR_FLAGS;
    context->uc_mcontext.fpregs->cwd |= 0x003F;
    context->uc_mcontext.fpregs->swd &= static_cast<uint16_t>(~0x00FF);
  }
#else
  (void)context;
#endif
}

// Gives the signal back to the handling it had before and lets it happen
// again: a fault re-executes its instruction, anything else is raised anew.
void pass_on(int signal, const siginfo_t* info) {
  const int index = guarded_index(signal);
  if (index >= 0) {
    sigaction(signal, &previous_actions[index], nullptr);
  } else {
    std::signal(signal, SIG_DFL);
  }
  if (info->si_code <= 0 || signal == SIGTRAP) raise(signal);
}

void exception_signal_handler(int signal, siginfo_t* info, void* raw_context) {
  ucontext_t* context = static_cast<ucontext_t*>(raw_context);
  SYS_EXCEPTION_RECORD record;
  record.code = exception_code(signal, info, context, &record.floating_point);
  record.address = instruction_address(context);
  record.context = context;
  record.thread_id = current_thread_id();

  const SYS_EXCEPTION_FILTER filter = installed_filter.load(std::memory_order_acquire);
  const int32_t answer = filter != nullptr ? filter(record) : SYS_EXCEPTION_CONTINUE_SEARCH;
  if (answer == SYS_EXCEPTION_EXECUTE_HANDLER && jump_ready.load(std::memory_order_acquire) &&
      record.thread_id == guarded_thread.load(std::memory_order_acquire)) {
    siglongjmp(guarded_jump, 1);
  }
  if (answer == SYS_EXCEPTION_CONTINUE_EXECUTION && record.floating_point && info->si_code > 0) {
    mask_in_context(context);
    return;
  }
  pass_on(signal, info);
}

// The jump target lives in a frame of its own, so that no local of the caller
// is live across sigsetjmp.
int32_t guarded_call(SYS_GUARDED_BODY body, void* argument, int32_t handled_result) {
  if (sigsetjmp(guarded_jump, 1) != 0) {
    jump_ready.store(false, std::memory_order_release);
    return handled_result;
  }
  jump_ready.store(true, std::memory_order_release);
  const int32_t result = body(argument);
  jump_ready.store(false, std::memory_order_release);
  return result;
}

}  // namespace

void sys_fp_set_control(bool trap) {
  std::feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
#if SYS_FP_X86
  uint32_t mxcsr = _mm_getcsr();
  mxcsr &= ~(SYS_MXCSR_FLAGS | SYS_MXCSR_ROUNDING | SYS_MXCSR_FLUSH_TO_ZERO);
  mxcsr |= SYS_MXCSR_MASK_ALL;
  if (trap) mxcsr &= ~(SYS_MXCSR_MASK_INVALID | SYS_MXCSR_MASK_ZERO_DIVIDE | SYS_MXCSR_MASK_OVERFLOW);
  _mm_setcsr(mxcsr);
#endif
  std::fesetround(FE_TONEAREST);
  // feenableexcept sets the x87 masks as well (the MXCSR ones are set above).
  if (trap) feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

uint32_t sys_fp_read_control() {
#if SYS_FP_X86
  return _mm_getcsr();
#else
  return 0;
#endif
}

int32_t sys_run_with_exception_filter(SYS_GUARDED_BODY body, void* argument, SYS_EXCEPTION_FILTER filter,
                                      int32_t handled_result) {
  if (body == nullptr) return -1;
  bool expected = false;
  if (!guard_busy.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return -1;

  // An alternate stack for this thread, unless one is already in place.
  stack_t old_stack;
  std::memset(&old_stack, 0, sizeof old_stack);
  void* own_stack = nullptr;
  if (sigaltstack(nullptr, &old_stack) == 0 && (old_stack.ss_flags & SS_DISABLE) != 0) {
    own_stack = std::malloc(ALTERNATE_STACK_SIZE);
    if (own_stack != nullptr) {
      stack_t stack;
      stack.ss_sp = own_stack;
      stack.ss_size = ALTERNATE_STACK_SIZE;
      stack.ss_flags = 0;
      if (sigaltstack(&stack, nullptr) != 0) {
        std::free(own_stack);
        own_stack = nullptr;
      }
    }
  }

  installed_filter.store(filter, std::memory_order_release);
  guarded_thread.store(current_thread_id(), std::memory_order_release);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = exception_signal_handler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < GUARDED_SIGNAL_COUNT; ++i) sigaction(GUARDED_SIGNALS[i], &action, &previous_actions[i]);

  const int32_t result = guarded_call(body, argument, handled_result);

  for (int i = 0; i < GUARDED_SIGNAL_COUNT; ++i) sigaction(GUARDED_SIGNALS[i], &previous_actions[i], nullptr);
  installed_filter.store(nullptr, std::memory_order_release);
  guarded_thread.store(0, std::memory_order_release);
  if (own_stack != nullptr) {
    stack_t disable;
    std::memset(&disable, 0, sizeof disable);
    disable.ss_flags = SS_DISABLE;
    sigaltstack(&disable, nullptr);
    std::free(own_stack);
  }
  guard_busy.store(false, std::memory_order_release);
  return result;
}
