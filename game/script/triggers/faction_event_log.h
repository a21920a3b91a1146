// FACTION_EVENT_LOG: the log of the events that befell each faction, kept for
// the campaign's scrolls and saved with the world.
//
// Least form: the log keeps no entries yet (no entry kind exists), so it is
// always empty. Its saved record is u32 n, then n entries under the key
// "LOG_EVENT" 1; this program writes n = 0, and read answers false for any
// n above 0 (an entry it cannot read), so a load never half-reads a log.
// One log for the program (faction_event_log), emptied with the world.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class INPUT_STREAM;
class OUTPUT_FILE;
class VERSION_REGISTRY;

class FACTION_EVENT_LOG {
 public:
  uint32_t count() const { return 0; }
  void clear() {}
  // The record; false when the file reports a failed write.
  bool write(OUTPUT_FILE& file) const;
  // False for a record cut short, a saved "LOG_EVENT" version other than 1,
  // or any entry.
  bool read(INPUT_STREAM& stream);
  // The entries' saved links become objects (none are held yet).
  void resolve_pointers() {}
};

FACTION_EVENT_LOG& faction_event_log();

// The faction event record of an enemy agent caught in a
// settlement (the agent's record, the settlement, the outcome code: 3
// thrown out), kept in order for the event log and message that are not
// built yet (tests read it).
class CHARACTER_RECORD;
class SETTLEMENT;
struct AGENT_CAUGHT_NOTE {
  const CHARACTER_RECORD* record;
  const SETTLEMENT* settlement;
  int32_t outcome;
};
void record_agent_caught(const CHARACTER_RECORD* record, const SETTLEMENT* settlement, int32_t outcome);
std::vector<AGENT_CAUGHT_NOTE>& caught_agent_notes();

// The faction event of a character captured after a battle, kept in order
// (tests read it).
class CHARACTER;
void record_capture_after_battle(const CHARACTER* character);
std::vector<const CHARACTER*>& captures_after_battle();

// Registers "LOG_EVENT" 1.
void faction_event_log_register_versions(VERSION_REGISTRY& registry);
