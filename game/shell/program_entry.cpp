#include "game/shell/program_entry.h"

#include <cstring>

#include "game/battle/core/battle_stand_in.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/database/display_tools_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/sky_weather/full_screen_image_stand_in.h"
#include "game/editors/battle_editor_stand_in.h"
#include "game/front_end/front_end_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/shell/database_loader.h"
#include "game/shell/fp_exceptions.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"
#include "game/shell/hardware_detection.h"
#include "game/shell/main_loop.h"
#include "game/shell/map_folders.h"
#include "game/shell/movie_handler.h"
#include "game/shell/pack_list.h"
#include "game/shell/shell_options.h"
#include "game/sound/sound_stand_in.h"
#include "game/util/debug_lines.h"
#include "game/util/text/data_error.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/file_checks.h"
#include "game/util/memory/fixed_size_pool.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"
#include "platform/sys/sys_clock.h"
#include "platform/sys/sys_file.h"
#include "platform/sys/sys_instance_lock.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/core_pump.h"
#include "zi_dudi/core/pack_file.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_window.h"
#include "zi_dudi/input/input.h"

char command_line_text[COMMAND_LINE_TEXT_LIMIT + 1];
char program_path[PROGRAM_PATH_SIZE];
PROGRAM_START_STATE program_start;

