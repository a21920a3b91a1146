#include "game/shell/shell_options.h"

#include <cstring>

#include "game/util/screen_capture.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"

char default_campaign[SHELL_NAME_SIZE] = "imperial_campaign";
char menu_main_campaign[SHELL_NAME_SIZE] = "imperial_campaign";
char start_name[SHELL_NAME_SIZE] = "imperial_campaign";

uint8_t start_battle = 0;
uint8_t start_strat = 0;
uint8_t start_battle_editor = 0;
uint8_t run_sprite_script = 0;
uint8_t util_mode = 0;

uint8_t util_validate_models = 0;
uint8_t util_unit_models = 0;
uint8_t util_animdb = 0;
uint8_t util_sound = 0;

int32_t fp_exception_mode = 0;

uint8_t no_sw = 0;
uint8_t no_ne = 0;
uint8_t no_tnl = 0;

uint8_t no_movies = 0;
uint8_t no_audio = 0;
uint8_t blank_ui_caches = 0;
uint8_t report_missing_images = 0;
uint8_t enable_editor = 0;
uint8_t bookmark = 0;
uint8_t multirun = 0;
uint8_t show_errors = 0;
uint8_t movie_camera = 0;
uint8_t fbc_flag = 0;
uint8_t& fbc = fbc_flag;
uint8_t movie_camera_torches = 0;
uint8_t capture_video_requested = 0;
uint8_t capture_audio_requested = 0;
uint8_t capture_requested = 0;
uint8_t ai_everywhere = 0;
uint8_t unlock_campaign = 0;
uint8_t output_console_commands = 0;

int32_t ai_enter_battles = 0;
uint8_t replay_comparison = 1;

MULTIPLAYER_START multiplayer_start;

namespace {

const char NAME_TOO_LONG[] = "Can't have a name longer than 256 characters.";
const char UTIL_WITHOUT_TASKS[] = "Must supply options for utility mode.";
const char BATTLE_WITHOUT_NAME[] = "-battle needs the name of a battle: -battle:<name>";

// Every option some part of the program reads (compared without regard to
// case, as the library reads its own); any other is named in the log once
// and otherwise ignored.
const char* const KNOWN_OPTIONS[] = {
    "noostmere", "sw", "ne", "no_tnl", "nm", "na", "blank_ui_caches", "report_missing_images", "util", "fpex",
    "fperr", "fplog", "enable_editor", "bookmark", "mod", "default_campaign", "menu_main_campaign", "multirun",
    "battle", "strat", "battle_ed", "gs_chat_name", "gs_group_room", "gs_game_password", "gs_email",
    "gs_profilenick", "gs_uniquenick", "gs_password", "gs_namespaceid", "gs_lan", "gs_host", "gs_join",
    "sprite_script", "show_err", "no_exit_error", "movie_cam", "fbc", "ai", "unlock_campaign", "output_con_cmds",
    "quick_battle", "snd_provider", "hf_log", "hf_fileopen_log", "force_ip", "raise_network_priority"};

bool same_name_nocase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

const char SECRET_MASK[] = "********";

bool present(const char* name) { return command_line_find(name) != nullptr; }

// Copies text into a 256-byte setting; false (setting unchanged) when it does
// not fit with its terminator.
bool set_name(char* setting, const char* text, size_t length) {
  if (length >= static_cast<size_t>(SHELL_NAME_SIZE)) return false;
  std::memcpy(setting, text, length);
  setting[length] = 0;
  return true;
}

void set_name(char* setting, const char* text) { set_name(setting, text, std::strlen(text)); }

// The length of the part of text before the first of stops (or its end).
size_t span_until(const char* text, const char* stops) { return std::strcspn(text, stops); }

// A battle, campaign or editor map name: a leading double quote is skipped;
// the name runs to the first double quote, tab, '-' or the end. Answers the
// start and the length.
const char* map_name(const char* value, size_t* length) {
  if (*value == '"') ++value;
  *length = span_until(value, "\"\t-");
  return value;
}

// The text between the value's first double quote and the next one (or the
// end); empty without a double quote.
UNISTRING quoted_text(const char* value) {
  const char* open = std::strchr(value, '"');
  if (!open) return UNISTRING();
  const char* text = open + 1;
  return UNISTRING(text, static_cast<int>(span_until(text, "\"")));
}

bool fail(const char* message) {
  report_generic_data_error("Generic Error:\n\n%s", message);
  return false;
}

// "validate_models,unit_models", optionally in double quotes: with flags
// each task's flag is set, without them each word that is no task is named
// in the log.
void read_util_tasks(const char* value, bool flags) {
  const char* p = value;
  if (*p == '"') ++p;
  for (;;) {
    size_t length = span_until(p, ",\"");
    struct TASK {
      const char* word;
      uint8_t* flag;
    };
    static const TASK TASKS[] = {{"validate_models", &util_validate_models},
                                 {"unit_models", &util_unit_models},
                                 {"animdb", &util_animdb},
                                 {"sound", &util_sound}};
    bool known = false;
    for (const TASK& task : TASKS) {
      if (std::strlen(task.word) == length && std::strncmp(p, task.word, length) == 0) {
        if (flags) *task.flag = 1;
        known = true;
      }
    }
    if (!flags && !known) {
      log_write("Unknown utility task \"%.*s\" ignored (the tasks: validate_models, unit_models, animdb, sound)\n",
                static_cast<int>(length), p);
    }
    if (p[length] != ',') break;
    p += length + 1;
  }
}

// Decimal digits up to the first non-digit; false when there are none. Wraps
// rather than overflowing.
bool read_decimal(const char** text, uint32_t* out) {
  const char* p = *text;
  uint32_t value = 0;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<uint32_t>(*p++ - '0');
  *text = p;
  *out = value;
  return true;
}

// "a.b.c.d": false unless all four numbers are there.
bool read_dotted_address(const char* value, uint32_t numbers[4]) {
  const char* p = value;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (*p != '.') return false;
      ++p;
    }
    if (!read_decimal(&p, &numbers[i])) return false;
  }
  return true;
}

