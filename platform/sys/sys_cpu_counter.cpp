#include "platform/sys/sys_cpu_counter.h"

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define SYS_CPU_COUNTER_HAS_TSC 1
#else
#define SYS_CPU_COUNTER_HAS_TSC 0
#endif

namespace {

uint64_t monotonic_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

struct CPU_COUNTER_SOURCE {
  bool time_stamp;   // true: rdtsc; false: monotonic nanoseconds
  double frequency;  // counts per second, > 0
};

#if SYS_CPU_COUNTER_HAS_TSC
// CPUID leaf 0x80000007, EDX bit 8: the counter runs at a constant rate in
// every power state, so counts convert to time with one rate.
bool time_stamp_is_invariant() {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(0x80000000u, &eax, &ebx, &ecx, &edx) || eax < 0x80000007u) return false;
  if (!__get_cpuid(0x80000007u, &eax, &ebx, &ecx, &edx)) return false;
  return (edx & (1u << 8)) != 0;
}

// Counts over a window of at least 2 ms of monotonic time. Each end of the
// window takes the counter between two clock reads, so the pairing error is
// one clock read (tens of nanoseconds) against two million.
double measure_time_stamp_rate() {
  const uint64_t start_ns = monotonic_nanoseconds();
  const uint64_t start_counts = __rdtsc();
  uint64_t end_ns = start_ns;
  uint64_t end_counts = start_counts;
  while (end_ns - start_ns < 2000000u) {
    end_counts = __rdtsc();
    end_ns = monotonic_nanoseconds();
  }
  if (end_counts <= start_counts) return 0.0;
  return static_cast<double>(end_counts - start_counts) * 1e9 / static_cast<double>(end_ns - start_ns);
}
#endif

CPU_COUNTER_SOURCE choose_source() {
#if SYS_CPU_COUNTER_HAS_TSC
  if (time_stamp_is_invariant()) {
    const double rate = measure_time_stamp_rate();
    // A rate outside 1 MHz..100 GHz means the counter is not usable here
    // (a hypervisor trapping rdtsc badly); fall back to the clock.
    if (rate > 1e6 && rate < 1e11) return {true, rate};
  }
#endif
  return {false, 1e9};
}

const CPU_COUNTER_SOURCE& source() {
  static const CPU_COUNTER_SOURCE chosen = choose_source();
  return chosen;
}

}  // namespace

uint64_t sys_cpu_counter_read() {
#if SYS_CPU_COUNTER_HAS_TSC
  if (source().time_stamp) return __rdtsc();
#endif
  return monotonic_nanoseconds();
}

double sys_cpu_counter_frequency() { return source().frequency; }

bool sys_cpu_counter_is_time_stamp() { return source().time_stamp; }
