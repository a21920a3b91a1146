#include "game/util/text/keyword_hash_table.h"

#include <cstring>

#include "zi_dudi/core/core_memory.h"

const char* const KEYWORD_HASH_TABLE::empty_key = nullptr;
const char* const KEYWORD_HASH_TABLE::deleted_key = reinterpret_cast<const char*>(~uintptr_t{0});

namespace {

KEYWORD_HASH_TABLE::SLOT* new_empty_slots(uint32_t count) {
  KEYWORD_HASH_TABLE::SLOT* slots = HF_NEW_ARRAY(KEYWORD_HASH_TABLE::SLOT, count);
  if (slots) {
    for (uint32_t i = 0; i < count; ++i) slots[i] = {KEYWORD_HASH_TABLE::empty_key, 0};
  }
  return slots;
}

bool is_real_key(const char* key) {
  return key != KEYWORD_HASH_TABLE::empty_key && key != KEYWORD_HASH_TABLE::deleted_key;
}

}  // namespace

KEYWORD_HASH_TABLE::KEYWORD_HASH_TABLE(uint32_t initial_slot_count)
    : slot_count(initial_slot_count ? initial_slot_count : 1), slots(new_empty_slots(slot_count)) {
  // Without memory the table answers not-found and refuses inserts.
  if (!slots) slot_count = 0;
}

KEYWORD_HASH_TABLE::~KEYWORD_HASH_TABLE() { HF_DELETE_ARRAY(slots); }

uint32_t KEYWORD_HASH_TABLE::hash(const char* key) {
  uint16_t low = 0;
  uint16_t high = 0;
  if (!is_real_key(key)) return 0;
  for (uint32_t i = 0; key[i]; ++i) {
    uint8_t byte = static_cast<uint8_t>(key[i]);
    if (i & 1) {
      high = static_cast<uint16_t>(high + byte);
    } else {
      low = static_cast<uint16_t>(low + byte);
    }
  }
  return static_cast<uint32_t>(high) << 16 | low;
}

bool KEYWORD_HASH_TABLE::keys_equal(const char* a, const char* b) {
  if (a == b) return true;
  if (!is_real_key(a) || !is_real_key(b)) return false;
  return std::strcmp(a, b) == 0;
}

int64_t KEYWORD_HASH_TABLE::find_slot(const char* key) const {
  if (!slot_count || !is_real_key(key)) return -1;
  uint32_t home = hash(key) % slot_count;
  for (uint32_t step = 0; step < slot_count; ++step) {
    uint32_t i = home + step < slot_count ? home + step : home + step - slot_count;
    const char* slot_key = slots[i].key;
    if (slot_key == empty_key) return -1;
    if (slot_key != deleted_key && keys_equal(key, slot_key)) return i;
  }
  return -1;
}

bool KEYWORD_HASH_TABLE::insert(const char* key, KEYWORD_WORD value) {
  // An empty or deleted key would be unfindable and would corrupt the probing.
  if (!is_real_key(key)) return false;
  for (;;) {
    if (slot_count) {
      uint32_t home = hash(key) % slot_count;
      int64_t target = -1;
      for (uint32_t step = 0; step < slot_count; ++step) {
        uint32_t i = home + step < slot_count ? home + step : home + step - slot_count;
        const char* slot_key = slots[i].key;
        if (slot_key == empty_key) {
          if (target < 0) target = i;
          break;
        }
        if (slot_key == deleted_key) {
          if (target < 0) target = i;
          continue;
        }
        if (keys_equal(key, slot_key)) {
          slots[i].value = value;
          return false;
        }
      }
      if (target >= 0) {
        slots[target] = {key, value};
        return true;
      }
    }
    uint32_t before = slot_count;
    grow();
    if (slot_count == before) return false;  // out of memory: nothing stored
  }
}

void KEYWORD_HASH_TABLE::grow() {
  uint32_t new_count = slot_count * 2 + 1;
  if (new_count <= slot_count) return;
  SLOT* new_slots = new_empty_slots(new_count);
  if (!new_slots) return;
  SLOT* old_slots = slots;
  uint32_t old_count = slot_count;
  slots = new_slots;
  slot_count = new_count;
  for (uint32_t i = 0; i < old_count; ++i) {
    if (is_real_key(old_slots[i].key)) insert(old_slots[i].key, old_slots[i].value);
  }
  HF_DELETE_ARRAY(old_slots);
}

KEYWORD_WORD KEYWORD_HASH_TABLE::lookup(const char* key, KEYWORD_WORD not_found) const {
  int64_t i = find_slot(key);
  return i < 0 ? not_found : slots[i].value;
}

bool KEYWORD_HASH_TABLE::find(const char* key, KEYWORD_WORD* value) const {
  int64_t i = find_slot(key);
  if (i < 0) return false;
  if (value) *value = slots[i].value;
  return true;
}

bool KEYWORD_HASH_TABLE::remove(const char* key) {
  int64_t i = find_slot(key);
  if (i < 0) return false;
  slots[i] = {deleted_key, 0};
  return true;
}

void KEYWORD_HASH_TABLE::clear() {
  for (uint32_t i = 0; i < slot_count; ++i) slots[i] = {empty_key, 0};
}

uint32_t KEYWORD_HASH_TABLE::entry_count() const {
  uint32_t count = 0;
  for (uint32_t i = 0; i < slot_count; ++i) count += is_real_key(slots[i].key) ? 1 : 0;
  return count;
}
