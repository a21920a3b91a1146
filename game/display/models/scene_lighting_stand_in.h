// The scene lighting, as the database loader and the campaign world ask it,
// in its least form: the start-up load reads nothing, is named a stand-in by
// the loader and answers true; LIGHTING keeps only its battle-date flag, set
// while a battle script's own date and weather are in force (the battle
// lighting then takes that date rather than the campaign's).
// Main thread only.
#pragma once

#include <cstdint>

bool load_lighting();

struct LIGHTING {
  uint8_t battle_date = 0;  // 1 while a battle date applies
};

// The program's one lighting record.
LIGHTING& get_lighting();
