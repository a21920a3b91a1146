// The UI framework's start-up data (fonts, UI animations, cursor actions),
// as the database loader loads and unloads it, in its least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>

class SCRIPT_READER;

bool load_fonts();
void unload_fonts();
// "data/descr_ui_animations.txt"
bool load_ui_animations(const char* file_name);
void unload_ui_animations();
// "descr_cursor_actions.txt" or the classic file.
bool load_cursor_actions(const char* file_name);
// The battle cursor actions, from a reader opened on their file.
bool load_battle_cursor_actions(SCRIPT_READER& reader);
// Both sets.
void unload_cursor_actions();
