// The interface singletons, in their least form until the UI framework is
// built. The front-end block's members note their construction and
// destruction in the block trace (game/util/block_trace.h); the operations
// the mode handlers call note themselves in the step trace
// (game/util/step_trace.h) and keep what they were told. The real classes
// replace them here, under the same names.
//   PREFERENCES_TARGET  the shortcut target named "preferences"
//   UI_MANAGER          the UI manager: the root element of the mode entered
//                       (empty none), the mode flag, whether its display
//                       objects exist, update calls
//   UI_CARD_MANAGER     the card strip (shortcut target "card_manager");
//                       get_selected and get_alt_selected answer its
//                       selection and second selection (a map object,
//                       null none), the statics selected and alt_selected
//                       that tests set
//   UI_MESSAGE_HANDLER  the message handler: its mode (0 battle, 1 campaign,
//                       -1 none), resets and frames so far
// One instance each, not in a block:
//   SHORTCUT_HANDLER    the shortcut set in use, the on switch, the key
//                       events handed to it, updates and clears of its
//                       pressed states
//   UI_TEXTURE_HANDLER  the texture mode, whether the pages are loaded, and
//                       the test switch refuse_pages (load_pages fails)
//   UI_KEY_BINDING_TARGET the interface's global key-binding target: 1
//                       between its mode entry and exit
//   ui_text_input_active the switch set by a text-input element while it
//                       has the keyboard
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(PREFERENCES_TARGET);
inline constexpr char UI_CARD_MANAGER_TRACE_NAME[] = "UI_CARD_MANAGER";
class UI_CARD_MANAGER : public TRACED_BLOCK_MEMBER<UI_CARD_MANAGER_TRACE_NAME> {
 public:
  // Objects on the campaign map display.
  static const void* get_selected() { return selected; }
  static const void* get_alt_selected() { return alt_selected; }
  static const void* selected;
  static const void* alt_selected;
};

inline constexpr char UI_MANAGER_TRACE_NAME[] = "UI_MANAGER";
class UI_MANAGER : public TRACED_BLOCK_MEMBER<UI_MANAGER_TRACE_NAME> {
 public:
  // Enters the mode whose interface hangs from root (its name here).
  void enter_mode(const char* root, int32_t flag);
  void leave_mode();
  void update();
  bool create_display_objects();
  void release_display_objects();
  // A mouse event of the running mode.
  void mouse_input(uint32_t event);

  std::string root;
  int32_t mode_flag = 0;
  bool display_objects = false;
  int32_t updates = 0;
  int32_t mouse_events = 0;
};

inline constexpr char UI_MESSAGE_HANDLER_TRACE_NAME[] = "UI_MESSAGE_HANDLER";
class UI_MESSAGE_HANDLER : public TRACED_BLOCK_MEMBER<UI_MESSAGE_HANDLER_TRACE_NAME> {
 public:
  void set_mode(int32_t new_mode);
  void reset();
  void update();

  int32_t mode = -1;
  int32_t resets = 0;
  int32_t updates = 0;
};

struct SHORTCUT_HANDLER {
  void set_shortcut_set(int32_t set);
  void switch_on(bool on);
  void update();
  void handle_input(int32_t event, int32_t key);
  void handle_character(int32_t event, int32_t character);
  void clear_pressed_states();

  int32_t shortcut_set = 0;
  bool on = false;
  std::vector<std::pair<int32_t, int32_t>> keys;
  std::vector<int32_t> characters;
  int32_t updates = 0;
  int32_t clears = 0;
};

struct UI_TEXTURE_HANDLER {
  void set_mode(int32_t new_mode);
  // False when the pages are missing (refuse_pages).
  bool load_pages();
  void unload_pages();

  int32_t mode = 0;
  bool pages_loaded = false;
  bool refuse_pages = false;
};

struct UI_KEY_BINDING_TARGET {
  void enter_mode();
  void exit_mode();

  int32_t mode = 0;
};

SHORTCUT_HANDLER& shortcut_handler();
UI_TEXTURE_HANDLER& ui_texture_handler();
UI_KEY_BINDING_TARGET& ui_key_binding_target();
extern bool ui_text_input_active;
// The single instances back to their state at start (tests).
void ui_framework_reset();
