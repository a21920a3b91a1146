#include "game/db/campaign/legions.h"

#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/front_end/keyed_string_table.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr uint32_t REGISTRY_FIRST_ROOM = 8;
// Fewest bytes of a saved legion: name length, text count, count.
constexpr uint32_t SAVED_LEGION_MINIMUM = 2 + 2 + 4;

struct REGISTRY {
  std::vector<LEGION_DESCRIPTION*> legions;
  uint32_t room = REGISTRY_FIRST_ROOM;
  REGISTRY() { legions.reserve(REGISTRY_FIRST_ROOM); }
  ~REGISTRY() { legion_registry_clear(); }
};

REGISTRY& registry() {
  static REGISTRY instance;
  return instance;
}

LEGION_DESCRIPTION* find_legion(const char* name) {
  for (LEGION_DESCRIPTION* legion : registry().legions) {
    if (legion->name.equals_text(name)) return legion;
  }
  return nullptr;
}

LEGION_DESCRIPTION* add_legion(const char* name, const UNISTRING& display_text) {
  REGISTRY& table = registry();
  if (table.legions.size() == table.room) {
    table.room *= 2;
    table.legions.reserve(table.room);
  }
  LEGION_DESCRIPTION* legion = HF_NEW(LEGION_DESCRIPTION);
  legion->name.assign(name);
  legion->display_text = display_text;
  table.legions.push_back(legion);
  return legion;
}

// The UNISTRING stream form, its count checked against the bytes left.
bool read_display_text(INPUT_STREAM& stream, UNISTRING& text) {
  uint16_t count = 0;
  if (!read_u16(stream, count) || count > stream.bytes_left() / 2) return false;
  std::vector<char16_t> units(count);
  for (char16_t& unit : units) {
    uint16_t value = 0;
    if (!read_u16(stream, value)) return false;
    unit = static_cast<char16_t>(value);
  }
  text = UNISTRING::construct_from_wide_count(units.data(), static_cast<int>(count));
  return true;
}

}  // namespace

LEGION_DESCRIPTION* LEGION_DESCRIPTION::find_or_create(const char* name, const KEYED_STRING_TABLE* table) {
  if (!name) return nullptr;
  if (LEGION_DESCRIPTION* legion = find_legion(name)) return legion;
  const UNISTRING* text = table ? table->find_by_key(UNISTRING(name)) : nullptr;
  return add_legion(name, text ? *text : UNISTRING(""));
}

LEGION_DESCRIPTION* LEGION_DESCRIPTION::find_or_create_with_text(const char* name, const UNISTRING& display_text) {
  if (!name) return nullptr;
  if (LEGION_DESCRIPTION* legion = find_legion(name)) return legion;
  return add_legion(name, display_text);
}

void legion_registry_clear() {
  // No region may keep a legion that goes.
  if (WORLD_MAP* map = get_world_map()) {
    for (MAP_REGION& region : map->used_regions()) region.legion = nullptr;
  }
  for (LEGION_DESCRIPTION* legion : registry().legions) HF_DELETE(legion);
  registry().legions.clear();
}

uint32_t legion_registry_count() { return static_cast<uint32_t>(registry().legions.size()); }

uint32_t legion_registry_capacity() { return registry().room; }

LEGION_DESCRIPTION* legion_registry_at(uint32_t index) {
  return index < registry().legions.size() ? registry().legions[index] : nullptr;
}

bool legion_registry_write(OUTPUT_FILE& file) {
  if (!file.is_open()) return false;
  if (!write_u32(file, legion_registry_count())) return false;
  for (const LEGION_DESCRIPTION* legion : registry().legions) {
    if (!legion->name.write(file)) return false;
    write_unistring(file, legion->display_text);
    if (!write_u32(file, static_cast<uint32_t>(legion->count))) return false;
  }
  return true;
}

bool legion_registry_read(INPUT_STREAM& stream, int32_t version) {
  uint32_t count = 0;
  if (!read_u32(stream, count) || count > stream.bytes_left() / SAVED_LEGION_MINIMUM) return false;
  if (version != 1) return count == 0;
  LEGION_DESCRIPTION scratch;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t saved_count = 0;
    if (!(scratch.name.read(stream) && read_display_text(stream, scratch.display_text) &&
          read_u32(stream, saved_count))) {
      return false;
    }
    if (scratch.name.is_empty()) continue;
    for (LEGION_DESCRIPTION* legion : registry().legions) {
      if (!legion->name.is_empty() && legion->name.equals(scratch.name)) {
        legion->count += static_cast<int32_t>(saved_count);
        break;
      }
    }
  }
  return true;
}
