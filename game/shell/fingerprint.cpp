#include "game/shell/fingerprint.h"

#include <cstring>

#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

// The fingerprint as written; 7-bit characters only.
constexpr char FINGERPRINT_PLAIN[] = "Valdrec - Ostmere. Program fingerprint of the Valdrec developers.";
static_assert(sizeof FINGERPRINT_PLAIN <= FINGERPRINT_BUFFER_SIZE, "the text fits the buffer");

// Scrambled at compile time, so the plain text never stands in the program.
struct SCRAMBLED {
  uint8_t bytes[sizeof FINGERPRINT_PLAIN];
};
constexpr SCRAMBLED scramble() {
  SCRAMBLED out{};
  for (size_t i = 0; i < sizeof FINGERPRINT_PLAIN; ++i)
    out.bytes[i] = static_cast<uint8_t>(FINGERPRINT_PLAIN[i] << 1);
  return out;
}
constexpr SCRAMBLED STORED = scramble();

}  // namespace

char fingerprint_buffer[FINGERPRINT_BUFFER_SIZE];

const uint8_t* get_fingerprint_text() { return STORED.bytes; }

const char* unscramble_fingerprint(const uint8_t* stored) {
  int32_t used = 0;
  if (stored) {
    while (stored[used] && used < FINGERPRINT_BUFFER_SIZE - 1) {
      fingerprint_buffer[used] = static_cast<char>(stored[used] >> 1);
      ++used;
    }
  }
  fingerprint_buffer[used] = 0;
  return fingerprint_buffer;
}

void write_fingerprint_file(const char* text) {
  OUTPUT_FILE file;
  if (!file.open(u"fingerprint.txt", false)) return;
  if (text) file.write(text, std::strlen(text));
  file.close();
}
