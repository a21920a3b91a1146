#include "platform/sys/sys_debug.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void sys_debug_output(const char* text, size_t length) {
  if (text == nullptr || sys_standard_error_handle() < 0) return;
  while (length > 0) {
    ssize_t written = write(STDERR_FILENO, text, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += written;
    length -= static_cast<size_t>(written);
  }
}

bool sys_is_debugger_present() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return false;
  char line[256];
  bool traced = false;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "TracerPid:", 10) == 0) {
      const char* p = line + 10;
      while (*p == ' ' || *p == '\t') ++p;
      traced = *p >= '1' && *p <= '9';
      break;
    }
  }
  std::fclose(status);
  return traced;
}

int sys_standard_error_handle() {
  return fcntl(STDERR_FILENO, F_GETFD) == -1 ? -1 : STDERR_FILENO;
}

void sys_debug_break() { std::raise(SIGTRAP); }
