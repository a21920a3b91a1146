#include "hfm/loader/hfm_basic_anim_data.h"

#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/core_memory.h"

HFM_BASIC_ANIM::~HFM_BASIC_ANIM() { HF_DELETE_ARRAY(key_times); }

void HFM_BASIC_ANIM::free_keys() {
  HF_DELETE_ARRAY(key_times);
  key_times = nullptr;
  key_count = 0;
  current_key = 0;
  fraction = 0.0f;
}

float HFM_BASIC_ANIM::interval_fraction(float t, float from, float to) {
  return to > from ? (t - from) / (to - from) : 0.0f;
}

float HFM_BASIC_ANIM::step_time(float time_step) {
  const uint32_t k = key_count;
  hfm_report_error(current_key < k || (current_key == 0 && k <= 1), "Key is out of range!!", true);
  if (k <= 1 || !key_times) return 0.0f;
  const float* times = key_times;
  // A key index left out of range from outside counts as the last key.
  uint32_t c = current_key < k ? current_key : k - 1;
  float t = c == k - 1 ? times[k - 1] + time_step : times[c] + ((times[c + 1] - times[c]) * fraction + time_step);
  if (c < k - 1 && times[c] <= t && t <= times[c + 1]) {
    current_key = c;
    fraction = interval_fraction(t, times[c], times[c + 1]);
    return 0.0f;
  }
  if (t > times[k - 1]) {
    current_key = k - 1;
    fraction = 0.0f;
    return t - times[k - 1];
  }
  if (t < times[0]) {
    current_key = 0;
    fraction = 0.0f;
    return t - times[0];
  }
  if (c > k - 2) c = k - 2;
  if (time_step > 0.0f) {
    while (c < k - 2 && !(times[c] <= t && t <= times[c + 1])) ++c;
  } else {
    while (c > 0 && !(times[c] <= t && t <= times[c + 1])) --c;
  }
  current_key = c;
  fraction = interval_fraction(t, times[c], times[c + 1]);
  return 0.0f;
}

float HFM_BASIC_ANIM::advance(float time_step) {
  float r = step_time(time_step);
  if (r == 0.0f) apply_key();
  return r;
}

void HFM_BASIC_ANIM::reset() {
  current_key = 0;
  fraction = 0.0f;
  apply_key();
}
