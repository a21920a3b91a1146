#include "game/util/crash_dump.h"

#include <cstdio>
#include <cstring>

#include "platform/sys/sys_call_stack.h"

namespace {

constexpr int MAX_FRAMES = 64;
constexpr int STANDARD_ERROR = 2;

char text[CALL_STACK_TEXT_BYTES];
size_t used = 0;
SYS_FRAME_INFO frame_info;

// Appends a whole line or nothing.
void append_line(const char* format, const char* value, int number) {
  char line[2048];
  const int length = std::snprintf(line, sizeof line, format, value, number);
  if (length < 0 || static_cast<size_t>(length) >= sizeof line) return;
  if (used + static_cast<size_t>(length) >= sizeof text) return;
  std::memcpy(text + used, line, static_cast<size_t>(length) + 1);
  used += static_cast<size_t>(length);
}

}  // namespace

bool load_debug_help() { return sys_symbols_open(); }

void unload_debug_help() { sys_symbols_close(); }

const char* dump_call_stack(const void* /*thread*/, const void* context, uint32_t flags) {
  text[0] = 0;
  used = 0;
  void* frames[MAX_FRAMES];
  const int count = sys_call_stack_frames(frames, MAX_FRAMES, context);
  sys_call_stack_write_raw(STANDARD_ERROR, frames, count);
  if (!load_debug_help()) return nullptr;
  for (int i = 0; i < count; ++i) {
    // The first frame of a context is the faulting instruction itself; the
    // others are return addresses, looked up one byte back.
    if (!sys_symbols_describe(frames[i], context == nullptr || i > 0, &frame_info)) continue;
    if ((flags & CALL_STACK_MODULE) != 0) append_line("Module:%s\n", frame_info.module, 0);
    if (frame_info.symbol[0] != 0) {
      if ((flags & CALL_STACK_SYMBOL) != 0) append_line("Symbol:%s\n", frame_info.symbol, 0);
      if ((flags & CALL_STACK_DECLARATION) != 0) append_line("Decl:%s\n", frame_info.function, 0);
    }
    if ((flags & CALL_STACK_LINES) != 0 && frame_info.file[0] != 0) {
      append_line("File:%s\tLine:%d\n", frame_info.file, frame_info.line);
    }
  }
  unload_debug_help();
  return text;
}
