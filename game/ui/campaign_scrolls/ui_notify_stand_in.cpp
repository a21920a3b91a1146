#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"

#include "game/script/commands/ui_shells_stand_in.h"

void ui_notify_army_changed(const UISHELL& shell) {
  UI_NOTIFY_ARMY_RECORD& record = ui_notify_army_record();
  ++record.calls;
  record.last_army = shell.object;
}

UI_NOTIFY_ARMY_RECORD& ui_notify_army_record() {
  static UI_NOTIFY_ARMY_RECORD record;
  return record;
}

UI_NOTIFY_WORLD_RECORD& ui_notify_world_record() {
  static UI_NOTIFY_WORLD_RECORD record;
  return record;
}

void ui_notify_world_cleared() { ++ui_notify_world_record().worlds_cleared; }

void ui_notify_refresh() { ++ui_notify_world_record().refreshes; }

void ui_notify_select_faction(int32_t faction) { ui_notify_world_record().selected_faction = faction; }

void ui_notify_allow_campaign_messages() { ++ui_notify_world_record().messages_allowed; }

void ui_notify_faction_destroyed(int32_t faction) {
  (void)faction;
  ++ui_notify_world_record().factions_destroyed;
}

void notify_victory(int32_t faction, int32_t argument) {
  UI_NOTIFY_WORLD_RECORD& record = ui_notify_world_record();
  ++record.victories;
  record.victory_faction = faction;
  record.victory_argument = argument;
}

void notify_time_up() { ++ui_notify_world_record().time_ups; }

void notify_defeat() { ++ui_notify_world_record().defeats; }

void ui_notify_character_removed(const void* character) {
  (void)character;
  ++ui_notify_world_record().characters_removed;
}

void ui_notify_fort_removed(const void* fort) {
  (void)fort;
  ++ui_notify_world_record().forts_removed;
}

void ui_notify_faction_changed(int32_t faction) {
  UI_NOTIFY_WORLD_RECORD& record = ui_notify_world_record();
  ++record.factions_changed;
  record.changed_faction = faction;
}

void ui_notify_select_alt_and_refresh(const UISHELL& shell) {
  ui_notify_alt_selections().push_back(shell.object);
}

std::vector<const void*>& ui_notify_alt_selections() {
  static std::vector<const void*> selections;
  return selections;
}
