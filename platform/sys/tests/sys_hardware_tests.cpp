#include "platform/sys/sys_hardware.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/sys/sys_clock.h"

namespace {

TEST(SysHardware, ProcessorIdentificationAndCounters) {
  uint32_t registers[4];
#if defined(__x86_64__)
  ASSERT_TRUE(sys_cpuid(0, registers));
  EXPECT_GE(registers[0], 1u);  // every x86-64 processor has leaf 1
  char vendor[13];
  std::memcpy(vendor, &registers[1], 4);
  std::memcpy(vendor + 4, &registers[3], 4);
  std::memcpy(vendor + 8, &registers[2], 4);
  vendor[12] = '\0';
  EXPECT_EQ(std::strlen(vendor), 12u);
  // The time-stamp counter moves forward across a sleep.
  const uint64_t before = sys_read_time_stamp_counter();
  sys_sleep_milliseconds(2);
  EXPECT_GT(sys_read_time_stamp_counter(), before);
#else
  EXPECT_FALSE(sys_cpuid(0, registers));
#endif
  // A leaf far above the maximum is refused, never answered with garbage.
  EXPECT_FALSE(sys_cpuid(0x7FFFFFF0u, registers));
  EXPECT_EQ(registers[0] | registers[1] | registers[2] | registers[3], 0u);
}

TEST(SysHardware, PhysicalMemoryIsCountedInSixtyFourBits) {
  const uint64_t bytes = sys_physical_memory_bytes();
  EXPECT_GT(bytes, 64ull * 1024 * 1024);
}

}  // namespace
