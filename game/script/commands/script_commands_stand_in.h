// The script layer's parts of database loading (the script-UI object table,
// the script-command registry), in their least form: there is nothing to
// clear or free yet.
// Main thread only.
#pragma once

#include <cstdint>

// Empties the script-UI object table.
void clear_script_ui_objects();
void free_script_command_registry();

class SCRIPT;
class SCRIPT_READER;
// A win condition's ending script from an open reader; no script commands
// are read yet, so the answer is null.
SCRIPT* create_win_condition_script(SCRIPT_READER& reader);
// The campaign script named on the reader's line, relative to the folder of
// the reader's file; no script commands are read yet, so the answer is null.
SCRIPT* load_script_relative(SCRIPT_READER& reader);