namespace {

PROGRAM_START_STATE& state = program_start;

void trace(const char* step) { state.trace.emplace_back(step); }

bool injected(STARTUP_STEP step) { return state.inject_failure == step; }

void fp_control() { set_fp_control(fp_exception_mode != 0); }

// A shared text as UTF-8 for a message box.
std::string shared_text_utf8(int32_t number) {
  const UNISTRING text = shared_text(number);
  return sys_utf16_to_utf8(text.chars(), static_cast<size_t>(text.length()));
}

void show_shared_text(int32_t number) { core_fatal_message(true, "%s", shared_text_utf8(number).c_str()); }

// Copies text into a buffer of size bytes, always terminated.
void copy_text(char* out, size_t size, const char* text) {
  size_t i = 0;
  for (; text != nullptr && text[i] != '\0' && i + 1 < size; ++i) out[i] = text[i];
  out[i] = '\0';
}

// ---------------------------------------------------------------------------
// Start-up steps.

void mount_base_pack(const char* name) { pack_list_mount(state.mounted_packs, name); }

// The game folder is the working folder: without a "data" folder in it
// nothing can be loaded, so the run ends with a message saying where the
// folder was looked for.
bool data_folder_present() {
  if (is_directory(UNISTRING("data"))) return true;
  const std::u16string here = sys_folder_current();
  const std::string folder = sys_utf16_to_utf8(here.data(), here.size());
  const bool file = file_exists("data");
  log_write("No data folder: expected the folder \"%s/data\"%s. Start valdrec in the game folder, the one that "
            "holds data/ (scripts/run starts it in the repository root)\n",
            folder.c_str(), file ? ", but \"data\" there is a file" : "");
  return false;
}

// A mod folder named on the command line that is not there reads nothing.
void check_mod_folder() {
  if (command_line_find("mod") == nullptr || mod_in_force == 0) return;
  if (is_directory(UNISTRING(get_mod_folder()))) return;
  log_write("Warning: the mod folder \"%s\" does not exist; data files are read from data/ only\n",
            get_mod_folder());
}

void mount_packs() {
  trace("packs");
  state.mounted_packs = create_pack_list();
  mount_base_pack("packs/mod_1.pak");
  mount_base_pack("packs/mod_0.pak");
  mount_base_pack("packs/patch_1.pak");
  mount_base_pack("packs/patch_0.pak");
  trace("battle packs");
  state.battle_packs = create_pack_list();
  mount_battle_packs(state.battle_packs);
  state.battle_open_packs = create_pack_list();
  mount_battle_open_pack(state.battle_open_packs);
  if (pack_list_mount(state.mounted_packs, "packs/ui_0.pak") != nullptr) mount_base_pack("packs/ui_1.pak");
  const char* game_init = resolve_data_file_path("packs/game_init.pak");
  state.game_init_pack = game_init[0] != '\0' ? pack_mount(UNISTRING(game_init).chars(), PACK_INDEX_KEY) : nullptr;
  log_write("Packs mounted: %u base, %u battle, %u battle open%s\n", state.mounted_packs->packs.count(),
            state.battle_packs->packs.count(), state.battle_open_packs->packs.count(),
            state.game_init_pack != nullptr ? ", game_init" : "");
  // The sample game's greeting shows that the packs and the data folder are
  // where the program expects them.
  if (file_is_readable("data\\text\\valdrec.txt")) log_write("Found data\\text\\valdrec.txt\n");
}

void load_language() {
  trace("language");
  set_display_language(1);
  load_string_tables();
  load_shortcuts();
  load_player_preferences();
  menu_base_init("");
}

void fill_program_path() {
  const std::u16string path = sys_program_path();
  copy_text(program_path, sizeof program_path, sys_utf16_to_utf8(path.data(), path.size()).c_str());
}

// False when another copy runs and multirun is not given (the box is shown).
bool take_instance_mutex() {
  trace("mutex");
  bool already_existed = false;
  state.instance_mutex = sys_instance_lock_create(
      INSTANCE_MUTEX_NAME, state.instance_lock_folder.empty() ? nullptr : state.instance_lock_folder.c_str(),
      &already_existed);
  if (state.instance_mutex == nullptr) log_write("The single-instance lock could not be made; going on\n");
  if (multirun == 0 && already_existed) {
    show_shared_text(SHARED_TEXT_ALREADY_RUNNING);
    return false;
  }
  return true;
}

void wait_for_input_devices() {
  const uint32_t start = clock_milliseconds();
  if (input_get_mouse_state().buttons != 0) {
    while (!input_poll_mouse() && clock_milliseconds() - start < DEVICE_WAIT_LIMIT_MS) {
      if (!core_pump_messages_repost_quit()) break;
    }
  }
  // The keyboard is ready at its first successful poll.
  bool keyboard_ready = input_poll_keyboard();
  const uint32_t keyboard_start = clock_milliseconds();
  while (!keyboard_ready && clock_milliseconds() - keyboard_start < DEVICE_WAIT_LIMIT_MS) {
    if (!core_pump_messages_repost_quit()) break;
    input_disable_pad(INPUT_KEYBOARD_PAD);
    input_enable_pad(INPUT_KEYBOARD_PAD);
    keyboard_ready = input_poll_keyboard();
  }
}

// The value of snd_provider as a provider name: letters, digits, blanks and
// "().-+", up to the first other character. A value in double quotes (the
// only way a name with blanks reaches the option) is read inside them.
bool read_provider_name(const char* value, std::string* name) {
  if (value == nullptr) return false;
  if (*value == '"') ++value;
  std::string read;
  for (; *value != '\0' && static_cast<int32_t>(read.size()) < PROVIDER_NAME_LIMIT; ++value) {
    const char c = *value;
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '(' ||
                         c == ')' || c == '.' || c == '-' || c == '+' || c == ' ';
    if (!allowed) break;
    read += c;
  }
  if (read.empty()) return false;
  *name = read;
  return true;
}

// False when start-up must stop (sound_started tells whether the engine runs).
bool start_sound() {
  trace("sound");
  if (no_audio != 0) {
    state.sound_started = 1;
    return true;
  }
  state.sound_started = !injected(STARTUP_STEP_SOUND) && sound_engine().init(44100, 16, 2) ? 1 : 0;
  if (state.sound_started == 0) {
    state.generic_failure = 1;
    return false;
  }
  trace("3d provider");
  std::string name = default_3d_provider_name();
  if (read_provider_name(command_line_find("snd_provider"), &name)) default_3d_provider_name() = name;
  if (sound_engine().set_3d_provider(default_3d_provider_name().c_str())) return true;
  default_3d_provider_name() = SOUND_DEFAULT_3D_PROVIDER;
  if (sound_engine().set_3d_provider(default_3d_provider_name().c_str())) return true;
  core_fatal_message(true, "Failed to initialise 3D audio!\n");
  return false;
}

// Steps 9 to 17; false when start-up must go to shut-down.
bool start_services() {
  trace("window");
  if (injected(STARTUP_STEP_WINDOW) || !display_create_window_with_splash(WINDOW_TITLE, nullptr)) {
    state.generic_failure = 1;
    return false;
  }
  state.window_started = 1;

  trace("library");
  if (injected(STARTUP_STEP_LIBRARY) ||
      !core_library_init(main_loop_mouse_callback, main_loop_key_callback, main_loop_character_callback)) {
    state.generic_failure = 1;
    return false;
  }
  state.library_started = 1;

  trace("input");
  if (injected(STARTUP_STEP_INPUT) || !input_init(main_loop_input_callback)) {
    show_shared_text(SHARED_TEXT_INPUT_OR_DISPLAY_FAILED);
    return false;
  }
  wait_for_input_devices();
  state.input_started = 1;

  if (!start_sound()) return false;

  trace("display");
  if (injected(STARTUP_STEP_DISPLAY) || !display_create(main_loop_device_restored, main_loop_device_lost, true)) {
    show_shared_text(SHARED_TEXT_INPUT_OR_DISPLAY_FAILED);
    return false;
  }
  state.display_started = 1;

  trace("display manager");
  const PLAYER_PREFERENCES& preferences = player_preferences;
  if (injected(STARTUP_STEP_DISPLAY_MANAGER) ||
      !display_manager().init(preferences.strategy_width, preferences.strategy_height,
                              preferences.strategy_32_bit)) {
    show_shared_text(SHARED_TEXT_INPUT_OR_DISPLAY_FAILED);
    return false;
  }
  display_settings_init();
  fp_control();

  trace("splash");
  full_screen_image().show(resolve_data_file_path("menu/splash.tga"), 1.5f);
  present_full_screen_image();

  trace("math tables");
  debug_lines().frame_step_seconds = get_frame_step_seconds;
  build_math_tables();
  fp_control();
  return true;
}

// ---------------------------------------------------------------------------
// Start modes.

bool load_databases() {
  trace("databases");
  if (load_all_databases()) return true;
  log_write("Loading the databases failed; the program ends\n");
  return false;
}

void run_sprite_script_file() {
  int32_t line_count = 0;
  {
    SCRIPT_READER counter(UNISTRING("sprite_script.txt"), 0);
    if (counter.data() != nullptr) {
      if (!counter.at_line_end()) line_count = 1;
      while (counter.next_line()) ++line_count;
    }
  }
  SCRIPT_READER reader(UNISTRING("sprite_script.txt"), 0);
  if (reader.data() == nullptr) return;
  bool on_line = !reader.at_line_end() || reader.next_line();
  RTM_HANDLER& movie = rtm_handler();
  for (int32_t line = 1; on_line; ++line) {
    log_write("%d of %d\n", static_cast<int>(line), static_cast<int>(line_count));
    SPRITE_JOB job;
    job.flag = 1;
    job.second_flag = true;
    job.model_name = reader.read_word_and_advance();
    job.faction = faction_index_from_name(reader.read_word_and_advance());
    if (reader.is_keyword("sprite_root")) {
      job.sprite_root = true;
      reader.next_token();
    }
    if (reader.is_keyword("fov")) {
      reader.next_token();
      job.field_of_view = static_cast<float>(reader.read_float());
      reader.next_token();
    }
    const char* text = reader.read_rest_of_line();
    job.text = text != nullptr ? text : "";
    movie.set_sprite_job(job);
    movie.open();
    movie.acquire_display_resources();
    movie.release_display_resources();
    movie.close();
    on_line = reader.next_line();
  }
}

// Slot records made empty and reset with no faction sets.
void clear_slots(GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) slots[i].clear();
  GAME_SETUP_SLOT::reset_all(slots, FACTION_SET(), FACTION_SET());
}

