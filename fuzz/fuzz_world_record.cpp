// Fuzz target: a campaign save's container (magic, version block, format
// number, the world record with every family's record in it) read by
// load_campaign_save into the sample campaign's world, in a private copy
// of the sample data with the sample databases loaded (made once for the
// run). Checks after every load: the stream was not read past its end; after
// a load that succeeds, at most 21 factions in turn order, each at its own
// index, the current turn index among them, at most 21 human players and
// superfactions, every faction index of the record within 0..21, and a
// second save of the loaded world writes. The world is cleared for the next
// input. Any read outside the buffer, undefined behaviour or leak is a
// finding.

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_memory_stream.h"
#include "fuzz/fuzz_sample_game.h"
#include "game/campaign/world/world.h"
#include "game/shell/campaign_save.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

// The sample's databases and the campaign blocks, made once in a private
// copy of the sample data (a load rebuilds the map from its files).
void prepare_once() {
  static const bool prepared = [] {
    static char folder[] = "/tmp/fuzz_world_record_XXXXXX";
    fuzz_sample_folder(folder);
    return true;
  }();
  (void)prepared;
}

bool is_faction_index(int32_t index) { return index >= 0 && index <= WORLD_NO_FACTION; }

void check_loaded(const WORLD& world) {
  if (world.faction_count < 0 || world.faction_count > WORLD_FACTION_SLOTS) std::abort();
  for (int32_t i = 0; i < world.faction_count; ++i) {
    const FACTION* faction = world.turn_order[i];
    if (faction == nullptr || faction->index < 0 || faction->index >= WORLD_FACTION_SLOTS) std::abort();
    if (world.faction_at(faction->index) != faction) std::abort();
  }
  if (world.faction_count > 0 && (world.current_turn_index < 0 || world.current_turn_index >= world.faction_count))
    std::abort();
  if (world.human_player_count < 0 || world.human_player_count > WORLD_FACTION_SLOTS) std::abort();
  for (int32_t i = 0; i < world.human_player_count; ++i) {
    if (!is_faction_index(world.human_players[i].faction)) std::abort();
  }
  if (world.superfactions.size() > WORLD_FACTION_SLOTS) std::abort();
  for (const SUPERFACTION_ENTRY& entry : world.superfactions) {
    if (!is_faction_index(entry.superfaction)) std::abort();
  }
  for (int32_t leader : world.ranking_leaders) {
    if (!is_faction_index(leader)) std::abort();
  }
  if (!is_faction_index(world.slave_faction)) std::abort();
  OUTPUT_FILE file;
  if (!file.open(UNISTRING("again.sav").chars(), false)) std::abort();
  if (!write_campaign_save(file)) std::abort();
  file.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  prepare_once();
  WORLD& world = *get_world();
  MEMORY_STREAM stream(data, size);
  const bool loaded = load_campaign_save(stream);
  if (stream.position() > size) std::abort();
  if (loaded) check_loaded(world);
  world.clear();
  return 0;
}
