// The main loop: handler changes only at the safe point and in their order,
// the clamped frame clock, the data-error freeze, the callbacks, frame
// statistics and display-mode failures.
#include "game/shell/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devtools/devtools_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/database_loader.h"
#include "game/shell/game_start.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "platform/win/win_events.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/display/display_window.h"
#include "zi_dudi/input/input.h"

namespace {

uint64_t fake_microseconds = 0;
uint64_t fake_clock() { return fake_microseconds; }
void advance_ms(uint64_t ms) { fake_microseconds += ms * 1000; }

std::vector<std::string> calls;

// A handler that notes every operation with its name; a choose step may ask
// for a display mode.
class NOTING_HANDLER : public HANDLER {
 public:
  explicit NOTING_HANDLER(const char* handler_name) : name(handler_name) {}
  void note(const char* what) { calls.push_back(name + " " + what); }
  void open() override { note("open"); }
  void close() override { note("close"); }
  bool acquire_display_resources() override {
    note("acquire");
    return acquire_result;
  }
  void release_display_resources() override { note("release"); }
  void render() override { note("render"); }
  void choose_display_mode() override {
    note("choose");
    if (wanted_width != 0) set_wanted_display_mode(wanted_width, wanted_height, 1);
  }
  void update() override {
    note("update");
    advance_ms(update_cost_ms);
  }
  void mouse_event(uint32_t event, uintptr_t, intptr_t) override { calls.push_back(name + " mouse " + std::to_string(event)); }
  void key_event(int32_t event, int32_t key) override {
    calls.push_back(name + " key " + std::to_string(event) + " " + std::to_string(key));
  }
  void char_event(int32_t event, int32_t character) override {
    calls.push_back(name + " char " + std::to_string(event) + " " + std::to_string(character));
  }

  std::string name;
  bool acquire_result = true;
  uint16_t wanted_width = 0;
  uint16_t wanted_height = 0;
  uint64_t update_cost_ms = 0;
};

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_microseconds = 1000000;
    clock_set_source(fake_clock);
    win_use_recording_backend(true);
    main_loop_reset();
    display_manager_reset();
    display_manager().init(800, 600, 1);
    player_preferences_reset();
    data_error_reset();
    database_load_failed = 0;
    calls.clear();
  }
  void TearDown() override {
    main_loop_reset();
    data_error_reset();
    win_use_recording_backend(false);
    clock_set_source(nullptr);
  }
  // One pass after the clock moved on by ms.
  bool pass_after(uint64_t ms) {
    advance_ms(ms);
    return main_loop_pass();
  }
};

