// SAVE_POINTER_MAP: saved object links -> the objects made while a save loads.
//
// A campaign save stores each link between objects as the 32-bit id the
// linked object had when the save was written. While load_campaign_save reads
// the world, every reader that makes an object records (id, new object) under
// the object's kind; a reader that later meets a saved link asks the finder of
// that kind for the new object. The same id may stand for objects of
// different kinds. The map exists only during a load: create() before the
// world is read, release() afterwards (also after a failed load); while it is
// absent, adders refuse and finders answer null.
//
// Table: exactly 65536 entries, tracked allocation, zeroed at creation.
// Entry fields, in order:
//   kind           object kind, 0..14 (SAVE_POINTER_KIND)
//   saved_address  the object's id in the save; 0 marks an empty entry
//   object         the object made by this load
// Home entry of an id: the low 16 bits of (id ^ (id >> 16)); probing is
// linear, wrapping from 65535 to 0. Adders check neither for duplicates (a
// second add of the same id and kind is never found) nor, in the original
// sense, for fullness: here an add into a full table, an add while no map
// exists and an add of id 0 are refused (false), and every probe stops after
// 65536 entries, so nothing loops or writes past the table. A campaign save
// holds far fewer objects than that.
//
// Main thread only (loading runs there).
#pragma once

#include <cstdint>

class FACTION;
class SETTLEMENT;
class FORT;
class PORT;
class WATCHTOWER;
class CHARACTER;
class ARMY;
class UNIT;
class RESOURCE;
class ROAD;
class SIEGE;
class CHARACTER_RECORD;
class BUILDING;

// Object kinds of the map.
enum SAVE_POINTER_KIND : uint32_t {
  SAVE_POINTER_FACTION = 0,
  SAVE_POINTER_SETTLEMENT = 1,
  SAVE_POINTER_FORT = 2,
  SAVE_POINTER_PORT = 3,
  SAVE_POINTER_WATCHTOWER = 4,
  SAVE_POINTER_CHARACTER = 5,
  SAVE_POINTER_ARMY = 6,
  SAVE_POINTER_UNIT = 7,
  SAVE_POINTER_RESOURCE = 8,
  SAVE_POINTER_ROAD = 9,
  SAVE_POINTER_SIEGE = 10,
  SAVE_POINTER_CHARACTER_RECORD = 11,
  SAVE_POINTER_BUILDING = 12,
  SAVE_POINTER_FOG_OF_WAR_ENTRY = 13,
  SAVE_POINTER_KIND_14 = 14,  // no reader records it; its one finder always misses
};

class SAVE_POINTER_MAP {
 public:
  static constexpr uint32_t ENTRY_COUNT = 65536;

  struct ENTRY {
    uint32_t kind;           // SAVE_POINTER_KIND
    uint32_t saved_address;  // id in the save, 0 = empty
    void* object;            // object made by this load
  };

  // Makes the empty table (an existing one is emptied). False when the memory
  // cannot be had; the map is then absent.
  static bool create();
  // Frees the table; nothing when absent.
  static void release();
  static bool exists() { return table != nullptr; }
  // Entries in use (for tests and diagnostics).
  static uint32_t entry_count() { return used; }
  // Home entry of an id.
  static uint32_t index_of(uint32_t saved_address) {
    return (saved_address ^ (saved_address >> 16)) & 0xFFFF;
  }

  // Records (kind, id, object) in the first empty entry from the id's home.
  static bool add(uint32_t kind, void* object, uint32_t saved_address);
  // The object of the first entry from the id's home with this id and kind;
  // null at the first empty entry, for id 0 and while absent.
  static void* find(uint32_t kind, uint32_t saved_address);
  // Every entry of object keeps its place in the probe chains but finds null
  // from now on (a reader dropped an object it had already recorded).
  static void forget(const void* object);

