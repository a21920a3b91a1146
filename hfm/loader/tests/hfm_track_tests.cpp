#include <gtest/gtest.h>

#include "hfm/loader/hfm_basic_anim_data.h"
#include "hfm/loader/tests/hfm_test_support.h"
#include "zi_dudi/core/core_memory.h"

namespace {

class COUNTING_TRACK final : public HFM_BASIC_ANIM {
 public:
  explicit COUNTING_TRACK(std::vector<float> times) {
    key_count = static_cast<uint32_t>(times.size());
    if (key_count) {
      key_times = HF_NEW_ARRAY(float, key_count);
      for (uint32_t i = 0; i < key_count; ++i) key_times[i] = times[i];
    }
  }
  void apply_key() override { ++applied; }
  int applied = 0;
};

using HfmTrack = HfmBoxes;

struct STEP_CASE {
  uint32_t key;
  float fraction;
  float step;
  uint32_t want_key;
  float want_fraction;
  float want_result;
};

TEST_F(HfmTrack, StepTimeMovesThroughTheKeysAndAnswersTheOvershoot) {
  const STEP_CASE cases[] = {
      {0, 0.0f, 1.5f, 1, 0.5f, 0.0f},    // inside the range, forward search
      {1, 0.5f, 2.0f, 3, 0.0f, 0.5f},    // beyond the last key
      {0, 0.0f, -0.25f, 0, 0.0f, -0.25f},  // before the first key
      {3, 0.0f, 0.0f, 2, 1.0f, 0.0f},    // at the last key, no step
      {3, 0.0f, -1.2f, 1, 0.8f, 0.0f},   // backward search
      {1, 0.0f, 1.0f, 1, 1.0f, 0.0f},    // a key time reached from its interval
      {0, 0.0f, 3.0f, 2, 1.0f, 0.0f},    // the last key time found by the search
  };
  for (const STEP_CASE& c : cases) {
    COUNTING_TRACK track({0, 1, 2, 3});
    track.current_key = c.key;
    track.fraction = c.fraction;
    float result = track.advance(c.step);
    EXPECT_EQ(track.current_key, c.want_key) << c.key << " " << c.step;
    EXPECT_NEAR(track.fraction, c.want_fraction, 1e-6f) << c.key << " " << c.step;
    EXPECT_NEAR(result, c.want_result, 1e-6f) << c.key << " " << c.step;
    EXPECT_EQ(track.applied, c.want_result == 0.0f ? 1 : 0) << "apply_key only inside the range";
  }
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(HfmTrack, ShortTracksNeverMoveAndEqualTimesGiveFractionZero) {
  for (std::vector<float> times : {std::vector<float>{}, std::vector<float>{2.0f}}) {
    COUNTING_TRACK track(times);
    EXPECT_EQ(track.advance(5.0f), 0.0f);
    EXPECT_EQ(track.current_key, 0u);
    EXPECT_EQ(track.applied, 1);
  }
  COUNTING_TRACK flat({0, 1, 1, 2});
  flat.current_key = 2;
  EXPECT_EQ(flat.step_time(0.0f), 0.0f);
  EXPECT_EQ(flat.fraction, 0.0f);

  COUNTING_TRACK reset({0, 1});
  reset.current_key = 1;
  reset.fraction = 0.5f;
  reset.reset();
  EXPECT_EQ(reset.current_key, 0u);
  EXPECT_EQ(reset.fraction, 0.0f);
  EXPECT_EQ(reset.applied, 1);
}

TEST_F(HfmTrack, AKeyOutOfRangeIsReportedAndTheStepStaysInside) {
  COUNTING_TRACK track({0, 1, 2});
  track.current_key = 7;
  EXPECT_EQ(track.step_time(-0.5f), 0.0f);
  EXPECT_EQ(track.current_key, 1u);
  EXPECT_NEAR(track.fraction, 0.5f, 1e-6f);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "Key is out of range!!");
  EXPECT_EQ(win_recorded_message_boxes()[0].buttons, WIN_BOX_OK);
}

}  // namespace
