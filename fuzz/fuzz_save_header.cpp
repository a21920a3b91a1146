// Fuzz target: the head of a campaign save and the set-up forms that come
// from outside (saves, replays, lobby packets).
//
// The first byte chooses the reader, the rest is its input:
//   0  a save file: RECORDED_SETUP::read, then the campaign container
//      (magic, version block, format number, the world record) into a world
//   1  a GAME_SETUP lobby packet (at most 512 bytes)
//   2  a NETWORK_GAME_SETTINGS lobby packet (at most 512 bytes)
// The stream is an in-memory INPUT_STREAM, so a read past the input is a
// finding, as is a set-up read as valid whose name could leave the map
// folders, or a peer's map file that is not under the custom map folder.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/world/world.h"
#include "game/multiplayer/lobby_packet_stream.h"
#include "game/shell/campaign_save.h"
#include "game/shell/data_paths.h"
#include "game/shell/map_folders.h"
#include "game/shell/setup_stream.h"
#include "zi_dudi/core/unistring.h"

namespace {

void check_setup(const GAME_SETUP& setup) {
  if (setup.valid == 0) return;
  if (setup.is_tournament == 0 || setup.is_network_battle != 0) {
    if (!is_plain_map_name(setup.name)) std::abort();
  }
}

void read_save(const uint8_t* data, size_t size) {
  MEMORY_STREAM stream(data, size);
  RECORDED_SETUP recorded;
  if (!recorded.read(stream)) return;
  if (recorded.read_ok != 1 || recorded.setup.valid != 1 || recorded.local_slot > 255) std::abort();
  check_setup(recorded.setup);
  WORLD world;
  set_world(&world);
  load_campaign_save(stream);
  if (stream.position() > size) std::abort();
  set_world(nullptr);
}

void read_packet(const uint8_t* data, size_t size, bool whole_setup) {
  LOBBY_PACKET_STREAM packet;
  if (!packet.assign(data, static_cast<uint32_t>(size < LOBBY_PACKET_SIZE ? size : LOBBY_PACKET_SIZE)))
    return;
  if (whole_setup) {
    GAME_SETUP setup;
    if (read_game_setup_packet(packet, setup, UNISTRING("peer"))) check_setup(setup);
    return;
  }
  NETWORK_GAME_SETTINGS settings;
  if (!read_network_settings_packet(packet, settings)) return;
  if (!is_plain_map_name(settings.map_name)) std::abort();
  if (settings.map_file.length() != 0) {
    UNISTRING prefix(get_data_folder());
    prefix.append_text("/world/maps/custom/");
    if (!settings.map_file.begins_with(prefix)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0:
      read_save(data + 1, size - 1);
      break;
    case 1:
      read_packet(data + 1, size - 1, true);
      break;
    default:
      read_packet(data + 1, size - 1, false);
      break;
  }
  return 0;
}
