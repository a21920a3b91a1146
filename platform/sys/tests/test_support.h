// Test support shared by every test program (header-only, standard library
// and platform layer only; temporary folders are in test_folder.h):
//   - process state a test changes for its own lifetime and gives back
//     afterwards, so that tests running one after another in one process (a
//     whole test program run by hand) do not see each other's settings;
//   - eventually: polls a condition up to 10 s, generous so that a loaded
//     machine never fails a correct build, while a wrong build fails by the
//     deadline instead of hanging (never a fixed sleep that races).
//
// ENVIRONMENT_VARIABLE_SCOPE fields, in order:
//   name      the variable
//   had_old   it was set when the scope began
//   old       its value then
//   restored  the old value is back (restore ran)
// TIME_ZONE_SCOPE: TZ for the scope, with the calendar's zone reloaded both
// ways.
// STANDARD_ERROR_CAPTURE fields, in order:
//   file_path  the file fd 2 writes into while the capture is on
//   saved      the duplicate of the original fd 2; -1 once restored
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sys/sys_clock.h"
#include "platform/sys/tests/test_folder.h"

class ENVIRONMENT_VARIABLE_SCOPE {
 public:
  // Keeps the variable's value; it stays as it is until set is called.
  explicit ENVIRONMENT_VARIABLE_SCOPE(const char* variable) : name(variable) {
    const char* value = getenv(variable);
    had_old = value != nullptr;
    if (had_old) old = value;
  }
  // Keeps the value and sets value for the scope (null: unset).
  ENVIRONMENT_VARIABLE_SCOPE(const char* variable, const char* value) : ENVIRONMENT_VARIABLE_SCOPE(variable) {
    set(value);
  }
  ~ENVIRONMENT_VARIABLE_SCOPE() { restore(); }
  ENVIRONMENT_VARIABLE_SCOPE(const ENVIRONMENT_VARIABLE_SCOPE&) = delete;
  ENVIRONMENT_VARIABLE_SCOPE& operator=(const ENVIRONMENT_VARIABLE_SCOPE&) = delete;

  // Null unsets the variable.
  void set(const char* value) {
    restored = false;
    if (value != nullptr) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // The value the scope began with; once only until the next set.
  void restore() {
    if (restored) return;
    restored = true;
    if (had_old) {
      setenv(name.c_str(), old.c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

  std::string name;
  bool had_old = false;
  std::string old;
  bool restored = false;
};

class TIME_ZONE_SCOPE {
 public:
  explicit TIME_ZONE_SCOPE(const char* zone) : tz("TZ", zone) { sys_calendar_time_zone_reload(); }
  ~TIME_ZONE_SCOPE() {
    tz.restore();
    sys_calendar_time_zone_reload();
  }
  TIME_ZONE_SCOPE(const TIME_ZONE_SCOPE&) = delete;
  TIME_ZONE_SCOPE& operator=(const TIME_ZONE_SCOPE&) = delete;

 private:
  ENVIRONMENT_VARIABLE_SCOPE tz;
};

// Sends fd 2 into a file while alive; text() gives what was written so far.
class STANDARD_ERROR_CAPTURE {
 public:
  explicit STANDARD_ERROR_CAPTURE(const std::string& path) : file_path(path) {
    saved = dup(2);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      dup2(fd, 2);
      close(fd);
    }
  }
  ~STANDARD_ERROR_CAPTURE() { restore(); }
  STANDARD_ERROR_CAPTURE(const STANDARD_ERROR_CAPTURE&) = delete;
  STANDARD_ERROR_CAPTURE& operator=(const STANDARD_ERROR_CAPTURE&) = delete;

  // Gives fd 2 back; the captured text stays readable.
  void restore() {
    if (saved < 0) return;
    dup2(saved, 2);
    close(saved);
    saved = -1;
  }
  std::string text() const { return read_test_file(file_path); }

  std::string file_path;
  int saved = -1;
};

// True once predicate() is; false when it is still false after 10 s.
template <class PREDICATE>
bool eventually(PREDICATE predicate) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
