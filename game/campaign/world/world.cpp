#include "game/campaign/world/world.h"

#include <cstdio>

#include "game/util/sync_checksum.h"
#include "zi_dudi/core/output_file.h"

namespace {

WORLD* current_world = nullptr;
RANDOM_GENERATOR absent_world_random;

}  // namespace

uint32_t WEATHER::checksum(uint32_t) const { return sync_checksum_mix3(0, day_type, precipitation, wind); }

void WEATHER::dump(OUTPUT_FILE& file, uint32_t) const {
  char line[96];
  int n = std::snprintf(line, sizeof line, "WEATHER: day type %d precipitation %d wind %d\n",
                        static_cast<int>(day_type), static_cast<int>(precipitation), static_cast<int>(wind));
  if (n > 0)
    file.write(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

void WEATHER::fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const {
  if (mask & (CHECK_WEATHER_BASIC | CHECK_WEATHER_EXTENSIVE)) checker.weather = checksum(mask);
}

void WEATHER::write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER&) const {
  if (part == CHECK_PART_WEATHER) dump(file, mask);
}

void CALENDER::fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const {
  if (mask & (CHECK_CALENDAR_BASIC | CHECK_CALENDAR_EXTENSIVE)) checker.calendar = checksum(mask);
}

uint32_t CALENDER::checksum(uint32_t) const {
  return sync_checksum_mix2(0, static_cast<uint32_t>(season), static_cast<uint32_t>(year));
}

WORLD* get_world() { return current_world; }

void set_world(WORLD* world) { current_world = world; }

RANDOM_GENERATOR& get_campaign_random() {
  return current_world ? current_world->random : absent_world_random;
}
