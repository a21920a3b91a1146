// The message pump that the main loop, the loading screens and the fatal
// message box run between frames, and the key numbers of keyboard messages.
//
// Messages come from the window layer (platform/win); the pump hands each one
// to the window procedure. Characters arrive as messages of their own from the
// window layer, so the pump has no translation step.
//
// State: the exit code of the last quit message taken from the queue (0 at
// load). Main thread only.
#pragma once

#include <cstdint>

// Dispatches every waiting message. False when a quit message was taken (its
// exit code stored; the messages behind it stay queued), true when the queue
// was emptied without one.
bool core_pump_messages();

// As core_pump_messages; but after a quit message it goes on dispatching until
// the queue is empty or a second quit message arrives (whose exit code then
// replaces the stored one), posts the quit message again with the stored exit
// code and returns false.
bool core_pump_messages_repost_quit();

// Exit code of the last quit message taken from the queue.
int32_t core_quit_exit_code();

// Library key number of a keyboard message's key data (lparam). s = bits 16-24
// (the scan code with the extended-key bit as bit 8); the key is s - 1 except
// for the keys of the table in core_pump.cpp (right Ctrl, s = 285, gives 105).
int32_t core_scan_code_to_key(intptr_t lparam);
