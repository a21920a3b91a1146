// Debugger output, debugger detection and the standard-error handle.
//
// Linux has no separate debugger channel: a debugger or tracer sees what the
// process writes to its standard error, so the debugger output is written
// there. Callers that also write to the standard error must not write the same
// text twice.
#pragma once

#include <cstddef>

// Writes length bytes of text to the standard error (fd 2), retrying short and
// interrupted writes; nothing when the process has no standard error.
void sys_debug_output(const char* text, size_t length);

// True when a tracer (a debugger) is attached: TracerPid in /proc/self/status
// is not 0. False when the file cannot be read.
bool sys_is_debugger_present();

// Stops in the attached debugger (SIGTRAP); callers check that one is attached,
// since without one the signal ends the process.
void sys_debug_break();

// The standard-error descriptor (2) when it is open, else -1.
int sys_standard_error_handle();

