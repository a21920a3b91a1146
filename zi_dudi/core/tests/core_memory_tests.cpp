#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "zi_dudi/core/core_memory.h"

namespace {

struct COUNTED {
  static int alive;
  int value = 7;
  COUNTED() { ++alive; }
  ~COUNTED() { --alive; }
};
int COUNTED::alive = 0;

struct BASE {
  virtual ~BASE() = default;
  int base_value = 1;
};
struct OTHER {
  virtual ~OTHER() = default;
  int other_value = 2;
};
struct DERIVED : OTHER, BASE {
  static bool destroyed;
  ~DERIVED() override { destroyed = true; }
};
bool DERIVED::destroyed = false;

}  // namespace

TEST(CoreMemory, TotalsFollowAllocationsAndFrees) {
  const uint32_t blocks = memory_live_block_count();
  const uint32_t bytes = memory_live_bytes();
  const uint32_t serial = memory_serial();
  const uint32_t peak = memory_peak_bytes();
  void* a = memory_allocate(100, "unit.cpp", "unit.cpp", 1, 1);
  void* b = memory_allocate(50, "unit.cpp", "unit.cpp", 2, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(memory_live_bytes(), bytes + 150);
  EXPECT_EQ(memory_live_block_count(), blocks + 2);
  EXPECT_EQ(memory_serial(), serial + 2);
  EXPECT_EQ(memory_header_of(a)->serial, serial + 1);
  EXPECT_EQ(memory_header_of(b)->serial, serial + 2);
  // The peak is the highest live total ever seen.
  const uint32_t peak_after = std::max(peak, bytes + 150);
  EXPECT_EQ(memory_peak_bytes(), peak_after);
  memory_release(a);
  EXPECT_EQ(memory_live_bytes(), bytes + 50);
  EXPECT_EQ(memory_live_block_count(), blocks + 1);
  EXPECT_EQ(memory_serial(), serial + 2);
  memory_release(b);
  EXPECT_EQ(memory_live_bytes(), bytes);
  EXPECT_EQ(memory_live_block_count(), blocks);
  EXPECT_EQ(memory_serial(), serial + 2);
  EXPECT_EQ(memory_peak_bytes(), peak_after);
}

TEST(CoreMemory, HeaderRecordsLocationFillAndAlignment) {
  const std::string long_unit(60, 'u');
  const std::string long_source(50, 's');
  struct CASE {
    std::string unit, source;
    int line;
    std::string want_unit, want_source, want_line;
  } cases[] = {
      {"a.cpp", "b.h", 42, "a.cpp", "b.h" + std::string(41, ' '), "        42"},
      {long_unit, long_source, 123456789, std::string(47, 'u'), std::string(44, 's'),
       "  123456789"},
      {"x", "y", 1234567890, "x", "y" + std::string(43, ' '), "  123456789"},
  };
  for (const CASE& c : cases) {
    void* p = memory_allocate(0, c.unit.c_str(), c.source.c_str(), c.line, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    const MEMORY_BLOCK_HEADER* h = memory_header_of(p);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(h->unit_path), c.want_unit);
    EXPECT_EQ(h->unit_path[47], 0);
    EXPECT_EQ(std::string(h->source_path, 44), c.want_source);
    EXPECT_EQ(std::string(h->line), c.want_line);
    EXPECT_EQ(h->size, 0u);
    memory_release(p);
  }
  memory_set_fill_byte(0x1AB);
  auto* bytes = static_cast<unsigned char*>(HF_ALLOC(5));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bytes[i], 0xAB);
  HF_FREE(bytes);
  memory_set_fill_byte(0xCD);
}

TEST(CoreMemory, ForeignAndDoubleFreesAreLeftAlone) {
  alignas(16) static unsigned char buffer[512];
  std::memset(buffer, 0, sizeof buffer);
  const uint32_t blocks = memory_live_block_count();
  int32_t count = -1;
  uint32_t size = 0;
  EXPECT_EQ(memory_unlink(buffer + 256, nullptr, nullptr, 0, &count, &size), nullptr);
  EXPECT_EQ(count, -1);
  void* p = HF_ALLOC(16);
  void* raw = memory_unlink(p, nullptr, nullptr, 0, &count, &size);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(size, 16u);
  // The block is unlinked but not yet returned: a second unlink finds no guard.
  EXPECT_EQ(memory_unlink(p, nullptr, nullptr, 0, &count, &size), nullptr);
  memory_free(raw);
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(CoreMemory, ObjectsAndArraysRunConstructorsAndDestructors) {
  COUNTED* one = HF_NEW(COUNTED);
  EXPECT_EQ(COUNTED::alive, 1);
  COUNTED* many = HF_NEW_ARRAY(COUNTED, 5);
  EXPECT_EQ(COUNTED::alive, 6);
  EXPECT_EQ(memory_header_of(many)->element_count, 5);
  EXPECT_EQ(memory_header_of(many)->size, 5 * sizeof(COUNTED));
  EXPECT_EQ(many[4].value, 7);
  HF_DELETE_ARRAY(many);
  HF_DELETE(one);
  EXPECT_EQ(COUNTED::alive, 0);

  // Deleting through a second base finds the start of the whole object.
  BASE* base = HF_NEW(DERIVED);
  const uint32_t blocks = memory_live_block_count();
  HF_DELETE(base);
  EXPECT_TRUE(DERIVED::destroyed);
  EXPECT_EQ(memory_live_block_count(), blocks - 1);
}

TEST(CoreMemory, LeakReportSortsLiveBlocksBySize) {
  void* a = HF_ALLOC(30);
  void* b = HF_ALLOC(10);
  void* c = HF_ALLOC(20);
  EXPECT_GE(memory_report_leaks(), 3u);
  std::vector<uint32_t> order;
  for (const MEMORY_BLOCK_HEADER* h = memory_first_block(); h && h->guard != MEMORY_SENTINEL_GUARD;
       h = h->next) {
    if (h + 1 == a || h + 1 == b || h + 1 == c) order.push_back(h->size);
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{10, 20, 30}));
  HF_FREE(a);
  HF_FREE(b);
  HF_FREE(c);
}

TEST(CoreMemory, BlockRoutines) {
  char text[] = "abcdefgh";
  core_copy_memory(text + 2, text, 4);  // overlapping, destination after source
  EXPECT_STREQ(text, "ababcdgh");
  core_move_memory(text, text + 2, 4);
  EXPECT_STREQ(text, "abcdcdgh");
  core_fill_memory(text, 0x178, 3);
  EXPECT_EQ(std::string(text, 3), "xxx");
  core_zero_memory(text + 3, 5);
  EXPECT_EQ(text[7], 0);
}
