#include "platform/win/win_message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/sys/sys_debug.h"
#include "platform/win/win_window.h"

namespace {

int32_t fixed_answer = WIN_ANSWER_FAILED;
std::vector<WIN_RECORDED_BOX> recorded_boxes;

bool same_text_nocase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    if (ca != *b) return false;
  }
  return *a == *b;
}

int32_t answer_from_environment() {
  const char* text = std::getenv("VALDREC_MESSAGE_BOX_ANSWER");
  if (text == nullptr) return WIN_ANSWER_FAILED;
  if (same_text_nocase(text, "ok")) return WIN_ANSWER_OK;
  if (same_text_nocase(text, "abort")) return WIN_ANSWER_ABORT;
  if (same_text_nocase(text, "retry")) return WIN_ANSWER_RETRY;
  if (same_text_nocase(text, "ignore")) return WIN_ANSWER_IGNORE;
  return WIN_ANSWER_FAILED;
}

int32_t configured_answer(uint32_t buttons) {
  if (buttons != WIN_BOX_ABORT_RETRY_IGNORE) return WIN_ANSWER_OK;
  int32_t answer = fixed_answer != WIN_ANSWER_FAILED ? fixed_answer : answer_from_environment();
  if (answer == WIN_ANSWER_ABORT || answer == WIN_ANSWER_RETRY || answer == WIN_ANSWER_IGNORE) return answer;
  return WIN_ANSWER_RETRY;
}

const char* answer_name(int32_t answer) {
  switch (answer) {
    case WIN_ANSWER_OK: return "OK";
    case WIN_ANSWER_ABORT: return "Abort";
    case WIN_ANSWER_RETRY: return "Retry";
    case WIN_ANSWER_IGNORE: return "Ignore";
    default: return "none";
  }
}

void write_to_standard_error(const char* title, const char* text, const char* note) {
  std::string out = "[message box] ";
  out += title;
  out += '\n';
  out += text;
  if (out.back() != '\n') out += '\n';
  out += note;
  out += '\n';
  sys_debug_output(out.data(), out.size());
}

}  // namespace

bool win_message_box_is_interactive() {
  const char* noninteractive = std::getenv("VALDREC_NONINTERACTIVE");
  if (noninteractive != nullptr && noninteractive[0] == '1' && noninteractive[1] == '\0') return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (same_text_nocase(driver, "dummy") || same_text_nocase(driver, "offscreen"))) {
    return false;
  }
  return win_environment_names_display();
}

int32_t win_message_box(WIN_WINDOW* owner, const char* text, const char* title, uint32_t buttons) {
  if (text == nullptr) text = "";
  if (title == nullptr) title = "";
  if (buttons != WIN_BOX_ABORT_RETRY_IGNORE) buttons = WIN_BOX_OK;

  if (win_is_recording_backend()) {
    int32_t answer = configured_answer(buttons);
    recorded_boxes.push_back(WIN_RECORDED_BOX{title, text, buttons, answer});
    win_recording_note("message_box " + std::to_string(buttons) + " " + title);
    return answer;
  }

  if (!win_message_box_is_interactive()) {
    int32_t answer = configured_answer(buttons);
    write_to_standard_error(title, text, (std::string("(answered ") + answer_name(answer) + ")").c_str());
    return answer;
  }

  // Buttons left to right; Return presses the default, Escape OK (an OK box)
  // or nothing (Abort/Retry/Ignore has no cancel).
  SDL_MessageBoxButtonData ok_buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, WIN_ANSWER_OK, "OK"},
  };
  SDL_MessageBoxButtonData choice_buttons[] = {
      {0, WIN_ANSWER_ABORT, "Abort"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, WIN_ANSWER_RETRY, "Retry"},
      {0, WIN_ANSWER_IGNORE, "Ignore"},
  };
  SDL_MessageBoxData box;
  SDL_zero(box);
  box.flags = SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = reinterpret_cast<SDL_Window*>(owner);
  box.title = title;
  box.message = text;
  if (buttons == WIN_BOX_OK) {
    box.numbuttons = 1;
    box.buttons = ok_buttons;
  } else {
    box.numbuttons = 3;
    box.buttons = choice_buttons;
  }
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    write_to_standard_error(title, text, "(the box could not be shown)");
    return WIN_ANSWER_FAILED;
  }
  // -1: closed without a button (the window manager's close): an OK box has
  // nothing else to mean, the other box takes it as a cancel.
  if (pressed < 0) return buttons == WIN_BOX_OK ? WIN_ANSWER_OK : WIN_ANSWER_CANCEL;
  return pressed;
}

void win_message_box_set_answer(int32_t answer) { fixed_answer = answer; }

const std::vector<WIN_RECORDED_BOX>& win_recorded_message_boxes() { return recorded_boxes; }

void win_recorded_message_boxes_clear() { recorded_boxes.clear(); }
