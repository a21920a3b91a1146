#include "game/shell/check_log.h"

#include "game/campaign/world/world.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/check_record.h"
#include "game/shell/determinism_check.h"
#include "game/shell/menu_game_setup.h"
#include "zi_dudi/core/output_file.h"

uint32_t remembered_world_rand = 0;

namespace {

// Bits the checks list names (0..20).
constexpr uint32_t CHECK_FLAG_BITS = 0x1FFFFF;

void write_text(OUTPUT_FILE& file, const std::string& text) {
  if (!text.empty()) file.write(text.data(), text.size());
}

}  // namespace

std::string check_flags_text(uint32_t mask) {
  uint32_t bits = mask & CHECK_FLAG_BITS;
  if (!bits) return "NO CHECKS";
  std::string text;
  for (uint32_t bit = 0; bits >> bit; ++bit) {
    if (bits >> bit & 1) {
      text += " ";
      text += check_flag_names[bit];
    }
    if (!check_flag_names[bit + 1][0]) {
      text += " (error in checksum flag strings...)";
      break;
    }
  }
  return text;
}

void write_full_battle_log(const GAME_CHECKSUMS& record, OUTPUT_FILE& file, uint32_t mask,
                           const SYNC_CHECK_OBJECTS& objects) {
  if (objects.battle_running == 0) return;
  SOLDIER_CHECKER soldiers;
  write_check_part(objects, CHECK_PART_BATTLE_HEADER, file, mask, soldiers);
  write_check_part(objects, CHECK_PART_WEATHER, file, mask, soldiers);
  write_check_part(objects, CHECK_PART_UNITS, file, mask, soldiers);
  write_text(file, soldier_checker_text(soldiers));
  std::string text;
  append_format(text, "RAND SEED RANDSEED:%d\nLogging sum %d\n", static_cast<int>(record.battle.rand),
                static_cast<int>(record.battle.logging));
  write_text(file, text);
  write_check_part(objects, CHECK_PART_DEAD_PEOPLE, file, mask, soldiers);
  write_check_part(objects, CHECK_PART_PROJECTILES, file, mask, soldiers);
}

void MENU_GAME_SETUP::write_tick_log() {
  if (!check_log.is_open()) return;
  if (!log_settings.log_every_tick) {
    check_log.flush();
    return;
  }
  uint32_t n = check_record.tick.tick_number;
  bool in_range =
      n >= log_settings.log_from_tick && (log_settings.log_to_tick == 0 || n <= log_settings.log_to_tick);
  bool with_checks = in_range && n == log_settings.log_from_tick;
  uint32_t mask = log_settings.full_log_mask;
  std::string text;
  int display_rand = static_cast<int>(get_interface_random().state);
  int sum = static_cast<int>(check_record.sum());
  int tick_sum = static_cast<int>(check_record.tick.tick_sum);
  if (with_checks) {
    append_format(text, "\nTick %d, display rand %d, checks %s (checksum %d, tick sum %d)\n",
                  static_cast<int>(n), display_rand, check_flags_text(mask).c_str(), sum, tick_sum);
  } else {
    append_format(text, "\nTick %d, display rand %d, (checksum %d, tick sum %d)\n", static_cast<int>(n),
                  display_rand, sum, tick_sum);
  }
  const SYNC_CHECK_OBJECTS objects = game_sync_check_objects();
  append_check_detail(objects, CHECK_PART_PHASE, text);
  NETWORK_MANAGER* network = get_network_manager();
  if (network->is_network_game())
    append_format(text, "Network tick %d\n", static_cast<int>(network->tick_number));
  uint32_t world_rand = get_campaign_random().state;
  if (world_rand != remembered_world_rand) {
    int32_t draws = 0;
    if (random_usage_difference(remembered_world_rand, world_rand, CHECK_LOG_RAND_DRAW_LIMIT, draws)) {
      append_format(text, "    (Word rand has a %d usage difference.)\n", draws);
    } else {
      text += "    (Word rand has a usage difference above 10000.)\n";
    }
    remembered_world_rand = world_rand;
  }
  write_text(check_log, text);
  if (in_range && mask) write_full_battle_log(check_record, check_log, mask, objects);
  check_log.flush();
}

void MENU_GAME_SETUP::log_battle_start() {
  get_network_manager()->update_client_alliances();
  if (!check_log.is_open()) return;
  std::string text;
  append_format(text, "\nChecksum now %d, log follows:\n", static_cast<int>(check_record.sum()));
  write_text(check_log, text);
  write_full_battle_log(check_record, check_log, check_mask, game_sync_check_objects());
}
