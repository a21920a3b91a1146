#include "game/multiplayer/chat_filter_stand_in.h"

#include "game/shell/database_loader.h"

bool load_chat_filter() {
  database_stand_in_used("chat filter");
  return true;
}

void unload_chat_filter() {
  // Nothing was loaded.
}