// A named battle or campaign: the local faction and the slot sets.
bool start_named_game(bool battle) {
  GAME_SETUP setup;
  setup.set_up_by_name("", start_name, battle, false, true);
  if (setup.valid == 0) {
    const UNISTRING name(start_name);
    const char* reason = "its description could not be read";
    UNISTRING description;
    if (!is_plain_map_name(name)) {
      reason = "the name is not a plain folder name";
    } else {
      description = battle ? battle_description_path(name) : campaign_description_path(name);
      if (!file_is_readable_wide(description)) reason = "there is no file";
    }
    log_write("%s \"%s\" could not be set up: %s%s%s\n", battle ? "Battle" : "Campaign", start_name, reason,
              description.length() != 0 ? " " : "", description.length() != 0 ? unistring_to_narrow(description) : "");
    state.startup_failed = 1;
    return false;
  }
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  clear_slots(slots);
  const int32_t game_mode = front_end_game_mode();
  int32_t local = player_preferences.preferred_faction;
  if (local == 21) local = setup.playable_factions.first();
  if (!battle && game_mode != 0) local = 0;
  FACTION_SET used = setup.playable_factions;
  FACTION_SET human(local);
  if (ai_everywhere != 0) {
    human = FACTION_SET();
  } else if (!battle && game_mode == 1) {
    used.bits = setup.playable_factions.bits | setup.other_factions.bits;
    human = used;
  } else if (game_mode == 2) {
    human = setup.other_factions;
  }
  GAME_SETUP_SLOT::reset_all(slots, used, human);
  const int32_t local_slot = GAME_SETUP_SLOT::slot_of_faction(slots, local);
  return start_new_game(setup, slots, local_slot, program_check_log_settings, 0, nullptr);
}

