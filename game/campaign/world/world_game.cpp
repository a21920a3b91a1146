#include "game/db/campaign/religion.h"
#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/names_db.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/util/step_trace.h"

#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map_stand_in.h"
#include "game/util/text/version_registry.h"
#include "game/util/text/byte_form.h"

void WORLD::start_battle() {
  step_trace_note("WORLD::start_battle");
  ++battle_starts;
}

void WORLD::battle_step(bool view_only) {
  step_trace_note("WORLD::battle_step");
  ++battle_steps;
  if (view_only) ++view_only_steps;
}

void WORLD::run_battle_update() {
  step_trace_note("WORLD::run_battle_update");
  ++battle_updates;
  if (BATTLE* battle = get_battle()) battle->update();
}

void WORLD::end_battle() {
  step_trace_note("WORLD::end_battle");
  ++battle_ends;
}

void WORLD::start_display() {
  step_trace_note("WORLD::start_display");
  ++display_starts;
}

void WORLD::end_display() {
  step_trace_note("WORLD::end_display");
  ++display_ends;
}

void WORLD::display_pass() {
  step_trace_note("WORLD::display_pass");
  ++display_passes;
}

void WORLD::frame_passes() {
  step_trace_note("WORLD::frame_passes");
  ++frames_shown;
}

void WORLD::last_display_pass() { step_trace_note("WORLD::last_display_pass"); }

bool WORLD::write(OUTPUT_FILE& file) const {
  save_write_position_marker(file);
  write_u32(file, random.state);
  calendar.write(file);
  write_u32(file, turn_number);
  write_u32(file, game_factions.bits);
  event_manager().write(file);
  write_victory_state(file);
  names_db().write(file);
  religion_tally_write(file);
  write_portrait_sets(file);
  mercenary_pools.write(file);
  legion_registry_write(file);
  save_write_position_marker(file);
  return !file.has_error();
}

bool WORLD::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("WORLD") < 0) return false;
  if (!save_check_position_marker(stream)) return false;
  const VERSION_REGISTRY& versions = VERSION_REGISTRY::instance();
  if (!(read_u32(stream, random.state) && calendar.read(stream, versions.saved_version("CALENDER")) &&
        read_u32(stream, turn_number) && read_u32(stream, game_factions.bits) && event_manager().read(stream) &&
        read_victory_state(stream) && names_db().read(stream))) {
    return false;
  }
  if (!religion_tally_read(stream, versions.saved_version("RELIGION_VERSION"))) return false;
  if (!read_portrait_sets(stream, versions.saved_version("CHARACTER_DB"))) return false;
  const int32_t mercenary_version = versions.saved_version("MERCENARY_DESCRIPTION");
  if (!mercenary_pools.read(stream, mercenary_version < 0 ? 0 : mercenary_version)) return false;
  // The map's regions come back first, making their legions with count 0.
  if (WORLD_MAP* map = get_world_map()) map->link_region_legions();
  if (!legion_registry_read(stream, versions.saved_version("LEGION_DESCRIPTION"))) return false;
  mercenary_pools.relink_regions();
  return save_check_position_marker(stream);
}

