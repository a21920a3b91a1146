#include "zi_dudi/core/core_log.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/sys/tests/test_support.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/core_pump.h"

namespace {

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class CoreLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path.empty());
    command_line_clear();
    log_reset();
    win_use_recording_backend(true);
    win_recorded_message_boxes_clear();
    win_message_box_set_answer(WIN_ANSWER_FAILED);
  }
  void TearDown() override {
    log_reset();
    command_line_clear();
    win_message_box_set_answer(WIN_ANSWER_FAILED);
    win_recorded_message_boxes_clear();
    win_set_window_procedure(nullptr);
    win_use_recording_backend(false);
  }

  std::string path(const char* name) const { return folder.file(name); }

  void start_with_logs() {
    std::string line = "-hf_log:" + path("log.txt") + " -HF_FILEOPEN_LOG:" + path("opened.txt");
    ASSERT_EQ(command_line_parse(line.c_str()), 2);
    ASSERT_TRUE(core_library_init(nullptr, nullptr, nullptr));
  }

  TEST_FOLDER folder;
};

TEST_F(CoreLog, OptionsNameTheLogAndTheFileOpenLog) {
  start_with_logs();
  log_select_channel(0);
  log_write("HF_TEST: %d %s\n", 42, "first");
  log_write("second\n");
  log_file_open("%s\n", "data/descr_x.txt");
  log_file_open("%s\n", "packs/\xc3\xa9.pak");
  core_library_shutdown();
  // Channel 0 stays open after shut-down.
  log_write("after shut-down\n");
  EXPECT_EQ(read_test_file(path("log.txt")), "HF_TEST: 42 first\nsecond\nafter shut-down\n");
  EXPECT_EQ(read_test_file(path("opened.txt")), "data/descr_x.txt\npacks/\xc3\xa9.pak\n");
  // The file-open log is closed: nothing more reaches it.
  log_file_open("%s\n", "late.txt");
  EXPECT_EQ(read_test_file(path("opened.txt")), "data/descr_x.txt\npacks/\xc3\xa9.pak\n");
}

TEST_F(CoreLog, EmptyOrUnopenableOptionsLeaveTheLogsAbsent) {
  std::string line = "-hf_log: -hf_fileopen_log:" + path("no_such_folder/opened.txt");
  command_line_parse(line.c_str());
  ASSERT_TRUE(core_library_init(nullptr, nullptr, nullptr));
  EXPECT_EQ(log_select_channel(0), nullptr);
  log_file_open("%s\n", "x");  // must be harmless
  core_library_shutdown();
}

TEST_F(CoreLog, LongLinesAreCutTo4095Characters) {
  start_with_logs();
  std::string long_text(5000, 'x');
  log_write("%s", long_text.c_str());
  EXPECT_EQ(read_test_file(path("log.txt")), std::string(4095, 'x'));
}

TEST_F(CoreLog, SelectingAChannelThatIsNotOpenKeepsChannelZero) {
  start_with_logs();
  FILE* channel0 = log_select_channel(0);
  ASSERT_NE(channel0, nullptr);
  EXPECT_EQ(log_select_channel(4), nullptr);
  EXPECT_EQ(log_select_channel(-1), nullptr);
  EXPECT_EQ(log_select_channel(LOG_CHANNEL_COUNT), nullptr);
  log_write("still here\n");
  EXPECT_EQ(read_test_file(path("log.txt")), "still here\n");
}

TEST_F(CoreLog, EachLineReachesTheStandardErrorOnce) {
  {
    // Before start-up and without hf_log: the standard error only.
    STANDARD_ERROR_CAPTURE capture(path("stderr1.txt"));
    log_write("early line %d\n", 1);
    capture.restore();
    EXPECT_EQ(capture.text(), "early line 1\n");
  }
  start_with_logs();
  STANDARD_ERROR_CAPTURE capture(path("stderr2.txt"));
  log_write("logged line\n");
  capture.restore();
  EXPECT_EQ(count_of(capture.text(), "logged line"), 1u);
  // The line from before start-up heads the file: it holds the whole run.
  EXPECT_EQ(read_test_file(path("log.txt")), "early line 1\nlogged line\n");
}

