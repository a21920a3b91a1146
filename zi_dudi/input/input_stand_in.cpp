#include "zi_dudi/input/input_stand_in.h"

namespace {

INPUT_EVENT_CALLBACK event_callback = nullptr;
bool started = false;
INPUT_STATE state = {0, 0};
INPUT_KEYBOARD_CHANNEL channels[INPUT_CHANNEL_COUNT] = {};
int32_t flag_calls = 0;
int32_t read_calls = 0;

}  // namespace

bool input_start(INPUT_EVENT_CALLBACK callback) {
  event_callback = callback;
  started = true;
  state.keyboard_present = 1;
  state.mouse_present = 0;
  for (INPUT_KEYBOARD_CHANNEL& channel : channels) channel = INPUT_KEYBOARD_CHANNEL{};
  // The keyboard reports itself available on its first read, as a real one does.
  if (event_callback != nullptr) event_callback(INPUT_EVENT{0, INPUT_DEVICE_KEYBOARD});
  return true;
}

void input_release_devices() {
  event_callback = nullptr;
  started = false;
  state = INPUT_STATE{0, 0};
}

bool input_started() { return started; }

const INPUT_STATE& input_get_state() { return state; }

bool input_poll_mouse() { return false; }

INPUT_KEYBOARD_CHANNEL* input_keyboard_record() { return channels; }

void input_flag_channel(int32_t channel) {
  ++flag_calls;
  if (channel >= 0 && channel < INPUT_CHANNEL_COUNT) channels[channel].flagged = 1;
}

void input_reset_channel(int32_t channel) {
  if (channel >= 0 && channel < INPUT_CHANNEL_COUNT) channels[channel] = INPUT_KEYBOARD_CHANNEL{};
}

void input_read_keyboard() {
  ++read_calls;
  if (!started) return;
  for (INPUT_KEYBOARD_CHANNEL& channel : channels) {
    if (channel.flagged != 0) {
      channel.ready = 1;
      channel.flagged = 0;
    }
  }
}

int32_t input_flag_count() { return flag_calls; }
int32_t input_read_count() { return read_calls; }

bool mouse_held_exclusively() { return false; }
void input_unacquire_mouse() {}
