// Program start-up and shut-down: fault injection at every step unwinds
// exactly what started, in order; the second copy; the 3D provider fallback;
// options and data errors; the start modes.
#include "game/shell/program_entry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

#include "game/devtools/devtools_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/sky_weather/full_screen_image_stand_in.h"
#include "game/editors/battle_editor_stand_in.h"
#include "game/front_end/front_end_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/shell/database_loader.h"
#include "game/shell/main_loop.h"
#include "game/shell/movie_handler.h"
#include "game/shell/shell_options.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/sound/sound_stand_in.h"
#include "game/util/display_surfaces.h"
#include "game/util/tests/screen_grabs.h"
#include "game/util/text/data_error.h"
#include "platform/gfx/gfx_device.h"
#include "platform/sys/sys_instance_lock.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_window.h"
#include "zi_dudi/input/input.h"

namespace {

using LINES = std::vector<std::string>;

const LINES START = {"packs", "battle packs", "language", "mutex"};

LINES joined(std::initializer_list<LINES> parts) {
  LINES all;
  for (const LINES& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The sample's shared texts 369 to 371.
const char INPUT_OR_DISPLAY_FAILED[] =
    "Valdrec could not start its input devices or its display.\nCheck your graphics driver and try again.";
const char ALREADY_RUNNING[] = "Valdrec is already running.";
const char STARTUP_FAILED[] = "Valdrec could not start. The log file names the step that failed.";

class ProgramEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    win_use_recording_backend(true);
    win_recorded_message_boxes_clear();
    folder.copy_sample_data();
    clean();
    program_start.instance_lock_folder = folder.path;
    std::filesystem::create_directories(std::filesystem::path(folder.path) / "data");  // a game folder
  }
  void TearDown() override {
    program_start.inject_failure = STARTUP_STEP_NONE;
    clean();
    program_start.instance_lock_folder.clear();
    win_use_recording_backend(false);
  }
  static void clean() {
    win_recorded_message_boxes_clear();
    program_entry_reset();
    command_line_clear();
    reset_command_line_options();
    main_loop_reset();
    display_manager_reset();
    sound_reset();
    player_preferences_reset();
    front_end_state_reset();
    release_string_tables();
    data_error_reset();
    database_load_failed = 0;
    database_load_reset_test_hooks();
    get_movie_handler()->close();
    get_movie_handler()->set_next(nullptr, nullptr, 21, 0);
    log_reset();
  }
  // Parses the options as win_main does and runs game_main.
  static int32_t run(const char* arguments) {
    command_line_clear();
    reset_command_line_options();
    if (arguments[0] != '\0') command_line_parse(arguments);
    if (!parse_command_line_options()) return -100;
    return game_main();
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const WIN_RECORDED_BOX& box : win_recorded_message_boxes()) texts.push_back(box.text);
    return texts;
  }
  SHELL_TEST_FOLDER folder;
};

