// What the start-up hardware probe reads from the machine: processor
// identification, the raw time-stamp counter and the physical memory.
//
// The probe compares time-stamp counts with the monotonic clock
// (sys_clock_microseconds) over short sleeps to estimate the processor's
// clock rate; these are the raw readings it needs, without the calibration
// of sys_cpu_counter (which would answer its own measured rate).
#pragma once

#include <cstdint>

// Processor identification: the four result registers of leaf (in the order
// EAX, EBX, ECX, EDX) into out. False (out zeroed) on a processor without the
// instruction.
bool sys_cpuid(uint32_t leaf, uint32_t out[4]);

// The time-stamp counter; 0 on a processor without one.
uint64_t sys_read_time_stamp_counter();

// Total physical memory in bytes (64-bit: machines hold more than 4 GiB);
// 0 when the system does not say.
uint64_t sys_physical_memory_bytes();
