// Float ranges and the parameter kinds that effect and battle-display readers
// register in a PARAMETER_FILE (game/util/text/parameter_file.h). The least
// form the parameter files need until the interaction effects are built.
//
// VALUE_RANGE fields, in order:
//   minimum, maximum  the range's ends as read (maximum may lie below minimum)
//   span              maximum - minimum
//
// Each parameter kind holds its parsed value, the variable it writes (the
// user's, or storage of its own made at registration and freed with it when
// the user gives none) and its default, which registration copies into the
// variable at once. The file holds the kinds through shared handles.
#pragma once

#include <cstdint>

#include "game/util/text/parameter_file.h"

struct VALUE_RANGE {
  float minimum = 0.0f;
  float maximum = 0.0f;
  float span = 0.0f;

  void set(float new_minimum, float new_maximum) {
    minimum = new_minimum;
    maximum = new_maximum;
    span = new_maximum - new_minimum;
  }
};

// "%f, %f" into the range (a missing number is 0); always true.
bool parse_value_range(VALUE_RANGE* out, const char* text);

// Registration: binds key to variable (null: storage of the parameter's own)
// and stores *default_value into it. Answers the variable written.
int32_t* register_int_parameter(PARAMETER_FILE& file, const char* key, int32_t* variable,
                                const int32_t* default_value);
float* register_float_parameter(PARAMETER_FILE& file, const char* key, float* variable,
                                const float* default_value);
VALUE_RANGE* register_range_parameter(PARAMETER_FILE& file, const char* key, VALUE_RANGE* variable,
                                      const VALUE_RANGE* default_value);