// The keywords of movie_cam, separated by ':' up to a blank or the end.
// Words other than the two keywords are ignored.
void read_movie_camera_keywords(const char* value) {
  const char* p = value;
  for (;;) {
    size_t length = span_until(p, ": \t");
    if (length == 13 && std::strncmp(p, "capture_video", length) == 0) {
      capture_video_requested = 1;
      capture_requested = 1;
    } else if (length == 13 && std::strncmp(p, "capture_audio", length) == 0) {
      capture_audio_requested = 1;
      capture_requested = 1;
    }
    if (p[length] != ':') break;
    p += length + 1;
  }
}

void read_ai(const char* value) {
  ai_everywhere = 1;
  ai_enter_battles = 0;
  const size_t keyword_length = 13;
  if (std::strncmp(value, "enter_battles", keyword_length) != 0) return;
  const char* rest = value + keyword_length;
  if (*rest != '=') {
    ai_enter_battles = 1;
    return;
  }
  // text_to_int stops at the first non-digit, so at a ':' or a blank too.
  int32_t number = text_to_int(rest + 1);
  if (number >= 0) ai_enter_battles = number;
}

}  // namespace

void log_ignored_options() {
  for (int32_t i = 0; i < command_line_count(); ++i) {
    const char* name = command_line_name(i);
    bool known = false;
    for (const char* option : KNOWN_OPTIONS) known = known || same_name_nocase(name, option);
    if (!known) log_write("Unknown option -%s ignored\n", name);
  }
  const char* util = command_line_find("util");
  if (util != nullptr && *util != '\0') read_util_tasks(util, false);
}

