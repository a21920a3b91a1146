// What the model library's tests share: a memory stream over built bytes and
// a fixture that records the library's message boxes instead of showing them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "platform/sys/sys_path.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"
#include "tools/hfm_gen/hfm_gen_chunks.h"

class HfmBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    win_use_recording_backend(true);
    win_recorded_message_boxes_clear();
  }
  void TearDown() override {
    win_recorded_message_boxes_clear();
    win_use_recording_backend(false);
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const WIN_RECORDED_BOX& box : win_recorded_message_boxes()) texts.push_back(box.text);
    return texts;
  }
  static MEMORY_STREAM stream_over(const HFM_GEN_BYTES& bytes) { return MEMORY_STREAM(bytes.data.data(), bytes.data.size()); }
};

inline HFM_QUATERNION hfm_test_axis_turn(char axis, float radians) {
  const float s = std::sin(radians / 2), c = std::cos(radians / 2);
  if (axis == 'x') return {s, 0, 0, c};
  if (axis == 'y') return {0, s, 0, c};
  return {0, 0, s, c};
}
