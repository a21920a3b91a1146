#include "game/db/units/ship_db.h"

#include <cstring>

#include "game/shell/data_paths.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"

namespace {

constexpr uint8_t SHIP_RATING_MAXIMUM = 20;

bool fail(const char* message) {
  core_fatal_message(true, "%s", message);
  return false;
}

// The value word after keyword on the current line; null (message shown)
// when the keyword or the value is missing.
const char* value_of(SCRIPT_READER& reader, const char* keyword, const char* missing) {
  if (!reader.is_keyword(keyword) || !reader.next_token() || reader.at_line_end()) {
    fail(missing);
    return nullptr;
  }
  return reader.read_word();
}

// A word chosen from two: 0 for first, 1 for second, -1 (message shown) for another.
int32_t choice(const char* word, const char* first, const char* second, const char* invalid) {
  if (std::strcmp(word, first) == 0) return 0;
  if (std::strcmp(word, second) == 0) return 1;
  fail(invalid);
  return -1;
}

float clamped(double value, float low, float high) {
  const float v = static_cast<float>(value);
  return v < low ? low : (v > high ? high : v);
}

// The low eight bits of an integer, then at most 20.
uint8_t rating(const char* word) {
  const uint8_t low = static_cast<uint8_t>(script_text_to_int(word));
  return low > SHIP_RATING_MAXIMUM ? SHIP_RATING_MAXIMUM : low;
}

}  // namespace

bool SHIP_TYPE::read(SCRIPT_READER& reader) {
  if (reader.cursor() < reader.end() && reader.at_line_end()) reader.next_line();
  if (!reader.is_keyword("type") || !reader.next_token() || reader.at_line_end()) {
    return fail("ERROR in ship database.  Expecting ship id.\n");
  }
  id.assign(reader.read_field());
  reader.next_line();

  const char* word = value_of(reader, "ship_type", "ERROR in ship database.  Expecting ship type.\n");
  if (!word) return false;
  if (std::strcmp(word, "flag") == 0) ship_type = 0;
  if (std::strcmp(word, "transport") == 0) ship_type = 1;
  if (std::strcmp(word, "war") == 0) ship_type = 2;
  reader.next_line();

  if (!(word = value_of(reader, "carrying_capacity",
                        "ERROR in ship database.  Expecting carrying capacity.\n"))) {
    return false;
  }
  carrying_capacity = rating(word);
  reader.next_line();
  if (!(word = value_of(reader, "size", "ERROR in ship database.  Expecting ship size.\n"))) return false;
  size = clamped(script_text_to_double(word), 0.0f, 50.0f);
  reader.next_line();
  if (!(word = value_of(reader, "speed", "ERROR in ship database.  Expecting ship speed.\n"))) return false;
  speed = clamped(script_text_to_double(word), 0.0f, 20.0f);
  reader.next_line();

  if (!(word = value_of(reader, "power", "ERROR in ship database.  Expecting ship power.\n"))) return false;
  if ((power = choice(word, "sail", "oars", "ERROR in ship database. Invalid ship power type.\n")) < 0)
    return false;
  reader.next_line();
  if (!(word = value_of(reader, "artillery", "ERROR in ship database.  Expecting ship artillery.\n")))
    return false;
  if ((artillery = choice(word, "flame", "rock", "ERROR in ship database. Invalid ship artillery type.\n")) <
      0) {
    return false;
  }
  reader.next_line();
  if (!(word = value_of(reader, "ram", "ERROR in ship database.  Expecting ship ram.\n"))) return false;
  const int32_t no_ram =
      choice(word, "no", "yes", "ERROR in ship database. Expected yes or no for prescence of ram.\n");
  if (no_ram < 0) return false;
  ram = static_cast<uint8_t>(no_ram);
  reader.next_line();

  if (!(word = value_of(reader, "durability", "ERROR in ship database. Expecting ship durability.\n")))
    return false;
  durability = rating(word);
  reader.next_line();
  if (!(word = value_of(reader, "armour", "ERROR in ship database. Expecting ship armour.\n"))) return false;
  armour = rating(word);
  reader.next_line();
  if (!(word = value_of(reader, "depth", "ERROR in ship database. Expecting ship depth.\n"))) return false;
  depth = static_cast<float>(script_text_to_double(word));
  reader.next_line();
  if (!(word = value_of(reader, "beam", "ERROR in ship database. Expecting ship beam.\n"))) return false;
  beam = static_cast<float>(script_text_to_double(word));
  reader.next_line();
  return true;
}

bool SHIP_DB::load() {
  clear();
  return DATABASE_TABLE::load(resolve_data_file_path("descr_ship.txt"));
}

SHIP_DB& ship_db() {
  static SHIP_DB database;
  return database;
}

bool load_ships() { return ship_db().load(); }

void unload_ships() { ship_db().clear(); }
