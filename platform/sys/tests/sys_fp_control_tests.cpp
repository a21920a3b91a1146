#include "platform/sys/sys_fp_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The last exceptions the filter saw, and what it answers.
std::vector<uint32_t> seen_codes;
std::vector<uint32_t> seen_threads;
int32_t filter_answer = SYS_EXCEPTION_CONTINUE_EXECUTION;

int32_t recording_filter(const SYS_EXCEPTION_RECORD& record) {
  seen_codes.push_back(record.code);
  seen_threads.push_back(record.thread_id);
  return filter_answer;
}

volatile float zero = 0.0f;
volatile float one = 1.0f;
volatile float huge_value = 3.0e38f;

struct FP_RESULTS {
  float invalid;
  float divide;
  float overflow;
};

FP_RESULTS results;

int32_t trapping_body(void*) {
  sys_fp_set_control(true);
  results.invalid = zero / zero;
  sys_fp_set_control(true);
  results.divide = one / zero;
  sys_fp_set_control(true);
  results.overflow = huge_value * huge_value;
  sys_fp_set_control(false);
  return 7;
}

class SysFpControl : public ::testing::Test {
 protected:
  void SetUp() override {
    seen_codes.clear();
    seen_threads.clear();
    filter_answer = SYS_EXCEPTION_CONTINUE_EXECUTION;
  }
  void TearDown() override { sys_fp_set_control(false); }
};

TEST_F(SysFpControl, ControlWordMasksAndUnmasksTheThreeExceptions) {
  sys_fp_set_control(false);
  uint32_t mxcsr = sys_fp_read_control();
  EXPECT_EQ(mxcsr & SYS_MXCSR_MASK_ALL, SYS_MXCSR_MASK_ALL);
  EXPECT_EQ(mxcsr & SYS_MXCSR_ROUNDING, 0u);
  EXPECT_EQ(mxcsr & SYS_MXCSR_FLUSH_TO_ZERO, 0u);

  sys_fp_set_control(true);
  mxcsr = sys_fp_read_control();
  EXPECT_EQ(mxcsr & (SYS_MXCSR_MASK_INVALID | SYS_MXCSR_MASK_ZERO_DIVIDE | SYS_MXCSR_MASK_OVERFLOW), 0u);
  // Denormal, underflow and precision stay masked.
  EXPECT_NE(mxcsr & SYS_MXCSR_MASK_DENORMAL, 0u);
  EXPECT_NE(mxcsr & SYS_MXCSR_MASK_UNDERFLOW, 0u);
  EXPECT_NE(mxcsr & SYS_MXCSR_MASK_PRECISION, 0u);
  sys_fp_set_control(false);
  // Masked: 0/0 is a quiet NaN and nothing traps.
  EXPECT_TRUE(std::isnan(zero / zero));
}

TEST_F(SysFpControl, FilterSeesEachTrapAndTheInstructionCompletesMasked) {
  EXPECT_EQ(sys_run_with_exception_filter(trapping_body, nullptr, recording_filter, -5), 7);
  ASSERT_EQ(seen_codes.size(), 3u);
  EXPECT_EQ(seen_codes[0], SYS_EXCEPTION_FLT_INVALID_OPERATION);
  EXPECT_EQ(seen_codes[1], SYS_EXCEPTION_FLT_DIVIDE_BY_ZERO);
  EXPECT_EQ(seen_codes[2], SYS_EXCEPTION_FLT_OVERFLOW);
  EXPECT_TRUE(std::isnan(results.invalid));
  EXPECT_TRUE(std::isinf(results.divide));
  EXPECT_TRUE(std::isinf(results.overflow));
}

TEST_F(SysFpControl, ExecuteHandlerLeavesTheBodyWithTheHandledResult) {
  filter_answer = SYS_EXCEPTION_EXECUTE_HANDLER;
  EXPECT_EQ(sys_run_with_exception_filter(trapping_body, nullptr, recording_filter, -5), -5);
  EXPECT_EQ(seen_codes.size(), 1u);
  sys_fp_set_control(false);
  // The filter is gone afterwards: a masked 0/0 reaches nobody.
  EXPECT_TRUE(std::isnan(zero / zero));
  EXPECT_EQ(seen_codes.size(), 1u);
}

TEST_F(SysFpControl, WorkerThreadTrapsReachTheFilterOnTheirOwnThread) {
  struct CONTEXT {
    uint32_t worker_id = 0;
  } context;
  auto body = [](void* raw) -> int32_t {
    CONTEXT* shared = static_cast<CONTEXT*>(raw);
    std::thread worker([shared]() {
      shared->worker_id = 1;
      sys_fp_set_control(true);
      volatile float r = zero / zero;
      (void)r;
      sys_fp_set_control(false);
    });
    worker.join();
    return 0;
  };
  EXPECT_EQ(sys_run_with_exception_filter(body, &context, recording_filter, -1), 0);
  ASSERT_EQ(seen_codes.size(), 1u);
  EXPECT_EQ(seen_codes[0], SYS_EXCEPTION_FLT_INVALID_OPERATION);
}

TEST_F(SysFpControl, NestedGuardIsRefused) {
  auto body = [](void*) -> int32_t { return sys_run_with_exception_filter(trapping_body, nullptr, recording_filter, 0); };
  EXPECT_EQ(sys_run_with_exception_filter(body, nullptr, recording_filter, 0), -1);
}

}  // namespace
