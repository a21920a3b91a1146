// CAMPAIGN_HEADER: the head of a campaign or battle description file
// ("descr_strat.txt", "descr_battle.txt"), which the game set-up and start
// read before anything is built; multiplayer peers compare its checksum.
//
// The head, line by line:
//   "campaign" or "battle"
//   optionally "options" and words for the edition's feature switches
//   "playable", one faction per line, "end"          required
//   "unlockable", one faction per line, "end"        optional
//   "nonplayable", one faction per line, "end"       required
// A list ends at the first line that is no faction's name, which must be
// "end". Unlockable factions count only when unlocked: unless the front
// end's game kind is 1, only those in the set of "unlocked.txt" beside the
// description (4 bytes, little-endian; none without the file) are kept, and
// they join the playable ones. After the lists, the first line beginning
// with "script" marks a script, unless the network manager's script switch
// is set (then nothing is looked for).
//
// CAMPAIGN_HEADER fields, in order:
//   playable_factions  playable and unlocked unlockable factions
//   all_factions       those, the nonplayable ones and the slave faction
//   map_type           0 "campaign", 1 "battle"
//   has_script         a "script" line follows the lists
//   file_checksum      every byte of the file, four at a time as big-endian
//                      words (a last group of one to three bytes a smaller
//                      word), folded from 0 with sync_checksum_mix_int
//   features           CAMPAIGN_OPTIONS of the "options" words
//
// A false answer leaves the header partly filled; the caller takes the file
// as unusable. No error text is raised. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/campaign_options.h"
#include "game/util/faction_set.h"

class UNISTRING;

struct CAMPAIGN_HEADER {
  FACTION_SET playable_factions;
  FACTION_SET all_factions;
  uint8_t map_type = 0;
  uint8_t has_script = 0;
  uint32_t file_checksum = 0;
  CAMPAIGN_OPTIONS features;
};

// False when the file cannot be read, names neither map type, or a required
// list is missing or not ended by "end".
bool read_campaign_header(const UNISTRING& path, CAMPAIGN_HEADER& header);