TEST_F(CoreLog, FilesOpenedBeforeStartUpHeadTheFileOpenLog) {
  log_file_open("%s\n", "data/packs/patch_0.pak");
  start_with_logs();
  log_file_open("%s\n", "data/later.txt");
  core_library_shutdown();
  EXPECT_EQ(read_test_file(path("opened.txt")), "data/packs/patch_0.pak\ndata/later.txt\n");
}

TEST_F(CoreLog, AQuietLogDropsEveryLine) {
  // The fuzz build runs quiet; the tests' build starts speaking.
  EXPECT_FALSE(log_is_quiet());
  start_with_logs();
  STANDARD_ERROR_CAPTURE capture(path("stderr.txt"));
  log_set_quiet(true);
  log_write("dropped %d\n", 1);
  log_set_quiet(false);
  log_write("kept\n");
  capture.restore();
  EXPECT_EQ(capture.text(), "kept\n");
  EXPECT_EQ(read_test_file(path("log.txt")), "kept\n");
}

TEST_F(CoreLog, WorkerThreadsCanLogAtTheSameTime) {
  start_with_logs();
  STANDARD_ERROR_CAPTURE capture(path("stderr.txt"));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) log_write("HF_NETWORK: thread %d line %d\n", t, i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  capture.restore();
  EXPECT_EQ(count_of(read_test_file(path("log.txt")), "HF_NETWORK: thread"), 800u);
}

TEST_F(CoreLog, InitStoresTheHostCallbacks) {
  auto mouse = [](uint32_t, uintptr_t, intptr_t) {};
  auto key = [](const int32_t*, const int32_t*) {};
  auto character = [](const int32_t*, const int32_t*) {};
  ASSERT_TRUE(core_library_init(mouse, key, character));
  EXPECT_EQ(core_mouse_callback(), static_cast<CORE_MOUSE_CALLBACK>(mouse));
  EXPECT_EQ(core_key_callback(), static_cast<CORE_KEY_CALLBACK>(key));
  EXPECT_EQ(core_character_callback(), static_cast<CORE_CHARACTER_CALLBACK>(character));
}

// The fatal box by the button pressed: go on (true) or give up (false).
TEST_F(CoreLog, FatalMessageAnswers) {
  struct CASE {
    bool ok_only;
    int32_t answer;
    bool expected;
    uint32_t buttons;
  };
  const CASE cases[] = {
      {true, WIN_ANSWER_FAILED, true, WIN_BOX_OK},
      {true, WIN_ANSWER_IGNORE, true, WIN_BOX_OK},  // an OK box has only OK
      {false, WIN_ANSWER_FAILED, true, WIN_BOX_ABORT_RETRY_IGNORE},  // Retry by default
      {false, WIN_ANSWER_RETRY, true, WIN_BOX_ABORT_RETRY_IGNORE},
      {false, WIN_ANSWER_IGNORE, false, WIN_BOX_ABORT_RETRY_IGNORE},
  };
  start_with_logs();
  for (const CASE& c : cases) {
    win_recorded_message_boxes_clear();
    win_message_box_set_answer(c.answer);
    EXPECT_EQ(core_fatal_message(c.ok_only, "Missing %s", "model.hfm"), c.expected) << c.answer;
    ASSERT_EQ(win_recorded_message_boxes().size(), 1u);
    const WIN_RECORDED_BOX& box = win_recorded_message_boxes()[0];
    EXPECT_EQ(box.title, "ZI_DUDI");
    EXPECT_EQ(box.text, "Missing model.hfm");
    EXPECT_EQ(box.buttons, c.buttons);
  }
  EXPECT_EQ(count_of(read_test_file(path("log.txt")), "Missing model.hfm\n"), 5u);
}

TEST_F(CoreLog, FatalMessageShowsTheCursorAroundTheBox) {
  win_recording_clear();
  core_fatal_message(true, "text");
  std::vector<std::string> log = win_recording_log();
  std::vector<std::string> wanted = {"peek empty", "show_cursor 1", "message_box 0 ZI_DUDI", "show_cursor 0"};
  EXPECT_EQ(log, wanted);
}

