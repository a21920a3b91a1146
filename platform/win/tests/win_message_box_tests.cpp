#include "platform/win/win_message_box.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/sys/tests/test_support.h"

namespace {

class WinMessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    noninteractive.set("1");
    fixed_answer.set(nullptr);
    win_message_box_set_answer(WIN_ANSWER_FAILED);
    win_recorded_message_boxes_clear();
  }
  void TearDown() override {
    win_message_box_set_answer(WIN_ANSWER_FAILED);
    win_recorded_message_boxes_clear();
    win_use_recording_backend(false);
  }
  ENVIRONMENT_VARIABLE_SCOPE noninteractive{"VALDREC_NONINTERACTIVE"};
  ENVIRONMENT_VARIABLE_SCOPE fixed_answer{"VALDREC_MESSAGE_BOX_ANSWER"};
};

TEST_F(WinMessageBox, NonInteractiveWhenAskedOrWithoutADisplay) {
  EXPECT_FALSE(win_message_box_is_interactive());
  noninteractive.set(nullptr);
  ENVIRONMENT_VARIABLE_SCOPE display("DISPLAY", nullptr);
  ENVIRONMENT_VARIABLE_SCOPE driver("SDL_VIDEODRIVER", nullptr);
  ENVIRONMENT_VARIABLE_SCOPE wayland("WAYLAND_DISPLAY", nullptr);
  EXPECT_FALSE(win_message_box_is_interactive());
  display.set(":0");
  driver.set("dummy");
  EXPECT_FALSE(win_message_box_is_interactive());
}

TEST_F(WinMessageBox, ConfiguredAnswers) {
  struct CASE {
    uint32_t buttons;
    int32_t fixed;
    const char* environment;  // null: unset
    int32_t expected;
  };
  const CASE cases[] = {
      {WIN_BOX_OK, WIN_ANSWER_FAILED, nullptr, WIN_ANSWER_OK},
      {WIN_BOX_OK, WIN_ANSWER_ABORT, "retry", WIN_ANSWER_OK},
      {WIN_BOX_ABORT_RETRY_IGNORE, WIN_ANSWER_FAILED, nullptr, WIN_ANSWER_RETRY},
      {WIN_BOX_ABORT_RETRY_IGNORE, WIN_ANSWER_FAILED, "ignore", WIN_ANSWER_IGNORE},
      {WIN_BOX_ABORT_RETRY_IGNORE, WIN_ANSWER_FAILED, "ABORT", WIN_ANSWER_ABORT},
      {WIN_BOX_ABORT_RETRY_IGNORE, WIN_ANSWER_FAILED, "ok", WIN_ANSWER_RETRY},
      {WIN_BOX_ABORT_RETRY_IGNORE, WIN_ANSWER_FAILED, "nonsense", WIN_ANSWER_RETRY},
      {WIN_BOX_ABORT_RETRY_IGNORE, WIN_ANSWER_RETRY, "ignore", WIN_ANSWER_RETRY},
      {WIN_BOX_ABORT_RETRY_IGNORE, WIN_ANSWER_IGNORE, nullptr, WIN_ANSWER_IGNORE},
  };
  for (bool recording : {false, true}) {
    win_use_recording_backend(recording);
    for (const CASE& c : cases) {
      win_message_box_set_answer(c.fixed);
      fixed_answer.set(c.environment);
      EXPECT_EQ(win_message_box(nullptr, "text", "title", c.buttons), c.expected)
          << recording << " " << c.buttons << " " << c.fixed << " " << (c.environment ? c.environment : "-");
    }
  }
}

TEST_F(WinMessageBox, NonInteractiveBoxWritesToTheStandardError) {
  TEST_FOLDER folder;
  STANDARD_ERROR_CAPTURE capture(folder.file("stderr.txt"));
  int32_t answer = win_message_box(nullptr, "Cannot open the sound pack", "ZI_DUDI", WIN_BOX_ABORT_RETRY_IGNORE);
  capture.restore();
  EXPECT_EQ(answer, WIN_ANSWER_RETRY);
  EXPECT_EQ(capture.text(), "[message box] ZI_DUDI\nCannot open the sound pack\n(answered Retry)\n");
}

TEST_F(WinMessageBox, RecordingBackendRecordsEachBox) {
  win_use_recording_backend(true);
  win_recording_clear();
  win_message_box(nullptr, "first", "ZI_DUDI", WIN_BOX_OK);
  win_message_box_set_answer(WIN_ANSWER_IGNORE);
  win_message_box(nullptr, "second", "Other", WIN_BOX_ABORT_RETRY_IGNORE);
  const std::vector<WIN_RECORDED_BOX>& boxes = win_recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "ZI_DUDI");
  EXPECT_EQ(boxes[0].text, "first");
  EXPECT_EQ(boxes[0].buttons, WIN_BOX_OK);
  EXPECT_EQ(boxes[0].answer, WIN_ANSWER_OK);
  EXPECT_EQ(boxes[1].text, "second");
  EXPECT_EQ(boxes[1].buttons, WIN_BOX_ABORT_RETRY_IGNORE);
  EXPECT_EQ(boxes[1].answer, WIN_ANSWER_IGNORE);
  EXPECT_EQ(win_recording_log(), (std::vector<std::string>{"message_box 0 ZI_DUDI", "message_box 2 Other"}));
}

}  // namespace