TEST_F(ProgramEntry, FaultAtEachStepUnwindsExactlyWhatStarted) {
  const LINES stop_common = {"stop mutex", "stop game and databases", "stop base packs", "stop math tables"};
  const LINES stop_end = {"stop pools", "stop battle packs"};
  struct CASE {
    STARTUP_STEP step;
    LINES started;      // start-up steps after the common start
    LINES stopped;      // shut-down steps between the common ones and the end
    const char* box;    // the one message box
    bool failure_box;   // shown first at shut-down (the generic failure)
  };
  const CASE cases[] = {
      {STARTUP_STEP_WINDOW, {"window"}, {}, STARTUP_FAILED, true},
      {STARTUP_STEP_LIBRARY, {"window", "library"}, {"stop window"}, STARTUP_FAILED, true},
      {STARTUP_STEP_INPUT, {"window", "library", "input"}, {"stop library", "stop window"}, INPUT_OR_DISPLAY_FAILED, false},
      {STARTUP_STEP_SOUND,
       {"window", "library", "input", "sound"},
       {"stop input", "stop library", "stop window"},
       STARTUP_FAILED,
       true},
      {STARTUP_STEP_DISPLAY,
       {"window", "library", "input", "sound", "3d provider", "display"},
       {"stop sound", "stop input", "stop library", "stop window"},
       INPUT_OR_DISPLAY_FAILED,
       false},
      {STARTUP_STEP_DISPLAY_MANAGER,
       {"window", "library", "input", "sound", "3d provider", "display", "display manager"},
       {"stop display", "stop sound", "stop input", "stop library", "stop window"},
       INPUT_OR_DISPLAY_FAILED,
       false},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.step);
    clean();
    win_recorded_message_boxes_clear();
    program_start.inject_failure = test.step;
    EXPECT_EQ(run(""), 1);
    const LINES failure_box = test.failure_box ? LINES{"stop failure box"} : LINES{};
    EXPECT_EQ(program_start.trace,
              joined({START, test.started, failure_box, stop_common, test.stopped, stop_end}));
    EXPECT_EQ(box_texts(), std::vector<std::string>{test.box});
    // Every flag is down again and nothing is left running.
    EXPECT_EQ(program_start.window_started | program_start.library_started | program_start.input_started |
                  program_start.sound_started | program_start.display_started,
              0);
    EXPECT_EQ(display_main_window, nullptr);
    EXPECT_EQ(display_direct3d, nullptr);
    EXPECT_FALSE(sound_engine().initialised);
    EXPECT_EQ(input_key_name(29).length(), 0);  // no keyboard device left
    EXPECT_EQ(input_get_mouse_state().buttons, 0);
    EXPECT_EQ(program_start.battle_packs, nullptr);
    EXPECT_EQ(program_start.mounted_packs, nullptr);
  }
}

TEST_F(ProgramEntry, UtilityRunLoadsEveryDatabaseAndEndsCleanly) {
  EXPECT_EQ(run("-util:check -na"), 0);
  const LINES expected = joined({START,
                                 {"window", "library", "input", "sound", "display", "display manager", "splash",
                                  "math tables", "start mode", "databases", "stop mutex", "stop game and databases",
                                  "stop base packs", "stop math tables", "stop display", "stop sound", "stop input",
                                  "stop library", "stop window", "stop pools", "stop battle packs"}});
  EXPECT_EQ(program_start.trace, expected);
  EXPECT_TRUE(box_texts().empty());
  // With na no sound engine started, and none was shut down.
  EXPECT_EQ(sound_engine().init_count, 0);
  EXPECT_EQ(sound_engine().shutdown_count, 0);
  EXPECT_EQ(front_end_state.current_language, 1);
  EXPECT_EQ(full_screen_image().file_name, "data/menu/splash.tga");
  EXPECT_GE(display_manager().frames_rendered, 3);
}

// On the GL device the splash frames show the sample's splash picture over
// the whole screen; each is grabbed as it is presented (screens/ keeps one).
TEST_F(ProgramEntry, StartUpOnGlShowsTheSplashPicture) {
  gfx_select_backend(GFX_BACKEND_EGL);
  std::vector<SCREEN> splash_frames;
  display_manager().after_frame = [&splash_frames] {
    if (display_manager().overlay_image == nullptr) return;
    SURFACE_PTR grab;
    grab.grab_screen();
    splash_frames.push_back(screens_read_surface(grab.get()));
  };
  const int32_t result = run("-util:check -na");
  gfx_select_backend(GFX_BACKEND_AUTOMATIC);
  if (result != 0 && splash_frames.empty()) GTEST_SKIP() << "no EGL OpenGL 3.3 here";
  EXPECT_EQ(result, 0);
  ASSERT_EQ(splash_frames.size(), 3u);
  const SCREEN& last = splash_frames.back();
  screens_write_png("ProgramEntry.StartUpOnGlShowsTheSplashPicture", last);
  const SCREEN wanted = splash_scaled_to(static_cast<uint32_t>(last.width), static_cast<uint32_t>(last.height));
  const int32_t off = pixels_off(wanted, last, 24);
  EXPECT_GE(off, 0);
  EXPECT_LE(off, last.width * last.height / 50);
}

