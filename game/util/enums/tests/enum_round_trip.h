// Round-trip check of one enumeration's public reader and writer against its
// ENUM_TABLE, shared by the tests of every enumeration module.
//
// check_enum_conversions runs, with gtest expectations traced by the
// enumeration's name:
//   - table sanity: two readable names that match each other carry the same
//     value (else the second could never be read);
//   - reader: every readable name gives the value of the first name that
//     matches it; the name followed by every end of its compare gives the
//     same; letter case follows the compare; a longer word, an empty text, a
//     control byte and null give the other value (or what a name matches);
//   - writer: every value gives the first writable text for it; values next
//     to and far from the named ones give the fallback (or null);
//   - value -> name -> value: the values whose written text reads back as
//     another value are returned, for the caller to compare with the few the
//     enumeration documents (a written 10 reads back as 2, and so on).
// ENUM_ROUND_TRIP fields, in order:
//   read_back_differs  values whose written text reads as another value
//   read_back_same     values whose written text reads back as themselves
//   other_value_named  the other value is also the value of a readable name
//
// check_enum_module runs the check over every enumeration of a module and
// compares the results with what the module documents (ENUM_MODULE_EXPECTED
// fields, in order):
//   count              enumerations the module has
//   read_back_same     per type name, the count of values that round-trip
//                      (types not named are not counted)
//   other_value_named  the type names whose other value is a named value
//                      (for every other type it is not)
//   read_back_differs  per type name, the values whose text reads back as
//                      another value (every other type has none)
// expect_enum_reads checks a table of reader calls (ENUM_READ_CASE: reader,
// text, value it must answer).
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/util/enums/enum_names.h"

struct ENUM_ROUND_TRIP {
  std::vector<int32_t> read_back_differs;  // written text reads as another value
  uint32_t read_back_same = 0;             // values that round-trip
  bool other_value_named = false;          // other value equals a named value
};

// What the reader must answer for text, worked out from the table alone.
inline int32_t enum_expected_value(const ENUM_TABLE& table, const char* text) {
  for (uint32_t i = 0; i < table.count; ++i) {
    const ENUM_NAME& entry = table.names[i];
    if (!(entry.use & ENUM_READ) || !entry.name) continue;
    if (enum_compare(table.compare, entry.name, text)) return entry.value;
  }
  return table.other_value;
}

