#include "game/script/triggers/faction_event_log.h"

#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_log.h"

namespace {

constexpr int32_t LOG_EVENT_VERSION = 1;

FACTION_EVENT_LOG program_event_log;

}  // namespace

void faction_event_log_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("LOG_EVENT", LOG_EVENT_VERSION);
}

FACTION_EVENT_LOG& faction_event_log() { return program_event_log; }

bool FACTION_EVENT_LOG::write(OUTPUT_FILE& file) const { return write_u32(file, count()); }

bool FACTION_EVENT_LOG::read(INPUT_STREAM& stream) {
  uint32_t saved_count = 0;
  if (!read_u32(stream, saved_count)) return false;
  const int32_t version = VERSION_REGISTRY::instance().saved_version("LOG_EVENT");
  if (version != LOG_EVENT_VERSION) {
    log_write("Save: LOG_EVENT record of version %d, this program reads %d\n", static_cast<int>(version),
              static_cast<int>(LOG_EVENT_VERSION));
    return false;
  }
  if (saved_count == 0) return true;
  log_write("Save: the faction event log holds %u entries, which this program cannot read\n", saved_count);
  return false;
}

std::vector<AGENT_CAUGHT_NOTE>& caught_agent_notes() {
  static std::vector<AGENT_CAUGHT_NOTE> notes;
  return notes;
}

void record_agent_caught(const CHARACTER_RECORD* record, const SETTLEMENT* settlement, int32_t outcome) {
  caught_agent_notes().push_back({record, settlement, outcome});
}

void record_capture_after_battle(const CHARACTER* character) { captures_after_battle().push_back(character); }

std::vector<const CHARACTER*>& captures_after_battle() {
  static std::vector<const CHARACTER*> notes;
  return notes;
}
