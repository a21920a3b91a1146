#include "platform/sys/sys_debug.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/sys/tests/test_support.h"

namespace {

TEST(SysDebug, OutputGoesToTheStandardErrorWhenThereIsOne) {
  TEST_FOLDER folder;
  STANDARD_ERROR_CAPTURE capture(folder.file("stderr.txt"));
  EXPECT_EQ(sys_standard_error_handle(), 2);
  sys_debug_output("debug line\n", 11);
  sys_debug_output(nullptr, 5);
  // Without a standard error nothing is written and nothing fails.
  close(2);
  EXPECT_EQ(sys_standard_error_handle(), -1);
  sys_debug_output("lost\n", 5);
  capture.restore();
  EXPECT_EQ(capture.text(), "debug line\n");
}

}  // namespace