TEST_F(CoreLog, FatalMessageTextIsCutTo4095Characters) {
  start_with_logs();
  std::string long_text(6000, 'm');
  core_fatal_message(true, "%s", long_text.c_str());
  ASSERT_EQ(win_recorded_message_boxes().size(), 1u);
  EXPECT_EQ(win_recorded_message_boxes()[0].text, std::string(4095, 'm'));
  // The log line is the message and its line end, cut to 4,095 characters.
  EXPECT_EQ(read_test_file(path("log.txt")), std::string(4095, 'm'));
}

TEST_F(CoreLog, QuitTakenWhilePreparingTheBoxIsPostedAgain) {
  ASSERT_TRUE(core_library_init(nullptr, nullptr, nullptr));
  static std::vector<uint32_t> dispatched;
  dispatched.clear();
  win_set_window_procedure([](const WIN_MESSAGE& message) -> intptr_t {
    dispatched.push_back(message.kind);
    return 0;
  });
  win_inject_message(WIN_MESSAGE{WIN_MESSAGE_MOUSEMOVE, 0, 0, 0});
  win_inject_message(WIN_MESSAGE{WIN_MESSAGE_QUIT, 7, 0, 0});
  win_inject_message(WIN_MESSAGE{WIN_MESSAGE_KEYDOWN, 0, 0, 0});
  EXPECT_TRUE(core_fatal_message(true, "box"));
  EXPECT_EQ(dispatched, (std::vector<uint32_t>{WIN_MESSAGE_MOUSEMOVE, WIN_MESSAGE_KEYDOWN}));
  // The main loop still finds the quit, with its exit code.
  EXPECT_FALSE(core_pump_messages());
  EXPECT_EQ(core_quit_exit_code(), 7);
  EXPECT_TRUE(core_pump_messages());
}

TEST_F(CoreLog, FatalMessageOnAWorkerLeavesTheQueueAlone) {
  ASSERT_TRUE(core_library_init(nullptr, nullptr, nullptr));
  win_inject_message(WIN_MESSAGE{WIN_MESSAGE_QUIT, 3, 0, 0});
  bool result = false;
  std::thread worker([&result] { result = core_fatal_message(false, "from the traffic thread"); });
  worker.join();
  EXPECT_TRUE(result);
  // Only the box: no pumping, no cursor.
  EXPECT_EQ(win_recording_log(), (std::vector<std::string>{"message_box 2 ZI_DUDI"}));
  EXPECT_FALSE(core_pump_messages());
  EXPECT_EQ(core_quit_exit_code(), 3);
}

TEST_F(CoreLog, NonInteractiveBoxAnswersWithoutBlocking) {
  win_use_recording_backend(false);
  ASSERT_EQ(setenv("VALDREC_NONINTERACTIVE", "1", 1), 0);
  ASSERT_EQ(setenv("VALDREC_MESSAGE_BOX_ANSWER", "ignore", 1), 0);
  STANDARD_ERROR_CAPTURE capture(path("stderr.txt"));
  bool ignored = core_fatal_message(false, "Data error in %s", "descr_units.txt");
  bool ok = core_fatal_message(true, "Just so you know");
  capture.restore();
  unsetenv("VALDREC_MESSAGE_BOX_ANSWER");
  EXPECT_FALSE(ignored);
  EXPECT_TRUE(ok);
  std::string text = capture.text();
  EXPECT_NE(text.find("ZI_DUDI"), std::string::npos);
  EXPECT_NE(text.find("Data error in descr_units.txt"), std::string::npos);
}

// No fixture: the child process ends inside the test and would leave the
// fixture's folder behind.
TEST(CoreFatalMessage, AbortEndsTheProcessWithExitCodeZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        win_use_recording_backend(true);
        win_message_box_set_answer(WIN_ANSWER_ABORT);
        core_fatal_message(false, "giving up");
        std::_Exit(3);  // not reached when Abort ends the process
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
