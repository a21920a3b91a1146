// The fingerprint file: a fixed text of the program written on request.
//
// While the idle handler is current, the space key (key code 32) writes the
// program's fingerprint text into "fingerprint.txt" in the working folder.
// The text is kept scrambled (each stored byte is the text's byte shifted
// left by one bit, so it holds 7-bit characters only) and unscrambled only
// when it is written.
//
// Globals:
//   fingerprint_text    the stored, scrambled text, zero-terminated
//                       (get_fingerprint_text)
//   fingerprint_buffer  256 bytes, zero at start; receives the unscrambled
//                       text (at most 255 characters and the zero; a longer
//                       stored text is cut there, never written past)
//
// Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t FINGERPRINT_BUFFER_SIZE = 256;
// Key code of the idle handler's fingerprint key.
constexpr int32_t FINGERPRINT_KEY = 32;

extern char fingerprint_buffer[FINGERPRINT_BUFFER_SIZE];

// The stored, scrambled fingerprint text.
const uint8_t* get_fingerprint_text();
// Each stored byte up to the first zero, shifted right by one bit, into
// fingerprint_buffer, then a zero; answers fingerprint_buffer.
const char* unscramble_fingerprint(const uint8_t* stored);
// Writes text's bytes (no terminator) into "fingerprint.txt", truncating it;
// a file that does not open is skipped silently.
void write_fingerprint_file(const char* text);
