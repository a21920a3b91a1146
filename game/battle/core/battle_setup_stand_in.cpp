#include "game/battle/core/battle_setup_stand_in.h"

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr uint8_t BATTLE_SETUP_STREAM_VERSION = 1;

}  // namespace

bool BATTLE_SETUP::write(OUTPUT_FILE& file) const {
  const uint32_t value = static_cast<uint32_t>(army);
  const uint8_t bytes[5] = {BATTLE_SETUP_STREAM_VERSION, static_cast<uint8_t>(value),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 24)};
  return file.write(bytes, sizeof bytes) == sizeof bytes;
}

bool BATTLE_SETUP::read(INPUT_STREAM& stream) {
  uint8_t bytes[5];
  if (stream.read(bytes, sizeof bytes) != sizeof bytes || bytes[0] != BATTLE_SETUP_STREAM_VERSION)
    return false;
  army = static_cast<int32_t>(static_cast<uint32_t>(bytes[1]) | static_cast<uint32_t>(bytes[2]) << 8 |
                              static_cast<uint32_t>(bytes[3]) << 16 | static_cast<uint32_t>(bytes[4]) << 24);
  return true;
}

uint32_t BATTLE_PRESET_MANAGER::tournament_checksum(const UNISTRING& path) {
  INPUT_FILE file;
  if (!file.open(path, false)) return 0;
  return checksum_file(file);
}

int32_t battle_new_game_notes = 0;

void battle_note_new_game() { ++battle_new_game_notes; }