// The running program on the GL device: with the display manager's
// debug_text_on byte set, the frames of the main loop carry the display
// library's frame statistics at the top left in the built-in font; with it
// clear the picture stays black. The front end runs until the fifth frame
// after the splash, which is grabbed as presented (screens/ keeps both).
TEST_F(ProgramEntry, StatisticsOverlayOnGlFollowsTheDebugTextByte) {
  for (const uint8_t on : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(static_cast<int>(on));
    clean();
    program_start.instance_lock_folder = folder.path;
    display_manager().debug_text_on = on;
    SCREEN grabbed;
    int32_t loop_frames = 0;
    display_manager().after_frame = [&grabbed, &loop_frames] {
      if (display_manager().overlay_image != nullptr) return;  // a splash frame
      // The loop sleeps out each pass, so the frames lie at least 10 ms
      // apart and the text is laid out well before the fifth.
      if (++loop_frames < 5) return;
      grabbed = screens_grab_front_buffer();
      request_quit();
    };
    gfx_select_backend(GFX_BACKEND_EGL);
    const int32_t result = run("-na");
    gfx_select_backend(GFX_BACKEND_AUTOMATIC);
    if (result != 0 && loop_frames == 0) GTEST_SKIP() << "no EGL OpenGL 3.3 here";
    EXPECT_EQ(result, 0);
    ASSERT_EQ(loop_frames, 5);
    ASSERT_GT(grabbed.width, 0);
    screens_write_png(on != 0 ? "ProgramEntry.StatisticsOverlayOn" : "ProgramEntry.StatisticsOverlayOff", grabbed);
    const STATISTICS_PIXELS lit = screens_count_statistics_pixels(grabbed);
    if (on != 0) {
      EXPECT_GT(lit.in_overlay, 200);
    } else {
      EXPECT_EQ(lit.in_overlay, 0);
    }
    EXPECT_EQ(lit.below, 0);
  }
}

TEST_F(ProgramEntry, SecondCopyIsRefusedWithoutMultirun) {
  bool existed = false;
  SYS_INSTANCE_LOCK* first =
      sys_instance_lock_create(INSTANCE_MUTEX_NAME, program_start.instance_lock_folder.c_str(), &existed);
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(existed);

  EXPECT_EQ(run("-util:check -na"), 0);
  EXPECT_EQ(program_start.trace, START);
  EXPECT_EQ(box_texts(), std::vector<std::string>{ALREADY_RUNNING});
  EXPECT_EQ(program_start.battle_packs, nullptr);
  // The first copy keeps its lock.
  EXPECT_TRUE(sys_instance_lock_owned(first));

  clean();
  win_recorded_message_boxes_clear();
  program_start.instance_lock_folder = folder.path;
  EXPECT_EQ(run("-util:check -na -multirun"), 0);
  EXPECT_TRUE(box_texts().empty());
  EXPECT_EQ(program_start.trace.back(), "stop battle packs");
  sys_instance_lock_release(first);
}

TEST_F(ProgramEntry, ThreeDProviderFallsBackToTheDefaultThenFails) {
  sound_set_available_providers({SOUND_DEFAULT_3D_PROVIDER, "Dolby Surround"});
  EXPECT_EQ(run("-util:check -snd_provider:\"Dolby Surround\""), 0);
  EXPECT_EQ(sound_engine().shutdown_count, 1);
  EXPECT_EQ(default_3d_provider_name(), "Dolby Surround");

  clean();
  program_start.instance_lock_folder = folder.path;
  EXPECT_EQ(run("-util:check -snd_provider:Nonexistent"), 0);
  EXPECT_EQ(default_3d_provider_name(), SOUND_DEFAULT_3D_PROVIDER);
  EXPECT_TRUE(box_texts().empty());

  clean();
  program_start.instance_lock_folder = folder.path;
  sound_set_available_providers({});
  EXPECT_EQ(run("-util:check"), 1);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Failed to initialise 3D audio!\n"});
  // The engine had started: shut-down stops it; the display never started.
  EXPECT_EQ(sound_engine().shutdown_count, 1);
  const LINES& trace = program_start.trace;
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "display"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "stop sound"), 1);
}

TEST_F(ProgramEntry, RefusedOptionsEndBeforeAnythingStarts) {
  EXPECT_EQ(win_main("valdrec -util", "-util"), 1);
  EXPECT_TRUE(program_start.trace.empty());
  EXPECT_TRUE(data_error_reported());
}

