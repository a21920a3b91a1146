// The string pool: one growable unit array of records, the slot table that
// points at them, the free-slot stack, and the handle's life (construction,
// copy, assignment, release, copy on write).
//
// The pool is made before every other global of the program (init priority
// 101) and torn down after them, so globals of other files may hold strings.
// Its state is plain zero-initialised data, so a string made even earlier
// starts the pool itself.
#include "zi_dudi/core/unistring.h"

#include "platform/sys/sys_path.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr int POOL_FIRST_CAPACITY = 0x2000;  // units at load
constexpr int SLOT_FIRST_CHUNK = 64;         // slots of the first chunk; each later chunk doubles
constexpr int FREE_STACK_FIRST = 64;         // room of the free-slot stack at load; doubled when full
constexpr int RECORD_HEADER = 3;             // count, length, capacity before the characters
constexpr char16_t REFERENCE_LIMIT = 0xFFFF; // unit 0 at 65,536 handles

// One chunk of the slot table. Slots never move: their addresses are handles.
struct UNISTRING_SLOT_CHUNK {
  UNISTRING_SLOT_CHUNK* previous;  // chunk before this one, null for the first
  UNISTRING_SLOT_CHUNK* next;      // chunk after this one, null for the last
  char16_t** slots;                // capacity record addresses; null = free slot
  int capacity;                    // 64, 128, 256, ...
};

// The pool, a global with no object of its own (zero-initialised before any
// constructor runs).
struct UNISTRING_POOL {
  char16_t* start;                   // unit array, capacity units
  int capacity;                      // units in the array
  char16_t* top;                     // first unused unit; live and dead records below it
  char16_t* lowest_dead;             // at or below the lowest record dead since the last compaction
  UNISTRING_SLOT_CHUNK* first_chunk; // slot table
  UNISTRING_SLOT_CHUNK* last_chunk;
  int slot_count;                    // slots in all chunks
  char16_t*** free_slots;            // stack of free slot addresses
  int free_count;                    // entries on the stack
  int free_capacity;                 // room of the stack
  char16_t** empty_slot;             // slot of unistring_empty
  int compactions;                   // compactions since load, for statistics
  bool torn_down;                    // set at exit once the storage is freed
};

UNISTRING_POOL pool;

UNISTRING_SLOT_CHUNK* make_chunk(int capacity) {
  UNISTRING_SLOT_CHUNK* chunk = new UNISTRING_SLOT_CHUNK;
  chunk->previous = pool.last_chunk;
  chunk->next = nullptr;
  chunk->slots = new char16_t*[capacity];
  chunk->capacity = capacity;
  for (int i = 0; i < capacity; ++i) chunk->slots[i] = nullptr;
  if (pool.last_chunk) pool.last_chunk->next = chunk;
  else pool.first_chunk = chunk;
  pool.last_chunk = chunk;
  pool.slot_count += capacity;
  return chunk;
}

void push_free_slot(char16_t** slot) {
  if (pool.free_count == pool.free_capacity) {
    int room = pool.free_capacity * 2;
    char16_t*** stack = new char16_t**[room];
    std::copy(pool.free_slots, pool.free_slots + pool.free_count, stack);
    delete[] pool.free_slots;
    pool.free_slots = stack;
    pool.free_capacity = room;
  }
  pool.free_slots[pool.free_count++] = slot;
}

void start_pool() {
  pool.start = new char16_t[POOL_FIRST_CAPACITY];
  pool.capacity = POOL_FIRST_CAPACITY;
  pool.top = pool.start;
  pool.lowest_dead = pool.start;
  pool.free_slots = new char16_t**[FREE_STACK_FIRST];
  pool.free_capacity = FREE_STACK_FIRST;
  pool.free_count = 0;
  UNISTRING_SLOT_CHUNK* chunk = make_chunk(SLOT_FIRST_CHUNK);
  // Table order, so the last slot of the table is handed out first.
  for (int i = 0; i < chunk->capacity; ++i) push_free_slot(&chunk->slots[i]);
  pool.torn_down = false;
}

inline void ensure_pool() {
  if (!pool.start) start_pool();
}

// Units from start to p; records and slots are rebased through these.
inline int offset_of(const char16_t* p) { return static_cast<int>(p - pool.start); }

template <class VISIT>
void for_each_slot(VISIT visit) {
  for (UNISTRING_SLOT_CHUNK* chunk = pool.first_chunk; chunk; chunk = chunk->next)
    for (int i = 0; i < chunk->capacity; ++i) visit(&chunk->slots[i]);
}

