#include "game/util/save_pointer_map.h"

#include "zi_dudi/core/core_memory.h"

SAVE_POINTER_MAP::ENTRY* SAVE_POINTER_MAP::table = nullptr;
uint32_t SAVE_POINTER_MAP::used = 0;

bool SAVE_POINTER_MAP::create() {
  if (!table) {
    table = static_cast<ENTRY*>(HF_ALLOC(sizeof(ENTRY) * ENTRY_COUNT));
    if (!table) return false;
  }
  for (uint32_t i = 0; i < ENTRY_COUNT; ++i) table[i] = ENTRY{0, 0, nullptr};
  used = 0;
  return true;
}

void SAVE_POINTER_MAP::release() {
  HF_FREE(table);
  table = nullptr;
  used = 0;
}

bool SAVE_POINTER_MAP::add(uint32_t kind, void* object, uint32_t saved_address) {
  if (!table || saved_address == 0 || used >= ENTRY_COUNT) return false;
  uint32_t index = index_of(saved_address);
  // A free entry exists (used < ENTRY_COUNT), so this ends within one lap.
  while (table[index].saved_address != 0) index = (index + 1) & (ENTRY_COUNT - 1);
  table[index] = ENTRY{kind, saved_address, object};
  ++used;
  return true;
}

void* SAVE_POINTER_MAP::find(uint32_t kind, uint32_t saved_address) {
  if (!table || saved_address == 0) return nullptr;
  uint32_t index = index_of(saved_address);
  for (uint32_t step = 0; step < ENTRY_COUNT; ++step) {
    const ENTRY& entry = table[index];
    if (entry.saved_address == 0) return nullptr;
    if (entry.saved_address == saved_address && entry.kind == kind) return entry.object;
    index = (index + 1) & (ENTRY_COUNT - 1);
  }
  return nullptr;
}

void SAVE_POINTER_MAP::forget(const void* object) {
  if (!table || object == nullptr) return;
  for (uint32_t i = 0; i < ENTRY_COUNT; ++i) {
    if (table[i].object == object) table[i].object = nullptr;
  }
}

void* SAVE_POINTER_MAP::find_settlement_or_fort(uint32_t saved_address) {
  if (!table || saved_address == 0) return nullptr;
  uint32_t index = index_of(saved_address);
  for (uint32_t step = 0; step < ENTRY_COUNT; ++step) {
    const ENTRY& entry = table[index];
    if (entry.saved_address == 0) return nullptr;
    if (entry.saved_address == saved_address &&
        (entry.kind == SAVE_POINTER_SETTLEMENT || entry.kind == SAVE_POINTER_FORT)) {
      return entry.object;
    }
    index = (index + 1) & (ENTRY_COUNT - 1);
  }
  return nullptr;
}
