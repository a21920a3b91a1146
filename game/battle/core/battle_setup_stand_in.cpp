#include "game/battle/core/battle_setup_stand_in.h"

#include "game/util/text/byte_form.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr uint8_t BATTLE_SETUP_STREAM_VERSION = 2;

}  // namespace

bool BATTLE_SETUP::append_unit(const BATTLE_SETUP_UNIT& unit) {
  if (unit_count < 0 || unit_count >= BATTLE_SETUP_UNITS) return false;
  units[unit_count++] = unit;
  return true;
}

bool BATTLE_SETUP::write(OUTPUT_FILE& file) const {
  const int32_t count = unit_count < 0 ? 0 : unit_count > BATTLE_SETUP_UNITS ? BATTLE_SETUP_UNITS : unit_count;
  bool good = write_u8(file, BATTLE_SETUP_STREAM_VERSION) && write_u32(file, static_cast<uint32_t>(army)) &&
              write_u32(file, static_cast<uint32_t>(count));
  for (int32_t i = 0; good && i < count; ++i) {
    const BATTLE_SETUP_UNIT& unit = units[i];
    good = write_u32(file, static_cast<uint32_t>(unit.unit_type)) && write_u8(file, unit.weapon) &&
           write_u8(file, unit.armour) && write_u8(file, unit.experience);
  }
  return good;
}

bool BATTLE_SETUP::read(INPUT_STREAM& stream) {
  uint8_t version;
  int32_t value;
  if (!read_u8(stream, version) || version < 1 || version > BATTLE_SETUP_STREAM_VERSION || !read_s32(stream, value))
    return false;
  int32_t count = 0;
  if (version >= 2 && (!read_s32(stream, count) || count < 0 || count > BATTLE_SETUP_UNITS)) return false;
  BATTLE_SETUP_UNIT read_units[BATTLE_SETUP_UNITS];
  for (int32_t i = 0; i < count; ++i) {
    BATTLE_SETUP_UNIT& unit = read_units[i];
    if (!read_s32(stream, unit.unit_type) || !read_u8(stream, unit.weapon) || !read_u8(stream, unit.armour) ||
        !read_u8(stream, unit.experience))
      return false;
  }
  army = value;
  unit_count = count;
  for (int32_t i = 0; i < BATTLE_SETUP_UNITS; ++i) units[i] = i < count ? read_units[i] : BATTLE_SETUP_UNIT{};
  return true;
}

uint32_t BATTLE_PRESET_MANAGER::tournament_checksum(const UNISTRING& path) {
  INPUT_FILE file;
  if (!file.open(path, false)) return 0;
  return checksum_file(file);
}

int32_t battle_new_game_notes = 0;

void battle_note_new_game() { ++battle_new_game_notes; }
