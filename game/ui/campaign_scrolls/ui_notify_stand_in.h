// The change notifications of the campaign interface, in their least form:
// UI_NOTIFY, one word in the campaign block, never constructed, so that it
// starts every game as zero. The real notifications replace it here, under
// the same name. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

struct UI_NOTIFY {
  uint32_t word;  // pending change bits, 0 at the start of every game
};

class UISHELL;

// Tells the campaign interface that the army of shell changed; here it only
// counts the calls and keeps the last army (tests).
void ui_notify_army_changed(const UISHELL& shell);
struct UI_NOTIFY_ARMY_RECORD {
  int32_t calls = 0;
  const void* last_army = nullptr;
};
UI_NOTIFY_ARMY_RECORD& ui_notify_army_record();


// What the world tells the interface, recorded for tests: the world cleared,
// refreshes, the selected faction (21 none), campaign messages allowed and
// factions being destroyed.
struct UI_NOTIFY_WORLD_RECORD {
  int32_t worlds_cleared = 0;
  int32_t refreshes = 0;
  int32_t selected_faction = 21;
  int32_t messages_allowed = 0;
  int32_t factions_destroyed = 0;
  int32_t forts_removed = 0;  // forts announced as they leave the map
  int32_t characters_removed = 0;  // characters announced as they leave play
  // The win conditions' requests: victories (with the last winner and its
  // argument), time-up and defeat notices.
  int32_t victories = 0;
  int32_t victory_faction = 21;
  int32_t victory_argument = -1;
  int32_t time_ups = 0;
  int32_t defeats = 0;
  // Automation switches: faction_changed calls and the last faction named.
  int32_t factions_changed = 0;
  int32_t changed_faction = 21;
};
UI_NOTIFY_WORLD_RECORD& ui_notify_world_record();
void ui_notify_world_cleared();
void ui_notify_refresh();
void ui_notify_select_faction(int32_t faction);
void ui_notify_allow_campaign_messages();
void ui_notify_faction_destroyed(int32_t faction);
// A fort is about to leave the map.
void ui_notify_fort_removed(const void* fort);
// A character leaves its faction (the information windows drop it).
void ui_notify_character_removed(const void* character);
// The victory request for faction (argument 0 or 1), the time-up and the
// defeat requests of the interface.
void notify_victory(int32_t faction, int32_t argument);
void notify_time_up();
void notify_defeat();

// Automation switches.
// The interface is told that a faction's settings changed.
void ui_notify_faction_changed(int32_t faction);

// Unit group orders: the new general of an order is selected (when the
// local player's) and the HUD refreshed; recorded here, the shells' objects
// in call order (tests read and clear it).
void ui_notify_select_alt_and_refresh(const UISHELL& shell);
std::vector<const void*>& ui_notify_alt_selections();
