// Data-stream text functions, the file copy, the file-name part of a path
// and a random unit direction, shared by the whole game.
//
// Stream forms (little-endian):
//   UNISTRING   u16 n, then n 16-bit units, no terminator
//   8-bit text  the bytes, then one zero byte
// Readers take what the stream holds and never more: a count larger than the
// bytes left reads only those, and a text never runs past its destination.
//
// unistring_to_narrow answers in one static buffer of 2,048 bytes shared by
// all callers, valid until the next call; a text of 2,048 units or more is
// cut to its first 2,047. random_unit_direction draws from a generator of its
// own, seeded with 4617 on first use. Main thread only (both are shared).
//
// This file's saved-record keys ("POSITION" and "RESOURCE_ID", version 1)
// are registered through stream_utils_register_versions.
#pragma once

#include <cstdint>

#include "game/util/geometry/point_types.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class UNISTRING;
class VERSION_REGISTRY;
class SHARED_WIDE_STRING;

constexpr uint32_t UNISTRING_TO_NARROW_SIZE = 2048;

// Reads the UNISTRING stream form into target. False when the stream ended
// before the count or before all its units (target then holds the units that
// were there; the empty text without a count).
bool read_unistring(INPUT_STREAM& file, UNISTRING& target);
// The UNISTRING stream form; write_unistring_chars writes the units only.
void write_unistring(OUTPUT_FILE& file, const UNISTRING& text);
void write_unistring_chars(OUTPUT_FILE& file, const UNISTRING& text);

// The low byte of each unit, zero-terminated, at most 2,047 characters.
const char* unistring_to_narrow(const UNISTRING& text);

// Reads bytes up to and including the first zero byte into buffer (capacity
// bytes), always terminating it; the end of the stream ends the text. A text
// that does not fit is cut to capacity - 1 bytes and the rest of it (up to
// and including its zero byte) is skipped, so the next field stays in step.
// True when the whole text fit; false when it was cut or capacity is 0.
bool read_zero_terminated_text(INPUT_STREAM& file, char* buffer, uint32_t capacity);
// Writes the text and its terminator (null: only the terminator).
void write_zero_terminated_text(OUTPUT_FILE& file, const char* text);

// Copies source (mounted packs first, then disk) to destination, which is
// created or emptied even when the source does not open. The source is read
// whole before the destination is emptied, so copying a file onto itself
// keeps it. True when both opened and every byte was written.
bool copy_file(const UNISTRING& source, const UNISTRING& destination);

// The part of path after its last '/' or '\' (the whole path without one) as
// a new body held by result; result's previous body is released. A null path
// gives the empty text.
void path_file_name(SHARED_WIDE_STRING*& result, const SHARED_WIDE_STRING* path);

// (cos a, -sin a) with a = 2 pi times the next unit value of this function's
// own generator.
void random_unit_direction(POINT_2D& out);

// Registers "POSITION" 1 and "RESOURCE_ID" 1.
void stream_utils_register_versions(VERSION_REGISTRY& registry);
