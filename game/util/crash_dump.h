// The call stack of a crash, as text for the exception filter's report.
//
// dump_call_stack walks the faulting thread's stack from the interrupted
// context and describes each frame by the detail flags:
//   1  "Module:%s\n"           the module's file
//   2  "Decl:%s\n"             the function's declaration (demangled)
//   4  "Symbol:%s\n"           the raw symbol name
//   8  annotate the declaration with argument values: x86-64 passes
//      arguments in registers, which the unwound frames do not keep, so the
//      declaration is shown as it is
//   16 "File:%s\tLine:%d\n"    source file and line, when the frame has them
// The exception filter passes 2 + 8 + 16. The text lives in one static
// 4,096-byte buffer, cleared at the start of each dump and valid until the
// next; a line that does not fit is left out. Before anything is allocated
// the raw frame addresses go to the standard error with write() alone, so a
// crash inside the allocator still leaves them in the log.
//
// Called on the faulting thread inside the filter; one dump at a time.
#pragma once

#include <cstdint>

constexpr uint32_t CALL_STACK_MODULE = 1;
constexpr uint32_t CALL_STACK_DECLARATION = 2;
constexpr uint32_t CALL_STACK_SYMBOL = 4;
constexpr uint32_t CALL_STACK_ARGUMENTS = 8;
constexpr uint32_t CALL_STACK_LINES = 16;
constexpr int32_t CALL_STACK_TEXT_BYTES = 4096;

// thread: the faulting thread (the calling one; kept for the callers' form),
// context: its interrupted processor context (a ucontext_t) or null for the
// caller's own stack. Null when the symbols cannot be loaded.
const char* dump_call_stack(const void* thread, const void* context, uint32_t flags);

// Opens and closes the symbol session; load answers false when it cannot.
bool load_debug_help();
void unload_debug_help();
