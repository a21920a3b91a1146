// Script monitors and the campaign's script, in the least form the world
// runs: a SCRIPT_MONITOR answers each event it is offered (1 or 9 when it has
// finished); an owner is released when its monitor finishes. SCRIPT is the
// campaign script the world runs as its own monitor; the script layer
// replaces these here, under the same names. Main thread only.
#pragma once

#include <cstdint>

struct TRIGGER_EVENT;

constexpr int32_t SCRIPT_MONITOR_FINISHED = 1;
constexpr int32_t SCRIPT_MONITOR_TERMINATED = 9;

class SCRIPT_MONITOR {
 public:
  virtual ~SCRIPT_MONITOR() = default;
  // One run on the event (null: a step without one); 1 or 9 when finished.
  virtual int32_t run(const TRIGGER_EVENT* event) = 0;
  // The monitor has finished.
  virtual void end() {}
};

class SCRIPT_MONITOR_OWNER {
 public:
  virtual void release() = 0;

 protected:
  ~SCRIPT_MONITOR_OWNER() = default;
};

// The campaign's script in its least form: it runs no commands and answers
// each run with status (0 while running; tests set 1 or 9).
class SCRIPT : public SCRIPT_MONITOR {
 public:
  int32_t run(const TRIGGER_EVENT* event) override {
    (void)event;
    return status;
  }
  int32_t status = 0;
};
