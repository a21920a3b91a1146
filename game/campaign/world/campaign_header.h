// CAMPAIGN_HEADER: the head of a campaign or battle description file
// ("descr_strat.txt", "descr_battle.txt"), which the game set-up reads before
// it builds anything.
//
// Least form until the campaign description reader is built. The head is:
//   a line "campaign" or "battle"
//   optionally a line "options" followed by words for CAMPAIGN_OPTIONS
//   the lists "playable", "unlockable" and "nonplayable", each a line with the
//   keyword, one faction name per line, and a line "end"
//   optionally a line "script" (the description has a script)
// Other lines are skipped.
//
// CAMPAIGN_HEADER fields, in order:
//   playable_factions  the factions a player may take
//   all_factions       playable, unlockable (only while the front end's
//                      campaign mode is 1; no faction is unlocked yet) and
//                      nonplayable
//   kind               0 "campaign", 1 "battle"
//   has_script         a "script" line follows the lists
//   file_checksum      the whole file folded as big-endian words
//   options            CAMPAIGN_OPTIONS of the "options" line
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/campaign_options.h"
#include "game/util/faction_set.h"

class UNISTRING;

struct CAMPAIGN_HEADER {
  FACTION_SET playable_factions;
  FACTION_SET all_factions;
  uint8_t kind = 0;
  uint8_t has_script = 0;
  uint32_t file_checksum = 0;
  CAMPAIGN_OPTIONS options;
};

// False when the file cannot be read, it names neither kind, an option word
// is unknown or a list is missing or unended.
bool read_campaign_header(const UNISTRING& path, CAMPAIGN_HEADER& header);