bool start_quick_battle() {
  int32_t faction = 21;
  const char* value = command_line_find("quick_battle");
  if (value != nullptr && value[0] != '\0') {
    char name[FACTION_NAME_LIMIT + 1];
    int32_t length = 0;
    while (value[length] != '\0' && value[length] != ' ' && value[length] != '\t' && length < FACTION_NAME_LIMIT) {
      name[length] = value[length];
      ++length;
    }
    name[length] = '\0';
    faction = faction_index_from_name(name);
  }
  if (!load_databases()) return false;
  custom_battle_make_quick_battle(faction);
  if (custom_battle_validate() != CUSTOM_BATTLE_READY) {
    log_write("Quick battle: the set-up is not ready\n");
    return false;
  }
  const CUSTOM_BATTLE_SETUP& record = custom_battle_setup();
  GAME_OPTIONS options;
  NETWORK_GAME_SETTINGS values;
  values.map_name = UNISTRING("imperial_campaign");
  values.battle_kind = static_cast<uint32_t>(record.battle_kind);
  NETWORK_GAME_SETTINGS settings;
  settings.set(values);
  GAME_SETUP setup;
  setup.options = options;
  setup.set_up_network_battle(settings, UNISTRING(""));
  if (setup.valid == 0) return false;
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  clear_slots(slots);
  for (int32_t i = 0; i < CUSTOM_BATTLE_SLOTS; ++i) {
    const CUSTOM_BATTLE_SLOT& battle_slot = record.slots[i];
    if (!battle_slot.used) continue;
    slots[i].set_faction(battle_slot.faction);
    slots[i].set_alliance(battle_slot.alliance);
    slots[i].set_battle(battle_slot.army);
  }
  slots[0].set_human(1);
  return start_new_game(setup, slots, 0, program_check_log_settings, 0, nullptr);
}

void run_utility_tasks() {
  if (util_animdb != 0) build_animation_database();
  if (util_sound != 0) build_sound_caches();
  if (util_unit_models != 0) check_unit_models();
  if (util_validate_models != 0) validate_model_database();
}

// The front end: legal screen, intro movies, then the menus.
void start_front_end() {
  constexpr char LEGAL_SCREEN[] = "data/menu/legal.tga";
  if (file_is_readable(LEGAL_SCREEN)) {
    full_screen_image().show(LEGAL_SCREEN, 1.5f);
    present_full_screen_image();
    sys_sleep_milliseconds(LEGAL_SCREEN_WAIT_MS);
  }
  if (multiplayer_start.start_online != 0) {
    set_pending_handler(get_front_end_handler());
    return;
  }
  MOVIE_HANDLER* movies = get_movie_handler();
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_fmv.txt")), 0);
  if (reader.data() != nullptr) {
    bool on_line = !reader.at_line_end() || reader.next_line();
    if (on_line && reader.is_keyword("none")) {
      set_pending_handler(get_front_end_handler());
    } else {
      while (on_line) {
        const bool can_skip = reader.is_keyword("can_skip");
        if (!can_skip && !reader.is_keyword("no_skip")) break;
        reader.next_token();
        movies->add_movie(UNISTRING(reader.read_word()), can_skip ? 1 : 0);
        on_line = reader.next_line();
      }
    }
  } else {
    movies->add_movie(UNISTRING(DEFAULT_LOGO_MOVIE), 1);
    movies->add_movie(UNISTRING(DEFAULT_TITLE_MOVIE), 1);
  }
  movies->set_next(get_front_end_handler(), nullptr, 21, 0);
  set_pending_handler(movies);
}

