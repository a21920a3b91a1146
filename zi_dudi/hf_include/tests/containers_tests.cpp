#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zi_dudi/hf_include/chunked_array.h"
#include "zi_dudi/hf_include/dynamic_array.h"
#include "zi_dudi/hf_include/hf_list.h"

TEST(ChunkedArray, ChunksGrowAndElementsStayPut) {
  struct CASE {
    bool doubling;
    std::vector<uint32_t> capacities;
  } cases[] = {{true, {4, 8, 16}}, {false, {4, 4, 4, 4, 4, 4, 4}}};
  for (const CASE& c : cases) {
    CHUNKED_ARRAY<std::string> array(4, c.doubling);
    std::vector<std::string*> addresses;
    for (int i = 0; i < 25; ++i) addresses.push_back(array.append(std::to_string(i)));
    ASSERT_EQ(array.count(), 25u);
    std::vector<uint32_t> capacities;
    for (auto* chunk = array.first_chunk(); chunk; chunk = chunk->next) capacities.push_back(chunk->capacity);
    EXPECT_EQ(capacities, c.capacities);
    for (uint32_t i = 0; i < 25; ++i) {
      EXPECT_EQ(&array.at(i), addresses[i]);
      EXPECT_EQ(array[i], std::to_string(i));
    }
    array.remove_last();
    EXPECT_EQ(array.count(), 24u);
    EXPECT_EQ(array.append("x"), addresses[24]);
    // Emptying keeps every chunk: a refill lands on the same addresses.
    const uint32_t room = array.capacity();
    array.empty();
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.capacity(), room);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(array.append(std::to_string(i)), addresses[i]);
    EXPECT_EQ(array.capacity(), room);
    array.clear();
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.capacity(), 4u);
  }
}

TEST(DynamicArray, AppendInsertRemove) {
  DYNAMIC_ARRAY<int> array;
  EXPECT_EQ(array.capacity(), 0u);
  for (int i = 0; i < 9; ++i) array.append(i);
  EXPECT_EQ(array.capacity(), 16u);
  array.insert_at(0, 100);
  array.remove_at(5);  // removes 4
  array.remove_swap(1);  // 8 moves into slot 1
  std::vector<int> got(array.begin(), array.end());
  EXPECT_EQ(got, (std::vector<int>{100, 8, 1, 2, 3, 5, 6, 7}));
  // Inserting into a full array grows it first (the moved element must survive).
  DYNAMIC_ARRAY<std::string> names;
  for (int i = 0; i < 8; ++i) names.append(std::string(40, static_cast<char>('a' + i)));
  names.insert_at(3, "new");
  EXPECT_EQ(names.count(), 9u);
  EXPECT_EQ(names[8], std::string(40, 'h'));
  EXPECT_EQ(names[3], "new");
  EXPECT_EQ(names[4], std::string(40, 'd'));
  DYNAMIC_ARRAY<int> copy = array;
  array.clear();
  EXPECT_EQ(copy.count(), 8u);
  EXPECT_EQ(array.count(), 0u);
}

TEST(HfList, LinksInOrderAndUnlinks) {
  struct ITEM {
    int id;
    HF_LIST_LINK<ITEM> link;
  };
  HF_LIST<ITEM, &ITEM::link> list;
  ITEM a{1, {}}, b{2, {}}, c{3, {}};
  list.append(&a);
  list.append(&c);
  list.insert_after(&a, &b);
  std::vector<int> ids;
  for (ITEM* i = list.first(); i; i = list.next(i)) ids.push_back(i->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  list.remove(&a);
  list.remove(&c);
  EXPECT_EQ(list.first(), &b);
  EXPECT_EQ(list.last(), &b);
  EXPECT_EQ(list.count(), 1u);
  list.remove(&b);
  EXPECT_TRUE(list.empty());
}

TEST(ChunkedArray, ChainCountStopsAtAMissingOrEmptyChunk) {
  using CHUNK = CHUNKED_ARRAY<int>::CHUNK;
  struct CASE {
    std::vector<uint32_t> counts;  // the chain's chunks in order
    uint32_t expected;
  } cases[] = {
      {{}, 0},         {{0}, 0},          {{3}, 3},       {{4, 2}, 6},
      {{4, 8, 1}, 13}, {{4, 0, 5}, 4},  // an empty chunk ends the chain before a filled one
      {{0, 7}, 7},                       // the first chunk's count is taken as it is
  };
  for (const CASE& c : cases) {
    std::vector<CHUNK> chunks(c.counts.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
      chunks[i] = CHUNK{nullptr, i + 1 < chunks.size() ? &chunks[i + 1] : nullptr, c.counts[i], 8};
    }
    EXPECT_EQ(CHUNKED_ARRAY<int>::count(chunks.empty() ? nullptr : &chunks[0]), c.expected) << c.counts.size();
  }
  // A real array agrees with its own count after emptying and a partial refill.
  CHUNKED_ARRAY<int> array(2, true);
  for (int i = 0; i < 11; ++i) array.append(i);
  array.empty();
  for (int i = 0; i < 5; ++i) array.append(i);
  EXPECT_EQ(CHUNKED_ARRAY<int>::count(array.first_chunk()), 5u);
}
