#include "game/db/units/unit_id_counter.h"

uint32_t unit_id_counter = 0;
