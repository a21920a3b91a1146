// The shell's command-line options: each option's effect in the table order,
// the name and quoted-text grammars, the two errors, and printing the
// command line without its secrets.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/shell/shell_options.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/core_options.h"

namespace {

class SHELL_OPTIONS : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    command_line_clear();
    reset_command_line_options();
    data_error_reset();
  }
  // Parses line as the program's command line; the result of the parser.
  static bool parse(const char* line) {
    reset();
    command_line_parse(line);
    return parse_command_line_options();
  }
};

std::string narrow(const UNISTRING& text) {
  std::string out;
  for (int i = 0; i < text.length(); ++i) out += static_cast<char>(text.char_at(i));
  return out;
}

}  // namespace

TEST_F(SHELL_OPTIONS, WithoutOptionsTheEditionsModFolderIsInForce) {
  ASSERT_TRUE(parse(""));
  EXPECT_STREQ(mod_folder, "ostmere");
  EXPECT_EQ(mod_in_force, 1);
  EXPECT_EQ(mod_folder_set, 1);
  EXPECT_STREQ(default_campaign, "battlefields");
  EXPECT_STREQ(menu_main_campaign, "ostmere");
  EXPECT_STREQ(start_name, "imperial_campaign");
  EXPECT_EQ(replay_comparison, 1);
  EXPECT_EQ(multiplayer_start.value, 5);
  EXPECT_EQ(multiplayer_start.start_online, 0);

  ASSERT_TRUE(parse("-noostmere"));
  EXPECT_STREQ(mod_folder, ".");
  EXPECT_EQ(mod_in_force, 0);
  EXPECT_STREQ(default_campaign, "imperial_campaign");
  EXPECT_STREQ(menu_main_campaign, "imperial_campaign");
}

TEST_F(SHELL_OPTIONS, EachOptionSetsItsSettingsAndLaterRowsWin) {
  struct CASE {
    const char* line;
    std::function<bool()> holds;
  };
  const CASE cases[] = {
      {"-sw -ne -no_tnl", [] { return no_sw && no_ne && no_tnl; }},
      {"-nm -na", [] { return no_movies && no_audio; }},
      {"-blank_ui_caches -report_missing_images", [] { return blank_ui_caches && report_missing_images; }},
      {"-util:validate_models,animdb,bogus",
       [] { return util_mode && util_validate_models && util_animdb && !util_unit_models && !util_sound; }},
      {"-util:\"unit_models,sound\"",
       [] { return util_mode && util_unit_models && util_sound && !util_animdb; }},
      {"-util:check", [] { return util_mode && !util_validate_models && !util_unit_models; }},
      {"-fpex", [] { return fp_exception_mode == 1; }},
      {"-fperr", [] { return fp_exception_mode == 2; }},
      {"-fplog -fpex", [] { return fp_exception_mode == 3; }},  // the later row wins
      {"-enable_editor -bookmark -multirun", [] { return enable_editor && bookmark && multirun; }},
      {"-mod:my_mod",
       [] {
         return std::string(mod_folder) == "my_mod" && mod_in_force &&
                std::string(default_campaign) == "battlefields";
       }},
      {"-mod:\"my mod\"", [] { return std::string(mod_folder) == "my mod" && mod_in_force; }},
      {"-mod:\"a\"b\"", [] { return std::string(mod_folder) == "a\"b"; }},  // one pair only
      {"-mod",
       [] {
         return std::string(mod_folder) == "." && !mod_in_force &&
                std::string(default_campaign) == "imperial_campaign" &&
                std::string(menu_main_campaign) == "imperial_campaign";
       }},
      {"-mod -default_campaign:rebellion",
       [] {
         return mod_in_force && std::string(mod_folder) == "." &&
                std::string(default_campaign) == "rebellion" &&
                std::string(menu_main_campaign) == "rebellion";
       }},
      {"-noostmere -menu_main_campaign:alps-x",
       [] {
         return std::string(menu_main_campaign) == "alps" &&
                std::string(default_campaign) == "imperial_campaign";
       }},
      {"-battle:\"Siege of Kesh\"",
       [] { return start_battle && std::string(start_name) == "Siege of Kesh"; }},
      {"-battle:river-crossing", [] { return start_battle && std::string(start_name) == "river"; }},
      {"-strat", [] { return start_strat && std::string(start_name) == "imperial_campaign"; }},
      {"-battle_ed:coast", [] { return start_battle_editor && std::string(start_name) == "coast"; }},
      {"-sprite_script", [] { return run_sprite_script == 1; }},
      {"-show_err", [] { return show_errors == 1; }},
      {"-show_err -no_exit_error", [] { return show_errors == 0; }},
      {"-movie_cam",
       [] {
         return movie_camera && fbc_flag && fbc && movie_camera_torches && !replay_comparison &&
                !capture_requested;
       }},
      {"-movie_cam:capture_video:capture_audio:other",
       [] { return capture_video_requested && capture_audio_requested && capture_requested; }},
      {"-movie_cam:capture_audio",
       [] { return capture_audio_requested && capture_requested && !capture_video_requested; }},
      {"-fbc", [] { return fbc_flag && !movie_camera && replay_comparison; }},
      {"-ai", [] { return ai_everywhere && ai_enter_battles == 0; }},
      {"-ai:enter_battles", [] { return ai_everywhere && ai_enter_battles == 1; }},
      {"-ai:enter_battles=7", [] { return ai_enter_battles == 7; }},
      {"-ai:enter_battles=-3", [] { return ai_everywhere && ai_enter_battles == 0; }},
      {"-unlock_campaign -output_con_cmds", [] { return unlock_campaign && output_console_commands; }},
  };
  for (const CASE& c : cases) {
    ASSERT_TRUE(parse(c.line)) << c.line;
    EXPECT_TRUE(c.holds()) << c.line;
    EXPECT_FALSE(data_error_reported()) << c.line;
  }
}