  static bool add_faction(FACTION* object, uint32_t saved_address) {
    return add(SAVE_POINTER_FACTION, object, saved_address);
  }
  static bool add_settlement(SETTLEMENT* object, uint32_t saved_address) {
    return add(SAVE_POINTER_SETTLEMENT, object, saved_address);
  }
  static bool add_fort(FORT* object, uint32_t saved_address) {
    return add(SAVE_POINTER_FORT, object, saved_address);
  }
  static bool add_port(PORT* object, uint32_t saved_address) {
    return add(SAVE_POINTER_PORT, object, saved_address);
  }
  static bool add_watchtower(WATCHTOWER* object, uint32_t saved_address) {
    return add(SAVE_POINTER_WATCHTOWER, object, saved_address);
  }
  static bool add_character(CHARACTER* object, uint32_t saved_address) {
    return add(SAVE_POINTER_CHARACTER, object, saved_address);
  }
  static bool add_army(ARMY* object, uint32_t saved_address) {
    return add(SAVE_POINTER_ARMY, object, saved_address);
  }
  static bool add_unit(UNIT* object, uint32_t saved_address) {
    return add(SAVE_POINTER_UNIT, object, saved_address);
  }
  static bool add_resource(RESOURCE* object, uint32_t saved_address) {
    return add(SAVE_POINTER_RESOURCE, object, saved_address);
  }
  static bool add_road(ROAD* object, uint32_t saved_address) {
    return add(SAVE_POINTER_ROAD, object, saved_address);
  }
  static bool add_siege(SIEGE* object, uint32_t saved_address) {
    return add(SAVE_POINTER_SIEGE, object, saved_address);
  }
  static bool add_character_record(CHARACTER_RECORD* object, uint32_t saved_address) {
    return add(SAVE_POINTER_CHARACTER_RECORD, object, saved_address);
  }
  static bool add_building(BUILDING* object, uint32_t saved_address) {
    return add(SAVE_POINTER_BUILDING, object, saved_address);
  }
  static bool add_fog_of_war_entry(void* object, uint32_t saved_address) {
    return add(SAVE_POINTER_FOG_OF_WAR_ENTRY, object, saved_address);
  }
  static bool add_kind_14(void* object, uint32_t saved_address) {
    return add(SAVE_POINTER_KIND_14, object, saved_address);
  }

  static FACTION* find_faction(uint32_t saved_address) {
    return static_cast<FACTION*>(find(SAVE_POINTER_FACTION, saved_address));
  }
  static SETTLEMENT* find_settlement(uint32_t saved_address) {
    return static_cast<SETTLEMENT*>(find(SAVE_POINTER_SETTLEMENT, saved_address));
  }
  static FORT* find_fort(uint32_t saved_address) {
    return static_cast<FORT*>(find(SAVE_POINTER_FORT, saved_address));
  }
  static PORT* find_port(uint32_t saved_address) {
    return static_cast<PORT*>(find(SAVE_POINTER_PORT, saved_address));
  }
  static WATCHTOWER* find_watchtower(uint32_t saved_address) {
    return static_cast<WATCHTOWER*>(find(SAVE_POINTER_WATCHTOWER, saved_address));
  }
  static CHARACTER* find_character(uint32_t saved_address) {
    return static_cast<CHARACTER*>(find(SAVE_POINTER_CHARACTER, saved_address));
  }
  static ARMY* find_army(uint32_t saved_address) {
    return static_cast<ARMY*>(find(SAVE_POINTER_ARMY, saved_address));
  }
  static UNIT* find_unit(uint32_t saved_address) {
    return static_cast<UNIT*>(find(SAVE_POINTER_UNIT, saved_address));
  }
  static RESOURCE* find_resource(uint32_t saved_address) {
    return static_cast<RESOURCE*>(find(SAVE_POINTER_RESOURCE, saved_address));
  }
  static ROAD* find_road(uint32_t saved_address) {
    return static_cast<ROAD*>(find(SAVE_POINTER_ROAD, saved_address));
  }
  static SIEGE* find_siege(uint32_t saved_address) {
    return static_cast<SIEGE*>(find(SAVE_POINTER_SIEGE, saved_address));
  }
  static CHARACTER_RECORD* find_character_record(uint32_t saved_address) {
    return static_cast<CHARACTER_RECORD*>(find(SAVE_POINTER_CHARACTER_RECORD, saved_address));
  }
  static BUILDING* find_building(uint32_t saved_address) {
    return static_cast<BUILDING*>(find(SAVE_POINTER_BUILDING, saved_address));
  }
  static void* find_fog_of_war_entry(uint32_t saved_address) {
    return find(SAVE_POINTER_FOG_OF_WAR_ENTRY, saved_address);
  }
  static void* find_kind_14(uint32_t saved_address) { return find(SAVE_POINTER_KIND_14, saved_address); }
  // The residence an army or character was in: the first settlement or fort
  // entry of the id in probe order.
  static void* find_settlement_or_fort(uint32_t saved_address);

 private:
  static ENTRY* table;   // ENTRY_COUNT entries while a load runs, else null
  static uint32_t used;  // entries in use
};
