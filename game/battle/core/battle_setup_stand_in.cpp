#include "game/battle/core/battle_setup_stand_in.h"

#include "game/util/text/byte_form.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr uint8_t BATTLE_SETUP_STREAM_VERSION = 1;

}  // namespace

bool BATTLE_SETUP::write(OUTPUT_FILE& file) const {
  return write_u8(file, BATTLE_SETUP_STREAM_VERSION) && write_u32(file, static_cast<uint32_t>(army));
}

bool BATTLE_SETUP::read(INPUT_STREAM& stream) {
  uint8_t version;
  uint32_t value;
  if (!read_u8(stream, version) || version != BATTLE_SETUP_STREAM_VERSION || !read_u32(stream, value))
    return false;
  army = static_cast<int32_t>(value);
  return true;
}

uint32_t BATTLE_PRESET_MANAGER::tournament_checksum(const UNISTRING& path) {
  INPUT_FILE file;
  if (!file.open(path, false)) return 0;
  return checksum_file(file);
}

int32_t battle_new_game_notes = 0;

void battle_note_new_game() { ++battle_new_game_notes; }
