#include "platform/sys/sys_instance_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sys/tests/test_folder.h"

namespace {

class SysInstanceLock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder.empty()); }
  TEST_FOLDER temp;
  std::string folder = temp.path;
};

TEST_F(SysInstanceLock, PathMakesTheNameSafe) {
  EXPECT_EQ(sys_instance_lock_path("Valdrec instance verification mutex", "/x"),
            "/x/Valdrec_instance_verification_mutex.lock");
  EXPECT_EQ(sys_instance_lock_path("../a/b", "/x"), "/x/.._a_b.lock");
  EXPECT_EQ(sys_instance_lock_path("", "/x"), "/x/_.lock");
}

TEST_F(SysInstanceLock, SecondHolderSeesTheFirstUntilItIsReleased) {
  bool existed = true;
  SYS_INSTANCE_LOCK* first = sys_instance_lock_create("lock test", folder.c_str(), &existed);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(existed);
  EXPECT_TRUE(sys_instance_lock_owned(first));

  SYS_INSTANCE_LOCK* second = sys_instance_lock_create("lock test", folder.c_str(), &existed);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(existed);
  EXPECT_FALSE(sys_instance_lock_owned(second));
  sys_instance_lock_release(second);

  sys_instance_lock_release(first);
  SYS_INSTANCE_LOCK* third = sys_instance_lock_create("lock test", folder.c_str(), &existed);
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(existed);
  sys_instance_lock_release(third);
}

TEST_F(SysInstanceLock, TheKernelDropsTheLockOfAProcessThatDies) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool existed = false;
    sys_instance_lock_create("crash test", folder.c_str(), &existed);
    _exit(existed ? 2 : 0);  // ends holding the lock, as a crash would
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  bool existed = true;
  SYS_INSTANCE_LOCK* lock = sys_instance_lock_create("crash test", folder.c_str(), &existed);
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(existed);
  sys_instance_lock_release(lock);
}

TEST_F(SysInstanceLock, UnwritableFolderGivesNoHandle) {
  bool existed = true;
  EXPECT_EQ(sys_instance_lock_create("x", (folder + "/missing").c_str(), &existed), nullptr);
  EXPECT_FALSE(existed);
}

}  // namespace
