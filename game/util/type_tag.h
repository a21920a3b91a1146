// TYPE_TAG: constant tags naming the value types a type-erased value holder
// can carry, and the holders themselves.
//
// The sound engine keeps values of several types in VALUE_HOLDERs and writes
// them to its buffers by type: a holder answers its tag, and a typed read
// first checks that the holder's tag equals the tag of the type asked for.
// Tags are compared by text (see type_tag_equal), so a tag made anywhere
// with the same text names the same type. The seven tags are constants,
// made at compile time.
//
// TYPE_TAG fields, in order:
//   text  constant zero-terminated text, not owned (may be null)
//   hash  hashed_string_hash of text
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

struct TYPE_TAG {
  const char* text;  // not owned
  uint32_t hash;     // hashed_string_hash(text)
};

constexpr TYPE_TAG make_type_tag(const char* text) { return TYPE_TAG{text, hashed_string_hash(text)}; }

inline constexpr TYPE_TAG TYPE_TAG_VOID = make_type_tag("<void> tag");
inline constexpr TYPE_TAG TYPE_TAG_INT16 = make_type_tag("<int16> tag");
inline constexpr TYPE_TAG TYPE_TAG_INT32 = make_type_tag("<int32> tag");
inline constexpr TYPE_TAG TYPE_TAG_CARD32 = make_type_tag("<card32> tag");
inline constexpr TYPE_TAG TYPE_TAG_FLOAT32 = make_type_tag("<float32> tag");
inline constexpr TYPE_TAG TYPE_TAG_CONST_CHAR = make_type_tag("<const char*> tag");
inline constexpr TYPE_TAG TYPE_TAG_LONG = make_type_tag("<long> tag");

// True when both point to the same text; otherwise only when both texts are
// present and non-empty, the hashes are equal and the texts are equal.
bool type_tag_equal(const TYPE_TAG& a, const TYPE_TAG& b);

// The tag of each value type a holder can carry.
template <class T>
struct TYPE_TAG_OF;
template <>
struct TYPE_TAG_OF<int16_t> {
  static constexpr const TYPE_TAG& tag = TYPE_TAG_INT16;
};
template <>
struct TYPE_TAG_OF<int32_t> {
  static constexpr const TYPE_TAG& tag = TYPE_TAG_INT32;
};
template <>
struct TYPE_TAG_OF<uint32_t> {
  static constexpr const TYPE_TAG& tag = TYPE_TAG_CARD32;
};
template <>
struct TYPE_TAG_OF<float> {
  static constexpr const TYPE_TAG& tag = TYPE_TAG_FLOAT32;
};
template <>
struct TYPE_TAG_OF<const char*> {
  static constexpr const TYPE_TAG& tag = TYPE_TAG_CONST_CHAR;
};
template <>
struct TYPE_TAG_OF<long> {
  static constexpr const TYPE_TAG& tag = TYPE_TAG_LONG;
};

// A holder of one value of some type; the base holds nothing and answers
// the void tag.
class VALUE_HOLDER {
 public:
  virtual ~VALUE_HOLDER() = default;
  virtual const TYPE_TAG& type_tag() const { return TYPE_TAG_VOID; }

  // Copies the held value into out when the holder's tag is T's; false
  // (out unchanged) otherwise.
  template <class T>
  bool read(T& out) const {
    if (!type_tag_equal(type_tag(), TYPE_TAG_OF<T>::tag)) return false;
    const void* address = value_address();
    if (!address) return false;
    out = *static_cast<const T*>(address);
    return true;
  }

 protected:
  // The held value, null when none.
  virtual const void* value_address() const { return nullptr; }
};

template <class T>
class VALUE_HOLDER_OF final : public VALUE_HOLDER {
 public:
  explicit VALUE_HOLDER_OF(T initial) : value(initial) {}
  const TYPE_TAG& type_tag() const override { return TYPE_TAG_OF<T>::tag; }

  T value;  // the held value

 protected:
  const void* value_address() const override { return &value; }
};
