#include "zi_dudi/core/core_registry.h"

#include <cstring>
#include <string>

#include "platform/sys/sys_file.h"
#include "platform/sys/sys_path.h"
#include "platform/sys/sys_registry.h"

namespace {

const char ROOT_PREFIX[] = "Software\\Hollowfen\\";
const char SHARED_ROOT[] = "Software\\Hollowfen\\Shared";
// The program file's name is taken up to this many bytes, terminator included.
constexpr size_t PROGRAM_FILE_NAME_SIZE = 512;

char key_buffer[REGISTRY_KEY_BUFFER_SIZE];
size_t root_end = 0;
bool root_made = false;
bool program_file_overridden = false;
std::string program_file_override;

char read_buffer[REGISTRY_READ_BUFFER_SIZE];

void make_root() {
  char program[PROGRAM_FILE_NAME_SIZE] = {};
  std::string name = program_file_overridden ? program_file_override
                                             : sys_utf16_to_utf8(sys_program_path().c_str());
  std::strncpy(program, name.c_str(), sizeof program - 1);

  const char* base = program;
  if (const char* slash = std::strrchr(base, '\\')) base = slash + 1;
  if (const char* slash = std::strrchr(base, '/')) base = slash + 1;
  size_t length = std::strlen(base);
  if (length > 4 && base[length - 4] == '.') length -= 4;

  if (program[0] == '\0') {
    std::memcpy(key_buffer, SHARED_ROOT, sizeof SHARED_ROOT);
    root_end = sizeof SHARED_ROOT - 1;
  } else {
    // At most 19 + 511 bytes: well inside the key buffer.
    std::memcpy(key_buffer, ROOT_PREFIX, sizeof ROOT_PREFIX - 1);
    root_end = sizeof ROOT_PREFIX - 1;
    std::memcpy(key_buffer + root_end, base, length);
    root_end += length;
    key_buffer[root_end] = '\0';
  }
  root_made = true;
}

}  // namespace

const char* registry_key_path(const char* value_path, const char** value_name) {
  if (!root_made) make_root();
  if (value_path == nullptr) value_path = "";
  size_t end = root_end;
  key_buffer[end] = '\0';
  const char* name = value_path;
  if (const char* last = std::strrchr(value_path, '\\')) {
    size_t folder_length = static_cast<size_t>(last - value_path);
    size_t separator = value_path[0] == '\\' ? 0 : 1;
    if (end + separator + folder_length + 1 > sizeof key_buffer) return nullptr;
    if (separator != 0) key_buffer[end++] = '\\';
    std::memcpy(key_buffer + end, value_path, folder_length);
    end += folder_length;
    key_buffer[end] = '\0';
    name = last + 1;
  }
  if (value_name != nullptr) *value_name = name;
  return key_buffer;
}

const char* registry_read_text(const char* value_path, const char* default_text) {
  const char* name = nullptr;
  const char* key = registry_key_path(value_path, &name);
  if (key == nullptr) return default_text;
  if (!sys_registry_read(key, name, read_buffer, sizeof read_buffer)) return default_text;
  return read_buffer;
}

bool registry_write_text(const char* value_path, const char* text) {
  if (text == nullptr) return false;
  const char* name = nullptr;
  const char* key = registry_key_path(value_path, &name);
  if (key == nullptr) return false;
  return sys_registry_write(key, name, text);
}

void registry_set_program_file(const char* program_file) {
  program_file_overridden = program_file != nullptr;
  program_file_override = program_file != nullptr ? program_file : "";
  root_made = false;
  root_end = 0;
}
