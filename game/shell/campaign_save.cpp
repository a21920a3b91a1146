#include "game/shell/campaign_save.h"

#include <initializer_list>

#include "game/campaign/world/world.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/script/commands/player_table.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/stream_utils.h"
#include "game/shell/data_paths.h"
#include "game/shell/game_start.h"
#include "game/shell/menu_game_setup.h"
#include "game/util/save_pointer_map.h"
#include "game/shell/setup_stream.h"
#include "game/shell/static_blocks.h"
#include "game/util/text/version_registry.h"
#include "platform/sys/sys_file.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

// The front end's load-game handler runs this: the game in play ends and the
// save just written is loaded in its place.
bool reload_saved_game(const UNISTRING& file_name) {
  end_current_game();
  return load_saved_game(unistring_to_narrow(file_name), program_check_log_settings);
}

// Added to a save's name for the file it is written to before it replaces
// the save. ".old" is where earlier builds put the previous save while the
// new one took its place; a load still recovers from one.
constexpr char SAVE_TEMPORARY_SUFFIX[] = ".tmp";
constexpr char SAVE_PREVIOUS_SUFFIX[] = ".old";

SAVE_STEP_HOOK save_step_hook = nullptr;

void reached(SAVE_STEP step) {
  if (save_step_hook != nullptr) save_step_hook(step);
}

UNISTRING user_file_path(const char* folder, const char* name) {
  UNISTRING path = UNISTRING::construct_from_system_text(mod_user_folder(folder));
  path.append_text("/");
  path.append(UNISTRING::construct_from_system_text(name));
  return path;
}

UNISTRING with_suffix(const char* name, const char* suffix) {
  UNISTRING path = UNISTRING::construct_from_system_text(name);
  path.append_text(suffix);
  return path;
}

bool exists(const UNISTRING& path) { return file_get_info(path).name.length() != 0; }

// True when the file at path was written to its end: its set-up header is
// marked finished only after everything else is in the file.
bool is_finished_save(const UNISTRING& path) {
  INPUT_FILE file;
  if (!file.open(path, false)) return false;
  uint8_t header = 0;
  const bool finished = read_u8(file, header) && header == RECORDED_SETUP_FORMAT;
  file.close();
  return finished;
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

// The world's automatic saves go through the menu's save of the running
// game (no quick-save form exists yet, so the flag changes nothing).
int32_t save_running_game(const UNISTRING& path, bool quick_save) {
  (void)quick_save;
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  if (menu == nullptr) return SAVE_GAME_NOT_POSSIBLE;
  return menu->save_game(sys_utf16_to_utf8(path.chars()).c_str(), false);
}

struct WORLD_SAVE_HOOKS {
  WORLD_SAVE_HOOKS() { set_world_save_services({saves_file_path, save_running_game}); }
} world_save_hooks;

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
  world->post_load_fixup();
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

void set_save_step_hook(SAVE_STEP_HOOK hook) { save_step_hook = hook; }

void recover_save_file(const char* file_name) {
  if (file_name == nullptr || file_name[0] == '\0') return;
  const UNISTRING target(file_name);
  const UNISTRING temporary = with_suffix(file_name, SAVE_TEMPORARY_SUFFIX);
  const UNISTRING previous = with_suffix(file_name, SAVE_PREVIOUS_SUFFIX);
  const bool has_target = exists(target);
  if (exists(temporary)) {
    if (!has_target && is_finished_save(temporary) && sys_file_replace(temporary.chars(), target.chars())) {
      log_write("Save %s recovered from its finished temporary file\n", file_name);
      return;
    }
    // An interrupted save: the save it was to replace, if any, is whole.
    file_delete(temporary);
    log_write("Save %s: removed an unfinished temporary file\n", file_name);
  }
  if (!has_target && exists(previous) && sys_file_replace(previous.chars(), target.chars())) {
    log_write("Save %s recovered from the previous save\n", file_name);
  }
}

int32_t MENU_GAME_SETUP::save_game(const char* file_name, bool reload) {
  WORLD* world = get_world();
  if (world != nullptr && world->saving_lock != 0) return SAVE_GAME_LOCKED;
  if (world == nullptr || file_name == nullptr || setup.is_battle_game() || !world->may_save()) {
    return SAVE_GAME_NOT_POSSIBLE;
  }
  campaign_load_step("ADVISOR::write_history");
  const UNISTRING target = UNISTRING::construct_from_system_text(file_name);
  const UNISTRING temporary = with_suffix(file_name, SAVE_TEMPORARY_SUFFIX);
  OUTPUT_FILE file;
  if (!file.open(temporary.chars(), false)) return SAVE_GAME_NOT_CREATED;
  RECORDED_SETUP recorded;
  const PLAYER_TABLE* players = get_player_table();
  recorded.set_from_game(setup, options, slots,
                         static_cast<uint32_t>(players != nullptr ? players->get_local_slot() : GAME_SETUP_NO_SLOT),
                         campaign_options, 0, static_cast<uint32_t>(world->calendar.current_date.season), world->calendar.current_date.year);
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
  reached(SAVE_STEP_WRITTEN);
  // Marked finished only now; then on the disk before it replaces anything,
  // and the replacement is one rename, so the save's name always holds a
  // whole save: the previous one or this.
  const int64_t end = file.tell();
  bool finished = end > 0 && file.seek(0) && file.put_byte(RECORDED_SETUP_FORMAT) && file.seek(end);
  reached(SAVE_STEP_FINISHED);
  finished = finished && file.sync();
  reached(SAVE_STEP_SYNCED);
  finished = file.close() && finished;
  reached(SAVE_STEP_CLOSED);
  if (!finished || !sys_file_replace(temporary.chars(), target.chars())) {
    file_delete(temporary);
    return SAVE_GAME_CAMPAIGN_FAILED;
  }
  reached(SAVE_STEP_REPLACED);
  if (reload) {
    FRONT_END_LOAD_GAME* handler = get_front_end_load_game();
    handler->file_name = target;
    handler->load = reload_saved_game;
    set_pending_handler(handler);
  }
  return SAVE_GAME_SAVED;
}
