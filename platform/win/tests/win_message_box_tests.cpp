#include "platform/win/win_message_box.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class WinMessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    save("VALDREC_NONINTERACTIVE", 0);
    save("VALDREC_MESSAGE_BOX_ANSWER", 1);
    setenv("VALDREC_NONINTERACTIVE", "1", 1);
    unsetenv("VALDREC_MESSAGE_BOX_ANSWER");
    win_message_box_set_answer(WIN_ANSWER_FAILED);
    win_recorded_message_boxes_clear();
  }
  void TearDown() override {
    restore("VALDREC_NONINTERACTIVE", 0);
    restore("VALDREC_MESSAGE_BOX_ANSWER", 1);
    win_message_box_set_answer(WIN_ANSWER_FAILED);
    win_recorded_message_boxes_clear();
    win_use_recording_backend(false);
  }
  void save(const char* name, int slot) {
    const char* value = getenv(name);
    had_[slot] = value != nullptr;
    old_[slot] = value != nullptr ? value : "";
  }
  void restore(const char* name, int slot) {
    if (had_[slot]) {
      setenv(name, old_[slot].c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::string old_[2];
  bool had_[2] = {false, false};
};

TEST_F(WinMessageBox, NonInteractiveWhenAskedOrWithoutADisplay) {
  EXPECT_FALSE(win_message_box_is_interactive());
  unsetenv("VALDREC_NONINTERACTIVE");
  const char* display = getenv("DISPLAY");
  std::string saved_display = display != nullptr ? display : "";
  const char* driver = getenv("SDL_VIDEODRIVER");
  std::string saved_driver = driver != nullptr ? driver : "";
  unsetenv("DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  std::string saved_wayland = wayland != nullptr ? wayland : "";
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(win_message_box_is_interactive());
  setenv("DISPLAY", ":0", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_FALSE(win_message_box_is_interactive());
  if (display != nullptr) setenv("DISPLAY", saved_display.c_str(), 1); else unsetenv("DISPLAY");
  if (driver != nullptr) setenv("SDL_VIDEODRIVER", saved_driver.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
  if (wayland != nullptr) setenv("WAYLAND_DISPLAY", saved_wayland.c_str(), 1);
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
      if (c.environment != nullptr) {
        setenv("VALDREC_MESSAGE_BOX_ANSWER", c.environment, 1);
      } else {
        unsetenv("VALDREC_MESSAGE_BOX_ANSWER");
      }
      EXPECT_EQ(win_message_box(nullptr, "text", "title", c.buttons), c.expected)
          << recording << " " << c.buttons << " " << c.fixed << " " << (c.environment ? c.environment : "-");
    }
  }
}

TEST_F(WinMessageBox, NonInteractiveBoxWritesToTheStandardError) {
  char pattern[] = "/tmp/valdrec_box_XXXXXX";
  int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  int saved = dup(2);
  dup2(fd, 2);
  int32_t answer = win_message_box(nullptr, "Cannot open the sound pack", "ZI_DUDI", WIN_BOX_ABORT_RETRY_IGNORE);
  dup2(saved, 2);
  close(saved);
  close(fd);
  std::ifstream in(pattern, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  unlink(pattern);
  EXPECT_EQ(answer, WIN_ANSWER_RETRY);
  EXPECT_EQ(text.str(), "[message box] ZI_DUDI\nCannot open the sound pack\n(answered Retry)\n");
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