// Room for units units at the top: compacts, then grows, when short.
char16_t* make_room(int units) {
  ensure_pool();
  int free_units = pool.capacity - offset_of(pool.top);
  if (free_units < units) {
    free_units = unistring_pool_compact();
    if (free_units < units) {
      const int64_t wanted = units + 2 * static_cast<int64_t>(pool.capacity);
      unistring_pool_resize(wanted < INT32_MAX ? static_cast<int>(wanted) : INT32_MAX, free_units);
    }
  }
  char16_t* record = pool.top;
  pool.top += units;
  return record;
}

// Exit-time teardown: runs after every other global's destructor because it
// is made before them.
struct UNISTRING_POOL_KEEPER {
  UNISTRING_POOL_KEEPER() { ensure_pool(); }
  ~UNISTRING_POOL_KEEPER() {
    delete[] pool.start;
    delete[] pool.free_slots;
    UNISTRING_SLOT_CHUNK* chunk = pool.first_chunk;
    while (chunk) {
      UNISTRING_SLOT_CHUNK* next = chunk->next;
      delete[] chunk->slots;
      delete chunk;
      chunk = next;
    }
    pool = UNISTRING_POOL{};
    pool.torn_down = true;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Pool internals.

char16_t** UNISTRING::acquire_slot() {
  ensure_pool();
  if (pool.free_count == 0) {
    // Every slot is in use: a new chunk of twice the last one's size, all of
    // its slots free at once, the last handed out first.
    UNISTRING_SLOT_CHUNK* chunk = make_chunk(pool.last_chunk->capacity * 2);
    for (int i = 0; i < chunk->capacity; ++i) push_free_slot(&chunk->slots[i]);
  }
  return pool.free_slots[--pool.free_count];
}

void UNISTRING::return_slot(char16_t** slot) {
  *slot = nullptr;
  push_free_slot(slot);
}

char16_t** UNISTRING::allocate_record(int n) {
  const int capacity = n < 0 ? 0 : n & 0xFFFF;
  char16_t* record = make_room(capacity + 4);
  record[0] = 0;
  record[1] = 0;
  record[2] = static_cast<char16_t>(capacity);
  record[3] = 0;
  char16_t** slot = acquire_slot();
  *slot = record;
  return slot;
}

void UNISTRING::drop_reference(char16_t* record) {
  if (record[0] == 0) {
    if (record < pool.lowest_dead) pool.lowest_dead = record;
  } else {
    --record[0];
  }
}

char16_t* UNISTRING::take_reference(char16_t** source) {
  char16_t* record = *source;
  if (record[0] < REFERENCE_LIMIT) {
    ++record[0];
    return record;
  }
  // A 16-bit count cannot take another handle: the new one gets its own copy.
  const int n = record[1];
  char16_t** fresh = allocate_record(n);
  record = *source;  // the allocation may have moved it
  char16_t* copy = *fresh;
  std::memcpy(copy + RECORD_HEADER, record + RECORD_HEADER, (n + 1) * sizeof(char16_t));
  copy[1] = static_cast<char16_t>(n);
  return_slot(fresh);
  return copy;
}

void UNISTRING::adopt_record_from(char16_t** fresh) {
  char16_t* record = *fresh;
  drop_reference(*slot);
  *slot = record;
  return_slot(fresh);
}

bool UNISTRING::inside_pool(const char16_t* p) {
  std::less_equal<const char16_t*> at_or_below;
  std::less<const char16_t*> below;
  return pool.start && at_or_below(pool.start, p) && below(p, pool.start + pool.capacity);
}

char16_t** UNISTRING::slot_from_units(const char16_t* text, int n) {
  n = n < 0 ? 0 : n & 0xFFFF;  // a negative count takes nothing
  if (!text) n = 0;
  if (inside_pool(text)) {
    // Making the record may compact or move the array under the text.
    char16_t* copy = new char16_t[n > 0 ? n : 1];
    std::memcpy(copy, text, n * sizeof(char16_t));
    char16_t** slot = allocate_record(n);
    std::memcpy(*slot + RECORD_HEADER, copy, n * sizeof(char16_t));
    (*slot)[1] = static_cast<char16_t>(n);
    (*slot)[RECORD_HEADER + n] = 0;
    delete[] copy;
    return slot;
  }
  char16_t** slot = allocate_record(n);
  char16_t* record = *slot;
  if (n) std::memcpy(record + RECORD_HEADER, text, n * sizeof(char16_t));
  record[1] = static_cast<char16_t>(n);
  record[RECORD_HEADER + n] = 0;
  return slot;
}

char16_t** UNISTRING::slot_from_bytes(const char* text, int n) {
  n = n < 0 ? 0 : n & 0xFFFF;
  if (!text) n = 0;
  char16_t** slot = allocate_record(n);
  char16_t* record = *slot;
  for (int i = 0; i < n; ++i) record[RECORD_HEADER + i] = static_cast<unsigned char>(text[i]);
  record[1] = static_cast<char16_t>(n);
  record[RECORD_HEADER + n] = 0;
  return slot;
}

// ---------------------------------------------------------------------------
// Construction, copy, assignment, release.

UNISTRING::UNISTRING() : slot(acquire_slot()) {
  char16_t** const empty = empty_record_slot();
  *slot = take_reference(empty);
  if ((*empty)[0] == REFERENCE_LIMIT) {
    // The shared empty record is full: unistring_empty moves its own reference
    // to a new copy, which later default constructions share.
    char16_t** empty_slot = empty;
    const int n = (*empty_slot)[1];
    char16_t** fresh = allocate_record(n);
    std::memcpy(*fresh + RECORD_HEADER, *empty_slot + RECORD_HEADER, (n + 1) * sizeof(char16_t));
    (*fresh)[1] = static_cast<char16_t>(n);
    char16_t* record = *fresh;
    return_slot(fresh);
    drop_reference(*empty_slot);
    *empty_slot = record;
  }
}

UNISTRING::UNISTRING(const char* text)
    : slot(slot_from_bytes(text, text ? static_cast<int>(std::strlen(text)) : 0)) {}

UNISTRING::UNISTRING(const char16_t* text)
    : slot(slot_from_units(text, text ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0)) {}

UNISTRING::UNISTRING(const char* text, int n) : slot(slot_from_bytes(text, n)) {}

UNISTRING::UNISTRING(const char16_t* text, int n) : slot(slot_from_units(text, n)) {}

UNISTRING::UNISTRING(const UNISTRING& other) : slot(acquire_slot()) {
  *slot = take_reference(other.slot);
}

UNISTRING& UNISTRING::operator=(const UNISTRING& other) {
  assign(other);
  return *this;
}

UNISTRING::~UNISTRING() {
  if (pool.torn_down) return;  // a handle destroyed after the pool at exit
  drop_reference(*slot);
  return_slot(slot);
}

void UNISTRING::assign(const UNISTRING& other) {
  if (*slot == *other.slot) return;
  char16_t* record = take_reference(other.slot);
  drop_reference(*slot);
  *slot = record;
}

UNISTRING UNISTRING::construct_from_text(const char* text) { return UNISTRING(text); }

UNISTRING UNISTRING::construct_from_text_count(const char* text, int n) { return UNISTRING(text, n); }

UNISTRING UNISTRING::construct_from_system_text(const char* text) {
  if (text == nullptr) return UNISTRING();
  if (!sys_utf8_is_valid(text)) return UNISTRING(text);
  const std::u16string wide = sys_utf8_to_utf16(text);
  return UNISTRING(wide.data(), static_cast<int>(wide.size()));
}

UNISTRING UNISTRING::construct_from_wide(const char16_t* text) { return UNISTRING(text); }

UNISTRING UNISTRING::construct_from_wide_count(const char16_t* text, int n) { return UNISTRING(text, n); }

UNISTRING UNISTRING::construct_copy(const UNISTRING& other) { return UNISTRING(other); }

UNISTRING UNISTRING::construct_from_char(char16_t c) {
  char16_t** slot = allocate_record(8);
  char16_t* record = *slot;
  record[1] = 1;
  record[RECORD_HEADER] = c;
  record[RECORD_HEADER + 1] = 0;
  return UNISTRING(slot, ADOPT_SLOT{});
}

UNISTRING UNISTRING::construct_repeated(char16_t c, int n) {
  n = n < 0 ? 0 : n & 0xFFFF;
  char16_t** slot = allocate_record(n);
  char16_t* record = *slot;
  for (int i = 0; i < n; ++i) record[RECORD_HEADER + i] = c;
  record[1] = static_cast<char16_t>(n);
  record[RECORD_HEADER + n] = 0;
  return UNISTRING(slot, ADOPT_SLOT{});
}

UNISTRING UNISTRING::construct_reserved(int n) { return UNISTRING(allocate_record(n), ADOPT_SLOT{}); }

UNISTRING UNISTRING::construct_from_unsigned(uint32_t u) {
  char16_t digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + u % 10);
    u /= 10;
  } while (u);
  std::reverse(digits, digits + count);
  return UNISTRING(digits, count);
}

