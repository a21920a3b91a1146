#include "game/display/effects/value_range.h"

#include <memory>

namespace {

// One kind: the value type and its parser; no text form unless a kind adds one.
template <class T, bool (*PARSE)(T*, const char*)>
class TYPED_PARAMETER : public PARAMETER {
 public:
  TYPED_PARAMETER(T* variable, const T* default_value)
      : own_(variable == nullptr ? std::make_unique<T>() : nullptr),
        variable_(variable != nullptr ? variable : own_.get()),
        default_(default_value) {
    if (default_ != nullptr) *variable_ = *default_;
    value_ = *variable_;
  }
  bool to_text(HEAP_STRING&) const override { return false; }
  bool parse(const char* text) override {
    T parsed = value_;
    if (!PARSE(&parsed, text)) return false;
    value_ = parsed;
    *variable_ = value_;
    return true;
  }
  T* variable() const { return variable_; }

 private:
  T value_{};
  std::unique_ptr<T> own_;
  T* variable_;
  const T* default_;
};

class INT_PARAMETER : public TYPED_PARAMETER<int32_t, parse_parameter_int> {
 public:
  using TYPED_PARAMETER::TYPED_PARAMETER;
  bool to_text(HEAP_STRING& out) const override { return format_parameter_int(out, variable()); }
};
using FLOAT_PARAMETER = TYPED_PARAMETER<float, parse_float>;
using RANGE_PARAMETER = TYPED_PARAMETER<VALUE_RANGE, parse_value_range>;

template <class KIND, class T>
T* register_kind(PARAMETER_FILE& file, const char* key, T* variable, const T* default_value) {
  auto parameter = std::make_shared<KIND>(variable, default_value);
  T* bound = parameter->variable();
  file.add_parameter(key, std::move(parameter));
  return bound;
}

}  // namespace

bool parse_value_range(VALUE_RANGE* out, const char* text) {
  float minimum = 0.0f;
  float maximum = 0.0f;
  parse_float_pair(&minimum, &maximum, text);
  out->set(minimum, maximum);
  return true;
}

int32_t* register_int_parameter(PARAMETER_FILE& file, const char* key, int32_t* variable,
                                const int32_t* default_value) {
  return register_kind<INT_PARAMETER>(file, key, variable, default_value);
}

float* register_float_parameter(PARAMETER_FILE& file, const char* key, float* variable,
                                const float* default_value) {
  return register_kind<FLOAT_PARAMETER>(file, key, variable, default_value);
}

VALUE_RANGE* register_range_parameter(PARAMETER_FILE& file, const char* key, VALUE_RANGE* variable,
                                      const VALUE_RANGE* default_value) {
  return register_kind<RANGE_PARAMETER>(file, key, variable, default_value);
}
