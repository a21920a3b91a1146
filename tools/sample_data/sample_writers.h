// Writers of the sample game's small binary files.
//
// String tables are written by make_string_table (tools/strings).
//
// make_tga: an uncompressed 24-bit true-colour TGA (type 2, origin bottom
// left) of width x height pixels filled with one colour (blue, green, red):
// the 18-byte header, no identifier and no colour map, the pixels as B G R,
// written by the image tool's TGA writer.
//
// Owns no state.
#pragma once

#include <cstdint>
#include <string>

std::string make_tga(uint16_t width, uint16_t height, uint8_t blue, uint8_t green, uint8_t red);

// One generated file of the sample game: its path below the repository root
// and how it is made (a string table from its UTF-8 source below the root, or
// a flat picture).
struct SAMPLE_FILE {
  const char* path;    // e.g. "data/text/shared.txt"
  const char* source;  // UTF-8 source for a string table; null for a picture
  uint16_t width, height;
  uint8_t blue, green, red;
};

// Every generated file, in writing order; count in *count.
const SAMPLE_FILE* sample_files(uint32_t* count);
// The bytes of file, reading its source below root; false with a message in
// error when the source is missing or not UTF-8.
bool sample_file_bytes(const SAMPLE_FILE& file, const std::string& root, std::string& out, std::string& error);
