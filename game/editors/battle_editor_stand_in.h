// The battle-map editor, in its least form until the editors are built: its
// handler takes the start record the shell gives it, says in the log that the
// editor is not built and asks the program to quit on its first update.
//
// BATTLE_EDITOR_START_RECORD fields, in order:
//   first, second - two values, -1 from the start-up command line
//   third         - 0 from the command line
//   fourth        - 4 from the command line
//   flag          - false from the command line
//   map_name      - the battle map to edit (the name given with battle_ed)
#pragma once

#include <cstdint>
#include <string>

#include "game/util/handler.h"

struct BATTLE_EDITOR_START_RECORD {
  int32_t first = -1;
  int32_t second = -1;
  int32_t third = 0;
  int32_t fourth = 4;
  bool flag = false;
  std::string map_name;
};

class BATTLE_EDITOR_HANDLER : public QUIET_HANDLER {
 public:
  void set_start_record(const BATTLE_EDITOR_START_RECORD& record) { start_record = record; }
  void open() override;
  void update() override { request_quit(); }

  BATTLE_EDITOR_START_RECORD start_record;
};

BATTLE_EDITOR_HANDLER* get_battle_editor_handler();