bool parse_command_line_options() {
  const char* value = nullptr;

  if (!present("noostmere")) {
    set_name(default_campaign, "battlefields");
    set_name(menu_main_campaign, "ostmere");
    set_mod_folder("ostmere");
  }
  if (present("sw")) no_sw = 1;
  if (present("ne")) no_ne = 1;
  if (present("no_tnl")) no_tnl = 1;
  if (present("nm")) no_movies = 1;
  if (present("na")) no_audio = 1;
  if (present("blank_ui_caches")) blank_ui_caches = 1;
  if (present("report_missing_images")) report_missing_images = 1;

  if ((value = command_line_find("util"))) {
    if (!*value) return fail(UTIL_WITHOUT_TASKS);
    util_mode = 1;
    read_util_tasks(value, true);
  }

  if (present("fpex")) fp_exception_mode = 1;
  if (present("fperr")) fp_exception_mode = 2;
  if (present("fplog")) fp_exception_mode = 3;
  if (present("enable_editor")) enable_editor = 1;
  if (present("bookmark")) bookmark = 1;

  if ((value = command_line_find("mod"))) {
    mod_in_force = 0;
    if (!*value || *value == ' ' || *value == '\t') {
      set_name(default_campaign, "imperial_campaign");
      set_name(menu_main_campaign, "imperial_campaign");
      set_mod_folder(nullptr);
    } else {
      // -mod:"my mod" names the folder my mod.
      char folder[MOD_FOLDER_TEXT_SIZE];
      if (!command_line_path_value(value, folder, sizeof folder) || !set_mod_folder(folder)) return fail(NAME_TOO_LONG);
    }
  }

  if ((value = command_line_find("default_campaign"))) {
    size_t length = span_until(value, " \t-");
    if (length >= static_cast<size_t>(SHELL_NAME_SIZE)) return fail(NAME_TOO_LONG);
    if (length > 0) {
      set_name(default_campaign, value, length);
      set_name(menu_main_campaign, value, length);
      mod_in_force = 1;
    }
  }
  if ((value = command_line_find("menu_main_campaign"))) {
    size_t length = span_until(value, " \t-");
    if (length >= static_cast<size_t>(SHELL_NAME_SIZE)) return fail(NAME_TOO_LONG);
    if (length > 0) set_name(menu_main_campaign, value, length);
  }

  if (present("multirun")) multirun = 1;

  struct START_MODE {
    const char* option;
    uint8_t* flag;
  };
  const START_MODE START_MODES[] = {
      {"battle", &start_battle}, {"strat", &start_strat}, {"battle_ed", &start_battle_editor}};
  for (const START_MODE& mode : START_MODES) {
    if (!(value = command_line_find(mode.option))) continue;
    *mode.flag = 1;
    size_t length = 0;
    const char* name = map_name(value, &length);
    if (length >= static_cast<size_t>(SHELL_NAME_SIZE)) return fail(NAME_TOO_LONG);
    if (length == 0 && mode.flag == &start_battle) return fail(BATTLE_WITHOUT_NAME);
    if (length > 0) set_name(start_name, name, length);
  }

  UNISTRING login_name;
  UNISTRING game_password;
  int32_t group_room = 0;
  uint8_t lan = 0;
  if ((value = command_line_find("gs_chat_name"))) login_name = quoted_text(value);
  if ((value = command_line_find("gs_group_room"))) {
    const char* p = *value ? value + 1 : value;
    uint32_t number = 0;
    if (read_decimal(&p, &number)) group_room = static_cast<int32_t>(number);
  }
  if ((value = command_line_find("gs_game_password"))) game_password = quoted_text(value);

  // Each of the five is read only when the one before it is present.
  static const char* const LOGIN_PARTS[] = {"gs_email", "gs_profilenick", "gs_uniquenick", "gs_password",
                                            "gs_namespaceid"};
  UNISTRING parts[5];
  int32_t parts_read = 0;
  while (parts_read < 5 && (value = command_line_find(LOGIN_PARTS[parts_read])))
    parts[parts_read++] = quoted_text(value);
  if (parts_read == 5) {
    login_name = parts[0];
    for (int32_t i = 1; i < 5; ++i) {
      login_name.append_text("\\");
      login_name.append(parts[i]);
    }
  }

  if (present("gs_lan")) lan = 1;
  if (present("gs_host")) {
    multiplayer_start.start_online = 1;
    multiplayer_start.host = 1;
    multiplayer_start.lan = lan;
    multiplayer_start.login_name = login_name;
    multiplayer_start.game_password = game_password;
    multiplayer_start.address = NETWORK_ADDRESS();
    multiplayer_start.group_room = group_room;
    multiplayer_start.value = 0;
  }
  if ((value = command_line_find("gs_join"))) {
    uint32_t numbers[4];
    if (read_dotted_address(value, numbers)) {
      multiplayer_start.start_online = 1;
      multiplayer_start.host = 0;
      multiplayer_start.lan = lan;
      multiplayer_start.login_name = login_name;
      multiplayer_start.game_password = game_password;
      multiplayer_start.address = NETWORK_ADDRESS();
      multiplayer_start.address.set_bytes(static_cast<uint8_t>(numbers[0]), static_cast<uint8_t>(numbers[1]),
                                          static_cast<uint8_t>(numbers[2]), static_cast<uint8_t>(numbers[3]),
                                          0);
      multiplayer_start.group_room = group_room;
      multiplayer_start.value = 0;
    }
  }

  if (present("sprite_script")) run_sprite_script = 1;
  if (present("show_err")) show_errors = 1;
  if (present("no_exit_error")) show_errors = 0;
  if ((value = command_line_find("movie_cam"))) {
    movie_camera = 1;
    fbc_flag = 1;
    movie_camera_torches = 1;
    replay_comparison = 0;
    read_movie_camera_keywords(value);
  }
  if (present("fbc")) fbc_flag = 1;
  capture_back_buffer_option = &fbc_flag;
  if ((value = command_line_find("ai"))) read_ai(value);
  if (present("unlock_campaign")) unlock_campaign = 1;
  if (present("output_con_cmds")) output_console_commands = 1;
  return true;
}

