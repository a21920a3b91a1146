// The model library's little readers and its one error reporter.
//
// Every chunk reader of the library reads through these helpers from an
// INPUT_STREAM (a disk file or pack entry, or memory in tests and fuzzing).
// Model files are little-endian; a value the stream no longer holds leaves
// the destination as it was, so a truncated file keeps the defaults of what
// it lacks.
//
// Counts read from a file are trusted only as far as the stream can hold
// their data: hfm_count_within cuts a count to the elements that begin before
// the end of the stream, given the least number of bytes one element takes.
// Memory taken for a chunk thus stays proportional to the file's size.
//
// Counted text: a u32 length L counting the terminating zero, then L bytes.
// The reader collects the bytes up to the first zero, then repositions to
// exactly L bytes after the length word (bounded by the end of the stream).
//
// hfm_report_error shows its message in the engine's fatal message box: an
// OK box, or Abort/Retry/Ignore (Abort ends the program). Runs without a
// person in front of them answer the configured button (win_message_box.h).
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hfm/loader/hfm_matrix.h"
#include "platform/gfx/gfx_types.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;

// Set at start-up and never cleared: the reporter shows its boxes.
extern bool hfm_error_reporting_enabled;

// When condition_holds is false, shows message (OK only, or Abort/Retry/Ignore).
void hfm_report_error(bool condition_holds, const UNISTRING& message, bool ok_only);
void hfm_report_error(bool condition_holds, const char* message, bool ok_only);

// Little-endian scalars; false (destination unchanged) when the bytes ran out.
bool hfm_read_u32(INPUT_STREAM& stream, uint32_t* destination);
bool hfm_read_s32(INPUT_STREAM& stream, int32_t* destination);
bool hfm_read_u16(INPUT_STREAM& stream, uint16_t* destination);
bool hfm_read_f32(INPUT_STREAM& stream, float* destination);
// One byte; false (destination unchanged) at the end.
bool hfm_read_byte(INPUT_STREAM& stream, uint8_t* destination);
// count floats one after another; the ones past the end keep their values.
void hfm_read_f32s(INPUT_STREAM& stream, float* destination, uint32_t count);

// Three or four floats into a vector or quaternion, each kept when missing.
void hfm_read_vector(INPUT_STREAM& stream, GFX_VECTOR& destination);
void hfm_read_quaternion(INPUT_STREAM& stream, HFM_QUATERNION& destination);

// The number of elements of count that begin before the end of the stream,
// each taking at least element_bytes (1 or more).
uint32_t hfm_count_within(const INPUT_STREAM& stream, uint64_t count, uint32_t element_bytes);

// A u32 length L, then L name bytes into a field of field_size bytes: at most
// field_size - 1 are kept and the field is always zero-terminated; the read
// position ends after the stored bytes (or at the end of the stream).
void hfm_read_sized_name(INPUT_STREAM& stream, char* field, size_t field_size);
// Bytes up to and including a zero, without a length: at most field_size - 1
// are kept and the rest is read on to its zero.
void hfm_read_zero_name(INPUT_STREAM& stream, char* field, size_t field_size);

// The counted text at the read position (see above).
UNISTRING hfm_read_counted_text(INPUT_STREAM& stream);

// The length of a zero-terminated name held in a fixed field.
size_t hfm_name_length(const char* field, size_t field_size);
