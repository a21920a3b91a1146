#include "platform/sys/sys_call_stack.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdio>

char* sys_call_stack_text(char* out, size_t size, int skip_frames) {
  if (out == nullptr || size == 0) return out;
  out[0] = '\0';
  void* frames[64];
  const int count = backtrace(frames, 64);
  size_t used = 0;
  for (int i = 1 + (skip_frames > 0 ? skip_frames : 0); i < count; ++i) {
    Dl_info info;
    const char* module = "?";
    const char* symbol = nullptr;
    uintptr_t offset = 0;
    if (dladdr(frames[i], &info) != 0) {
      if (info.dli_fname != nullptr) module = info.dli_fname;
      if (info.dli_sname != nullptr) {
        symbol = info.dli_sname;
        offset = reinterpret_cast<uintptr_t>(frames[i]) - reinterpret_cast<uintptr_t>(info.dli_saddr);
      }
    }
    char line[512];
    int length;
    if (symbol != nullptr) {
      length = std::snprintf(line, sizeof line, "#%d %p %s(%s+0x%lx)\n", i, frames[i], module, symbol,
                             static_cast<unsigned long>(offset));
    } else {
      length = std::snprintf(line, sizeof line, "#%d %p %s\n", i, frames[i], module);
    }
    if (length < 0) break;
    if (static_cast<size_t>(length) >= sizeof line) length = static_cast<int>(sizeof line) - 1;
    if (used + static_cast<size_t>(length) >= size) break;
    for (int k = 0; k < length; ++k) out[used++] = line[k];
    out[used] = '\0';
  }
  return out;
}
