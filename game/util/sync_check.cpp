#include "game/util/sync_check.h"

#include <cstdarg>
#include <cstdio>

#include "game/util/sync_checksum.h"
#include "zi_dudi/core/unistring.h"

namespace {

int as_int(uint32_t value) { return static_cast<int>(value); }

}  // namespace

uint32_t check_fold(std::initializer_list<uint32_t> values) {
  const uint32_t* value = values.begin();
  uint32_t running = *value;
  for (++value; value != values.end(); ++value) running = sync_checksum_mix(running, *value);
  return running;
}

void append_format(std::string& text, const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  int n = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (n > 0)
    text.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

uint32_t BATTLE_GRID_CHECKSUMS::sum() const {
  return check_fold({height, misc, objects, total_sum, total_objects});
}

void SOLDIER_CHECKER::add_basic_values(const uint32_t values[5]) {
  animation = sync_checksum_mix(animation, values[0]);
  physics = sync_checksum_mix(physics, values[1]);
  misc = sync_checksum_mix(misc, values[2]);
  action = sync_checksum_mix(action, values[3]);
  fatigue = sync_checksum_mix(fatigue, values[4]);
}

uint32_t SOLDIER_CHECKER::sum() const {
  uint32_t running = check_fold({animation, physics, misc, action, fatigue, soldier_count});
  running = sync_checksum_mix(running, check_fold({display_position, display_rotation, display_skeleton,
                                                   display_x_gradient, display_z_gradient, display_ik}));
  running = sync_checksum_mix(running,
                              check_fold({impact_response, impact_direction, impact_momentum, impact_move}));
  running = sync_checksum_mix(running, check_fold({loco_position_delta, loco_angle_delta, loco_position,
                                                   loco_angle, loco_group_id, loco_state_id}));
  uint32_t states = state_words[0];
  for (uint32_t i = 1; i < 22; ++i) states = sync_checksum_mix(states, state_words[i]);
  return sync_checksum_mix(running, states);
}

bool SOLDIER_CHECKER::equals(const SOLDIER_CHECKER& other) const {
  SOLDIER_CHECKER a = *this, b = other;
  for (uint32_t i = 0; i < 22; ++i) a.state_words[i] = b.state_words[i] = 0;
  return a == b;
}

void SOLDIER_CHECKER::write(UNISTRING& text) const { text.append_text(soldier_checker_text(*this).c_str()); }

bool BATTLE_CHECKER::equals(const BATTLE_CHECKER& other) const {
  return battle_total == other.battle_total && weather == other.weather && calendar == other.calendar &&
         battle_misc == other.battle_misc && battle_units == other.battle_units &&
         physical_grid == other.physical_grid && rand == other.rand && dead_people == other.dead_people &&
         projectiles == other.projectiles && logging == other.logging && buildings == other.buildings &&
         battle_map == other.battle_map && soldiers.equals(other.soldiers);
}

std::string soldier_checker_text(const SOLDIER_CHECKER& c) {
  std::string text;
  append_format(text,
                "anm%d phys%d msc%d act%d ftg%d ttl%d\nDISP LPOS %d LLROT %d LSK %d LX %d LZ %d LIK %d\n"
                "IMPACT RS %d DR %d MOM %d MVE %d\nLOC DPOS %d DA %d LPOS %d LA %d GID %d SID %d\n",
                as_int(c.animation), as_int(c.physics), as_int(c.misc), as_int(c.action), as_int(c.fatigue),
                as_int(c.soldier_count), as_int(c.display_position), as_int(c.display_rotation),
                as_int(c.display_skeleton), as_int(c.display_x_gradient), as_int(c.display_z_gradient),
                as_int(c.display_ik), as_int(c.impact_response), as_int(c.impact_direction),
                as_int(c.impact_momentum), as_int(c.impact_move), as_int(c.loco_position_delta),
                as_int(c.loco_angle_delta), as_int(c.loco_position), as_int(c.loco_angle),
                as_int(c.loco_group_id), as_int(c.loco_state_id));
  static const char* const labels[22] = {"vm", "ps", "dr", "wp", "st", "opt", "pa", "sm", "sr", "oi", "c",
                                         "do", "bc", "rm", "sm", "dc", "sd",  "em", "im", "ad", "sc", "ag"};
  for (uint32_t i = 0; i < 22; ++i) {
    append_format(text, "%s%s %d", i ? " " : "", labels[i], as_int(c.state_words[i]));
  }
  text += "\n";
  return text;
}
