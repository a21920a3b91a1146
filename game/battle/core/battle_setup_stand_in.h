// BATTLE_SETUP: one game set-up slot's army and battle settings, in its least
// form until the battle set-up is built: the army record a custom battle
// gives the slot, carried in every set-up, replay and save.
//
// Fields, in order:
//   army  the slot's army record number (0: none)
//
// Stream form (little-endian): u8 version (1), i32 army. The reader takes
// outside input: another version or a short stream answers false.
// Main thread only.
#pragma once

#include <cstdint>

class INPUT_STREAM;
class OUTPUT_FILE;

struct BATTLE_SETUP {
  int32_t army = 0;

  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
};

class UNISTRING;

// The battle preset manager, as far as game set-ups ask it: the checksum of
// a tournament file (its bytes folded as big-endian words; 0 when it does
// not open).
class BATTLE_PRESET_MANAGER {
 public:
  static uint32_t tournament_checksum(const UNISTRING& path);
};

// The battle code's note that a new game was set up (counts the notes).
void battle_note_new_game();
extern int32_t battle_new_game_notes;
