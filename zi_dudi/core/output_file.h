// OUTPUT_FILE: the program's write-only file, over a buffered stdio stream.
//
// Every binary writer of the program (saves, replays, caches, editors'
// output) writes through OUTPUT_FILE::write. Names are 16-bit text, opened
// through the platform layer (case-insensitive resolution: rewriting FOO.TXT
// reuses an existing foo.txt). Nothing here raises or shows anything: every
// failed stream call sets the sticky error flag and reports false, a short
// count or -1; callers test the results or the flag.
//
// Fields, in order:
//   stream  the open stdio stream; null when closed
//   name    heap UNISTRING made at the first open, kept until destruction
//   error   sticky error flag: set by every failed operation, never cleared
//
// Positions are 64-bit, so files past 4 GB seek and tell correctly. Main
// thread, or one owner thread per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class UNISTRING;

class OUTPUT_FILE {
 public:
  // Closed file.
  OUTPUT_FILE() = default;
  // construct_open: constructs, then opens (append or truncate).
  OUTPUT_FILE(UNISTRING file_name, bool append);
  OUTPUT_FILE(const OUTPUT_FILE&) = delete;
  OUTPUT_FILE& operator=(const OUTPUT_FILE&) = delete;
  // Closes the stream unless it is the standard output or error stream.
  virtual ~OUTPUT_FILE();

  // Opens for writing: append ("a+b", created when missing, writes after the
  // old contents) or truncate ("wb"). A stream still open is closed first; a
  // standard stream is kept and the open fails. True when a stream is open.
  bool open(const char16_t* file_name, bool append);
  // False when nothing is open (the error flag untouched) or the stream is a
  // standard stream; otherwise closes it and reports whether that worked.
  bool close();
  bool is_open() const { return stream != nullptr; }

  bool put_byte(uint8_t byte);
  // Writes n bytes; returns the count written (short: error flag set).
  size_t write(const void* buffer, size_t n);
  // One 16-bit value, little-endian (2 bytes); false on a short write.
  bool write_card16(uint16_t value);
  // n >= 0: n bytes from the start. n < 0: |n| bytes before the end.
  bool seek(int64_t n);
  // Moves by n bytes from the current position.
  bool seek_relative(int64_t n);
  bool flush();
  // Flushes, then forces the file's bytes to the disk (before a file is
  // renamed into the place of another).
  bool sync();
  // The stream position, -1 (error flag set) on failure.
  int64_t tell();

  bool has_error() const { return error; }
  // The name of the last open (null before the first).
  const UNISTRING* file_name() const { return name; }

 private:
  bool is_standard_stream() const { return stream == stdout || stream == stderr; }

  FILE* stream = nullptr;    // open stream, null when closed
  UNISTRING* name = nullptr; // name of the last open (tracked heap object)
  bool error = false;        // sticky error flag
};
