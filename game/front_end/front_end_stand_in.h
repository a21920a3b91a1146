// The front end and localisation, in their least form until the menus and
// the string tables are built: the display language is remembered, the
// shortcuts read nothing, the menu base starts and stops,
// and the menu layer behind the front-end handler (FRONT_END_HANDLER, in the
// front-end static block) shows no menu and idles until the program is asked
// to quit (closing the window, or a quit message).
//
// State (program-wide, main thread only), in order:
//   current_language     - the display language (0 until chosen; start-up picks 1)
//   shortcuts_loaded     - after load_shortcuts
//   menu_base_started    - between menu_base_init and menu_base_shutdown
//   front_end_flow_running - until front_end_flow_shutdown
//   front_end_updates    - front-end update passes so far (tests)
#pragma once

#include <cstdint>

struct FRONT_END_STATE {
  int32_t current_language = 0;
  bool shortcuts_loaded = false;
  bool menu_base_started = false;
  bool front_end_flow_running = true;
  int32_t front_end_updates = 0;
};

extern FRONT_END_STATE front_end_state;

void set_display_language(int32_t language);
// Reads "shortcut.txt" with "shortcuts_lookup.txt" from the data folder.
void load_shortcuts();
void menu_base_init(const char* text);
void menu_base_shutdown();
void front_end_flow_shutdown();

// The front-end menu layer's operations, called by FRONT_END_HANDLER
// (game/shell/static_blocks.h).
void front_end_open();
void front_end_close();
bool front_end_acquire_display();
void front_end_release_display();
// One update of the menus; with no menu it waits 10 ms, so an idle front end
// does not keep a processor busy.
void front_end_update();
void front_end_mouse_event(uint32_t event, intptr_t data);
void front_end_key_event(int32_t event, int32_t key);
void front_end_char_event(int32_t event, int32_t character);

// Back to the state at start (tests).
void front_end_state_reset();