void reset_command_line_options() {
  set_name(default_campaign, "imperial_campaign");
  set_name(menu_main_campaign, "imperial_campaign");
  set_name(start_name, "imperial_campaign");
  set_mod_folder(nullptr);
  uint8_t* const flags[] = {&start_battle,
                            &start_strat,
                            &start_battle_editor,
                            &run_sprite_script,
                            &util_mode,
                            &util_validate_models,
                            &util_unit_models,
                            &util_animdb,
                            &util_sound,
                            &no_sw,
                            &no_ne,
                            &no_tnl,
                            &no_movies,
                            &no_audio,
                            &blank_ui_caches,
                            &report_missing_images,
                            &enable_editor,
                            &bookmark,
                            &multirun,
                            &show_errors,
                            &movie_camera,
                            &fbc_flag,
                            &movie_camera_torches,
                            &capture_video_requested,
                            &capture_audio_requested,
                            &capture_requested,
                            &ai_everywhere,
                            &unlock_campaign,
                            &output_console_commands};
  for (uint8_t* flag : flags) *flag = 0;
  fp_exception_mode = 0;
  ai_enter_battles = 0;
  replay_comparison = 1;
  multiplayer_start = MULTIPLAYER_START();
}

// ---------------------------------------------------------------------------
// Printing the command line without its secrets.

bool is_secret_option(const char* name) {
  if (!name) return false;
  static const char* const SECRETS[] = {"gs_password", "gs_game_password"};
  for (const char* secret : SECRETS) {
    const char* a = name;
    const char* b = secret;
    while (*a && *b) {
      char c = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
      if (c != *b) break;
      ++a;
      ++b;
    }
    if (!*a && !*b) return true;
  }
  return false;
}

const char* option_value_for_log(const char* name, const char* value) {
  return is_secret_option(name) ? SECRET_MASK : value;
}

namespace {

// Bounded copy into the caller's buffer; bytes past its end are dropped.
struct LOG_LINE_WRITER {
  char* out;
  size_t size;
  size_t used;
  void put(char c) {
    if (used + 1 < size) out[used++] = c;
  }
  void put_range(const char* from, const char* to) {
    while (from < to) put(*from++);
  }
  void put_text(const char* text) {
    while (*text) put(*text++);
  }
};

bool blank(char c) { return c == ' ' || c == '\t'; }
bool option_lead(char c) { return c == '-' || c == '/' || c == ':'; }
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

char* command_line_for_log(const char* line, char* out, size_t size) {
  if (!out || size == 0) return out;
  LOG_LINE_WRITER writer{out, size, 0};
  const char* p = line ? line : "";
  // The same walk as the engine's option grammar, so every byte the parser
  // would take as a secret's value is masked; everything else is copied.
  const char* start = p;
  while (blank(*p)) ++p;
  if (option_lead(*p)) ++p;
  writer.put_range(start, p);
  while (*p) {
    char name[64];
    size_t name_length = 0;
    const char* name_start = p;
    auto take = [&](char c) {
      if (name_length + 1 < sizeof name) name[name_length] = c;
      ++name_length;
    };
    if (letter(p[0]) && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) {
      while (*p && !blank(*p)) take(*p++);
    } else if (*p == '"') {
      ++p;
      while (*p && *p != '"') take(*p++);
      if (*p == '"') ++p;
    } else {
      while (*p && *p != ':' && *p != '=' && !blank(*p)) take(*p++);
    }
    name[name_length < sizeof name ? name_length : sizeof name - 1] = 0;
    bool secret = name_length < sizeof name && is_secret_option(name);
    if (*p == '-' || *p == '/' || *p == ':' || *p == '=') ++p;
    writer.put_range(name_start, p);
    const char* value_start = p;
    while (*p && !blank(*p)) {
      if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p == '"') ++p;
      } else {
        ++p;
      }
    }
    if (secret && p > value_start) {
      writer.put_text(SECRET_MASK);
    } else {
      writer.put_range(value_start, p);
    }
    const char* gap = p;
    while (blank(*p)) ++p;
    if (option_lead(*p)) ++p;
    writer.put_range(gap, p);
  }
  out[writer.used] = 0;
  return out;
}
