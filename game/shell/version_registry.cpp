#include "game/shell/version_registry.h"

#include <cstring>

#include "game/util/stream_utils.h"

namespace {

// Every source file's registrations, run once when the registry is made.
const VERSION_REGISTRATION version_registrations[] = {
    stream_utils_register_versions,
};

}  // namespace

VERSION_REGISTRY& VERSION_REGISTRY::instance() {
  static VERSION_REGISTRY* registry = [] {
    static VERSION_REGISTRY made;
    for (VERSION_REGISTRATION registration : version_registrations) registration(made);
    return &made;
  }();
  return *registry;
}

void VERSION_REGISTRY::register_version(const char* key, int32_t version) {
  if (!key) return;
  for (ENTRY& entry : current) {
    if (std::strcmp(entry.key, key) == 0) {
      entry.version = version;
      return;
    }
  }
  current.push_back(ENTRY{key, version});
}

int32_t VERSION_REGISTRY::current_version(const char* key) const {
  if (!key) return -1;
  for (const ENTRY& entry : current) {
    if (std::strcmp(entry.key, key) == 0) return entry.version;
  }
  return -1;
}

int32_t VERSION_REGISTRY::saved_version(const char*) const { return -1; }
