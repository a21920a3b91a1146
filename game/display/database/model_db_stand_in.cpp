#include "game/display/database/model_db_stand_in.h"

#include <cstddef>
#include <deque>

namespace {

// A deque keeps entry addresses while names are added.
std::deque<MODEL_DB_ENTRY>& entries() {
  static std::deque<MODEL_DB_ENTRY> list;
  return list;
}

}  // namespace

int32_t model_db_find(const HASHED_STRING& name) {
  for (std::size_t i = 0; i < entries().size(); ++i) {
    if (entries()[i].name.equals(name)) return static_cast<int32_t>(i);
  }
  return -1;
}

MODEL_DB_ENTRY* model_db_get_entry(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries().size()) return nullptr;
  return &entries()[static_cast<std::size_t>(index)];
}

void set_model_db_names(const char* const* names, uint32_t count) {
  entries().clear();
  for (uint32_t i = 0; i < count; ++i) entries().emplace_back().name.assign(names[i]);
}
