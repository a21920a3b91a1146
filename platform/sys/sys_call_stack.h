// Call stacks for the crash reports of the exception filter.
//
// Frames come from backtrace; inside a signal handler running on the
// alternate stack the walk passes through the signal frame, so
// sys_call_stack_frames starts the list at the interrupted instruction when
// the context's program counter is among the frames. The raw addresses can be
// written with async-signal-safe calls only (sys_call_stack_write_raw) before
// anything is allocated; names come after, through elfutils' libdwfl: the
// module, the function (demangled C++ declaration), and the source file and
// line from the line tables (builds keep them: -g, release -g1).
//
// SYS_FRAME_INFO fields, in order:
//   module    the module's file name as mapped ("" when unknown)
//   symbol    the raw symbol name ("" when none)
//   function  the demangled declaration, or the raw name when it is not a
//             C++ name ("" when none)
//   file      the source file ("" when there is no line information)
//   line      the source line (0 without line information)
#pragma once

#include <cstddef>
#include <cstdint>

// Makes the first backtrace call, which loads the unwinder, so a later one
// inside a signal handler allocates nothing.
void sys_call_stack_prepare();

// The return addresses of the calling thread, innermost first, starting at
// the program counter of context (a ucontext_t, or null for the caller of this
// function). Answers the count (at most capacity).
int sys_call_stack_frames(void** frames, int capacity, const void* context);

// "#n 0x..." lines for the frames to fd, with write() alone.
void sys_call_stack_write_raw(int fd, void* const* frames, int count);

struct SYS_FRAME_INFO {
  char module[256];
  char symbol[1024];
  char function[1024];
  char file[512];
  int32_t line;
};

// A symbol session over the process's modules; false when it cannot be made.
bool sys_symbols_open();
void sys_symbols_close();
// Fills info for an address (a return address is looked up one byte back so
// the call's own line is found). False when no module holds the address.
bool sys_symbols_describe(const void* address, bool return_address, SYS_FRAME_INFO* info);
