// The unit envelope inside a saved army: the unit's type id (HASHED_STRING
// stream form), its faction as one byte, then the unit's own record. Saves of
// "UNIT_DB" version 0 (or none) wrote ids with underscores for blanks.
//
// The envelope is outside input: a faction byte above 20 fails the read
// before anything is made. A type the table does not hold (reported as the
// world creation error) is read through a unit of the first type so that the
// stream stays in step, and answers null; with an empty table there is no
// such unit and the read fails.
#include <string>

#include "game/battle/unit/unit.h"
#include "game/db/units/unit_db.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr uint8_t LAST_FACTION = 20;

}  // namespace

bool UNIT_DB::write_unit(const UNIT* unit, OUTPUT_FILE& stream) {
  if (!unit || !unit->get_type()) return false;
  return unit->get_type()->id.write(stream) && write_u8(stream, static_cast<uint8_t>(unit->get_faction())) &&
         unit->write_record(stream);
}

UNIT* UNIT_DB::read_unit(INPUT_STREAM& stream) {
  HASHED_STRING id;
  uint8_t faction = 0;
  if (!id.read(stream) || !read_u8(stream, faction) || faction > LAST_FACTION) return nullptr;
  std::string text = id.text_or_empty();
  if (VERSION_REGISTRY::instance().saved_version("UNIT_DB") <= 0) {
    for (char& c : text) {
      if (c == '_') c = ' ';
    }
  }
  UNIT* unit = create_default_unit(nullptr, text.c_str(), faction, 0);
  if (unit) {
    if (unit->read_record(stream)) return unit;
    HF_DELETE(unit);
    return nullptr;
  }
  // A known type that makes no unit, or no table to take a substitute from.
  if (unit_db().index_of(text.c_str()) >= 0 || unit_db().get_count() == 0) return nullptr;
  UNIT_TYPE& first = unit_db().at(0);
  ++first.created_count;
  UNIT* substitute = create_default_unit(nullptr, first.id.text(), faction, 0);
  if (substitute) substitute->read_record(stream);
  HF_DELETE(substitute);
  return nullptr;
}
