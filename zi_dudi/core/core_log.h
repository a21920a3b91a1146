// The engine library's process-wide services: start-up and shut-down, the log,
// the file-open log and the one fatal message box.
//
// State (one per process):
//   log channels      - 16 file slots, all empty at start; only channel 0 is
//                       ever opened (option hf_log)
//   current log file  - the channel log_write writes to; none at start
//   file-open log     - one file listing every file opened from disk, or none
//                       (option hf_fileopen_log)
//   host callbacks    - mouse, key and character callbacks given at start-up;
//                       the display's window procedure calls them
//   main thread       - the thread that started the library; it owns the
//                       message queue
//
// Logging: each log_write formats one printf-style line into a 4,096-byte
// buffer on the caller's stack (text beyond 4,095 characters is cut); the line
// goes to the current log file (flushed at once; a file whose error flag is
// set is skipped from then on) and to the debugger output. On this system the
// debugger output is the standard error, so each line reaches the standard
// error exactly once, also before start-up. The format carries its own line
// end; subsystems add their own prefix ("HF_NETWORK: "). Lines of either log
// written before core_library_init opens its files are kept (up to 256 KB)
// and written at the head of the file when it opens, so that each file holds
// the run from its first line.
//
// Threads: log_write and log_file_open may be called from worker threads (the
// network traffic thread does); once the files are open they take no lock, so lines of two threads
// may interleave in the file but never tear a line inside one stdio call. The
// file pointers are atomics.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

constexpr int32_t LOG_CHANNEL_COUNT = 16;
constexpr size_t LOG_LINE_SIZE = 4096;

// The fatal message box is titled by the display's name buffer: "ZI_DUDI"
// until the program window exists, the window title afterwards.

// Host callbacks. The mouse callback gets each mouse message as the window
// received it; the key callback the addresses of the key state (0 first
// press, 1 release, 2 auto-repeat) and the key number (core_scan_code_to_key);
// state 2 here is a repeat (a key-down whose key data has bit 30 set), not a
// third kind of event, whatever other key sources of the game number 2 as;
// the character callback the addresses of the previous-state flag (1 when the
// key was already down) and the UTF-16 character.
using CORE_MOUSE_CALLBACK = void (*)(uint32_t message, uintptr_t wparam, intptr_t lparam);
using CORE_KEY_CALLBACK = void (*)(const int32_t* state, const int32_t* key);
using CORE_CHARACTER_CALLBACK = void (*)(const int32_t* previous_state, const int32_t* character);

// Starts the library: stores the callbacks, opens log channel 0 from option
// hf_log and the file-open log from hf_fileopen_log (looked up without regard
// to case; a name in double quotes is read inside them; an empty value
// leaves that log absent, and a file that cannot be opened too, with a
// warning on the standard error), then writes the lines kept from before
// into them. Returns true. (There is no COM on this system, so the step that
// could fail elsewhere does not exist here.)
bool core_library_init(CORE_MOUSE_CALLBACK mouse, CORE_KEY_CALLBACK key, CORE_CHARACTER_CALLBACK character);

// Stops every worker thread and closes the file-open log. Channel 0 stays
// open until the process ends, so the last lines of the run still reach it.
void core_library_shutdown();

// The stored host callbacks (null before start-up).
CORE_MOUSE_CALLBACK core_mouse_callback();
CORE_KEY_CALLBACK core_key_callback();
CORE_CHARACTER_CALLBACK core_character_callback();

// When channel n (0..15) is open it becomes the current log file; returns
// that channel's file, or null (current file unchanged) when it is not open.
FILE* log_select_channel(int32_t n);

// One printf-style line into the log (see above).
void log_write(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_write_va(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));

// While quiet, log_write and log_write_va drop every line unformatted. The
// fuzz build starts quiet (a reader that logs once per input would spend its
// time writing the log); every other build starts speaking.
void log_set_quiet(bool quiet);
bool log_is_quiet();

// One printf-style line into the file-open log; nothing when there is none or
// its error flag is set. File names are UTF-8, written with "%s\n".
void log_file_open(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The fatal message box, for unrecoverable engine and data errors. Logs the
// message, then shows it in a box captioned "ZI_DUDI" over the main window
// with one OK button (ok_only) or Abort, Retry and Ignore (Retry default),
// while the other busy workers are suspended and the display's scene is
// closed. Returns true to go on (OK, Retry, or a box that could not be shown)
// and false to give up (Ignore, or the box closed without a button). Abort
// releases the display and ends the process with exit code 0.
// A quit message that the box's own pumping takes out of the queue is posted
// again afterwards, so the main loop still sees it. Called on another thread
// than the main one, only the box is shown: the message queue, the cursor and
// the display's scene are the main thread's and are left alone.
bool core_fatal_message(bool ok_only, const char* format, ...) __attribute__((format(printf, 2, 3)));

// True when a debugger is attached.
bool core_is_debugger_present();

// Closes every log channel and the file-open log, forgets the current file,
// the callbacks and the main thread: the state at load. For tests only; no
// other thread may log meanwhile.
void log_reset();
