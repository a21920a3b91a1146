// UNISTRING: the engine's 16-bit string, a handle into the global string pool.
//
// All string bodies live as records in one growable array of 16-bit units (the
// pool). A handle is one pointer to a slot of the pool's slot table; the slot
// holds the record's address. Copies share a record and count references; a
// write first makes the record private (copy on write). Only slots point at
// records, so the pool moves records freely: it compacts in place when it runs
// out of room and grows (needed + twice the capacity) when compaction is not
// enough. Record addresses are therefore only valid until the next operation
// that makes a record; hold handles, never chars() pointers, across them.
//
// Record layout, in 16-bit units:
//   0  reference count minus one (0: one handle; at most 0xFFFF, 65,536 handles)
//   1  length in characters (0..65,535)
//   2  capacity in characters (0..65,535)
//   3  the characters, then one 0 unit behind the last one
// A record occupies capacity + 4 units. Lengths taken from longer texts are
// cut to their low 16 bits. A copy or assignment that would take a record past
// 65,536 handles gets a fresh private copy of the text instead.
//
// The pool is global and unsynchronised: main thread only. Its unit array,
// slot chunks and temporary arrays come from the language heap, not from the
// tracked allocator, because the pool is made before any other global.
//
// Fields:
//   slot  the pool slot holding this handle's record address; never null for a
//         live handle (every constructor takes one, the destructor returns it)
#pragma once

#include <cstdint>
#include <type_traits>

class INPUT_FILE;
class OUTPUT_FILE;
class UNISTRING;

// One argument of UNISTRING::format with the kind it was passed as, so that
// each conversion is checked against what it was given. Integers (char16_t,
// enums and bool included), floating values, 8-bit text, 16-bit text and
// string pointers are taken; any other type does not compile. nullptr is a
// null text of every text kind.
struct UNISTRING_FORMAT_ARGUMENT {
  enum KIND : uint8_t { INTEGER, REAL, TEXT, WIDE_TEXT, STRING, NULL_TEXT };
  KIND kind;     // what was passed
  union {
    int64_t integer;           // INTEGER, sign-extended or zero-extended from its type
    double real;               // REAL
    const char* text;          // TEXT
    const char16_t* wide_text; // WIDE_TEXT
    const UNISTRING* string;   // STRING
  };

  template <class T>
  UNISTRING_FORMAT_ARGUMENT(T value) {  // NOLINT: converts every argument implicitly
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
      kind = NULL_TEXT;
      text = nullptr;
    } else if constexpr (std::is_enum_v<T>) {
      kind = INTEGER;
      integer = static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
      kind = INTEGER;
      integer = static_cast<int64_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      kind = REAL;
      real = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
      kind = TEXT;
      text = value;
    } else if constexpr (std::is_same_v<T, const char16_t*> || std::is_same_v<T, char16_t*>) {
      kind = WIDE_TEXT;
      wide_text = value;
    } else if constexpr (std::is_same_v<T, const UNISTRING*> || std::is_same_v<T, UNISTRING*>) {
      kind = STRING;
      string = value;
    } else {
      static_assert(sizeof(T) == 0, "UNISTRING::format takes integers, floats, char/char16_t text and UNISTRING*");
    }
  }
};

class UNISTRING {
 public:
  // Shares the record of unistring_empty.
  UNISTRING();
  // 8-bit zero-terminated text, each byte widened as an unsigned value: the
  // game's own texts. Text from the system goes through
  // construct_from_system_text.
  explicit UNISTRING(const char* text);
  // 16-bit zero-terminated text.
  explicit UNISTRING(const char16_t* text);
  // The first n bytes / units of a text (n cut to 16 bits; negative: none).
  UNISTRING(const char* text, int n);
  UNISTRING(const char16_t* text, int n);
  // Shares other's record (constant time).
  UNISTRING(const UNISTRING& other);
  UNISTRING& operator=(const UNISTRING& other);
  ~UNISTRING();