TEST_F(ProgramEntry, DataErrorWhileLoadingIsShownOnlyWithShowErr) {
  database_load_inject_failure(23, 0);
  EXPECT_EQ(run("-na"), 1);
  EXPECT_TRUE(box_texts().empty());
  EXPECT_EQ(std::count(program_start.trace.begin(), program_start.trace.end(), "main loop"), 0);

  clean();
  program_start.instance_lock_folder = folder.path;
  database_load_inject_failure(23, 0);
  EXPECT_EQ(run("-na -show_err"), 1);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0].rfind("Generic Error:", 0), 0u) << box_texts()[0];

  clean();
  program_start.instance_lock_folder = folder.path;
  database_load_inject_failure(23, 0);
  EXPECT_EQ(run("-na -show_err -no_exit_error"), 1);
  EXPECT_TRUE(box_texts().empty());
}

// The front-end handler as the run's load step 2 sees it: the front-end
// block is built by step 1 and taken down again at shut-down, so the tests
// compare with the handler of the run rather than with the accessor after it.
HANDLER* front_end_handler_of_run = nullptr;
bool note_front_end_handler() {
  front_end_handler_of_run = get_front_end_handler();
  return true;
}

bool fails_without_stopping() {
  report_generic_data_error("Generic Error:\n\n%s", "beliefs are broken\n");
  return false;
}

TEST_F(ProgramEntry, NonStoppingDataErrorEndsTheMainLoopBeforeAnyHandlerOpens) {
  // Step 11 (beliefs) reports its error and the load goes on; the front
  // end's movie handler is pending but never opens, and the loop ends at its
  // next pass with the error text in the log.
  database_load_replace_part(11, 0, fails_without_stopping);
  database_load_replace_part(2, 0, note_front_end_handler);
  front_end_handler_of_run = nullptr;
  EXPECT_EQ(run("-na -hf_log:run.log"), 1);
  EXPECT_EQ(std::count(program_start.trace.begin(), program_start.trace.end(), "main loop"), 1);
  ASSERT_NE(front_end_handler_of_run, nullptr);
  EXPECT_EQ(get_movie_handler()->next_handler, front_end_handler_of_run);
  EXPECT_EQ(get_front_end_handler(), nullptr);  // the block went with the databases
  EXPECT_EQ(front_end_state.front_end_updates, 0);
  log_reset();
  const std::vector<uint8_t> log = folder.read("run.log");
  const std::string text(log.begin(), log.end());
  EXPECT_NE(text.find("beliefs are broken"), std::string::npos);
}

TEST_F(ProgramEntry, FrontEndQueuesIntroMoviesAndRunsUntilQuit) {
  win_post_quit(0);
  database_load_replace_part(2, 0, note_front_end_handler);
  front_end_handler_of_run = nullptr;
  EXPECT_EQ(run("-na"), 0);
  // No "descr_fmv.txt": the two default movies, both skippable; the movie
  // handler then leads to the front end.
  MOVIE_HANDLER* movies = get_movie_handler();
  ASSERT_NE(front_end_handler_of_run, nullptr);
  EXPECT_EQ(movies->next_handler, front_end_handler_of_run);
  EXPECT_EQ(movies->next_value, 21);
  EXPECT_EQ(program_start.trace.back(), "stop battle packs");

  // A list of movies, read until the first line of another kind.
  clean();
  program_start.instance_lock_folder = folder.path;
  movies->close();
  folder.write_text("data/descr_fmv.txt",
                    "can_skip data/fmv/one.wmv\nno_skip data/fmv/two.wmv\nsomething else\ncan_skip three.wmv\n");
  // A data error that does not stop the load keeps the movie handler from
  // opening, so its close does not empty the queue read.
  database_load_replace_part(11, 0, fails_without_stopping);
  EXPECT_EQ(run("-na"), 1);
  database_load_reset_test_hooks();
  ASSERT_EQ(movies->count, 2u);
  EXPECT_TRUE(movies->queue[0].path.equals(UNISTRING("data/fmv/one.wmv")));
  EXPECT_EQ(movies->queue[0].can_skip, 1);
  EXPECT_TRUE(movies->queue[1].path.equals(UNISTRING("data/fmv/two.wmv")));
  EXPECT_EQ(movies->queue[1].can_skip, 0);

  // "none": no movie at all.
  clean();
  program_start.instance_lock_folder = folder.path;
  folder.write_text("data/descr_fmv.txt", "none\n");
  win_post_quit(0);
  EXPECT_EQ(run("-na"), 0);
  EXPECT_EQ(movies->count, 0u);
}

