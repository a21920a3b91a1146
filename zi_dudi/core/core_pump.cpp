#include "zi_dudi/core/core_pump.h"

#include "platform/win/win_events.h"

namespace {

int32_t quit_exit_code = 0;

int32_t exit_code_of(const WIN_MESSAGE& message) {
  return static_cast<int32_t>(static_cast<uint32_t>(message.wparam));
}

// Scan codes (extended bit as bit 8) whose key number is not s - 1.
struct KEY_EXCEPTION {
  int32_t scan;
  int32_t key;
};

const KEY_EXCEPTION KEY_EXCEPTIONS[] = {
    {69, 117},  {86, 83},   {87, 84},   {88, 85},   {284, 104}, {285, 105}, {306, 112},
    {309, 114}, {311, 115}, {312, 116}, {325, 68},  {327, 118}, {328, 119}, {329, 120},
    {331, 121}, {333, 122}, {335, 123}, {336, 124}, {337, 125}, {338, 126}, {339, 127},
    {347, 128}, {348, 129}, {349, 130}, {357, 134}, {364, 141},
};

}  // namespace

bool core_pump_messages() {
  WIN_MESSAGE message;
  while (win_peek_message(&message)) {
    if (message.kind == WIN_MESSAGE_QUIT) {
      quit_exit_code = exit_code_of(message);
      return false;
    }
    win_dispatch_message(message);
  }
  return true;
}

bool core_pump_messages_repost_quit() {
  if (core_pump_messages()) return true;
  WIN_MESSAGE message;
  while (win_peek_message(&message)) {
    if (message.kind == WIN_MESSAGE_QUIT) {
      quit_exit_code = exit_code_of(message);
      break;
    }
    win_dispatch_message(message);
  }
  win_post_quit(quit_exit_code);
  return false;
}

int32_t core_quit_exit_code() { return quit_exit_code; }

int32_t core_scan_code_to_key(intptr_t lparam) {
  int32_t s = static_cast<int32_t>((static_cast<uint64_t>(lparam) >> 16) & 0x1FFu);
  for (const KEY_EXCEPTION& exception : KEY_EXCEPTIONS) {
    if (exception.scan == s) return exception.key;
  }
  return s - 1;
}