TEST_F(MainLoop, OnlyTheLastPendingHandlerOpensInTheSpecifiedOrder) {
  NOTING_HANDLER a("a");
  NOTING_HANDLER b("b");
  NOTING_HANDLER c("c");
  c.wanted_width = 1280;
  c.wanted_height = 1024;
  set_pending_handler(&a);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  EXPECT_EQ(get_current_handler(), &a);
  calls.clear();

  set_pending_handler(&b);
  set_pending_handler(&c);
  // Nothing happens before the safe point.
  EXPECT_EQ(get_current_handler(), &a);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(pass_after(10));
  const std::vector<std::string> expected = {"a release", "a close", "c choose", "c open",
                                             "c acquire", "c update", "c render"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(get_current_handler(), &c);
  EXPECT_EQ(main_loop_state.pending_handler, nullptr);
  // The mode asked for in choose was applied before open.
  ASSERT_FALSE(display_manager().mode_changes.empty());
  EXPECT_EQ(display_manager().mode_changes.back(), (DISPLAY_MODE_REQUEST{1280, 1024, 1}));

  set_pending_handler(nullptr);
  EXPECT_TRUE(pass_after(10));
  EXPECT_EQ(get_current_handler(), idle_handler());
  main_loop_end();
  EXPECT_EQ(main_loop_state.loop_running, 0);
}

TEST_F(MainLoop, FrameStepIsClampedAndSubMillisecondPassesDoNothing) {
  NOTING_HANDLER a("a");
  set_pending_handler(&a);
  main_loop_begin();
  EXPECT_TRUE(pass_after(16));
  EXPECT_EQ(get_app_time_ms(), 16u);
  EXPECT_EQ(get_frame_step_ms(), 16u);

  // A two-second stall feeds 400 ms into one update.
  calls.clear();
  EXPECT_TRUE(pass_after(2000));
  EXPECT_EQ(get_app_time_ms(), 416u);
  EXPECT_EQ(get_frame_step_ms(), 400u);
  EXPECT_FLOAT_EQ(get_frame_step_seconds(), 0.4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a update", "a render"}));

  // A pass within the same millisecond: no update, no render, no time.
  calls.clear();
  EXPECT_TRUE(pass_after(0));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(get_app_time_ms(), 416u);
  EXPECT_EQ(get_frame_step_ms(), 0u);

  // Time spent in the update counts toward the next frame.
  a.update_cost_ms = 30;
  EXPECT_TRUE(pass_after(5));
  a.update_cost_ms = 0;
  EXPECT_TRUE(pass_after(0));
  EXPECT_EQ(get_frame_step_ms(), 30u);

  // While capturing, every pass advances by the capture step whatever the time.
  main_loop_state.capture_active = 1;
  main_loop_state.capture_step_ms = 33;
  const uint32_t before = get_app_time_ms();
  EXPECT_TRUE(pass_after(1));
  EXPECT_TRUE(pass_after(500));
  EXPECT_EQ(get_app_time_ms(), before + 66);
  main_loop_end();
}

TEST_F(MainLoop, DataErrorFreezesHandlerChangesAndEndsTheNextPass) {
  NOTING_HANDLER a("a");
  NOTING_HANDLER b("b");
  set_pending_handler(&a);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  calls.clear();

  report_generic_data_error("Generic Error:\n\n%s", "broken file\n");
  set_pending_handler(&b);
  EXPECT_TRUE(pass_after(10));   // this pass goes on, with no update
  EXPECT_FALSE(pass_after(10));  // and the next one ends the loop
  EXPECT_EQ(main_loop_state.pending_handler, &b);
  for (const std::string& call : calls) EXPECT_EQ(call.rfind("b ", 0), std::string::npos) << call;
  EXPECT_EQ(get_current_handler(), &a);
  main_loop_end();
  EXPECT_EQ(calls.back(), "a close");
}

TEST_F(MainLoop, FailedAcquireOrModeChangeEndsTheLoop) {
  NOTING_HANDLER a("a");
  a.acquire_result = false;
  set_pending_handler(&a);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  EXPECT_EQ(main_loop_state.quit_requested, 1);
  EXPECT_FALSE(pass_after(10));
  main_loop_end();

  // A mode that can be neither set nor restored stops rendering and the loop.
  main_loop_reset();
  NOTING_HANDLER b("b");
  b.wanted_width = 1600;
  b.wanted_height = 1200;
  display_manager().refuse_mode_changes = true;
  display_manager().refuse_recover = true;
  set_pending_handler(&b);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  EXPECT_EQ(main_loop_state.render_gate, 0);
  EXPECT_EQ(main_loop_state.quit_requested, 1);
  EXPECT_FALSE(pass_after(10));
  main_loop_end();

  // Recovering the previous mode keeps the program going.
  main_loop_reset();
  display_manager().refuse_recover = false;
  set_pending_handler(&b);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  EXPECT_EQ(main_loop_state.quit_requested, 0);
  main_loop_end();
}

TEST_F(MainLoop, QuitMessageEndsTheLoopAndANetworkGameIsLeftFirst) {
  NOTING_HANDLER a("a");
  set_pending_handler(&a);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  NETWORK_MANAGER* network = get_network_manager();
  network->network_game = true;
  win_post_quit(0);
  const int32_t steps_before = network->leave_steps;
  // The stand-in leaves at its first step: the loop ends there, rendering off.
  EXPECT_FALSE(pass_after(10));
  EXPECT_EQ(network->leave_steps, steps_before + 1);
  EXPECT_EQ(main_loop_state.render_gate, 0);
  network->network_game = false;
  main_loop_end();
}

TEST_F(MainLoop, ReplayRestartClosesAndReopensTheSameHandler) {
  NOTING_HANDLER a("a");
  set_pending_handler(&a);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  calls.clear();
  const int32_t ended = end_current_game_count();
  request_replay_restart("temp/battle.rpy");
  EXPECT_TRUE(pass_after(10));
  EXPECT_EQ(end_current_game_count(), ended + 1);
  EXPECT_EQ(main_loop_state.replay_restart_requested, 0);
  const std::vector<std::string> expected = {"a release", "a close", "a choose", "a open", "a acquire",
                                             "a update", "a render"};
  EXPECT_EQ(calls, expected);
  main_loop_end();
}

// Counts its updates and ends the loop once 300 ms of real time have passed.
class TIMED_HANDLER : public QUIET_HANDLER {
 public:
  void update() override {
    ++updates;
    if (clock_milliseconds() - start >= 300) request_quit();
  }
  uint32_t start = 0;
  int32_t updates = 0;
};

TEST_F(MainLoop, WithoutADisplayThatPacesItTheLoopSleepsInsteadOfSpinning) {
  clock_set_source(nullptr);
  ASSERT_FALSE(display_manager().frames_wait_for_screen());
  TIMED_HANDLER handler;
  handler.start = clock_milliseconds();
  set_pending_handler(&handler);
  main_loop();
  // At most one pass in IDLE_PASS_MS (a spinning loop makes one a millisecond
  // or more); a loaded machine only makes fewer.
  EXPECT_GE(handler.updates, 1);
  EXPECT_LE(handler.updates, static_cast<int32_t>(300 / IDLE_PASS_MS) + 2);
}

TEST_F(MainLoop, DeviceLossSkipsFramesUntilTheDeviceIsRestored) {
  NOTING_HANDLER a("a");
  set_pending_handler(&a);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  calls.clear();
  main_loop_device_lost();
  EXPECT_EQ(main_loop_state.skip_frames, 1);
  EXPECT_TRUE(pass_after(10));
  EXPECT_TRUE(pass_after(10));
  EXPECT_TRUE(main_loop_device_restored());
  EXPECT_EQ(main_loop_state.skip_frames, 0);
  EXPECT_TRUE(pass_after(10));
  const std::vector<std::string> expected = {"a release", "a acquire", "a update", "a render"};
  EXPECT_EQ(calls, expected);

  // During a handler change the callbacks keep out of the way.
  calls.clear();
  main_loop_state.in_handler_change = 1;
  main_loop_device_lost();
  EXPECT_TRUE(main_loop_device_restored());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(main_loop_state.skip_frames, 0);
  main_loop_state.in_handler_change = 0;

  // A frame that fails to render also stops the frames.
  display_manager().refuse_frames = true;
  EXPECT_TRUE(pass_after(10));
  EXPECT_EQ(main_loop_state.skip_frames, 1);
  display_manager().refuse_frames = false;
  main_loop_end();
}

// A developer hook that takes key 7.
class TAKING_HOOK : public KEY_HOOK {
 public:
  void notify(const KEY_RECORD& record) override { notified.push_back(record.event); }
  bool offer(const KEY_RECORD& record) override { return record.key == 7; }
  std::vector<int32_t> notified;
};

TEST_F(MainLoop, KeyCallbackKeepsRepeatAndAltAsSeparateFlags) {
  NOTING_HANDLER a("a");
  main_loop_state.current_handler = &a;
  TAKING_HOOK hook;
  key_hooks_register(&hook);
  struct CASE {
    int32_t window_state;
    int32_t expected_event;
  };
  const CASE cases[] = {
      {0, KEY_EVENT_DOWN},
      {2, KEY_EVENT_DOWN | KEY_EVENT_REPEAT},
      {1, KEY_EVENT_UP},
      {DISPLAY_KEY_STATE_ALT | 0, KEY_EVENT_DOWN_ALT | KEY_EVENT_ALT},
      {DISPLAY_KEY_STATE_ALT | 2, KEY_EVENT_DOWN_ALT | KEY_EVENT_ALT | KEY_EVENT_REPEAT},
      {DISPLAY_KEY_STATE_ALT | 1, KEY_EVENT_UP | KEY_EVENT_ALT},
  };
  for (const CASE& test : cases) {
    calls.clear();
    const int32_t key = 29;
    main_loop_key_callback(&test.window_state, &key);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "a key " + std::to_string(test.expected_event) + " 29");
  }
  // Hooks hear the key-downs (kinds 0 and 2), never the releases.
  EXPECT_EQ(hook.notified.size(), 4u);
  // A key a hook takes never reaches the handler.
  calls.clear();
  const int32_t down = 0;
  const int32_t taken = 7;
  main_loop_key_callback(&down, &taken);
  EXPECT_TRUE(calls.empty());
  // Key 52 is not announced to the hooks.
  const size_t heard = hook.notified.size();
  const int32_t silent = KEY_HOOKS_SILENT_KEY;
  main_loop_key_callback(&down, &silent);
  EXPECT_EQ(hook.notified.size(), heard);
  key_hooks_remove(&hook);

  const int32_t previous = 1;
  const int32_t character = 0x00E9;
  calls.clear();
  main_loop_character_callback(&previous, &character);
  main_loop_mouse_callback(WIN_MESSAGE_MOUSEMOVE, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a char 1 233", "a mouse 512"}));
}

TEST_F(MainLoop, InputStateCallbackSuspendsInputWhileTheKeyboardIsLost) {
  main_loop_input_callback(INPUT_EVENT{1, INPUT_DEVICE_KEYBOARD});
  EXPECT_EQ(main_loop_state.input_suspended, 1);
  input_disable_pad(INPUT_KEYBOARD_PAD);
  main_loop_begin();
  EXPECT_TRUE(pass_after(10));
  EXPECT_FALSE(input_pad_table()[INPUT_KEYBOARD_PAD].enabled);  // not enabled while suspended
  main_loop_input_callback(INPUT_EVENT{0, INPUT_DEVICE_KEYBOARD});
  EXPECT_EQ(main_loop_state.input_suspended, 0);
  EXPECT_TRUE(input_pad_table()[INPUT_KEYBOARD_PAD].enabled);  // enabled on return
  input_disable_pad(INPUT_KEYBOARD_PAD);
  EXPECT_TRUE(pass_after(10));
  EXPECT_TRUE(input_pad_table()[INPUT_KEYBOARD_PAD].enabled);  // and again in every pass
  main_loop_input_callback(INPUT_EVENT{1, INPUT_DEVICE_MOUSE});
  EXPECT_EQ(main_loop_state.window_inactive, 1);
  main_loop_input_callback(INPUT_EVENT{0, INPUT_DEVICE_MOUSE});
  EXPECT_EQ(main_loop_state.window_inactive, 0);
  main_loop_end();
}

TEST_F(MainLoop, FrameStatisticsReport) {
  frame_statistics_store(FRAME_SAMPLE{12, 5, 8});
  EXPECT_EQ(frame_statistics_report(),
            "Update time 20 ms. Game vs Display: 60.0% / 40.0%\nGame min/max 12/12.\nDisplay min/max 8/8\n");

  // A full ring drops its oldest sample; the report stops after 3000 ms.
  main_loop_reset();
  for (int32_t i = 0; i < FRAME_STATISTICS_SAMPLES + 5; ++i) frame_statistics_store(FRAME_SAMPLE{uint32_t(i), 0, 0});
  EXPECT_EQ(main_loop_state.sample_count, FRAME_STATISTICS_SAMPLES);
  EXPECT_EQ(main_loop_state.samples[main_loop_state.sample_start].update_ms, 5u);
  main_loop_reset();
  frame_statistics_store(FRAME_SAMPLE{2000, 0, 0});
  frame_statistics_store(FRAME_SAMPLE{1500, 0, 0});
  frame_statistics_store(FRAME_SAMPLE{10, 0, 0});
  EXPECT_EQ(frame_statistics_report(),
            "Update time 1750 ms. Game vs Display: 100.0% / 0.0%\nGame min/max 1500/2000.\nDisplay min/max 0/0\n");
  // An empty pass has no shares rather than a division by zero.
  main_loop_reset();
  frame_statistics_store(FRAME_SAMPLE{0, 0, 0});
  EXPECT_EQ(frame_statistics_report(),
            "Update time 0 ms. Game vs Display: 0.0% / 0.0%\nGame min/max 0/0.\nDisplay min/max 0/0\n");

  main_loop_reset();
  toggle_frame_statistics();
  EXPECT_TRUE(frame_statistics_shown());
  toggle_frame_statistics();
  EXPECT_FALSE(frame_statistics_shown());
}

TEST_F(MainLoop, WantedAndPreferredDisplayModes) {
  EXPECT_TRUE(set_wanted_display_mode(1024, 768, 1));
  EXPECT_EQ(main_loop_state.display_mode_change_requested, 1);
  EXPECT_FALSE(set_wanted_display_mode(1024, 768, 1));
  EXPECT_EQ(main_loop_state.display_mode_change_requested, 0);

  player_preferences.battle_width = 1600;
  player_preferences.battle_height = 1200;
  EXPECT_EQ(use_preferred_display_mode(1), 1);
  EXPECT_EQ(main_loop_state.wanted_width, 1600);
  EXPECT_EQ(main_loop_state.battle_display_mode, 1);
  EXPECT_EQ(use_preferred_display_mode(1), 0);
  EXPECT_EQ(use_preferred_display_mode(0), 1);
  EXPECT_EQ(main_loop_state.wanted_width, 1024);
  EXPECT_EQ(main_loop_state.display_mode_change_requested, 0);

  // A requested change is applied at the end of a pass.
  main_loop_begin();
  set_wanted_display_mode(640, 480, 0);
  EXPECT_TRUE(pass_after(10));
  EXPECT_EQ(display_manager().width, 640);
  EXPECT_EQ(main_loop_state.display_mode_change_requested, 0);
  main_loop_end();
}

TEST_F(MainLoop, IdleHandlerWritesTheFingerprintOnKey32) {
  SHELL_TEST_FOLDER folder;
  idle_handler()->key_event(KEY_EVENT_UP, 32);
  idle_handler()->key_event(KEY_EVENT_DOWN, 31);
  EXPECT_TRUE(folder.read("fingerprint.txt").empty());
  idle_handler()->key_event(KEY_EVENT_DOWN, 32);
  EXPECT_FALSE(folder.read("fingerprint.txt").empty());
}

}  // namespace
