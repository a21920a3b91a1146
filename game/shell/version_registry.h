// VERSION_REGISTRY: the versions of the saved record types.
//
// Every source file that writes records into campaign saves records, before
// any save is written or read, each record key with the version this program
// writes. Registration is an explicit call: the registry is made on first
// use (VERSION_REGISTRY::instance) and runs every registration function of
// the list in version_registry.cpp at that moment, so no registration
// depends on the order of static initialisation. A source file with keys of
// its own adds its function to that list.
//
// This is the least form the game utilities need: the table of keys this
// program writes. The save-side table (filled when a save is read) is not
// kept yet, so saved_version answers -1 for every key.
//
// Fields, in order:
//   current  key -> version this program writes; keys are the registering
//            code's static texts and are not copied; at most one entry per
//            equal key (a second registration replaces the version)
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class VERSION_REGISTRY;

// One source file's registrations.
using VERSION_REGISTRATION = void (*)(VERSION_REGISTRY& registry);

class VERSION_REGISTRY {
 public:
  // The registry, made on first use with every registration of the list run.
  static VERSION_REGISTRY& instance();

  // Records the version written for key (a static text; null is ignored).
  void register_version(const char* key, int32_t version);
  // The version this program writes for key, -1 when nobody registered it.
  int32_t current_version(const char* key) const;
  // The version a save being read stored for key; -1 (no save is read yet).
  int32_t saved_version(const char* key) const;
  // Keys in current.
  uint32_t key_count() const { return static_cast<uint32_t>(current.size()); }

 private:
  struct ENTRY {
    const char* key;  // registering code's static text
    int32_t version;  // version this program writes
  };
  std::vector<ENTRY> current;  // in order of first registration
};