// ---------------------------------------------------------------------------
// Copy on write.

void UNISTRING::make_unique() {
  if ((*slot)[0] == 0) return;
  const int n = (*slot)[1];
  char16_t** fresh = allocate_record(n);
  std::memcpy(*fresh + RECORD_HEADER, *slot + RECORD_HEADER, (n + 1) * sizeof(char16_t));
  (*fresh)[1] = static_cast<char16_t>(n);
  adopt_record_from(fresh);
}

void UNISTRING::reserve(int n) {
  n = n < 0 ? 0 : n & 0xFFFF;
  const int length = (*slot)[1];
  if (length >= n) return;
  char16_t** fresh = allocate_record(n);
  std::memcpy(*fresh + RECORD_HEADER, *slot + RECORD_HEADER, (length + 1) * sizeof(char16_t));
  (*fresh)[1] = static_cast<char16_t>(length);
  adopt_record_from(fresh);
}

char16_t* UNISTRING::writable_chars() {
  make_unique();
  return *slot + RECORD_HEADER;
}

// ---------------------------------------------------------------------------
// Pool maintenance.

int unistring_pool_compact() {
  ensure_pool();
  // The slots of every record at or above the lowest dead position, sorted by
  // record address: the slots of one record end up adjacent.
  char16_t* const floor = pool.lowest_dead;
  std::less<const char16_t*> below;
  char16_t*** sorted = new char16_t**[pool.slot_count > 0 ? pool.slot_count : 8];
  int count = 0;
  for_each_slot([&](char16_t** slot) {
    if (*slot && !below(*slot, floor)) sorted[count++] = slot;
  });
  auto by_address = [&](char16_t** a, char16_t** b) { return below(*a, *b); };
  std::make_heap(sorted, sorted + count, by_address);
  std::sort_heap(sorted, sorted + count, by_address);

  char16_t* cursor = pool.lowest_dead;
  int i = 0;
  // Records already in place keep their position and lose their spare room.
  while (i < count && *sorted[i] == cursor) {
    char16_t* record = cursor;
    record[2] = record[1];
    cursor += record[1] + 4;
    while (i < count && *sorted[i] == record) ++i;
  }
  // Every later record moves down to the cursor, header, characters and
  // terminator by its length (a stray 0 inside the text does not cut it).
  while (i < count) {
    char16_t* record = *sorted[i];
    const int length = record[1];
    std::memmove(cursor, record, (length + 4) * sizeof(char16_t));
    cursor[2] = static_cast<char16_t>(length);
    cursor[RECORD_HEADER + length] = 0;
    while (i < count && *sorted[i] == record) *sorted[i++] = cursor;
    cursor += length + 4;
  }
  pool.top = cursor;
  pool.lowest_dead = cursor;
  ++pool.compactions;
  delete[] sorted;
  return pool.capacity - offset_of(pool.top);
}

