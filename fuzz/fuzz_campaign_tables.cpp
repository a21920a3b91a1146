// Fuzz target: the animal, movement-modifier, day-type, trait and ancillary
// readers.
//
// The first byte chooses the reader; the rest is its file. Day types are read
// over two climates; for a file that loads, every pick and keyframe lookup
// runs on every day type with a generator seeded from the input. Checks each
// table's bounds (100 animals and climates, 128 weather events, 256 day
// types, 20 keyframes and chances and 4 next days a day type, 10 levels and
// 20 anti-traits a trait, 3 excluded ancillaries) and that every pick
// answers a record of its table. Any read outside the buffer, undefined
// behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>

#include "game/campaign/world/climates.h"
#include "game/db/campaign/ancillary_db.h"
#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/daytype_db.h"
#include "game/db/campaign/movement_modifier_db.h"
#include "game/db/campaign/trait_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

bool in_day_types(const DAYTYPE* day) {
  const DAYTYPE_TABLE& table = daytype_db().day_types;
  for (int32_t i = 0; i < table.get_count(); ++i) {
    if (&table.at(i) == day) return true;
  }
  return false;
}

bool in_weather_events(const WEATHER_EVENT* event) {
  const WEATHER_EVENT_TABLE& table = daytype_db().weather_events;
  for (int32_t i = 0; i < table.get_count(); ++i) {
    if (&table.at(i) == event) return true;
  }
  return event == nullptr && table.get_count() == 0;
}

void check_day_types(uint32_t seed) {
  const DAYTYPE_DB& db = daytype_db();
  if (db.weather_events.get_count() > WEATHER_EVENT_MAXIMUM || db.day_types.get_count() > DAYTYPE_MAXIMUM) {
    std::abort();
  }
  RANDOM_GENERATOR generator;
  generator.seed(seed);
  for (int32_t i = 0; i < db.day_types.get_count(); ++i) {
    const DAYTYPE& day = db.day_types.at(i);
    if (day.time_event_count > DAYTYPE_TIME_EVENT_ROOM || day.weather_chance_count > DAYTYPE_WEATHER_CHANCE_ROOM ||
        day.next_day_count > DAYTYPE_NEXT_DAY_ROOM) {
      std::abort();
    }
    if (!in_weather_events(day.pick_weather_event(generator))) std::abort();
    if (!in_day_types(day.pick_next_day(generator))) std::abort();
    if (day.time_event_count > 0 && (!day.current_time_of_day_event(12.0f) || !day.next_time_of_day_event(12.0f))) {
      std::abort();
    }
    for (int32_t season = 0; season < 4; ++season) {
      if (!in_day_types(db.choose_day_type(generator, i % 3, season))) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  if (!trig_sine_table) trig_tables_build(TRIG_TABLE_SINE);
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const uint32_t length = static_cast<uint32_t>(size - 1);
  data_error_reset();
  switch (data[0] % 5) {
    case 0: {
      SCRIPT_READER reader(UNISTRING("descr_animals.txt"), bytes, length);
      load_animals_from(reader);
      if (animal_db().get_count() > ANIMAL_RECORD_MAXIMUM) std::abort();
      animal_db().bind_models();
      break;
    }
    case 1: {
      SCRIPT_READER reader(UNISTRING("descr_battle_map_movement_modifiers.txt"), bytes, length);
      if (load_movement_modifiers_from(reader)) {
        movement_modifier_db().record_for_climate(HASHED_STRING("sandy_desert"));
      }
      if (movement_modifier_db().get_count() > MOVEMENT_MODIFIER_RECORD_MAXIMUM) std::abort();
      break;
    }
    case 2: {
      static const char climates[] = "climates\n{\n default\n sandy_desert\n}\n";
      climate_db().load_text(climates, sizeof climates - 1);
      SCRIPT_READER reader(UNISTRING("descr_daytypes.txt"), bytes, length);
      // A failed load ends start-up: next days are resolved only after a whole file.
      if (daytype_db().load_from(reader)) check_day_types(static_cast<uint32_t>(size));
      break;
    }
    case 3: {
      SCRIPT_READER reader(UNISTRING("export_descr_character_traits.txt"), bytes, length);
      traits_db().read_traits(reader);
      for (int32_t i = 0; i < traits_db().trait_count(); ++i) {
        const TRAIT& trait = traits_db().trait_at(i);
        if (trait.level_count > TRAIT_LEVEL_ROOM || trait.anti_trait_count > TRAIT_ANTI_TRAIT_ROOM) std::abort();
      }
      break;
    }
    default: {
      SCRIPT_READER reader(UNISTRING("export_descr_ancillaries.txt"), bytes, length);
      ancillary_db().read_ancillaries(reader);
      for (int32_t i = 0; i < ancillary_db().ancillary_count(); ++i) {
        if (ancillary_db().ancillary_at(i).excluded_count > ANCILLARY_EXCLUDED_ROOM) std::abort();
      }
      break;
    }
  }
  unload_animal_database();
  unload_movement_modifiers();
  daytype_db().unload();
  traits_db().unload();
  ancillary_db().unload();
  return 0;
}