  // Named constructors. Null text pointers give the empty string.
  static UNISTRING construct_from_text(const char* text);
  static UNISTRING construct_from_text_count(const char* text, int n);
  // Text that comes from the system (paths, command-line values, the
  // environment, names typed into a terminal), which is UTF-8 on this system:
  // decoded as UTF-8, a character above U+FFFF as a surrogate pair. Text that
  // is not well-formed UTF-8 (a Latin-1 name written for another system) is
  // widened byte by byte as the 8-bit constructor does, so no such name is
  // lost. Pure ASCII gives what the 8-bit constructor gives. Null: empty.
  static UNISTRING construct_from_system_text(const char* text);
  static UNISTRING construct_from_wide(const char16_t* text);
  static UNISTRING construct_from_wide_count(const char16_t* text, int n);
  static UNISTRING construct_copy(const UNISTRING& other);
  // One character in a record of capacity 8.
  static UNISTRING construct_from_char(char16_t c);
  // n copies of c.
  static UNISTRING construct_repeated(char16_t c, int n);
  // Empty, capacity n.
  static UNISTRING construct_reserved(int n);
  // Decimal digits of u, "0" for 0.
  static UNISTRING construct_from_unsigned(uint32_t u);
  // Fixed-point text: integer digits (none for 0), '.', exactly decimals
  // fraction digits (0..18), rounded half away from zero: 12.345, 2 -> "12.35",
  // 0.5, 1 -> ".5". A negative value gets a '-' before its magnitude's text.
  static UNISTRING construct_fixed(float value, int decimals);
  // a followed by b, in a record of capacity len(a) + len(b).
  static UNISTRING concatenate(const UNISTRING& a, const UNISTRING& b);
  // printf-style text. Conversions: %c (an integer, one unit), %C (const
  // char16_t*), %s (const char*), %S (const UNISTRING*), %d (an integer as
  // int), %u (as unsigned), %x %X (as unsigned, hex), %p %P (as unsigned, 8
  // hex digits), %f (a floating value, shown through a float), %%. Flags '-',
  // '+', ' ', '0', a width and '.precision'. An unknown conversion, '%' at the
  // end, a conversion with no argument left or one given an argument of
  // another kind (an integer for %f, a UNISTRING* for %s, ...) makes the whole
  // result empty. Arguments beyond the conversions are ignored.
  template <class... ARGS>
  static UNISTRING format(const UNISTRING& pattern, ARGS... arguments) {
    const UNISTRING_FORMAT_ARGUMENT list[] = {UNISTRING_FORMAT_ARGUMENT(arguments)..., UNISTRING_FORMAT_ARGUMENT(nullptr)};
    return format_arguments(pattern, list, static_cast<int>(sizeof...(ARGS)));
  }
  // format over count checked arguments.
  static UNISTRING format_arguments(const UNISTRING& pattern, const UNISTRING_FORMAT_ARGUMENT* arguments, int count);
  // Appends text to builder padded to width with pad: after the text when left
  // is set, before it otherwise; nothing added when text is at least width long.
  static void pad_to_width(UNISTRING& builder, const UNISTRING& text, int width, bool left, char16_t pad);

  // Handle life.
  void assign(const UNISTRING& other);
  // Gives this handle a private record (copies a shared one, capacity = length).
  void make_unique();
  // Moves the text into a new record of capacity n when the length is below n
  // (even when the present record is private and already has room).
  void reserve(int n);

  const char16_t* chars() const { return *slot + 3; }
  char16_t* writable_chars();
  int length() const { return (*slot)[1]; }
  int capacity() const { return (*slot)[2]; }
  // Handles sharing this handle's record, 1..65,536.
  int reference_count() const { return (*slot)[0] + 1; }
  // True when both handles refer to one record.
  bool shares_record(const UNISTRING& other) const { return *slot == *other.slot; }

  // Content. Indices and counts must lie inside the string; the caller keeps
  // them in range (they are not clamped).
  void append(const UNISTRING& other);
  void append_wide(const char16_t* text);
  void append_text(const char* text);
  void append_char(char16_t c);
  void append_text_char(char c);
  UNISTRING substring(int index, int n) const;
  // Copies n characters from index into buffer, then a 0; returns the 0's address.
  char16_t* copy_out(char16_t* buffer, int index, int n) const;
  char16_t char_at(int index) const { return chars()[index]; }
  void set_char(int index, char16_t c);
  void truncate(int n);

  bool equals(const UNISTRING& other) const;
  bool less(const UNISTRING& other) const;
  bool less_or_equal(const UNISTRING& other) const;
  bool begins_with(const UNISTRING& other) const;
  bool ends_with(const UNISTRING& other) const;
  // Index of the first c at or after from, -1 when none (c = 0 finds index length).
  int find_char(char16_t c, int from = 0) const;
  // Index of the last c strictly before from; -1 when none or from is 0.
  int find_char_reverse(char16_t c, int from) const;
  // First index at or after from where other occurs (empty other: from); -1 none.
  int find(const UNISTRING& other, int from = 0) const;
  // Last index at or before from where other occurs; -1 when none.
  int find_reverse(const UNISTRING& other, int from) const;
  void to_upper();
  void to_lower();
  // Decimal digits without sign or check; always true.
  bool to_unsigned(uint32_t& out) const;
  // Digits with an optional '.' and fraction; no sign or exponent; always true.
  bool to_float(float& out) const;
  // Backslash escapes \" \' \\ \n \r and \0 (ends the text); any other escape,
  // or a backslash at the end, makes the whole string empty.
  void unescape();

