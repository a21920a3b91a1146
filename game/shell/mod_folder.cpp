#include "game/shell/mod_folder.h"

#include <cstring>

bool mod_folder_set = false;

namespace {
char mod_folder_text[MOD_FOLDER_TEXT_SIZE];
}

const char* get_mod_folder() { return mod_folder_text; }

void set_mod_folder(const char* folder) {
  if (!folder || !folder[0]) {
    mod_folder_text[0] = 0;
    mod_folder_set = false;
    return;
  }
  std::strncpy(mod_folder_text, folder, MOD_FOLDER_TEXT_SIZE - 1);
  mod_folder_text[MOD_FOLDER_TEXT_SIZE - 1] = 0;
  mod_folder_set = true;
}
