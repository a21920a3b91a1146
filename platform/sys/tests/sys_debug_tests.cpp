#include "platform/sys/sys_debug.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(SysDebug, OutputGoesToTheStandardErrorWhenThereIsOne) {
  char pattern[] = "/tmp/valdrec_debug_XXXXXX";
  int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  int saved = dup(2);
  dup2(fd, 2);
  EXPECT_EQ(sys_standard_error_handle(), 2);
  sys_debug_output("debug line\n", 11);
  sys_debug_output(nullptr, 5);
  // Without a standard error nothing is written and nothing fails.
  close(2);
  EXPECT_EQ(sys_standard_error_handle(), -1);
  sys_debug_output("lost\n", 5);
  dup2(saved, 2);
  close(saved);
  close(fd);

  std::ifstream in(pattern, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "debug line\n");
  unlink(pattern);
}

}  // namespace
