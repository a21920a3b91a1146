#include "platform/sys/sys_hardware.h"

#include <sys/sysinfo.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define SYS_HARDWARE_X86 1
#else
#define SYS_HARDWARE_X86 0
#endif

bool sys_cpuid(uint32_t leaf, uint32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
#if SYS_HARDWARE_X86
  unsigned int a = 0;
  unsigned int b = 0;
  unsigned int c = 0;
  unsigned int d = 0;
  // __get_cpuid refuses leaves above the maximum (it answers 0 then), except
  // leaf 0 itself, which reports the maximum.
  if (leaf == 0) {
    __cpuid(0, a, b, c, d);
  } else if (__get_cpuid(leaf, &a, &b, &c, &d) == 0) {
    return false;
  }
  out[0] = a;
  out[1] = b;
  out[2] = c;
  out[3] = d;
  return true;
#else
  (void)leaf;
  return false;
#endif
}

uint64_t sys_read_time_stamp_counter() {
#if SYS_HARDWARE_X86
  return __rdtsc();
#else
  return 0;
#endif
}

uint64_t sys_physical_memory_bytes() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  return static_cast<uint64_t>(info.totalram) * static_cast<uint64_t>(info.mem_unit);
}
