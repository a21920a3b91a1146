#include "game/shell/campaign_save.h"

#include <initializer_list>

#include "game/campaign/world/world.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/script/commands/player_table.h"
#include "game/util/text/byte_form.h"
#include "game/shell/data_paths.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/save_pointer_map.h"
#include "game/shell/setup_stream.h"
#include "game/shell/static_blocks.h"
#include "game/util/text/version_registry.h"
#include "platform/sys/sys_file.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

// Added to a save's name for the file it is written to before it replaces
// the save, and for the previous save while the new one takes its place.
constexpr char SAVE_TEMPORARY_SUFFIX[] = ".tmp";
constexpr char SAVE_PREVIOUS_SUFFIX[] = ".old";

UNISTRING user_file_path(const char* folder, const char* name) {
  UNISTRING path(mod_user_folder(folder));
  path.append_text("/");
  path.append_text(name != nullptr ? name : "");
  return path;
}

UNISTRING with_suffix(const char* name, const char* suffix) {
  UNISTRING path(name);
  path.append_text(suffix);
  return path;
}

bool exists(const UNISTRING& path) { return file_get_info(path).name.length() != 0; }

// Puts the complete file at temporary in the place of target. The previous
// save is only renamed aside until the new one is in place, and put back
// when that fails.
bool replace_file(const UNISTRING& temporary, const UNISTRING& target, const UNISTRING& previous) {
  const bool had_previous = exists(target);
  if (had_previous) {
    file_delete(previous);
    if (!sys_file_rename(target.chars(), previous.chars())) return false;
  }
  if (!sys_file_rename(temporary.chars(), target.chars())) {
    if (had_previous) sys_file_rename(previous.chars(), target.chars());
    return false;
  }
  if (had_previous) file_delete(previous);
  return true;
}

// The steps that clear the campaign before a save is read.
void clear_campaign(WORLD& world) {
  world.clear();
  campaign_load_step("STRATEGY_MAP::clear");
  for (const char* pool :
       {"UNIT_HANDLE_POOL", "ARMY_HANDLE_POOL", "BUILDING_HANDLE_POOL", "BUILDING_BATTLE_HANDLE_POOL",
        "CHARACTER_HANDLE_POOL", "SETTLEMENT_HANDLE_POOL"}) {
    campaign_load_step(pool);
  }
  campaign_load_step("STRATEGY_SELECTION::clear");
  campaign_load_step("CAMPAIGN_AMBIENT_EFFECTS::clear");
}

bool fail_load(const char* reason) {
  log_write("Campaign save not loaded: %s\n", reason);
  SAVE_POINTER_MAP::release();
  return false;
}

}  // namespace

UNISTRING saves_file_path(const char* name) { return user_file_path("saves", name); }

UNISTRING preferences_file_path(const char* name) { return user_file_path("preferences", name); }

bool write_campaign_save(OUTPUT_FILE& file) {
  WORLD* world = get_world();
  if (!file.is_open() || world == nullptr) return false;
  write_u16(file, CAMPAIGN_SAVE_MAGIC);
  if (!VERSION_REGISTRY::instance().write(file)) return false;
  write_u16(file, CAMPAIGN_SAVE_FORMAT);
  return world->write(file);
}

bool load_campaign_save(INPUT_STREAM& stream) {
  WORLD* world = get_world();
  if (!stream.is_open() || world == nullptr) return false;
  if (!SAVE_POINTER_MAP::create()) return false;
  clear_campaign(*world);
  uint16_t magic, format;
  if (!read_u16(stream, magic) || magic != CAMPAIGN_SAVE_MAGIC) return fail_load("not a campaign save");
  if (!VERSION_REGISTRY::instance().read(stream)) return fail_load("damaged version block");
  if (!read_u16(stream, format) || format != CAMPAIGN_SAVE_FORMAT) return fail_load("unknown format");
  if (!world->read(stream)) return fail_load("damaged world record");
  world->after_load();
  campaign_load_step("STRATEGY_MAP::after_load_1");
  campaign_load_step("STRATEGY_MAP::loaded");
  campaign_load_step("STRATEGY_MAP::after_load_2");
  campaign_load_step("AI_REGION_GROUPS::refresh");
  campaign_load_step("CHANGE_NOTIFICATION::whole_map");
  SAVE_POINTER_MAP::release();
  campaign_load_step("AI_FACTION_CONTROLLER::finish_loading");
  campaign_load_step("AI_RESOURCES::finish_loading");
  return true;
}

int32_t MENU_GAME_SETUP::save_game(const char* file_name, bool reload) {
  WORLD* world = get_world();
  if (world != nullptr && world->saving_lock != 0) return SAVE_GAME_LOCKED;
  if (world == nullptr || file_name == nullptr || setup.is_battle_game() || !world->can_save()) {
    return SAVE_GAME_NOT_POSSIBLE;
  }
  campaign_load_step("ADVISOR::write_history");
  const UNISTRING target(file_name);
  const UNISTRING temporary = with_suffix(file_name, SAVE_TEMPORARY_SUFFIX);
  const UNISTRING previous = with_suffix(file_name, SAVE_PREVIOUS_SUFFIX);
  OUTPUT_FILE file;
  if (!file.open(temporary.chars(), false)) return SAVE_GAME_NOT_CREATED;
  RECORDED_SETUP recorded;
  const PLAYER_TABLE* players = get_player_table();
  recorded.set_from_game(setup, options, slots,
                         static_cast<uint32_t>(players != nullptr ? players->get_local_slot() : GAME_SETUP_NO_SLOT),
                         campaign_options, 0, static_cast<uint32_t>(world->calendar.season), world->calendar.year);
  if (!recorded.write(file)) {
    file.close();
    file_delete(temporary);
    return SAVE_GAME_SETUP_FAILED;
  }
  if (!write_campaign_save(file) || file.has_error()) {
    file.close();
    file_delete(temporary);
    return SAVE_GAME_CAMPAIGN_FAILED;
  }
  const int64_t end = file.tell();
  const bool finished = end > 0 && file.seek(0) && file.put_byte(RECORDED_SETUP_FORMAT) && file.seek(end);
  if (!file.close() || !finished || !replace_file(temporary, target, previous)) {
    file_delete(temporary);
    return SAVE_GAME_CAMPAIGN_FAILED;
  }
  if (reload) {
    FRONT_END_LOAD_GAME* handler = get_front_end_load_game();
    handler->file_name = target;
    set_pending_handler(handler);
  }
  return SAVE_GAME_SAVED;
}
