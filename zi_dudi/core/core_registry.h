// Text values kept for the user between runs (the display library's progress
// bars keep their section timings here), addressed by a value path such as
// "timings\load": the folder part names the key below the program's root key,
// the part after the last '\' names the value.
//
// State (main thread only):
//   root key     - "Software\Hollowfen\" and the program file's base name
//                  ("valdrec" for /usr/games/valdrec; a 3-letter extension is
//                  cut), or "Software\Hollowfen\Shared" when the program file
//                  cannot be had; made on first use
//   key buffer   - 1,024 bytes holding the root and the key of the last call;
//                  a value path that would not fit is refused
//   read buffer  - 2,048 bytes shared by every read; a value returned stays
//                  valid until the next read
//
// The values live in the platform's registry store (platform/sys/
// sys_registry.h), which refuses key paths that try to leave it ("..", a
// leading '\' or '/'): such a read gives the default and such a write fails.
#pragma once

#include <cstddef>

constexpr size_t REGISTRY_KEY_BUFFER_SIZE = 1024;
constexpr size_t REGISTRY_READ_BUFFER_SIZE = 2048;

// The key of a value path: the root, plus '\' and the path's folder part when
// the path contains a '\' ("timings\load" gives root\timings, "load" the root
// itself). When value_name is given it receives the value's name (inside
// value_path). The key is in the shared key buffer; null when it does not fit.
const char* registry_key_path(const char* value_path, const char** value_name = nullptr);

// The stored text, or default_text when the value is absent, refused or longer
// than 2,047 characters.
const char* registry_read_text(const char* value_path, const char* default_text);

// True when the text was stored.
bool registry_write_text(const char* value_path, const char* text);

// Forgets the root key and makes the next call derive it from program_file
// (null: from the running program). For tests.
void registry_set_program_file(const char* program_file);