TEST_F(ProgramEntry, OtherStartModes) {
  // battle_ed: the editor handler gets its start record and runs.
  EXPECT_EQ(run("-na -battle_ed:\"my map\""), 0);
  EXPECT_EQ(get_battle_editor_handler()->start_record.map_name, "my map");
  EXPECT_EQ(get_battle_editor_handler()->start_record.fourth, 4);
  EXPECT_EQ(std::count(program_start.trace.begin(), program_start.trace.end(), "main loop"), 1);

  // quick_battle with an unknown faction: the set-up is not ready, no loop.
  clean();
  program_start.instance_lock_folder = folder.path;
  EXPECT_EQ(run("-na -quick_battle:nobody"), 0);
  EXPECT_EQ(std::count(program_start.trace.begin(), program_start.trace.end(), "main loop"), 0);
  EXPECT_EQ(std::count(program_start.trace.begin(), program_start.trace.end(), "databases"), 1);

  // battle and strat together: the battle row is tested first; no battle can
  // be set up yet, so the program ends after loading, with an error.
  clean();
  program_start.instance_lock_folder = folder.path;
  EXPECT_EQ(run("-na -battle:one -strat:two"), 1);
  EXPECT_STREQ(start_name, "two");
  EXPECT_EQ(std::count(program_start.trace.begin(), program_start.trace.end(), "main loop"), 0);

  // sprite_script: every line becomes one sprite job.
  clean();
  program_start.instance_lock_folder = folder.path;
  folder.write_text("sprite_script.txt",
                    "; sprites\nroman_hastati romans sprite_root fov 0.5 front rank\ngaul_warband gauls\n");
  RTM_HANDLER& movie = rtm_handler();
  movie.sprite_jobs.clear();
  const int32_t opens = movie.open_count;
  EXPECT_EQ(run("-na -sprite_script"), 0);
  ASSERT_EQ(movie.sprite_jobs.size(), 2u);
  EXPECT_EQ(movie.sprite_jobs[0].model_name, "roman_hastati");
  EXPECT_TRUE(movie.sprite_jobs[0].sprite_root);
  EXPECT_FLOAT_EQ(movie.sprite_jobs[0].field_of_view, 0.5f);
  EXPECT_EQ(movie.sprite_jobs[0].text, "front rank");
  EXPECT_EQ(movie.sprite_jobs[1].model_name, "gaul_warband");
  EXPECT_FALSE(movie.sprite_jobs[1].sprite_root);
  EXPECT_FLOAT_EQ(movie.sprite_jobs[1].field_of_view, 1.0f);
  EXPECT_EQ(movie.open_count, opens + 2);
  EXPECT_EQ(movie.close_count, movie.open_count);
}

TEST_F(ProgramEntry, CommandLineFromArgumentsQuotesWhatHoldsBlanks) {
  const char* argv[] = {"/opt/my games/valdrec", "-battle:my battle", "-na", "plain word"};
  EXPECT_EQ(command_line_from_arguments(4, argv, true),
            "\"/opt/my games/valdrec\" -battle:\"my battle\" -na \"plain word\"");
  EXPECT_EQ(command_line_from_arguments(4, argv, false), "-battle:\"my battle\" -na \"plain word\"");
  EXPECT_EQ(command_line_from_arguments(1, argv, false), "");
}

TEST_F(ProgramEntry, CommandLineTextIsCutAt2000AndProgramPathIsKnown) {
  std::string line = "valdrec ";
  line += std::string(3000, 'x');
  win_main(line.c_str(), "-util");
  EXPECT_EQ(std::string(command_line_text).size(), 2000u);
  clean();
  program_start.instance_lock_folder = folder.path;
  EXPECT_EQ(run("-util:check -na"), 0);
  EXPECT_NE(std::string(get_program_path()).find("game_tests"), std::string::npos);
}

}  // namespace
