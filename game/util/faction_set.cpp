#include "game/util/faction_set.h"

#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"

namespace {

// Bits 0 to count - 1 (all 32 for a count of 32 or more).
uint32_t low_bits(uint32_t count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1; }

uint32_t bit_of(int32_t index) { return index >= 0 && index < 32 ? 1u << index : 0; }

int32_t lowest_below(uint32_t bits, uint32_t count, int32_t none) {
  uint32_t in_range = bits & low_bits(count);
  if (!in_range) return none;
  return __builtin_ctz(in_range);
}

}  // namespace

FACTION_SET::FACTION_SET(int32_t index) {
  uint32_t count = faction_db().count();
  if (index >= 0 && static_cast<uint32_t>(index) == count) {
    bits = low_bits(count);
  } else {
    bits = bit_of(index);
  }
}

void FACTION_SET::set_all() { bits = low_bits(faction_db().count()); }

void FACTION_SET::invert() { bits = ~bits & low_bits(faction_db().count()); }

int32_t FACTION_SET::first() const { return lowest_below(bits, faction_db().count(), FACTION_NONE); }

bool FACTION_SET::contains(int32_t index) const { return (bits & bit_of(index)) != 0; }

void FACTION_SET::add(int32_t index) { bits |= bit_of(index); }

void FACTION_SET::remove(int32_t index) { bits &= ~bit_of(index); }

CULTURE_SET::CULTURE_SET(int32_t index) : bits(bit_of(index)) {}

void CULTURE_SET::set_all() { bits = low_bits(culture_db().count()); }

int32_t CULTURE_SET::first() const { return lowest_below(bits, culture_db().count(), CULTURE_NONE); }

bool CULTURE_SET::contains(int32_t index) const { return (bits & bit_of(index)) != 0; }

void CULTURE_SET::add(int32_t index) { bits |= bit_of(index); }

void CULTURE_SET::remove(int32_t index) { bits &= ~bit_of(index); }
