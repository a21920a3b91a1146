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
  const int32_t code = finish(pid);
  const std::string out = read_file(folder.path + "/util.txt");
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Database step 49"), std::string::npos) << out;
  EXPECT_NE(out.find("Valdrec ended\n"), std::string::npos) << out;
  // The sample's cultures, beliefs, factions and marker types are read, not stood in for.
  for (const char* name : {"cultures", "beliefs", "factions", "strategic sundries", "strategic sundry models"}) {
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
  // The first copy is up once its main loop runs.
  bool up = false;
  for (int i = 0; i < 3000 && !up; ++i) {
    up = read_file(folder.path + "/first.txt").find("Main loop running") != std::string::npos;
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

TEST_F(ValdrecProgram, EveryStartModeEndsWithNoTrackedBlockAlive) {
  struct MODE {
    std::vector<std::string> arguments;
    const char* up;  // the output line after which the run is asked to quit; null: it ends by itself
    int code;
  };
  const MODE modes[] = {
      {{"-util:validate_models", "-na"}, nullptr, 0},
      {{"-sprite_script", "-na"}, nullptr, 0},
      {{"-quick_battle", "-na"}, nullptr, 0},
      {{"-battle:no_such_battle", "-na"}, nullptr, 1},
      {{"-strat:no_such_campaign", "-na"}, nullptr, 1},
      {{"-battle_ed", "-na"}, nullptr, 0},
      {{"-na"}, "Main loop running", 0},
  };
  for (const MODE& mode : modes) {
    const std::string what = mode.arguments[0];
    const pid_t pid = start(mode.arguments, "mode.txt");
    if (mode.up != nullptr) {
      bool up = false;
      for (int i = 0; i < 3000 && !up; ++i) {
        up = read_file(folder.path + "/mode.txt").find(mode.up) != std::string::npos;
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_TRUE(up) << what;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      kill(pid, SIGTERM);
    }
    EXPECT_EQ(finish(pid), mode.code) << what;
    const std::string out = read_file(folder.path + "/mode.txt");
    EXPECT_NE(out.find("Valdrec ended"), std::string::npos) << what << "\n" << out;
    EXPECT_EQ(out.find("tracked blocks still alive"), std::string::npos) << what << "\n" << out;
  }

  // The refused second copy too.
  const pid_t first = start({"-na"}, "first.txt");
  bool up = false;
  for (int i = 0; i < 3000 && !up; ++i) {
    up = read_file(folder.path + "/first.txt").find("Main loop running") != std::string::npos;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(up);
  EXPECT_EQ(finish(start({"-util:validate_models", "-na"}, "second.txt")), 0);
  const std::string second = read_file(folder.path + "/second.txt");
  EXPECT_NE(second.find("Valdrec is already running."), std::string::npos) << second;
  EXPECT_EQ(second.find("tracked blocks still alive"), std::string::npos) << second;
  kill(first, SIGTERM);
  EXPECT_EQ(finish(first), 0);
}

TEST_F(ValdrecProgram, MissingFoldersAndFilesAreNamedAndNothingRunsWithoutData) {
  // No data folder, or a file in its place: exit 1, naming the folder.
  std::filesystem::remove(std::filesystem::path(folder.path) / "data");
  EXPECT_EQ(finish(start({"-util:check", "-na"}, "run.txt")), 1);
  std::string out = read_file(folder.path + "/run.txt");
  const std::string expected = "No data folder: expected the folder \"" +
                               std::filesystem::canonical(folder.path).string() + "/data\"";
  EXPECT_NE(out.find(expected), std::string::npos) << out;
  EXPECT_EQ(out.find("Packs mounted"), std::string::npos) << out;
  std::ofstream(folder.path + "/data") << "not a folder";
  EXPECT_EQ(finish(start({"-util:check", "-na"}, "run.txt")), 1);
  out = read_file(folder.path + "/run.txt");
  EXPECT_NE(out.find("but \"data\" there is a file"), std::string::npos) << out;
  std::filesystem::remove(std::filesystem::path(folder.path) / "data");
  std::filesystem::create_directory_symlink(std::filesystem::path(VALDREC_SOURCE_DIR) / "data",
                                            std::filesystem::path(folder.path) / "data");

  // A mod folder that is not there, and one with a blank in its name given
  // as the program receives it from a shell ("-mod:my mod" is one word).
  EXPECT_EQ(finish(start({"-util:check", "-na", "-mod:my mod"}, "run.txt")), 0);
  out = read_file(folder.path + "/run.txt");
  EXPECT_NE(out.find("Warning: the mod folder \"my mod\" does not exist"), std::string::npos) << out;
  std::filesystem::create_directories(std::filesystem::path(folder.path) / "my mod" / "data");
  EXPECT_EQ(finish(start({"-util:check", "-na", "-mod:my mod"}, "run.txt")), 0);
  out = read_file(folder.path + "/run.txt");
  EXPECT_EQ(out.find("Warning: the mod folder"), std::string::npos) << out;

  // A log file that cannot be made: a warning, and the run goes on.
  EXPECT_EQ(finish(start({"-util:check", "-na", "-hf_log:no_such_folder/run.log"}, "run.txt")), 0);
  out = read_file(folder.path + "/run.txt");
  EXPECT_NE(out.find("Warning: -hf_log: \"no_such_folder/run.log\" cannot be opened"), std::string::npos) << out;

  // A battle or campaign that is not there: the reason, and exit 1.
  EXPECT_EQ(finish(start({"-battle:no_such_battle", "-na"}, "run.txt")), 1);
  out = read_file(folder.path + "/run.txt");
  EXPECT_NE(out.find("Battle \"no_such_battle\" could not be set up: there is no file "
                     "data/world/maps/battle/no_such_battle/descr_battle.txt"),
            std::string::npos)
      << out;
  EXPECT_EQ(finish(start({"-strat:no_such_campaign", "-na"}, "run.txt")), 1);
  out = read_file(folder.path + "/run.txt");
  EXPECT_NE(out.find("Campaign \"no_such_campaign\" could not be set up: there is no file"), std::string::npos)
      << out;
}

TEST_F(ValdrecProgram, UnknownOptionsAndTasksAreNamedAndAnEmptyBattleNameIsRefused) {
  EXPECT_EQ(finish(start({"-util:check,animdb", "-na", "-frobnicate", "-HF_LOG:run.log"}, "run.txt")), 0);
  const std::string out = read_file(folder.path + "/run.txt");
  EXPECT_NE(out.find("Unknown option -frobnicate ignored"), std::string::npos) << out;
  EXPECT_EQ(out.find("Unknown option -HF_LOG"), std::string::npos) << out;
  EXPECT_NE(out.find("Unknown utility task \"check\" ignored"), std::string::npos) << out;
  EXPECT_EQ(out.find("Unknown utility task \"animdb\""), std::string::npos) << out;

  EXPECT_EQ(finish(start({"-battle:", "-na"}, "run.txt")), 1);
  const std::string refused = read_file(folder.path + "/run.txt");
  EXPECT_NE(refused.find("-battle needs the name of a battle"), std::string::npos) << refused;
  EXPECT_EQ(refused.find("Database step"), std::string::npos) << refused;
}

TEST_F(ValdrecProgram, LogFilesHoldTheRunFromItsFirstLine) {
  EXPECT_EQ(finish(start({"-util:check", "-na", "-hf_log:run.log", "-hf_fileopen_log:opened.log"}, "run.txt")), 0);
  const std::string log = read_file(folder.path + "/run.log");
  EXPECT_EQ(log.rfind("Valdrec starting: ", 0), 0u) << log;
  EXPECT_NE(log.find("Packs mounted: "), std::string::npos) << log;
  EXPECT_NE(log.find("Valdrec ended\n"), std::string::npos) << log;
  // Every line of the run, in its order: the standard error has the same.
  const std::string out = read_file(folder.path + "/run.txt");
  EXPECT_NE(out.find(log.substr(0, log.find("Database step 1"))), std::string::npos);
  const std::string opened = read_file(folder.path + "/opened.log");
  EXPECT_FALSE(opened.empty());
}

}  // namespace
