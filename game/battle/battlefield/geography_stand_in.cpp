#include "game/battle/battlefield/geography_stand_in.h"

#include "game/shell/database_loader.h"

void load_geography_cache(GEOGRAPHY_TABLE* table, bool flag) {
  (void)table;
  (void)flag;
  database_stand_in_used("geography");
}