// The start-mode dispatch; false when the program goes straight to shut-down.
void dispatch_start_mode() {
  trace("start mode");
  state.run_main_loop = false;
  if (run_sprite_script != 0) {
    if (load_databases()) run_sprite_script_file();
  } else if (start_battle != 0) {
    if (load_databases()) state.run_main_loop = start_named_game(true);
  } else if (start_strat != 0) {
    if (load_databases()) state.run_main_loop = start_named_game(false);
  } else if (start_battle_editor != 0) {
    if (load_databases()) {
      BATTLE_EDITOR_START_RECORD record;
      record.map_name = start_name;
      get_battle_editor_handler()->set_start_record(record);
      set_pending_handler(get_battle_editor_handler());
      state.run_main_loop = true;
    }
  } else if (command_line_find("quick_battle") != nullptr) {
    state.run_main_loop = start_quick_battle();
  } else if (util_mode != 0) {
    if (load_databases()) run_utility_tasks();
  } else {
    if (load_databases()) {
      start_front_end();
      state.run_main_loop = true;
    }
  }
}

// ---------------------------------------------------------------------------
// Shut-down, each step only when its start-up step ran.

void shut_down() {
  if (state.generic_failure != 0) {
    trace("stop failure box");
    show_shared_text(SHARED_TEXT_STARTUP_FAILED);
  }
  trace("stop mutex");
  sys_instance_lock_release(state.instance_mutex);
  state.instance_mutex = nullptr;
  trace("stop game and databases");
  end_current_game();
  unload_all_databases();
  front_end_flow_shutdown();
  menu_base_shutdown();
  trace("stop base packs");
  dispose_pack_list(state.mounted_packs);
  state.mounted_packs = nullptr;
  trace("stop math tables");
  free_math_tables();
  if (state.display_started != 0) {
    trace("stop display");
    display_destroy();
    state.display_started = 0;
  }
  if (state.sound_started != 0) {
    trace("stop sound");
    if (no_audio == 0) {
      sound_engine().shutdown();
      release_sound_database();
    }
    state.sound_started = 0;
  }
  if (state.input_started != 0) {
    trace("stop input");
    input_disable_pad(INPUT_KEYBOARD_PAD);
    input_shutdown();
    state.input_started = 0;
  }
  if (state.library_started != 0) {
    trace("stop library");
    core_library_shutdown();
    state.library_started = 0;
  }
  if (state.window_started != 0) {
    trace("stop window");
    if (data_error_reported() && show_errors != 0) core_fatal_message(true, "%s", data_error_text());
    display_destroy_window();
    state.window_started = 0;
  }
  trace("stop pools");
  fixed_size_pool_registry_destroy();
  trace("stop battle packs");
  dispose_pack_list(state.battle_open_packs);
  state.battle_open_packs = nullptr;
  dispose_pack_list(state.battle_packs);
  state.battle_packs = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

int32_t win_main(const char* process_command_line, const char* arguments) {
  record_main_thread();
  unistring_pool_compact_and_resize(STRING_POOL_BYTES);
  detect_hardware_and_choose_settings();

  std::memset(command_line_text, 0, sizeof command_line_text);
  {
    UNISTRING wide(process_command_line != nullptr ? process_command_line : "");
    if (wide.length() > COMMAND_LINE_TEXT_LIMIT) wide.truncate(COMMAND_LINE_TEXT_LIMIT);
    for (int i = 0; i < wide.length(); ++i) command_line_text[i] = static_cast<char>(wide.char_at(i) & 0xFF);
  }

  if (arguments != nullptr && arguments[0] != '\0' && command_line_parse(arguments) == 0) {
    log_write("The command line is too long for the option store\n");
    return 1;
  }
  if (!parse_command_line_options()) return 1;

  if (fp_exception_mode == 2 || fp_exception_mode == 3) {
    report_fatal_fp_exceptions = fp_exception_mode == 2 ? 1 : 0;
    return run_with_fp_exception_filter();
  }
  return game_main();
}

int32_t game_main() {
  fp_control();
  char shown[COMMAND_LINE_TEXT_LIMIT + 1];
  log_write("Valdrec starting: %s\n", command_line_for_log(command_line_text, shown, sizeof shown));
  log_ignored_options();
  if (!data_folder_present()) {
    log_write("Valdrec ended after an error\n");
    return 1;
  }
  check_mod_folder();
  mount_packs();
  load_language();
  fill_program_path();

  if (!take_instance_mutex()) {
    menu_base_shutdown();
    release_string_tables();
    dispose_pack_list(state.mounted_packs);
    state.mounted_packs = nullptr;
    dispose_pack_list(state.battle_open_packs);
    state.battle_open_packs = nullptr;
    dispose_pack_list(state.battle_packs);
    state.battle_packs = nullptr;
    sys_instance_lock_release(state.instance_mutex);
    state.instance_mutex = nullptr;
    return 0;
  }

  if (start_services()) {
    dispatch_start_mode();
    if (state.game_init_pack != nullptr) {
      pack_unmount(state.game_init_pack);
      state.game_init_pack = nullptr;
    }
    if (state.run_main_loop) {
      trace("main loop");
      log_write("Main loop running\n");
      set_rendering_suspended(false);
      main_loop();
    }
  } else {
    state.startup_failed = 1;
    if (state.game_init_pack != nullptr) {
      pack_unmount(state.game_init_pack);
      state.game_init_pack = nullptr;
    }
  }
  shut_down();
  const bool failed = state.startup_failed != 0 || database_load_failed != 0 || data_error_reported();
  log_write("Valdrec ended%s\n", failed ? " after an error" : "");
  return failed ? 1 : 0;
}

const char* get_program_path() { return program_path; }

void present_full_screen_image() {
  DISPLAY_MANAGER& manager = display_manager();
  manager.frame_hook = 0;
  manager.reset_lights();
  manager.clear_render_lists();
  manager.set_overlay_image(&full_screen_image());
  for (int32_t frame = 0; frame < 3; ++frame) manager.render_frame();
  manager.set_overlay_image(nullptr);
  full_screen_image().release();
}

std::string command_line_from_arguments(int argc, const char* const* argv, bool with_program) {
  std::string line;
  for (int i = with_program ? 0 : 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    if (!line.empty()) line += ' ';
    const std::string argument = argv[i];
    const bool blank = argument.find_first_of(" \t") != std::string::npos;
    if (!blank || argument.find('"') != std::string::npos) {
      line += argument;
      continue;
    }
    // The value of "-name:value" keeps its blanks inside quotes, as the option
    // grammar reads them; anything else is quoted whole.
    const size_t separator = i > 0 ? argument.find_first_of(":=") : std::string::npos;
    if (separator != std::string::npos && separator < argument.find_first_of(" \t")) {
      line += argument.substr(0, separator + 1) + '"' + argument.substr(separator + 1) + '"';
    } else {
      line += '"' + argument + '"';
    }
  }
  return line;
}

void program_entry_reset() {
  const std::string folder = state.instance_lock_folder;
  const STARTUP_STEP inject = state.inject_failure;
  sys_instance_lock_release(state.instance_mutex);
  dispose_pack_list(state.mounted_packs);
  dispose_pack_list(state.battle_packs);
  dispose_pack_list(state.battle_open_packs);
  if (state.game_init_pack != nullptr) pack_unmount(state.game_init_pack);
  state = PROGRAM_START_STATE{};
  state.instance_lock_folder = folder;
  state.inject_failure = inject;
  std::memset(command_line_text, 0, sizeof command_line_text);
  std::memset(program_path, 0, sizeof program_path);
}
