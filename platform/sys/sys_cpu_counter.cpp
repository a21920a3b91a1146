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

// One counter reading bracketed by two clock reads: the counter's moment is
// taken as the middle of the bracket, and a bracket wider than 20 us (the
// thread was pre-empted between the reads) is refused, so a busy machine
// cannot skew the rate.
bool bracketed_reading(uint64_t* counts, uint64_t* ns) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const uint64_t before = monotonic_nanoseconds();
    const uint64_t read = __rdtsc();
    const uint64_t after = monotonic_nanoseconds();
    if (after - before <= 20000u) {
      *counts = read;
      *ns = before + (after - before) / 2;
      return true;
    }
  }
  return false;
}

// Counts over a window of at least 2 ms of monotonic time between two
// bracketed readings; the pairing error is at most 10 us against 2 ms at
// each end, and usually tens of nanoseconds.
double measure_time_stamp_rate() {
  uint64_t start_counts = 0, start_ns = 0, end_counts = 0, end_ns = 0;
  if (!bracketed_reading(&start_counts, &start_ns)) return 0.0;
  do {
    if (!bracketed_reading(&end_counts, &end_ns)) return 0.0;
  } while (end_ns - start_ns < 2000000u);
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