inline bool enum_texts_equal(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

inline ENUM_ROUND_TRIP check_enum_conversions(const ENUM_CONVERSIONS& conversions) {
  ENUM_ROUND_TRIP result;
  const ENUM_TABLE& table = *conversions.table;
  SCOPED_TRACE(table.type_name);
  bool word = table.compare == ENUM_COMPARE_WORD || table.compare == ENUM_COMPARE_WORD_NOCASE;
  bool nocase = table.compare == ENUM_COMPARE_WORD_NOCASE || table.compare == ENUM_COMPARE_FIELD_NOCASE;

  std::set<int32_t> read_values;
  std::set<int32_t> write_values;
  for (uint32_t i = 0; i < table.count; ++i) {
    const ENUM_NAME& entry = table.names[i];
    if (!entry.name) continue;
    if (entry.use & ENUM_READ) read_values.insert(entry.value);
    if (entry.use & ENUM_WRITE) write_values.insert(entry.value);
    if (!(entry.use & ENUM_READ)) continue;
    for (uint32_t j = 0; j < i; ++j) {
      const ENUM_NAME& earlier = table.names[j];
      if (!earlier.name || !(earlier.use & ENUM_READ)) continue;
      if (enum_compare(table.compare, earlier.name, entry.name)) {
        EXPECT_EQ(earlier.value, entry.value) << "\"" << entry.name << "\" shadowed by \"" << earlier.name << "\"";
      }
    }
  }
  result.other_value_named = read_values.count(table.other_value) != 0;

  if (conversions.from_name) {
    auto expect_reads = [&](const std::string& text) {
      EXPECT_EQ(enum_expected_value(table, text.c_str()), conversions.from_name(text.c_str())) << "\"" << text << "\"";
    };
    const char* word_ends[] = {"", " ", ",", ":", "\t", ";", "\r", "\n", " 12", ",12"};
    const char* field_ends[] = {"", ",", "\t", ";", "\r", "\n", ",12", "\t12"};
    for (uint32_t i = 0; i < table.count; ++i) {
      const ENUM_NAME& entry = table.names[i];
      if (!entry.name || !(entry.use & ENUM_READ)) continue;
      std::string name = entry.name;
      EXPECT_EQ(enum_expected_value(table, name.c_str()), conversions.from_name(name.c_str())) << "\"" << name << "\"";
      // Every readable name reads as a value it stands for (its own, or an
      // equal earlier one's).
      EXPECT_TRUE(read_values.count(conversions.from_name(name.c_str())) != 0) << "\"" << name << "\"";
      if (word) {
        for (const char* end : word_ends) expect_reads(name + end);
      } else {
        for (const char* end : field_ends) expect_reads(name + end);
        expect_reads(name + " 12");  // a blank does not end a field
        expect_reads(name + ":12");
      }
      std::string upper = name;
      std::string flipped = name;
      for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      for (char& c : flipped) {
        if (c >= 'a' && c <= 'z') { c = static_cast<char>(c - 32); break; }
        if (c >= 'A' && c <= 'Z') { c = static_cast<char>(c + 32); break; }
      }
      if (nocase) {
        EXPECT_EQ(conversions.from_name(name.c_str()), conversions.from_name(upper.c_str())) << "\"" << upper << "\"";
      }
      expect_reads(upper);
      expect_reads(flipped);
      expect_reads(name + "x");
      expect_reads("x" + name);
      expect_reads(name.substr(0, name.size() - 1));
    }
    EXPECT_EQ(table.other_value, conversions.from_name(""));
    EXPECT_EQ(table.other_value, conversions.from_name("\x01"));
    EXPECT_EQ(table.other_value, conversions.from_name("no_such_name_at_all"));
    EXPECT_EQ(table.other_value, conversions.from_name(nullptr));
  }

  if (conversions.name) {
    for (int32_t value : write_values) {
      const char* expected = nullptr;
      for (uint32_t i = 0; i < table.count && !expected; ++i) {
        const ENUM_NAME& entry = table.names[i];
        if (entry.name && (entry.use & ENUM_WRITE) && entry.value == value) expected = entry.name;
      }
      const char* written = conversions.name(value);
      EXPECT_TRUE(enum_texts_equal(expected, written)) << value;
      if (conversions.from_name && written) {
        int32_t read_back = conversions.from_name(written);
        if (read_back == value) {
          ++result.read_back_same;
        } else if (read_values.count(read_back)) {
          result.read_back_differs.push_back(value);
        }
      }
    }
    std::vector<int32_t> unnamed = {INT32_MIN, -1, INT32_MAX};
    if (!write_values.empty()) {
      if (*write_values.begin() > INT32_MIN) unnamed.push_back(*write_values.begin() - 1);
      if (*write_values.rbegin() < INT32_MAX) unnamed.push_back(*write_values.rbegin() + 1);
    }
    for (int32_t value : unnamed) {
      if (write_values.count(value)) continue;
      EXPECT_TRUE(enum_texts_equal(table.fallback, conversions.name(value))) << value;
    }
  }
  return result;
}

struct ENUM_MODULE_EXPECTED {
  uint32_t count = 0;
  std::map<std::string, uint32_t> read_back_same;
  std::set<std::string> other_value_named;
  std::map<std::string, std::vector<int32_t>> read_back_differs;
};

inline void check_enum_module(const ENUM_CONVERSIONS* conversions, uint32_t count,
                              const ENUM_MODULE_EXPECTED& expected) {
  ASSERT_EQ(expected.count, count);
  for (uint32_t i = 0; i < count; ++i) {
    const ENUM_ROUND_TRIP result = check_enum_conversions(conversions[i]);
    const std::string type = conversions[i].table->type_name;
    const auto differs = expected.read_back_differs.find(type);
    if (differs != expected.read_back_differs.end()) {
      EXPECT_EQ(differs->second, result.read_back_differs) << type;
    } else {
      EXPECT_TRUE(result.read_back_differs.empty()) << type;
    }
    EXPECT_EQ(expected.other_value_named.count(type) != 0, result.other_value_named) << type;
    const auto same = expected.read_back_same.find(type);
    if (same != expected.read_back_same.end()) {
      EXPECT_EQ(same->second, result.read_back_same) << type;
    }
  }
}

struct ENUM_READ_CASE {
  int32_t (*reader)(const char*);
  const char* text;
  int32_t expected;
};

template <size_t N>
void expect_enum_reads(const ENUM_READ_CASE (&cases)[N]) {
  for (const ENUM_READ_CASE& c : cases) EXPECT_EQ(c.expected, c.reader(c.text)) << (c.text ? c.text : "null");
}
