#include "game/util/text/version_registry.h"

#include <cstring>

#include "game/util/text/byte_form.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"

int32_t save_load_mode = 0;

namespace {

// Every source file's registrations, run once when the registry is made.
const VERSION_REGISTRATION version_registrations[] = {
    register_program_record_versions,
    stream_utils_register_versions,
};

// Registrations the higher layers added (add_version_registration).
constexpr uint32_t ADDED_REGISTRATION_ROOM = 32;
VERSION_REGISTRATION added_registrations[ADDED_REGISTRATION_ROOM] = {};
uint32_t added_registration_count = 0;

VERSION_REGISTRY* program_registry = nullptr;

struct RECORD_VERSION {
  const char* key;
  int32_t version;
};

// The saved record types of the subsystems that do not register their own
// yet. When a subsystem's source file arrives it registers its group itself
// (an equal key registered twice keeps one entry).
const RECORD_VERSION program_record_versions[] = {
    // Strategy map.
    {"SETTLEMENT_SHROUD", 3},
    {"FORT_SHROUD", 3},
    {"PORT_SHROUD", 2},
    {"WATCHTOWER_SHROUD", 1},
    {"WONDER_SHROUD", 1},
    {"STRATEGY_MAP_POSITION", 1},
    // Characters, agent actions and diplomacy.
    {"CHARACTER_ACTION_DETAILS", 4},
    // Settlements and buildings.
    {"RECRUITMENT_ITEM", 3},
    {"SETTLEMENT_MECHANICS_STATS", 2},
    {"SETTLEMENT_PLAN_SLOT_POSITION", 1},
    {"SETTLEMENT_PLAN_PERSISTING", 1},
    // Battle core and set-up.
    {"SIEGE_ENGINE_QUEUE_ITEM", 1},
    {"SIEGE", 1},
    {"ANCILLARY_UNIT", 1},
    // Battle units and formations.
    {"UNIT_ARTILLERY", 1},
    {"UNIT_SHIP", 1},
    // Soldier body and attachments.
    {"OFFICER", 1},
    {"SOLDIER_PERSISTENT", 1},
    // Senate, missions and subterfuge.
    {"OFFICE", 1},
    {"SENATE_SERVICE_HISTORY", 1},
    {"AI_SENATE_FACTION_DATA", 5},
    {"MISSION_HISTORY_ENTRY", 1},
    {"AI_SENATE_FACTION", 12},
    {"SENATE_MISSION_IMPL", 2},
    {"ANNEX_CITY_BUILDER", 1},
    {"APPEASE_BUILDER", 1},
    {"ASSASSINATION_BUILDER", 2},
    {"ASSIST_FACTION_BUILDER", 1},
    {"ATTACK_OUTLAW_FACTION_BUILDER", 2},
    {"BLOCKADE_PORT_BUILDER", 3},
    {"BREAK_ALLIANCE_BUILDER", 2},
    {"BROKER_PEACE_BUILDER", 1},
    {"BUILD_ARMY_BUILDER", 1},
    {"CEASE_HOSTILITIES_BUILDER", 2},
    {"DECLARE_WAR_BUILDER", 2},
    {"DEMAND_SUICIDE_BUILDER", 1},
    {"EXACT_TRIBUTE_BUILDER", 1},
    {"GET_MAP_INFO_BUILDER", 1},
    {"GIVE_BACK_CITY_BUILDER", 1},
    {"GIVE_CASH_BUILDER", 1},
    {"HELP_PLAYER_BUILDER", 1},
    {"LEAVE_REGION_BUILDER", 1},
    {"MAKE_ALLIANCE_BUILDER", 1},
    {"MAKE_TRADE_AGREEMENT_BUILDER", 1},
    {"SUBJUGATE_BUILDER", 1},
    {"TAKE_CITY_BASE_BUILDER", 2},
    // Conditions, events and triggers.
    {"ASSASSINATION_MISSION", 5},
    {"POLITICAL_ASSASSINATION", 1},
    {"JOURNAL_EVENT", 1},
    {"SENATE_EVENT", 1},
    // Campaign databases.
    {"MERCENARY_DESCRIPTION", 2},
    {"LEGION_DESCRIPTION", 1},
    {"RELIGION_VERSION", 1},
    {"CHARACTER_PATHS", 1},
    {"CHARACTER_DB", 1},
    // Game utilities ("POSITION" and "RESOURCE_ID") register in stream_utils.
};

bool is_key_in_use(const char* key) {
  return key != KEYWORD_HASH_TABLE::empty_key && key != KEYWORD_HASH_TABLE::deleted_key;
}

}  // namespace

