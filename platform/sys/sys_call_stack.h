// A text of the calling thread's call stack, one line per frame, for the
// reports of the exception filter: "#n 0xADDRESS module(symbol+0xOFFSET)".
// Symbols come from the dynamic symbol table, so functions of the program
// itself show only when it is linked with exported symbols; the address and
// the module are always there.
#pragma once

#include <cstddef>

// Writes at most size - 1 characters and a terminator into out; frames that do
// not fit are left out. Skips the first skip_frames frames (this function's
// own frame is never listed). Returns out.
char* sys_call_stack_text(char* out, size_t size, int skip_frames);
