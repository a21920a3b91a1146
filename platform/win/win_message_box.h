// The modal message box: a title, a text, an exclamation icon and either one
// OK button or Abort, Retry and Ignore with Retry as the default.
//
// A run without a display (no DISPLAY or WAYLAND_DISPLAY, or SDL's dummy or
// offscreen video driver) or with VALDREC_NONINTERACTIVE=1 never blocks: the
// box writes its title and text to the standard error and answers at once
// with the configured answer. The answer is, in order of precedence: the one
// set with win_message_box_set_answer; VALDREC_MESSAGE_BOX_ANSWER=ok, abort,
// retry or ignore; else OK for an OK box and Retry otherwise. An answer the box
// has no button for gives the box's default (an OK box always answers OK).
//
// With the recording backend (win_use_recording_backend) every box is recorded
// and answered the same way, without any output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_events.h"

// Button sets.
enum : uint32_t {
  WIN_BOX_OK = 0,
  WIN_BOX_ABORT_RETRY_IGNORE = 2,
};

// Answers: the number of the button pressed; 0 when the box could not be shown.
enum : int32_t {
  WIN_ANSWER_FAILED = 0,
  WIN_ANSWER_OK = 1,
  WIN_ANSWER_CANCEL = 2,
  WIN_ANSWER_ABORT = 3,
  WIN_ANSWER_RETRY = 4,
  WIN_ANSWER_IGNORE = 5,
};

// One box seen by the recording backend.
struct WIN_RECORDED_BOX {
  std::string title;  // caption text
  std::string text;   // message text
  uint32_t buttons;   // WIN_BOX_OK or WIN_BOX_ABORT_RETRY_IGNORE
  int32_t answer;     // WIN_ANSWER_* given back
};

// Shows the box over owner (null: no owner) and waits for a button; returns
// the WIN_ANSWER_* of the button, or WIN_ANSWER_FAILED when it could not be
// shown (its title and text then go to the standard error).
int32_t win_message_box(WIN_WINDOW* owner, const char* text, const char* title, uint32_t buttons);

// True when a box would wait for a person.
bool win_message_box_is_interactive();

// Fixes the answer of non-interactive and recorded boxes; WIN_ANSWER_FAILED
// returns to the environment variable or the default.
void win_message_box_set_answer(int32_t answer);

// Boxes recorded with the recording backend, oldest first, until cleared.
const std::vector<WIN_RECORDED_BOX>& win_recorded_message_boxes();
void win_recorded_message_boxes_clear();
