// Save ids: the 32-bit number a linkable campaign object (faction,
// character, record, army, unit, settlement, fort, port, watchtower,
// resource, road, building, siege) carries so that a save can store a link
// to it. Every such object takes an id from one counter when it is made
// (new_save_id: never 0, never an address). A save writes the ids; a load
// gives every object it makes back its saved id (note_loaded_save_id), which
// moves the counter above the largest id read, so objects made after the
// load never reuse one and a second save of the loaded game writes the same
// ids as the first. SAVE_POINTER_MAP (game/util/save_pointer_map.h) turns
// saved ids back into objects while a load runs.
//
// One counter for the program, starting at 1; reset_save_ids puts it back
// for a new game. Main thread only.
#pragma once

#include <cstdint>

// The next id; the counter skips 0 when it wraps.
uint32_t new_save_id();
// A loaded object's id: the counter moves above it when it is not already.
void note_loaded_save_id(uint32_t id);
// The counter back to 1 (a new game; tests).
void reset_save_ids();
// The id the next new_save_id gives.
uint32_t next_save_id();

// The id a save writes for a link to object: its save_id, 0 for none.
template <typename T>
uint32_t save_id_of(const T* object) {
  return object ? object->save_id : 0;
}
