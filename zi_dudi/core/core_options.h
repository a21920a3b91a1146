// Command-line options store, and small number/text helpers for 8-bit text.
//
// The program's entry hands its command line to command_line_parse once; every
// part of the program then asks for an option's value by name. The library
// looks up its own options (hf_log, hf_fileopen_log, force_ip, ...) with
// command_line_find_nocase.
//
// Store (one per process, in this order):
//   name text area   - 4,096 bytes of zero-terminated names; write cursor only moves forward
//   value text area  - 4,096 bytes of zero-terminated values; write cursor only moves forward
//   name table       - 256 pointers into the name area, entry i = option i's name
//   value table      - 256 pointers into the value area; never null for a stored
//                      option (an option given without a value has the empty value)
//   option count     - 0 at load, at most 256
//
// Grammar of one line (blanks are space and tab):
//   skip blanks, then one '-', '/' or ':'; then repeat until the end or 256 options:
//   name   - a letter followed by ':' and '\' or '/' (a drive path) runs to the next
//            blank; a name opening with '"' runs to the closing '"' (quotes dropped);
//            any other name runs to the first ':', blank, '=' or end
//   sep    - one '-', '/', ':' or '=' is skipped
//   value  - runs to the next blank; a '"' opens a quoted part that keeps its
//            quotes and its blanks; an unclosed quote runs to the end of the line
//   then skip blanks and one '-', '/' or ':'
// e.g. "-mod:test -show_err" gives mod=test and show_err with an empty value.
//
// Parsing happens on the main thread at start-up; lookups only read, so they
// may run on any thread afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t COMMAND_LINE_TEXT_AREA_SIZE = 4096;
constexpr int32_t COMMAND_LINE_MAX_OPTIONS = 256;

// Splits line into options and adds them to the store. Returns the number this
// call stored: 0 for an empty line, or when the line would not fit the room
// left in either text area (then nothing is stored at all). Options beyond the
// 256th are ignored. May be called again; options accumulate.
int32_t command_line_parse(const char* line);

// Value of the first stored option named exactly name, or null when absent.
const char* command_line_find(const char* name);

// Same, with 'A'-'Z' folded to lower case on both sides (other bytes compared
// as they are).
const char* command_line_find_nocase(const char* name);

// A path-like value (a folder or file name) as a path: one pair of enclosing
// double quotes is taken off, so -mod:"my mod" names the folder my mod.
// Copied into out (size bytes, terminated); false when it does not fit.
bool command_line_path_value(const char* value, char* out, size_t size);

// Number of options stored so far, and option i's name and value (null outside
// 0..count-1); for listing the options in logs and tests.
int32_t command_line_count();
const char* command_line_name(int32_t index);
const char* command_line_value(int32_t index);

// Empties the store as at load. For tests and for a start-up that must parse
// a different line; never call it while another thread may look options up.
void command_line_clear();

// Optional leading '-' signs (an even number cancel), then decimal digits up to
// the first non-digit; no digits give 0. Wraps modulo 2^32 on overflow.
int32_t text_to_int(const char* text);

// Digits of value in base 2..16 ("0123456789ABCDEF") in a static buffer shared
// by all callers, overwritten by the next call; 0 gives "0". A base outside
// 2..16 gives the empty text.
const char* unsigned_to_text(uint32_t value, uint32_t base);

// Writes the digits of value backwards so that the last digit lands at *end,
// taking digit characters from the caller's table (which must hold at least
// base entries); returns the address of the first digit. No terminator is
// written. 0 gives one digit. A base below 2 writes nothing and returns end + 1.
char* unsigned_to_text_digits(char* end, const char* digits, uint32_t value, uint32_t base);

// Fixed-point text of value with decimals digits after the point (0..18; more is
// treated as 18), rounded half away from zero, in a static buffer shared by all
// callers: 0.5 with 2 gives "0.50", 3 with 0 gives "3.", -0.5 with 2 gives
// "-0.50". Values beyond the 64-bit range of value * 10^decimals are clamped.
const char* fixed_to_text(double value, int32_t decimals);

// Returns at once; stored in hook slots that have nothing to do.
void core_no_operation();
