// Zero-terminated 16-bit text helpers and SHARED_WIDE_STRING bodies with their
// stream form.
#include "zi_dudi/core/wide_string.h"

#include <cstring>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

int wide_length(const char16_t* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

void wide_copy(char16_t* destination, const char16_t* source) {
  while ((*destination++ = *source++) != 0) {
  }
}

void wide_to_text(char* destination, const char16_t* source) {
  while (*source) *destination++ = static_cast<char>(*source++ & 0xFF);
  *destination = 0;
}

bool wide_equal(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

bool wide_equals_text(const char16_t* wide, const char* text) {
  for (;; ++wide, ++text) {
    const char16_t byte = static_cast<unsigned char>(*text);
    if (*wide != byte) return false;
    if (!byte) return true;
  }
}

int wide_find(const char16_t* haystack, const char16_t* needle, int from) {
  const int length = wide_length(haystack);
  const int needle_length = wide_length(needle);
  if (from < 0) from = 0;
  if (from >= length) return -1;
  for (int i = from; i + needle_length <= length; ++i)
    if (std::memcmp(haystack + i, needle, needle_length * sizeof(char16_t)) == 0) return i;
  return -1;
}

char16_t* wide_new_from_text(const char* text) {
  const size_t n = std::strlen(text);
  char16_t* wide = new char16_t[n + 1]();
  for (size_t i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  return wide;
}

char* text_new_from_wide(const char16_t* text) {
  const int n = wide_length(text);
  char* narrow = new char[n + 1];
  wide_to_text(narrow, text);
  return narrow;
}

// ---------------------------------------------------------------------------
// Shared bodies.

SHARED_WIDE_STRING::SHARED_WIDE_STRING(const char16_t* text) {
  const int n = text ? wide_length(text) : 0;
  text_ = new char16_t[n + 1]();
  if (n) std::memcpy(text_, text, n * sizeof(char16_t));
}

SHARED_WIDE_STRING::~SHARED_WIDE_STRING() { delete[] text_; }

void SHARED_WIDE_STRING::acquire(SHARED_WIDE_STRING*& handle) {
  if (!handle) return;
  if (!handle->is_shareable()) {
    // The private body stays with its maker; the handle keeps a copy.
    SHARED_WIDE_STRING* copy = HF_NEW(SHARED_WIDE_STRING, handle->text());
    if (!copy) {
      handle = nullptr;
      return;
    }
    handle = copy;
  }
  handle->add_reference();
}

void SHARED_WIDE_STRING::release(SHARED_WIDE_STRING*& handle) {
  if (!handle) return;
  SHARED_WIDE_STRING* body = handle;
  handle = nullptr;
  body->release_reference();
}

char16_t* SHARED_WIDE_STRING::concatenate_text(const SHARED_WIDE_STRING* a, const SHARED_WIDE_STRING* b) {
  const int la = a ? wide_length(a->text()) : 0;
  const int lb = b ? wide_length(b->text()) : 0;
  char16_t* text = new char16_t[la + lb + 1]();
  if (la) std::memcpy(text, a->text(), la * sizeof(char16_t));
  if (lb) std::memcpy(text + la, b->text(), lb * sizeof(char16_t));
  return text;
}

void SHARED_WIDE_STRING::write(OUTPUT_FILE& file, const SHARED_WIDE_STRING* handle) {
  const char16_t* text = handle ? handle->text() : u"";
  const uint32_t n = static_cast<uint32_t>(wide_length(text));
  const uint8_t count[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                            static_cast<uint8_t>(n >> 24)};
  file.write(count, 4);
  for (uint32_t i = 0; i < n; ++i) file.write_card16(static_cast<uint16_t>(text[i]));
}

void SHARED_WIDE_STRING::read(INPUT_FILE& file, SHARED_WIDE_STRING*& handle) {
  uint32_t n = 0;
  if (!file.read_card32(&n)) n = 0;
  // The count is outside input: the buffer never exceeds what the stream
  // still holds, so a lying count cannot demand a huge allocation.
  const uint32_t available = file.bytes_left() / 2;
  const uint32_t wanted = n < available ? n : available;
  char16_t* buffer = static_cast<char16_t*>(HF_ALLOC((static_cast<size_t>(wanted) + 1) * sizeof(char16_t)));
  if (buffer) {
    std::memset(buffer, 0, (static_cast<size_t>(wanted) + 1) * sizeof(char16_t));
    uint8_t* bytes = reinterpret_cast<uint8_t*>(buffer);
    const uint32_t got = file.read(bytes, wanted * 2) / 2;
    for (uint32_t i = 0; i < got; ++i) {
      const char16_t unit = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
      buffer[i] = unit;
    }
    buffer[got] = 0;
  }
  if (n > wanted) {
    // The stream ends inside the text: take what is left so the file's end
    // flag reports the short read.
    uint8_t rest[2];
    file.read(rest, 2);
  }

  SHARED_WIDE_STRING* body = HF_NEW(SHARED_WIDE_STRING, buffer);
  if (body) body->add_reference();  // the temporary reference of this reader
  if (handle != body) {
    release(handle);
    handle = body;
    acquire(handle);
  }
  if (body) body->release_reference();
  HF_FREE(buffer);
}
