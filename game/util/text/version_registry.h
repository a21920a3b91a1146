// VERSION_REGISTRY: the versions of the record types saved in campaign saves.
//
// Every record type that goes into a save carries a version of its own. The
// source files that save records register each record key with the version
// this program writes; a save stores the whole table (the version block) and,
// when the save is read, the block is read into a second table so that each
// record reader can ask which version its record was written with
// (saved_version) and branch on it. Registration is an explicit call: the
// registry is made on first use (instance) and runs every registration
// function of the list in version_registry.cpp at that moment, so nothing
// depends on the order of static initialisation. A source file with keys of
// its own adds its function to that list.
//
// Fields, in order:
//   current          key -> version this program writes; 70 slots at first,
//                    grown by the table; keys are the registering code's
//                    static texts and are not copied; a second registration
//                    of an equal key replaces the version
//   saved            key -> version found in the save read last; 70 slots at
//                    first; empty until a save is read and after a damaged one
//   saved_keys       one tracked block holding the key texts of saved, in
//                    cells of (longest + 1) bytes; null until a save is read
//   saved_keys_size  bytes of saved_keys
//
// Version block (little-endian):
//   u32 longest   byte length of the longest key in use, without terminator
//   u32 count     keys in use
//   count times, in slot order of current: the key's bytes and one zero
//   byte, then the version as u32
// A save of this program holds 102 keys; the longest have 29 bytes.
//
// The block is outside input when read: a count or key length beyond the
// limits below, a count the remaining bytes cannot hold, a key longer than
// the declared longest (it would overrun its cell) or a block cut short makes
// read fail with a log line; saved is then empty, so every saved_version
// answers -1. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/keyword_hash_table.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class VERSION_REGISTRY;

// One source file's registrations.
using VERSION_REGISTRATION = void (*)(VERSION_REGISTRY& registry);

// Slots of both tables when the registry is made.
constexpr uint32_t VERSION_TABLE_SLOTS = 70;
// Limits of a version block that read accepts (this program writes 102 keys
// of at most 29 bytes).
constexpr uint32_t VERSION_BLOCK_MAX_KEYS = 4096;
constexpr uint32_t VERSION_KEY_MAX_LENGTH = 255;

class VERSION_REGISTRY {
 public:
  // Both tables empty, no saved keys; nothing registered.
  VERSION_REGISTRY();
  ~VERSION_REGISTRY();
  VERSION_REGISTRY(const VERSION_REGISTRY&) = delete;
  VERSION_REGISTRY& operator=(const VERSION_REGISTRY&) = delete;

  // The program's registry, made (tracked) on first use with every
  // registration of the list run.
  static VERSION_REGISTRY& instance();
  // Destroys the program's registry (the databases are unloaded); the next
  // instance() makes a fresh one.
  static void release_instance();

  // Records the version written for key (a static text; null is ignored).
  void register_version(const char* key, int32_t version);
  // The version this program writes for key, -1 when nobody registered it.
  int32_t current_version(const char* key) const;
  // The version the save read last stored for key; -1 when it has none, when
  // no save has been read and after a damaged block.
  int32_t saved_version(const char* key) const;
  // Whether the save read last stored exactly version for key.
  bool saved_version_is(const char* key, int32_t version) const { return saved_version(key) == version; }
  // Keys in current.
  uint32_t key_count() const { return current.entry_count(); }
  // Keys in saved.
  uint32_t saved_key_count() const { return saved.entry_count(); }

  // Writes the version block of current. False when the file is not open or
  // a write fell short.
  bool write(OUTPUT_FILE& file) const;
  // Replaces saved by the block read from the stream. False (saved empty,
  // reason logged) when the block is damaged or cut short.
  bool read(INPUT_STREAM& stream);

 private:
  // Empties saved and frees saved_keys.
  void clear_saved();

  KEYWORD_HASH_TABLE current;    // key -> version written
  KEYWORD_HASH_TABLE saved;      // key -> version of the save read last
  char* saved_keys = nullptr;    // key cells of saved
  uint32_t saved_keys_size = 0;  // bytes of saved_keys
};

// Adds a higher layer's registrations (its source files' keys): run on the
// program's registry now when it exists, and on every registry made later.
// An equal function added twice is kept once; at most 32 are kept.
void add_version_registration(VERSION_REGISTRATION registration);

// A source file's keys join the registry before main runs through a static
// object of this type: `const VERSION_KEYS my_keys(my_register_versions);`.
struct VERSION_KEYS {
  explicit VERSION_KEYS(VERSION_REGISTRATION registration) { add_version_registration(registration); }
};

// The save reader's load mode: 0 normal; 1 and 2 select older layouts of a
// few records (the win conditions' base part, the events of versions 1 and
// 2). Set by whoever reads a save; 0 at start.
extern int32_t save_load_mode;

// Registers the record keys of the subsystems whose source files do not yet
// register their own (one list, grouped by owner).
void register_program_record_versions(VERSION_REGISTRY& registry);