TEST_F(SHELL_OPTIONS, MultiplayerStartFromHostAndJoin) {
  ASSERT_TRUE(
      parse("-gs_chat_name:\"Marcus Tullius\" -gs_group_room:#42x -gs_game_password:\"open sesame\" -gs_lan "
            "-gs_host"));
  EXPECT_EQ(multiplayer_start.start_online, 1);
  EXPECT_EQ(multiplayer_start.host, 1);
  EXPECT_EQ(multiplayer_start.lan, 1);
  EXPECT_EQ(narrow(multiplayer_start.login_name), "Marcus Tullius");
  EXPECT_EQ(narrow(multiplayer_start.game_password), "open sesame");
  EXPECT_EQ(multiplayer_start.group_room, 42);
  EXPECT_EQ(multiplayer_start.value, 0);
  EXPECT_TRUE(multiplayer_start.address.is_none());

  ASSERT_TRUE(parse("-gs_chat_name:Marcus -gs_join:192.168.1.20"));
  EXPECT_EQ(multiplayer_start.start_online, 1);
  EXPECT_EQ(multiplayer_start.host, 0);
  EXPECT_EQ(multiplayer_start.lan, 0);
  EXPECT_EQ(narrow(multiplayer_start.login_name), "");  // no double quotes: empty
  EXPECT_EQ(multiplayer_start.address.octet(0), 192u);
  EXPECT_EQ(multiplayer_start.address.octet(3), 20u);
  EXPECT_EQ(multiplayer_start.address.get_port(), 0);

  for (const char* partial : {"-gs_join:10.0", "-gs_join:10.0.0", "-gs_join:10.0.0.x", "-gs_join"}) {
    ASSERT_TRUE(parse(partial));
    EXPECT_EQ(multiplayer_start.start_online, 0) << partial;
    EXPECT_EQ(multiplayer_start.value, 5) << partial;
  }
}

