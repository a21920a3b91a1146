#include "game/multiplayer/chat_filter_stand_in.h"

bool load_chat_filter() {
  return true;
}

void unload_chat_filter() {
  // Nothing was loaded.
}
