// Key/value parameter files and the value parsers.
//
// A user registers named parameters, each bound to one of its own variables,
// then reads a plain text file of "key = value" lines; every line whose key
// names a parameter hands its value text to it, and the parameter parses it
// into the variable. Users: the effect textures' ".anim" files ("width",
// "height", "anim_time") and "descr_burning_men.txt" ("char_opacity_range").
//
// File rules (PARAMETER_FILE::read):
//   - opened from disk only (no packs), in text mode; a missing file prints
//     "Unable to open file %s\n" on the standard output and read still
//     answers true;
//   - read in pieces of at most 511 characters (a longer line is several
//     pieces); a piece starting with ';' is a comment;
//   - the LAST '=' splits key from value, so a value never holds '='; a piece
//     without '=' that holds a visible character prints "Syntax Error : %s\n"
//     with the piece as read;
//   - key and value are each cut to 255 characters, then cleaned: leading
//     codes 1..32 skipped; the text ends at a control character, a ';' or the
//     end; blanks are dropped except between double quotes; a double quote
//     toggles quoting and is dropped;
//   - a key no parameter has prints "Key not found %s\n" with the cleaned key.
// Those three texts go to the standard output only, never to the game's log.
//
// The parsers take a zero-terminated 8-bit text (null counts as the empty
// text) and follow the C library's scanf matching rules (a blank in a format
// matches any run of white space, a number conversion skips leading white
// space), with numbers always read as in the "C" locale whatever the
// program's locale is.
//
// PARAMETER (abstract; the kinds belong to their users, see
// game/display/effects/value_range.h):
//   to_text  the bound variable's value as text; false for kinds without one
//   parse    parses a value text; on success stores it and copies it into the
//            bound variable; answers the parser's result
//
// PARAMETER_FILE fields, in order:
//   parameters  key -> shared parameter, ordered byte-wise (a prefix first);
//               keys are exact and case-sensitive, one entry per key
//   name        the path given to the last read
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/util/text/hashed_string.h"

class PARAMETER {
 public:
  PARAMETER() = default;
  PARAMETER(const PARAMETER&) = delete;
  PARAMETER& operator=(const PARAMETER&) = delete;
  virtual ~PARAMETER() = default;
  virtual bool to_text(HEAP_STRING& out) const = 0;
  virtual bool parse(const char* text) = 0;
};

class PARAMETER_FILE {
 public:
  // Puts parameter under key, replacing one already there; a null parameter
  // or key is ignored.
  void add_parameter(const char* key, std::shared_ptr<PARAMETER> parameter);
  // The parameter under key, or null.
  PARAMETER* find(const char* key) const;

  // Reads the file at path (rules above). False only for a null path.
  bool read(const char* path);
  // False when no parameter has key; otherwise hands value to its parse
  // (whose result is not looked at) and answers true.
  bool set_value(const char* key, const char* value);

  const std::string& name() const { return name_; }

 private:
  std::map<std::string, std::shared_ptr<PARAMETER>> parameters_;
  std::string name_;
};

// "0" gives 0; otherwise strtol with base 0 (decimal, 0x hexadecimal, leading
// 0 octal). A conversion that yields 0 (no digits, "00", "abc", "") fails and
// leaves out unchanged. The value is cut to 32 bits.
bool parse_parameter_int(int32_t* out, const char* text);
// atof: the longest number at the front after white space, 0 when none.
// Always true.
bool parse_float(float* out, const char* text);
// "%f,%f": true only when both were read; out unchanged otherwise. The
// second form reads into a temporary pair and copies it out; the same result.
bool parse_vector2(float* out, const char* text);
bool parse_vector2_copy(float* out, const char* text);
// "%f,%f,%f": true only when all three were read; out unchanged otherwise.
// A blank after a comma is skipped by the number; one before a comma fails.
bool parse_vector3(float* out, const char* text);
// "%d, %d, %d" into bytes 2, 1, 0 of out (each cut to its low 8 bits), so a
// red, green, blue triple reads as the little-endian word 0xRRGGBB; missing
// numbers give 0. Always true.
bool parse_rgb_bytes(uint8_t* out, const char* text);
// "%d, %d, %d, %d" into bytes 3, 2, 1, 0: alpha, red, green, blue read as the
// little-endian colour 0xAARRGGBB; missing numbers give 0. Always true.
bool parse_argb_bytes(uint8_t* out, const char* text);
// "%f, %f" into minimum and maximum; a missing number is 0. Always true. The
// two-float step of parse_value_range (game/display/effects).
bool parse_float_pair(float* minimum, float* maximum, const char* text);
// Replaces out's text by value in decimal; always true.
bool format_parameter_int(HEAP_STRING& out, const int32_t* value);
