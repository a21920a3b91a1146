#include "game/util/mod_folder.h"

#include <cstring>

char mod_folder[MOD_FOLDER_TEXT_SIZE] = ".";
uint8_t mod_in_force = 0;
uint8_t& mod_folder_set = mod_in_force;

const char* get_mod_folder() { return mod_folder; }

bool set_mod_folder(const char* folder) {
  if (!folder || !folder[0]) {
    std::strcpy(mod_folder, ".");
    mod_in_force = 0;
    return true;
  }
  size_t length = std::strlen(folder);
  if (length >= MOD_FOLDER_TEXT_SIZE) return false;
  std::memcpy(mod_folder, folder, length + 1);
  mod_in_force = 1;
  return true;
}
