#include "zi_dudi/core/output_file.h"

#include "platform/sys/sys_file.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/unistring.h"

OUTPUT_FILE::OUTPUT_FILE(UNISTRING file_name, bool append) {
  name = HF_NEW(UNISTRING, file_name);
  if (name) open(name->chars(), append);
}

OUTPUT_FILE::~OUTPUT_FILE() {
  if (stream && !is_standard_stream()) std::fclose(stream);
  stream = nullptr;
  HF_DELETE(name);
  name = nullptr;
}

bool OUTPUT_FILE::open(const char16_t* file_name, bool append) {
  // The name is copied first: file_name may point into the string pool (this
  // file's own name included), whose records move when a record is made.
  const char16_t* text = file_name ? file_name : u"";
  if (!name) {
    name = HF_NEW(UNISTRING, text);
  } else if (text != name->chars()) {
    *name = UNISTRING(text);
  }
  if (!name) return false;

  if (stream) {
    if (is_standard_stream()) return false;
    bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    if (!closed) {
      error = true;
      return false;
    }
  }
  stream = sys_file_open(name->chars(), append ? "a+b" : "wb");
  if (stream && append && std::fseek(stream, 0, SEEK_END) != 0) {
    std::fclose(stream);
    stream = nullptr;
  }
  return stream != nullptr;
}

bool OUTPUT_FILE::close() {
  if (!stream || is_standard_stream()) return false;
  bool closed = std::fclose(stream) == 0;
  stream = nullptr;
  if (!closed) error = true;
  return closed;
}

bool OUTPUT_FILE::put_byte(uint8_t byte) {
  if (!stream || std::fputc(byte, stream) == EOF) {
    error = true;
    return false;
  }
  return true;
}

size_t OUTPUT_FILE::write(const void* buffer, size_t n) {
  if (n == 0) return 0;
  if (!stream || !buffer) {
    error = true;
    return 0;
  }
  size_t written = std::fwrite(buffer, 1, n, stream);
  if (written < n) error = true;
  return written;
}

bool OUTPUT_FILE::write_card16(uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return write(bytes, 2) == 2;
}

bool OUTPUT_FILE::seek(int64_t n) {
  // A negative n counts back from the end (-4: the last four bytes), so that
  // no seek from the end lands past it and leaves a gap of zeros.
  if (!stream || std::fseek(stream, static_cast<long>(n), n >= 0 ? SEEK_SET : SEEK_END) != 0) {
    error = true;
    return false;
  }
  return true;
}

bool OUTPUT_FILE::seek_relative(int64_t n) {
  if (!stream || std::fseek(stream, static_cast<long>(n), SEEK_CUR) != 0) {
    error = true;
    return false;
  }
  return true;
}

bool OUTPUT_FILE::flush() {
  if (!stream || std::fflush(stream) != 0) {
    error = true;
    return false;
  }
  return true;
}

bool OUTPUT_FILE::sync() {
  if (!stream || !sys_file_sync(stream)) {
    error = true;
    return false;
  }
  return true;
}

int64_t OUTPUT_FILE::tell() {
  long at = stream ? std::ftell(stream) : -1;
  if (at < 0) {
    error = true;
    return -1;
  }
  return at;
}
