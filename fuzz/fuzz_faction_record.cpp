// Fuzz target: the saved record of a faction (FACTION::read) with its
// character records, characters, armies and units, controller, missions,
// family offers and horde, under a chosen saved version, and the fix-up
// after it.
//
// Two infantry types, "fixture foot" and "fixture_guard", are read once over
// the unit fixture's tables; the campaign map is the fuzz block map. The
// save's version block holds the keys of this program, but "FACTION" at the
// version the second byte chooses (taken modulo 24). The first byte of the
// input is the faction index (taken modulo 21); the rest is the faction's
// record as the world record holds it. A faction read is resolved through a
// fresh save pointer map, its missions finish their load, it runs its two
// post-load passes and is written back.
// Checks: at most 20 units in an army, every unit within its limits, every
// resolved link of a character one of this faction's objects or null, at
// most 21 battle records, family offers only with their people resolved. Any
// read outside the input, undefined behaviour or leak is a finding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_block_map.h"
#include "fuzz/fuzz_memory_stream.h"
#include "fuzz/fuzz_unit_fixture.h"
#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/faction.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/data_error.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/output_file.h"

namespace {

// The keys the records read, at the versions this program writes, and
// "FACTION" at faction_version.
void set_saved_versions(int32_t faction_version) {
  const char* const keys[] = {"FACTION",   "CHARACTER_RECORD", "CHARACTER",         "ARMY",
                              "UNIT",      "UNIT_DB",          "WIN_CONDITION",     "IMPERATOR",
                              "TAKE_KESH", "OUTLIVE_FACTIONS", "FACTION_ECONOMICS", "ECONOMICS_DATA",
                              "HORDE"};
  const VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  std::vector<uint8_t> block = {32, 0, 0, 0, static_cast<uint8_t>(std::size(keys)), 0, 0, 0};
  for (const char* key : keys) {
    for (const char* c = key; *c; ++c) block.push_back(static_cast<uint8_t>(*c));
    const uint32_t version = key == keys[0] ? static_cast<uint32_t>(faction_version)
                                            : static_cast<uint32_t>(registry.current_version(key));
    block.insert(block.end(), {0, static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8), 0, 0});
  }
  MEMORY_STREAM stream(block.data(), block.size());
  if (!VERSION_REGISTRY::instance().read(stream)) std::abort();
}

void set_up_once() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_load_unit_fixture();
}

template <typename T>
bool owned_or_null(const T* object, const std::vector<T*>& owned) {
  return object == nullptr || std::find(owned.begin(), owned.end(), object) != owned.end();
}

void check_faction(const FACTION& faction) {
  std::vector<CHARACTER_RECORD*> records;
  for (const auto& record : faction.character_records) records.push_back(record.get());
  for (const ARMY* army : faction.armies) {
    if (army->unit_count > ARMY_MAX_UNITS) std::abort();
    for (uint32_t i = 0; i < army->unit_count; ++i) {
      if (army->units[i]->soldier_count() > UNIT_SOLDIER_LIMIT) std::abort();
      if (!owned_or_null(army->units[i]->character, faction.characters)) std::abort();
    }
    if (!owned_or_null(army->general, faction.characters)) std::abort();
  }
  for (const CHARACTER* character : faction.characters) {
    if (!owned_or_null(character->record, records) || !owned_or_null(character->army, faction.armies))
      std::abort();
  }
  for (const CHARACTER_RECORD* record : records) {
    if (!owned_or_null(record->father, records) || !owned_or_null(record->character, faction.characters)) {
      std::abort();
    }
  }
  if (faction.battle_records.size() > 21) std::abort();
  if (const MARRIAGE_OFFER* offer = faction.family.marriage_offer) {
    if (offer->suitor == nullptr || offer->daughter == nullptr || !owned_or_null(offer->suitor, records))
      std::abort();
  }
  if (const ADOPTION_OFFER* offer = faction.family.adoption_offer) {
    if (offer->candidate == nullptr || offer->adopter == nullptr ||
        !owned_or_null(offer->character, faction.characters))
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  set_up_once();
  set_saved_versions(data[1] % 24);
  data_error_reset();
  set_world_map(&fuzz_block_map());
  if (!SAVE_POINTER_MAP::create()) std::abort();
  {
    FACTION faction(data[0] % 21);
    MEMORY_STREAM stream(data + 2, size - 2);
    if (faction.read(stream)) {
      faction.resolve_pointers();
      faction.resolve_missions_after_load();
      faction.post_load_pass_1();
      faction.post_load_pass_2();
      check_faction(faction);
      OUTPUT_FILE out;
      faction.write(out);
    }
  }
  SAVE_POINTER_MAP::release();
  set_world_map(nullptr);
  data_error_reset();
  return 0;
}
