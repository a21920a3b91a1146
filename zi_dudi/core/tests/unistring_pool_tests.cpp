// The string pool and the handle's life: sharing, copy on write, the 16-bit
// reference limit, compaction, growth and the slot table.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "zi_dudi/core/unistring.h"

namespace {

std::u16string text_of(const UNISTRING& s) { return std::u16string(s.chars(), s.length()); }

TEST(UnistringPool, EmptyStringsPointAtATerminator) {
  UNISTRING by_default;
  UNISTRING from_text("");
  UNISTRING from_wide(u"");
  for (const UNISTRING* s : {&by_default, &from_text, &from_wide, &unistring_empty}) {
    EXPECT_EQ(s->length(), 0);
    ASSERT_NE(s->chars(), nullptr);
    EXPECT_EQ(s->chars()[0], 0);
  }
  EXPECT_TRUE(by_default.shares_record(unistring_empty));
  EXPECT_FALSE(from_text.shares_record(unistring_empty));
}

TEST(UnistringPool, ConstructorsWidenAndCount) {
  const char high[] = {'A', static_cast<char>(0xE9), 'z', 0};
  EXPECT_EQ(text_of(UNISTRING(high)), std::u16string(u"A\u00E9z"));
  EXPECT_EQ(text_of(UNISTRING("abcdef", 3)), u"abc");
  EXPECT_EQ(text_of(UNISTRING(u"wxyz", 2)), u"wx");
  EXPECT_EQ(text_of(UNISTRING::construct_from_char(u'Q')), u"Q");
  EXPECT_EQ(UNISTRING::construct_from_char(u'Q').capacity(), 8);
  EXPECT_EQ(text_of(UNISTRING::construct_repeated(u'-', 4)), u"----");
  EXPECT_EQ(UNISTRING::construct_reserved(40).capacity(), 40);
  EXPECT_EQ(UNISTRING::construct_reserved(40).length(), 0);
  EXPECT_EQ(text_of(UNISTRING::construct_from_unsigned(0)), u"0");
  EXPECT_EQ(text_of(UNISTRING::construct_from_unsigned(4294967295u)), u"4294967295");
  // Lengths are 16-bit: a longer text keeps its length modulo 65,536.
  const UNISTRING cut = UNISTRING::construct_repeated(u'x', 65536 + 5);
  EXPECT_EQ(cut.length(), 5);
  EXPECT_EQ(cut.chars()[5], 0);
  // A text taken from the pool itself survives the record made for the copy.
  UNISTRING source("pooled text");
  UNISTRING inner(source.chars() + 7, 4);
  EXPECT_EQ(text_of(inner), u"text");
}

TEST(UnistringPool, CopiesShareUntilWritten) {
  UNISTRING source("stable");
  UNISTRING copy(source);
  UNISTRING assigned;
  assigned = source;
  EXPECT_TRUE(copy.shares_record(source));
  EXPECT_EQ(source.reference_count(), 3);

  copy.set_char(0, u'S');
  EXPECT_EQ(text_of(source), u"stable");
  EXPECT_EQ(text_of(copy), u"Stable");
  EXPECT_FALSE(copy.shares_record(source));
  EXPECT_EQ(source.reference_count(), 2);
  EXPECT_EQ(copy.reference_count(), 1);

  UNISTRING& same = assigned;
  assigned = same;  // self-assignment changes nothing
  EXPECT_EQ(source.reference_count(), 2);
  assigned.writable_chars()[5] = u'E';
  EXPECT_EQ(text_of(assigned), u"stablE");
  EXPECT_EQ(text_of(source), u"stable");
}

TEST(UnistringPool, HandleCountMatchesSlotsInUse) {
  const int free_before = unistring_pool_free_slots();
  const int slots_before = unistring_pool_slot_count();
  {
    UNISTRING a("a");
    UNISTRING b(a);
    b.append_char(u'b');  // copy on write takes a temporary slot and returns it
    UNISTRING c = UNISTRING::concatenate(a, b);
    if (unistring_pool_slot_count() == slots_before) {
      EXPECT_EQ(unistring_pool_free_slots(), free_before - 3);
    }
  }
  if (unistring_pool_slot_count() == slots_before) {
    EXPECT_EQ(unistring_pool_free_slots(), free_before);
  }
}

// At 65,536 handles a record takes no more: further copies, assignments and
// default constructions get records of their own, and every text stays whole.
TEST(UnistringPool, ReferenceCountNeverWraps) {
  constexpr int HANDLES = 70000;
  UNISTRING source("shared body");
  std::vector<UNISTRING> copies;
  copies.reserve(HANDLES);
  for (int i = 0; i < HANDLES; ++i) copies.emplace_back(source);
  std::vector<UNISTRING> assigned(HANDLES);
  for (int i = 0; i < HANDLES; ++i) assigned[i] = copies[i % 1000];
  std::vector<UNISTRING> defaults(HANDLES);

  EXPECT_EQ(source.reference_count(), 65536);
  int sharing_source = 0;
  for (int i = 0; i < HANDLES; ++i) {
    ASSERT_EQ(text_of(copies[i]), u"shared body") << i;
    ASSERT_EQ(text_of(assigned[i]), u"shared body") << i;
    ASSERT_EQ(defaults[i].length(), 0) << i;
    ASSERT_LE(copies[i].reference_count(), 65536);
    ASSERT_LE(defaults[i].reference_count(), 65536);
    sharing_source += copies[i].shares_record(source);
  }
  EXPECT_EQ(sharing_source, 65535);
  EXPECT_LT(unistring_empty.reference_count(), 65536);

  // Releasing a crowded record brings it back below the limit; moving the
  // records must keep every text.
  copies.resize(HANDLES / 2);
  assigned.clear();
  unistring_pool_compact();
  for (const UNISTRING& s : copies) ASSERT_EQ(text_of(s), u"shared body");
  UNISTRING again(source);
  EXPECT_TRUE(again.shares_record(source));
  copies.clear();
  defaults.clear();
  EXPECT_EQ(source.reference_count(), 2);
  EXPECT_EQ(text_of(source), u"shared body");
}

// Compaction slides every record at or above the lowest dead position down
// over the dead ones and trims it to its length; records below the position
// stay as they are, spare room included.
TEST(UnistringPool, CompactionMovesLaterRecordsDownAndTrimsThem) {
  UNISTRING kept_below("abcdef");
  unistring_pool_compact();  // kept_below now lies below the lowest dead position
  kept_below.truncate(2);    // private: in place, the record keeps 6 units of room
  EXPECT_EQ(kept_below.capacity(), 6);
  const char16_t* kept_chars = kept_below.chars();

  UNISTRING at_position = UNISTRING::construct_reserved(20);
  at_position.append_text("abc");
  const char16_t* at_chars = at_position.chars();
  int dead_size = 0;
  {
    UNISTRING dying = UNISTRING::construct_reserved(30);
    dying.append_text("gone");
    dead_size = dying.capacity() + 4;
  }
  UNISTRING later = UNISTRING::construct_reserved(50);
  later.append_text("later");
  UNISTRING later_copy(later);
  const char16_t* later_chars = later.chars();
  const int used = unistring_pool_used();

  const int free_units = unistring_pool_compact();
  EXPECT_EQ(free_units, unistring_pool_capacity() - unistring_pool_used());
  EXPECT_EQ(kept_below.chars(), kept_chars);
  EXPECT_EQ(kept_below.capacity(), 6);
  // In place at the position: stays, but loses its 17 spare units.
  EXPECT_EQ(at_position.chars(), at_chars);
  EXPECT_EQ(at_position.capacity(), 3);
  EXPECT_EQ(later.chars(), later_chars - dead_size - 17);
  EXPECT_EQ(later.capacity(), 5);
  EXPECT_TRUE(later_copy.shares_record(later));
  EXPECT_EQ(later.reference_count(), 2);
  EXPECT_EQ(text_of(later), u"later");
  EXPECT_EQ(text_of(at_position), u"abc");
  EXPECT_EQ(text_of(kept_below), u"ab");
  EXPECT_EQ(unistring_pool_used(), used - 17 - dead_size - 45);
  EXPECT_EQ(unistring_pool_lowest_dead(), unistring_pool_used());
}

TEST(UnistringPool, GrowsWhenCompactionIsNotEnough) {
  std::vector<UNISTRING> kept;
  for (int i = 0; i < 20; ++i) kept.push_back(UNISTRING::format(UNISTRING("kept %d"), i));
  // Fill the array with live text until less than 1,000 units stay free.
  int free_units = unistring_pool_compact();
  while (free_units >= 1000) {
    const int n = free_units - 600 < 60000 ? free_units - 600 : 60000;
    kept.push_back(UNISTRING::construct_repeated(u'f', n));
    free_units = unistring_pool_compact();
  }
  const int capacity = unistring_pool_capacity();
  UNISTRING big = UNISTRING::construct_repeated(u'g', 2000);
  EXPECT_EQ(unistring_pool_capacity(), 2004 + 2 * capacity);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(text_of(kept[i]), text_of(UNISTRING::format(UNISTRING("kept %d"), i)));
  for (size_t i = 20; i < kept.size(); ++i) ASSERT_EQ(text_of(kept[i]), std::u16string(kept[i].length(), u'f'));
  EXPECT_EQ(text_of(big), std::u16string(2000, u'g'));
}

TEST(UnistringPool, CompactAndResize) {
  UNISTRING keep("survives the move");
  unistring_pool_compact();
  const int capacity = unistring_pool_capacity();
  // Smaller than the units in use: compacts, keeps the array.
  EXPECT_EQ(unistring_pool_compact_and_resize(2 * (unistring_pool_used() - 1)), 0);
  EXPECT_EQ(unistring_pool_capacity(), capacity);
  EXPECT_EQ(unistring_pool_compact_and_resize(2 * (capacity + 1000)), 2 * capacity);
  EXPECT_EQ(unistring_pool_capacity(), capacity + 1000);
  EXPECT_EQ(text_of(keep), u"survives the move");
  EXPECT_FALSE(unistring_pool_resize(unistring_pool_used() - 1, unistring_pool_capacity()));
}

TEST(UnistringPool, FullSlotTableAddsADoubledChunk) {
  // Copies of records below the reference limit take exactly one slot each.
  std::vector<UNISTRING> sources;
  for (int i = unistring_pool_free_slots() / 60000 + 2; i > 0; --i) sources.emplace_back("source");
  std::vector<UNISTRING> handles;
  handles.reserve(unistring_pool_free_slots() + 1);
  while (unistring_pool_free_slots() > 0) handles.emplace_back(sources[handles.size() / 60000]);
  const int slots = unistring_pool_slot_count();  // 64 + 128 + ... : the last chunk is (slots + 64) / 2
  handles.emplace_back(sources[0]);
  EXPECT_EQ(unistring_pool_slot_count(), 2 * slots + 64);
  EXPECT_EQ(unistring_pool_free_slots(), slots + 64 - 1);
}

TEST(UnistringPool, ReserveAlwaysMovesToANewRecord) {
  UNISTRING s = UNISTRING::construct_reserved(20);
  s.append_text("abc");
  const char16_t* before = s.chars();
  s.reserve(10);
  EXPECT_NE(s.chars(), before);
  EXPECT_EQ(s.capacity(), 10);
  EXPECT_EQ(text_of(s), u"abc");
  s.reserve(2);  // length already above: nothing
  EXPECT_EQ(s.capacity(), 10);
}

// A mixed workload of creates, copies, writes and releases that forces the
// pool through compactions and growth; a shadow copy checks every text.
TEST(UnistringPool, WorkloadKeepsEveryTextThroughCompactionAndGrowth) {
  std::mt19937 random(1234);
  std::vector<UNISTRING> live;
  std::vector<std::u16string> shadow;
  const int start_capacity = unistring_pool_capacity();
  const int start_compactions = unistring_pool_compactions();
  // Runs until the pool has both compacted and grown at least twice.
  int step = 0;
  for (; step < 400000; ++step) {
    if (step >= 20000 && unistring_pool_compactions() >= start_compactions + 2 &&
        unistring_pool_capacity() > start_capacity) {
      break;
    }
    const unsigned action = random() % 10;
    if (action < 4 || live.empty()) {
      const int n = static_cast<int>(random() % 300);
      std::u16string text;
      for (int i = 0; i < n; ++i) text.push_back(static_cast<char16_t>(u'a' + (step + i) % 26));
      live.emplace_back(text.c_str());
      shadow.push_back(text);
    } else if (action < 6) {
      const size_t i = random() % live.size();
      live.emplace_back(live[i]);
      shadow.push_back(shadow[i]);
    } else if (action < 8) {
      const size_t i = random() % live.size();
      live[i].append_char(u'+');
      shadow[i].push_back(u'+');
    } else {
      const size_t i = random() % live.size();
      live[i] = live.back();
      shadow[i] = shadow.back();
      live.pop_back();
      shadow.pop_back();
    }
    if (step % 5000 == 0) {
      for (size_t i = 0; i < live.size(); ++i) ASSERT_EQ(text_of(live[i]), shadow[i]) << step;
    }
  }
  for (size_t i = 0; i < live.size(); ++i) ASSERT_EQ(text_of(live[i]), shadow[i]);
  EXPECT_GE(unistring_pool_compactions(), start_compactions + 2);
  EXPECT_GT(unistring_pool_capacity(), start_capacity);
}

}  // namespace
