#include "platform/sys/sys_call_stack.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Dwfl* symbols = nullptr;

void copy_text(char* out, size_t size, const char* text) {
  if (size > 0) std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

}  // namespace

void sys_call_stack_prepare() {
  void* frame[2];
  backtrace(frame, 2);
}

int sys_call_stack_frames(void** frames, int capacity, const void* context) {
  if (frames == nullptr || capacity <= 0) return 0;
  const int count = backtrace(frames, capacity);
  // The list starts at the interrupted instruction of a context, else at the
  // caller of this function; when that is not among the frames, at the top.
  const void* start = __builtin_return_address(0);
  if (context != nullptr) {
    const auto* ucontext = static_cast<const ucontext_t*>(context);
    start = reinterpret_cast<const void*>(ucontext->uc_mcontext.gregs[REG_RIP]);
  }
  int first = 0;
  for (int i = 0; i < count; ++i) {
    if (frames[i] == start) {
      first = i;
      break;
    }
  }
  for (int i = first; i < count; ++i) frames[i - first] = frames[i];
  return count - first;
}

void sys_call_stack_write_raw(int fd, void* const* frames, int count) {
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < count; ++i) {
    char line[40];
    int n = 0;
    line[n++] = '#';
    if (i >= 10) line[n++] = static_cast<char>('0' + (i / 10) % 10);
    line[n++] = static_cast<char>('0' + i % 10);
    line[n++] = ' ';
    line[n++] = '0';
    line[n++] = 'x';
    const uintptr_t value = reinterpret_cast<uintptr_t>(frames[i]);
    for (int shift = 60; shift >= 0; shift -= 4) line[n++] = digits[(value >> shift) & 0xF];
    line[n++] = '\n';
    if (write(fd, line, static_cast<size_t>(n)) < 0) return;
  }
}

bool sys_symbols_open() {
  if (symbols != nullptr) return true;
  static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                           nullptr};
  symbols = dwfl_begin(&callbacks);
  if (symbols == nullptr) return false;
  if (dwfl_linux_proc_report(symbols, getpid()) != 0 || dwfl_report_end(symbols, nullptr, nullptr) != 0) {
    sys_symbols_close();
    return false;
  }
  return true;
}

void sys_symbols_close() {
  if (symbols != nullptr) dwfl_end(symbols);
  symbols = nullptr;
}

bool sys_symbols_describe(const void* address, bool return_address, SYS_FRAME_INFO* info) {
  std::memset(info, 0, sizeof *info);
  if (symbols == nullptr) return false;
  Dwarf_Addr at = reinterpret_cast<Dwarf_Addr>(address);
  if (return_address && at > 0) at -= 1;
  Dwfl_Module* module = dwfl_addrmodule(symbols, at);
  if (module == nullptr) return false;
  const char* module_name =
      dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  copy_text(info->module, sizeof info->module, module_name);
  const char* name = dwfl_module_addrname(module, at);
  if (name != nullptr) {
    copy_text(info->symbol, sizeof info->symbol, name);
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    copy_text(info->function, sizeof info->function, status == 0 && demangled != nullptr ? demangled : name);
    std::free(demangled);
  }
  Dwfl_Line* line = dwfl_module_getsrc(module, at);
  if (line != nullptr) {
    int line_number = 0;
    const char* file = dwfl_lineinfo(line, nullptr, &line_number, nullptr, nullptr, nullptr);
    if (file != nullptr) {
      copy_text(info->file, sizeof info->file, file);
      info->line = line_number;
    }
  }
  return true;
}