bool unistring_pool_resize(int new_capacity, int free_units) {
  ensure_pool();
  const int used = offset_of(pool.top);
  if (new_capacity < pool.capacity - free_units || new_capacity < used) return false;
  char16_t* buffer = new char16_t[new_capacity > 0 ? new_capacity : 1];
  if (used) std::memcpy(buffer, pool.start, used * sizeof(char16_t));
  for_each_slot([&](char16_t** slot) {
    if (*slot) *slot = buffer + offset_of(*slot);
  });
  pool.top = buffer + used;
  pool.lowest_dead = buffer + offset_of(pool.lowest_dead);
  delete[] pool.start;
  pool.start = buffer;
  pool.capacity = new_capacity;
  return true;
}

int unistring_pool_compact_and_resize(int byte_count) {
  const int free_units = unistring_pool_compact();
  const int former = pool.capacity;
  if (!unistring_pool_resize(byte_count / 2, free_units)) return 0;
  return former * 2;
}

int unistring_pool_capacity() { return pool.capacity; }
int unistring_pool_used() { return pool.start ? offset_of(pool.top) : 0; }
int unistring_pool_lowest_dead() { return pool.start ? offset_of(pool.lowest_dead) : 0; }
int unistring_pool_slot_count() { return pool.slot_count; }
int unistring_pool_free_slots() { return pool.free_count; }
int unistring_pool_compactions() { return pool.compactions; }

// ---------------------------------------------------------------------------
// Load order: the pool, then unistring_empty, before any other file's globals.

// Made on first use: normally by unistring_empty's own initialiser, first of
// all globals.
char16_t** UNISTRING::empty_record_slot() {
  if (!pool.empty_slot) pool.empty_slot = slot_from_bytes("", 0);
  return pool.empty_slot;
}

UNISTRING unistring_pool_make_empty() {
  return UNISTRING(UNISTRING::empty_record_slot(), UNISTRING::ADOPT_SLOT{});
}

static UNISTRING_POOL_KEEPER unistring_pool_keeper __attribute__((init_priority(101)));
UNISTRING unistring_empty __attribute__((init_priority(101))) = unistring_pool_make_empty();