TEST_F(SHELL_OPTIONS, TheFiveLogInPartsJoinOnlyWhenAllArePresent) {
  ASSERT_TRUE(
      parse("-gs_chat_name:\"chat\" -gs_email:\"e@x\" -gs_profilenick:\"p\" -gs_uniquenick:\"u\" "
            "-gs_password:\"pw\" -gs_namespaceid:\"1\" -gs_host"));
  EXPECT_EQ(narrow(multiplayer_start.login_name), "e@x\\p\\u\\pw\\1");
  // A gap in the chain: the chat name stays.
  ASSERT_TRUE(
      parse("-gs_chat_name:\"chat\" -gs_email:\"e@x\" -gs_uniquenick:\"u\" -gs_password:\"pw\" "
            "-gs_namespaceid:\"1\" -gs_host"));
  EXPECT_EQ(narrow(multiplayer_start.login_name), "chat");
}

TEST_F(SHELL_OPTIONS, ErrorsStopTheParseWithTheirTexts) {
  EXPECT_FALSE(parse("-util"));
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nMust supply options for utility mode.");
  for (const char* line : {"-battle:", "-battle", "-battle:\"\""}) {
    EXPECT_FALSE(parse(line)) << line;
    EXPECT_STREQ(data_error_text(), "Generic Error:\n\n-battle needs the name of a battle: -battle:<name>") << line;
  }

  const std::string long_name(256, 'n');
  const std::string just_fits(255, 'n');
  for (const char* option :
       {"mod", "default_campaign", "menu_main_campaign", "battle", "strat", "battle_ed"}) {
    std::string line = std::string("-") + option + ":" + long_name;
    EXPECT_FALSE(parse(line.c_str())) << option;
    EXPECT_STREQ(data_error_text(), "Generic Error:\n\nCan't have a name longer than 256 characters.")
        << option;
    line = std::string("-") + option + ":" + just_fits;
    EXPECT_TRUE(parse(line.c_str())) << option;
  }
  ASSERT_TRUE(parse(("-noostmere -battle:" + just_fits).c_str()));
  EXPECT_EQ(std::string(start_name), just_fits);
}

TEST_F(SHELL_OPTIONS, TheCommandLineIsPrintedWithoutItsSecrets) {
  struct CASE {
    const char* line;
    const char* printed;
  };
  const CASE cases[] = {
      {"valdrec -gs_password:hunter2 -show_err", "valdrec -gs_password:******** -show_err"},
      {"-gs_game_password=\"two words\" -gs_host", "-gs_game_password=******** -gs_host"},
      {"/GS_PASSWORD:x", "/GS_PASSWORD:********"},
      {"-\"gs_password\":secret", "-\"gs_password\":********"},
      {"-gs_password -na", "-gs_password -na"},  // no value, nothing to hide
      {"-gs_passwords:visible -mod:m", "-gs_passwords:visible -mod:m"},
      {"  -gs_chat_name:\"Marcus\"  -gs_password:\"a b\"c",
       "  -gs_chat_name:\"Marcus\"  -gs_password:********"},
      {"", ""},
  };
  for (const CASE& c : cases) {
    char out[256];
    EXPECT_STREQ(command_line_for_log(c.line, out, sizeof out), c.printed) << c.line;
  }
  // A small buffer is cut, never overrun, and the secret stays hidden.
  char small[20];
  EXPECT_STREQ(command_line_for_log("-gs_password:topsecretvalue", small, sizeof small),
               "-gs_password:******");
  EXPECT_TRUE(is_secret_option("gs_game_password"));
  EXPECT_FALSE(is_secret_option("gs_chat_name"));
  EXPECT_STREQ(option_value_for_log("gs_password", "hunter2"), "********");
  EXPECT_STREQ(option_value_for_log("mod", "my_mod"), "my_mod");
}
