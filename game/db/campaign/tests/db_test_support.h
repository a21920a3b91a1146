// What the campaign database tests share: the message of the data error
// reported, and the engine's sine table that ellipse shapes read (the shell
// builds it at start-up; a test builds it for its own lifetime when missing).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/util/text/data_error.h"
#include "zi_dudi/maths/maths_trig.h"

// The data error's message after its "Script Error in ..." frame.
inline std::string data_error_message() {
  const std::string text = data_error_text();
  const size_t at = text.find("\n\n");
  return at == std::string::npos ? text : text.substr(at + 2);
}

class SINE_TABLE_GUARD {
 public:
  SINE_TABLE_GUARD() : built(trig_sine_table == nullptr) {
    if (built) {
      EXPECT_TRUE(trig_tables_build(TRIG_TABLE_SINE));
    }
  }
  ~SINE_TABLE_GUARD() {
    if (built) trig_tables_free();
  }
  SINE_TABLE_GUARD(const SINE_TABLE_GUARD&) = delete;
  SINE_TABLE_GUARD& operator=(const SINE_TABLE_GUARD&) = delete;

 private:
  bool built;
};
