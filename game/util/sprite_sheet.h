// Sprite sheet files: a named set of textures and a list of named sprites,
// each a pixel rectangle of one texture. The falling leaves read
// "data/textures/leaves.rsd".
//
// File format (little-endian, unsigned, through an INPUT_FILE, packs first):
//   u32 version (5), u32 texture count T, u32 sprite count S
//   u32 length L (at most 1023), L bytes: the sheet name
//   T textures: u32 length + bytes name; u32 length + bytes file name; u8
//               flag; u32 width; u32 height; u32 byte count + bytes, skipped
//   S sprites:  u32 length + bytes name; 16 bytes: u16 texture index, u16
//               left, right, top, bottom, two u8, two u16
// Texts have no terminator. Checks on outside input: a text over 1023 bytes,
// a T or S that more records than the file still holds could not satisfy
// (21 bytes a texture, 20 a sprite at the least), or a skipped block longer
// than the rest of the file end the read with false; the entries read so far
// stay.
//
// SPRITE_SHEET fields, in order:
//   name      the sheet's name
//   textures  texture entries (first chunk of 8, each further one twice the one
//             before): name, file name, flag, width, height
//   sprites   sprite entries: name and the 16 record bytes as fields; an entry
//             starts as zeros with the first single byte 1
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"
#include "zi_dudi/hf_include/chunked_array.h"

class INPUT_STREAM;

struct SPRITE_SHEET_TEXTURE {
  HEAP_STRING name;
  HEAP_STRING file_name;
  uint8_t flag = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

struct SPRITE_SHEET_SPRITE {
  HEAP_STRING name;
  uint16_t texture = 0;
  uint16_t left = 0, right = 0, top = 0, bottom = 0;
  uint8_t byte_a = 1, byte_b = 0;
  uint16_t word_a = 0, word_b = 0;
};

constexpr uint32_t SPRITE_SHEET_VERSION = 5;
constexpr uint32_t SPRITE_SHEET_TEXT_LIMIT = 1023;

class SPRITE_SHEET {
 public:
  // Reads the file (8-bit name) into the sheet; false for a null name, a
  // missing or short file, another version or an over-long text.
  bool read(const char* file_name);
  // The same from an open stream.
  bool read_stream(INPUT_STREAM& stream);

  uint32_t sprite_count() const { return sprites.count(); }
  const SPRITE_SHEET_SPRITE& sprite(uint32_t i) const { return sprites[i]; }
  uint32_t texture_count() const { return textures.count(); }
  const char* texture_file(uint32_t i) const { return textures[i].file_name.text(); }
  const char* name() const { return sheet_name.text(); }

  // Eight floats: (uL, vB), (uR, vB), (uL, vT), (uR, vT) of the first sprite
  // named so, compared without regard to case; all zero when there is none,
  // or when its texture index is outside the list or its texture has a zero
  // side.
  void find_uv(float* quad, const char* sprite_name) const;

 private:
  HEAP_STRING sheet_name;
  CHUNKED_ARRAY<SPRITE_SHEET_TEXTURE> textures{8, true};
  CHUNKED_ARRAY<SPRITE_SHEET_SPRITE> sprites{8, true};
};
