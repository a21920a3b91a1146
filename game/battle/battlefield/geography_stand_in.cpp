#include "game/battle/battlefield/geography_stand_in.h"

void load_geography_cache(GEOGRAPHY_TABLE* table, bool flag) {
  (void)table;
  (void)flag;
}
