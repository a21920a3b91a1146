// Fuzz target: key/value parameter files and every value parser.
//
// The input is written to a file and read by PARAMETER_FILE::read with an
// integer, a float and a range parameter registered (under the keys the
// game's readers use); the three texts the reader prints go to the standard
// output, which is closed to the fuzzer's eye. Then the input, cut at its
// first zero byte, is given to each value parser. Any read outside a buffer,
// undefined behaviour or leak is a finding; so is a vector parser that fails
// yet changes its output.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/display/effects/value_range.h"
#include "game/util/text/parameter_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)quiet;
  char path[] = "/tmp/fuzz_parameter_file_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    unlink(path);
    return 0;
  }
  close(fd);

  PARAMETER_FILE file;
  const int32_t one = 1;
  const float second = 1.0f;
  const VALUE_RANGE no_range;
  register_int_parameter(file, "width", nullptr, &one);
  register_float_parameter(file, "anim_time", nullptr, &second);
  register_range_parameter(file, "char_opacity_range", nullptr, &no_range);
  if (!file.read(path)) std::abort();
  unlink(path);

  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* value = text.c_str();
  int32_t integer = 0;
  float number = 0.0f;
  VALUE_RANGE range;
  parse_parameter_int(&integer, value);
  parse_float(&number, value);
  parse_value_range(&range, value);
  float triple[3] = {7.0f, 7.0f, 7.0f};
  if (!parse_vector3(triple, value) && (triple[0] != 7.0f || triple[1] != 7.0f || triple[2] != 7.0f))
    std::abort();
  float pair[2] = {7.0f, 7.0f};
  if (!parse_vector2(pair, value) && (pair[0] != 7.0f || pair[1] != 7.0f)) std::abort();
  float copied[2] = {7.0f, 7.0f};
  if (!parse_vector2_copy(copied, value) && (copied[0] != 7.0f || copied[1] != 7.0f)) std::abort();
  uint8_t bytes[4];
  parse_rgb_bytes(bytes, value);
  parse_argb_bytes(bytes, value);
  return 0;
}
