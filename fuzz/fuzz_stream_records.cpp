// Fuzz target: the game's string and blob readers of saved records.
//
// The input is a data stream as a save or cache holds it. The first byte of
// each step chooses the reader (HASHED_STRING::read, read_unistring,
// read_zero_terminated_text into a 16-byte buffer, LENGTH_PREFIXED_BLOB::read)
// and the reader takes its record from the bytes that follow, until the
// stream is empty. The stream is an in-memory INPUT_STREAM, so every read
// that leaves the input is a finding, as is a text that breaks the readers'
// promises (lengths, normalisation, hash, termination).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_memory_stream.h"
#include "game/util/byte_containers.h"
#include "game/util/text/hashed_string.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/unistring.h"

namespace {

void check_hashed_string(const HASHED_STRING& s) {
  if (!s.text()) {
    if (s.hash() != 0) std::abort();
    return;
  }
  size_t n = std::strlen(s.text());
  if (n > HASHED_STRING_READ_LIMIT) std::abort();  // a stored text may lack its zero byte
  if (s.hash() != hashed_string_hash(s.text())) std::abort();
  for (size_t i = 0; i < n; ++i) {
    if (s.text()[i] == '\\') std::abort();
    if (i && s.text()[i] == '/' && s.text()[i - 1] == '/') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  MEMORY_STREAM stream(data, size);
  while (stream.bytes_left() > 0) {
    int choice = stream.get_byte();
    switch (choice & 3) {
      case 0: {
        HASHED_STRING s;
        s.read(stream);
        check_hashed_string(s);
        break;
      }
      case 1: {
        UNISTRING s;
        read_unistring(stream, s);
        if (static_cast<size_t>(s.length()) * 2 > size) std::abort();
        break;
      }
      case 2: {
        char buffer[16];
        read_zero_terminated_text(stream, buffer, sizeof buffer);
        if (std::memchr(buffer, 0, sizeof buffer) == nullptr) std::abort();
        break;
      }
      default: {
        LENGTH_PREFIXED_BLOB blob;
        if (blob.read(stream) && blob.byte_count > size) std::abort();
        break;
      }
    }
  }
  return 0;
}
