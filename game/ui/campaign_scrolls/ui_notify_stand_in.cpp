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
