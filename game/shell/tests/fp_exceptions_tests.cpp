// Floating-point exception reporting: names, the log line and the box on the
// main thread, the note from another thread, and other exceptions.
#include "game/shell/fp_exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/tests/shell_test_folder.h"
#include "platform/sys/sys_fp_control.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"

namespace {

volatile float zero = 0.0f;
float result = 0.0f;

int32_t divide_zero_by_zero(void*) {
  set_fp_control(true);
  result = zero / zero;
  set_fp_control(false);
  return 3;
}

int32_t divide_on_a_worker(void*) {
  std::thread worker([]() { divide_zero_by_zero(nullptr); });
  worker.join();
  return 4;
}

class FpExceptions : public ::testing::Test {
 protected:
  void SetUp() override {
    win_use_recording_backend(true);
    win_recorded_message_boxes_clear();
    command_line_clear();
    command_line_parse("-hf_log:fp.log");
    ASSERT_TRUE(core_library_init(nullptr, nullptr, nullptr));
    record_main_thread();
    result = 0.0f;
  }
  void TearDown() override {
    set_fp_control(false);
    report_fatal_fp_exceptions = 0;
    log_reset();
    command_line_clear();
    win_message_box_set_answer(WIN_ANSWER_FAILED);
    win_use_recording_backend(false);
  }
  std::string log_text() {
    log_reset();
    const std::vector<uint8_t> bytes = folder.read("fp.log");
    return std::string(bytes.begin(), bytes.end());
  }
  SHELL_TEST_FOLDER folder;
};

TEST_F(FpExceptions, Names) {
  EXPECT_STREQ(exception_name(SYS_EXCEPTION_FLT_INVALID_OPERATION), "EXCEPTION_FLT_INVALID_OPERATION");
  EXPECT_STREQ(exception_name(SYS_EXCEPTION_STACK_OVERFLOW), "EXCEPTION_STACK_OVERFLOW");
  EXPECT_STREQ(exception_name(0x12345678u), "Unknown exception");
  EXPECT_TRUE(is_reported_fp_exception(SYS_EXCEPTION_FLT_UNDERFLOW));
  EXPECT_FALSE(is_reported_fp_exception(SYS_EXCEPTION_FLT_INEXACT_RESULT));
}

TEST_F(FpExceptions, LogModeWritesOneLineAndGoesOn) {
  report_fatal_fp_exceptions = 0;
  EXPECT_EQ(sys_run_with_exception_filter(divide_zero_by_zero, nullptr, fp_exception_filter, -1), 3);
  // Going on masks the exception: the result is the default NaN, not 0.0.
  EXPECT_TRUE(std::isnan(result));
  const std::string text = log_text();
  EXPECT_NE(text.find("FLOATING POINT EXCEPTION. [EXCEPTION_FLT_INVALID_OPERATION] (Address 0x"), std::string::npos)
      << text;
  EXPECT_TRUE(win_recorded_message_boxes().empty());
}

TEST_F(FpExceptions, ErrorModeShowsTheBoxAndIgnoreGoesOn) {
  report_fatal_fp_exceptions = 1;
  win_message_box_set_answer(WIN_ANSWER_IGNORE);
  EXPECT_EQ(sys_run_with_exception_filter(divide_zero_by_zero, nullptr, fp_exception_filter, -1), 3);
  ASSERT_EQ(win_recorded_message_boxes().size(), 1u);
  const WIN_RECORDED_BOX& box = win_recorded_message_boxes()[0];
  EXPECT_EQ(box.buttons, WIN_BOX_ABORT_RETRY_IGNORE);
  EXPECT_EQ(box.text.rfind("FLOATING POINT EXCEPTION. [EXCEPTION_FLT_INVALID_OPERATION]", 0), 0u) << box.text;
  EXPECT_TRUE(std::isnan(result));
}

TEST_F(FpExceptions, AnotherThreadIsNotedAndNeverOpensABox) {
  report_fatal_fp_exceptions = 1;
  EXPECT_EQ(sys_run_with_exception_filter(divide_on_a_worker, nullptr, fp_exception_filter, -1), 4);
  EXPECT_TRUE(win_recorded_message_boxes().empty());
  const std::string text = log_text();
  EXPECT_NE(text.find("FLOATING POINT EXCEPTION DETECTED OUTSIDE MAIN THREAD. [EXCEPTION_FLT_INVALID_OPERATION]"),
            std::string::npos)
      << text;
}

TEST_F(FpExceptions, OtherExceptionsAreLoggedWithTheCallStackAndPassedOn) {
  SYS_EXCEPTION_RECORD record = {};
  record.code = SYS_EXCEPTION_ACCESS_VIOLATION;
  record.address = reinterpret_cast<const void*>(0x1234);
  record.thread_id = main_thread_id;
  EXPECT_EQ(report_exception(record.code, record), SYS_EXCEPTION_CONTINUE_SEARCH);
  record.thread_id = main_thread_id + 1;
  EXPECT_EQ(report_exception(record.code, record), SYS_EXCEPTION_CONTINUE_SEARCH);
  const std::string text = log_text();
  EXPECT_NE(text.find("(In Kesh thread:) EXCEPTION_ACCESS_VIOLATION\t(Address 0x"), std::string::npos) << text;
  EXPECT_NE(text.find("(NOT in Kesh thread:) EXCEPTION_ACCESS_VIOLATION"), std::string::npos);
  // The call-stack text: declarations with their files and lines.
  EXPECT_NE(text.find("Decl:report_exception("), std::string::npos) << text;
  EXPECT_NE(text.find("fp_exceptions_tests.cpp\tLine:"), std::string::npos) << text;
}

TEST_F(FpExceptions, WithoutAnOptionExceptionsStayMasked) {
  set_fp_control(false);
  result = zero / zero;
  EXPECT_TRUE(std::isnan(result));
  EXPECT_TRUE(get_network_manager()->check_fpu_mode());
}

}  // namespace