  // Stream forms. Binary form: u16 length, then the characters (u16 each,
  // little-endian), no terminator.
  void write(OUTPUT_FILE& file) const;
  // The characters only, 2 bytes each.
  void write_chars(OUTPUT_FILE& file) const;
  // The low byte of each character, then a 0 byte when with_zero is set.
  void write_text(OUTPUT_FILE& file, bool with_zero) const;
  // Reads the binary form into this handle. A stream that ends early gives the
  // characters actually read (the length is cut to them).
  void read(INPUT_FILE& file);
  // Token of an 8-bit stream: skips characters of skip, then collects until a
  // character of stop (consumed, not kept), a 0 byte or the end of the file.
  // skip and stop are zero-terminated 8-bit sets (null = empty).
  static UNISTRING read_token_text(INPUT_FILE& file, const char* skip, const char* stop);
  // The same over a stream of 16-bit units (little-endian).
  static UNISTRING read_token_wide(INPUT_FILE& file, UNISTRING skip, UNISTRING stop);

 private:
  struct ADOPT_SLOT {};
  // Takes over a slot that already holds a record with this handle's reference.
  UNISTRING(char16_t** adopted, ADOPT_SLOT) : slot(adopted) {}

  // Pool internals (unistring_pool.cpp).
  static char16_t** acquire_slot();
  static void return_slot(char16_t** slot);
  // A free slot holding a new record of capacity n (cut to 16 bits), length 0,
  // one reference.
  static char16_t** allocate_record(int n);
  // One reference less on record; the record dies with its last one.
  static void drop_reference(char16_t* record);
  // The record a new reference to source's record should use: source's record
  // with its count raised, or at 65,536 handles a fresh copy of its text.
  static char16_t* take_reference(char16_t** source);
  // Replaces this handle's record by the one held in the temporary slot fresh
  // (one reference), dropping the old record and returning the slot.
  void adopt_record_from(char16_t** fresh);
  // A slot holding a new private record with the first n units (cut to 16
  // bits) of text; text may lie inside the pool.
  static char16_t** slot_from_units(const char16_t* text, int n);
  // The same for 8-bit text, each byte widened.
  static char16_t** slot_from_bytes(const char* text, int n);
  // Appends n units in place when private with room, else through a new
  // record of exactly the new length; text may lie inside the pool.
  void append_units(const char16_t* text, int n);
  void append_bytes(const char* text, int n);
  // Makes room for extra more characters in a private record, doubling the
  // capacity (at most 65,535), so a long text is not rebuilt per character.
  void grow_for(int extra);
  // pad_to_width over n units of text that does not lie in the pool.
  static void append_padded(UNISTRING& builder, const char16_t* text, int n, int width, bool left,
                            char16_t pad);
  // True when p points into the pool's unit array (it may move on the next
  // record made).
  static bool inside_pool(const char16_t* p);
  // The slot of unistring_empty (made on first use).
  static char16_t** empty_record_slot();

  char16_t** slot;

  friend UNISTRING unistring_pool_make_empty();
  friend int unistring_pool_compact();
  friend bool unistring_pool_resize(int new_capacity, int free_units);
};

// The shared empty string, made when the program loads.
extern UNISTRING unistring_empty;

// Compacts the unit array; returns the free units after it.
int unistring_pool_compact();
// Moves the array into a buffer of new_capacity units when that holds the units
// in use (capacity - free_units, and never less than the units actually used);
// false and no change otherwise.
bool unistring_pool_resize(int new_capacity, int free_units);
// Compacts, then resizes to byte_count / 2 units; the former capacity in bytes
// when it resized, else 0. The shell calls it first thing with 2,500,000.
int unistring_pool_compact_and_resize(int byte_count);

// Pool figures, for statistics and tests.
int unistring_pool_capacity();     // units in the array
int unistring_pool_used();         // units from the start to the top
int unistring_pool_lowest_dead();  // units from the start to the lowest dead position
int unistring_pool_slot_count();   // slots in the slot table, free or not
int unistring_pool_free_slots();   // slots on the free-slot stack
int unistring_pool_compactions();  // compactions since load
