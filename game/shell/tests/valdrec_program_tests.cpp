// The built program, run headless as a user would: a utility run loads every
// database and ends with 0; a second copy is refused while the first runs
// on in its front end, which ends cleanly when asked to quit.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sys/tests/test_folder.h"

extern char** environ;

namespace {

// The program beside the test program (both are built into the build folder).
std::filesystem::path program_file() {
#ifdef VALDREC_BINARY
  return VALDREC_BINARY;
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "valdrec";
#endif
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ValdrecProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(program_file())) GTEST_SKIP() << "valdrec is not built: " << program_file();
    std::filesystem::create_directory_symlink(std::filesystem::path(VALDREC_SOURCE_DIR) / "data", std::filesystem::path(folder.path) / "data");
  }
  void TearDown() override {
    for (pid_t pid : running) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Starts the program in the game folder with its output in out_name.
  pid_t start(const std::vector<std::string>& arguments, const std::string& out_name) {
    std::vector<std::string> words = {program_file().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment_texts = {
        "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "VALDREC_NONINTERACTIVE=1",
        "XDG_RUNTIME_DIR=" + folder.path};
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (text.rfind("SDL_", 0) == 0 || text.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
          text.rfind("VALDREC_", 0) == 0 || text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0) {
        continue;
      }
      environment_texts.push_back(text);
    }
    std::vector<char*> environment;
    for (std::string& text : environment_texts) environment.push_back(text.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = folder.path + "/" + out_name;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.path.c_str());
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0);
    if (error == 0) running.push_back(pid);
    return pid;
  }

  // Waits up to 60 s for the program to end; its exit code, or -1.
  int finish(pid_t pid) {
    for (int i = 0; i < 6000; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(running, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  bool still_running(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
  }

  TEST_FOLDER folder;
  std::vector<pid_t> running;
};

TEST_F(ValdrecProgram, UtilityRunLoadsEveryDatabaseAndExitsWithZero) {
  const pid_t pid = start({"-util:check", "-na"}, "util.txt");
  EXPECT_EQ(finish(pid), 0);
  const std::string out = read_file(folder.path + "/util.txt");
  EXPECT_NE(out.find("Database step 49"), std::string::npos) << out;
  EXPECT_NE(out.find("Valdrec ended\n"), std::string::npos) << out;
  // The sample's cultures, beliefs and factions are read, not stood in for.
  for (const char* name : {"cultures", "beliefs", "factions"}) {
    EXPECT_EQ(out.find(std::string(": ") + name + " is a stand-in"), std::string::npos) << name;
  }
}

TEST_F(ValdrecProgram, ABrokenSampleFileEndsTheRunWithItsExactError) {
  // A copy of the sample whose second culture names no portrait mapping.
  const std::filesystem::path data = std::filesystem::path(folder.path) / "data";
  std::filesystem::remove(data);
  std::filesystem::copy(std::filesystem::path(VALDREC_SOURCE_DIR) / "data", data,
                        std::filesystem::copy_options::recursive);
  std::string cultures = read_file(data / "descr_cultures.txt");
  const std::string line = "culture fenlander\nportrait_mapping keshan\n";
  ASSERT_NE(cultures.find(line), std::string::npos);
  cultures.replace(cultures.find(line), line.size(), "culture fenlander\n");
  std::ofstream(data / "descr_cultures.txt", std::ios::trunc) << cultures;

  const pid_t pid = start({"-util:check", "-na"}, "broken.txt");
  EXPECT_EQ(finish(pid), 1);
  const std::string out = read_file(folder.path + "/broken.txt");
  EXPECT_NE(out.find("Generic Error:\n\nCulture fenlander has no valid portrait_mapping\n"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("Database step 33"), std::string::npos) << out;
}

TEST_F(ValdrecProgram, SecondCopyIsRefusedAndTheFirstRunsOnUntilAskedToQuit) {
  const pid_t first = start({"-na"}, "first.txt");
  // The first copy is up once its front end is pending (the movies are
  // skipped on the first update).
  bool up = false;
  for (int i = 0; i < 3000 && !up; ++i) {
    up = read_file(folder.path + "/first.txt").find("Movies cannot play yet") != std::string::npos;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(up) << read_file(folder.path + "/first.txt");

  const pid_t second = start({"-util:check", "-na"}, "second.txt");
  EXPECT_EQ(finish(second), 0);
  const std::string out = read_file(folder.path + "/second.txt");
  EXPECT_NE(out.find("[message box] ZI_DUDI\nValdrec is already running."), std::string::npos) << out;
  EXPECT_EQ(out.find("Database step"), std::string::npos) << out;
  EXPECT_TRUE(still_running(first));

  // A quit request (as closing the window makes) ends the first copy cleanly.
  kill(first, SIGTERM);
  EXPECT_EQ(finish(first), 0);
  EXPECT_NE(read_file(folder.path + "/first.txt").find("Valdrec ended\n"), std::string::npos);
}

}  // namespace