void register_program_record_versions(VERSION_REGISTRY& registry) {
  for (const RECORD_VERSION& entry : program_record_versions)
    registry.register_version(entry.key, entry.version);
}

VERSION_REGISTRY::VERSION_REGISTRY() : current(VERSION_TABLE_SLOTS), saved(VERSION_TABLE_SLOTS) {}

VERSION_REGISTRY::~VERSION_REGISTRY() { HF_FREE(saved_keys); }

VERSION_REGISTRY& VERSION_REGISTRY::instance() {
  if (!program_registry) {
    program_registry = HF_NEW(VERSION_REGISTRY);
    for (VERSION_REGISTRATION registration : version_registrations) registration(*program_registry);
    for (uint32_t i = 0; i < added_registration_count; ++i) added_registrations[i](*program_registry);
  }
  return *program_registry;
}

void add_version_registration(VERSION_REGISTRATION registration) {
  if (!registration) return;
  for (uint32_t i = 0; i < added_registration_count; ++i) {
    if (added_registrations[i] == registration) return;
  }
  if (added_registration_count == ADDED_REGISTRATION_ROOM) return;
  added_registrations[added_registration_count++] = registration;
  if (program_registry) registration(*program_registry);
}

void VERSION_REGISTRY::release_instance() {
  HF_DELETE(program_registry);
  program_registry = nullptr;
}

void VERSION_REGISTRY::register_version(const char* key, int32_t version) {
  if (!key) return;
  current.insert(key, version);
}

int32_t VERSION_REGISTRY::current_version(const char* key) const {
  if (!key) return -1;
  return static_cast<int32_t>(current.lookup(key, -1));
}

int32_t VERSION_REGISTRY::saved_version(const char* key) const {
  if (!key) return -1;
  return static_cast<int32_t>(saved.lookup(key, -1));
}

bool VERSION_REGISTRY::write(OUTPUT_FILE& file) const {
  if (!file.is_open()) return false;
  uint32_t longest = 0, count = 0;
  for (uint32_t i = 0; i < current.get_slot_count(); ++i) {
    const char* key = current.slot(i).key;
    if (!is_key_in_use(key)) continue;
    uint32_t length = static_cast<uint32_t>(std::strlen(key));
    if (length > longest) longest = length;
    ++count;
  }
  bool ok = write_u32(file, longest) && write_u32(file, count);
  for (uint32_t i = 0; ok && i < current.get_slot_count(); ++i) {
    const KEYWORD_HASH_TABLE::SLOT& slot = current.slot(i);
    if (!is_key_in_use(slot.key)) continue;
    size_t bytes = std::strlen(slot.key) + 1;
    ok = file.write(slot.key, bytes) == bytes && write_u32(file, static_cast<uint32_t>(slot.value));
  }
  return ok;
}

void VERSION_REGISTRY::clear_saved() {
  saved.clear();
  HF_FREE(saved_keys);
  saved_keys = nullptr;
  saved_keys_size = 0;
}

bool VERSION_REGISTRY::read(INPUT_STREAM& stream) {
  clear_saved();
  uint32_t longest = 0, count = 0;
  if (!read_u32(stream, longest) || !read_u32(stream, count)) {
    log_write("Version block cut short before its counts\n");
    return false;
  }
  // Each entry takes at least its zero byte and its version.
  if (longest > VERSION_KEY_MAX_LENGTH || count > VERSION_BLOCK_MAX_KEYS || count > stream.bytes_left() / 5) {
    log_write("Version block damaged: %u keys of up to %u bytes in %u bytes\n", count, longest,
              stream.bytes_left());
    return false;
  }
  if (count == 0) return true;
  uint32_t cell_size = longest + 1;
  saved_keys_size = count * cell_size;
  saved_keys = static_cast<char*>(HF_ALLOC(saved_keys_size));
  if (!saved_keys) {
    saved_keys_size = 0;
    log_write("Version block: no memory for %u keys\n", count);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    char* cell = saved_keys + i * cell_size;
    uint32_t length = 0;
    for (;;) {
      int byte = stream.get_byte();
      if (byte < 0) {
        log_write("Version block cut short in key %u\n", i);
        clear_saved();
        return false;
      }
      if (byte == 0) break;
      if (length == longest) {
        log_write("Version block damaged: key %u longer than the declared %u bytes\n", i, longest);
        clear_saved();
        return false;
      }
      cell[length++] = static_cast<char>(byte);
    }
    cell[length] = 0;
    uint32_t version = 0;
    if (!read_u32(stream, version)) {
      log_write("Version block cut short in the version of key %u\n", i);
      clear_saved();
      return false;
    }
    saved.insert(cell, static_cast<int32_t>(version));
  }
  return true;
}
