#include "game/battle/unit/group_formation_parser.h"

#include <cmath>
#include <cstring>

#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_group_formation_db.h"
#include "game/util/enums/enum_names.h"
#include "game/util/enums/enum_unit.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/unistring.h"

namespace {

// The role table's answer for a word that is no role: it ends the role lines.
constexpr int32_t NOT_A_ROLE = 0x10001;
constexpr int32_t POSITION_MODE_NORMALISED = 0;

// Selectors of the preference kinds that are followed directly by their
// priority ("carrying_siege_engine" and the class/category form aside).
struct SELECTOR {
  const char* word;
  int32_t kind;
};
constexpr SELECTOR SELECTORS[] = {
    {"any", UNIT_PREFERENCE_ANY},
    {"general_unit", UNIT_PREFERENCE_GENERAL_UNIT},
    {"phalanx", UNIT_PREFERENCE_PHALANX},
    {"non_phalanx_spear", UNIT_PREFERENCE_NON_PHALANX_SPEAR},
    {"shield_wall", UNIT_PREFERENCE_SHIELD_WALL},
    {"chanting_screeching", UNIT_PREFERENCE_CHANTING_SCREECHING},
    {"ranged_missile_infantry", UNIT_PREFERENCE_RANGED_MISSILE_INFANTRY},
    {"elephants", UNIT_PREFERENCE_ELEPHANTS},
    {"heavy_chariots", UNIT_PREFERENCE_HEAVY_CHARIOTS},
    {"light_pilum_infantry", UNIT_PREFERENCE_LIGHT_PILUM_INFANTRY},
    {"heavy_pilum_infantry", UNIT_PREFERENCE_HEAVY_PILUM_INFANTRY},
    {"spearmen_pilum_infantry", UNIT_PREFERENCE_SPEARMEN_PILUM_INFANTRY},
    {"swimming", UNIT_PREFERENCE_SWIMMING},
};

// The block lines of the full grammar that this reader passes over, in
// their order between the unit_type lines and block_formation.
constexpr const char* PASSED_BLOCK_LINES[] = {"default_melee_state", "unit_formation", "unit_density",
                                              "min_unit_width", "max_unit_width"};

constexpr const char* BLOCK_FORMATIONS[] = {"square", "column", "line"};

}  // namespace

bool GROUP_FORMATION_PARSER::open(const char* file_name) {
  close();
  reader = HF_NEW(SCRIPT_READER, UNISTRING(file_name), 0);
  return start();
}

bool GROUP_FORMATION_PARSER::open(const char* file_name, const void* bytes, uint32_t size) {
  close();
  reader = HF_NEW(SCRIPT_READER, UNISTRING(file_name), bytes, size, 0);
  return start();
}

bool GROUP_FORMATION_PARSER::start() {
  if (!reader || !reader->data()) return false;
  // A file that begins with an empty line.
  if (reader->cursor() < reader->end() && reader->at_line_end()) reader->next_line();
  return true;
}

void GROUP_FORMATION_PARSER::close() {
  if (reader) HF_DELETE(reader);
  reader = nullptr;
}

void GROUP_FORMATION_PARSER::error(const char* message) { report_data_file_error(*reader, message); }

GROUP_FORMATION_DEFINITION* GROUP_FORMATION_PARSER::read_formation() {
  if (!reader || !reader->is_keyword("begin_formation")) return nullptr;
  reader->next_token();
  if (reader->at_line_end()) {
    error("Group Formation script error: expected formation name\n");
    return nullptr;
  }
  GROUP_FORMATION_DEFINITION* definition = HF_NEW(GROUP_FORMATION_DEFINITION);
  if (!definition) return nullptr;
  definition->set_name(reader->read_word());
  reader->next_line();
  if (!read_header(*definition)) {
    HF_DELETE(definition);
    return nullptr;
  }

  uint32_t min_total = 0;
  uint32_t max_total = 0;
  int32_t mode = POSITION_MODE_NORMALISED;
  int32_t blocks = 0;
  GROUP_FORMATION_BLOCK work;
  while (reader->cursor() < reader->end() && read_block(work, mode, blocks)) {
    definition->add_block(work);
    if (max_total != GROUP_FORMATION_NO_LIMIT) {
      max_total =
          work.max_units == GROUP_FORMATION_NO_LIMIT ? GROUP_FORMATION_NO_LIMIT : max_total + work.max_units;
    }
    min_total += work.min_units;
    work.clear();
    ++blocks;
  }
  definition->set_min_units(min_total);
  definition->set_max_units(max_total);
  definition->set_position_mode(blocks > 0 ? mode : POSITION_MODE_NORMALISED);
  if (blocks == 0) error("Group Formation script error: at least one formation block required\n");

  if (!reader->is_keyword("end_formation")) {
    error("Group Formation script error: Expected end_formation\n");
    HF_DELETE(definition);
    return nullptr;
  }
  reader->next_line();
  if (!definition->covers_all_unit_types()) {
    report_script_error(
        *reader,
        "Script Error in %s, at line %i, column %i.\n\nGroup Formation script error: Formation %s "
        "does not cover all unit types in the formation blocks preference list\n",
        definition->name().text_or_empty());
  }
  return definition;
}

bool GROUP_FORMATION_PARSER::read_header(GROUP_FORMATION_DEFINITION& definition) {
  if (reader->is_keyword("general_order")) reader->next_line();

  uint32_t roles = 0;
  for (int32_t role; (role = formation_purpose_from_name(reader->cursor())) != NOT_A_ROLE;
       reader->next_line()) {
    roles |= static_cast<uint32_t>(role);
  }
  definition.set_purpose_bits(roles);

  if (reader->is_keyword("ai_priority")) {
    reader->next_token();
    definition.set_ai_priority(static_cast<float>(reader->read_float()));
    reader->next_line();
  }

  FACTION_SET factions;
  factions.set_all();
  if (reader->is_keyword("supported_factions")) {
    factions = FACTION_SET();
    reader->next_token();
    for (const char* id = reader->read_word_and_advance(); id[0] != 0; id = reader->read_word_and_advance()) {
      const int32_t index = faction_index_from_name(id);
      if (index < 0 || index >= FACTION_NONE) {
        report_script_error(
            *reader,
            "Script Error in %s, at line %i, column %i.\n\nGroup Formation script error: unknown "
            "faction name %s\n",
            id);
        return false;
      }
      factions.add(index);
    }
    reader->next_line();
  }
  definition.set_supported_factions(factions);
  return true;
}

bool GROUP_FORMATION_PARSER::read_block(GROUP_FORMATION_BLOCK& work, int32_t& mode, int32_t expected_index) {
  if (!reader->is_keyword("begin_block")) return false;
  reader->next_token();
  if (reader->read_int() != expected_index) {
    error("Group Formation script error: slot must be numbered sequentially from 0 at the moment\n");
    return false;
  }
  reader->next_line();

  if (reader->is_keyword("min_units")) {
    reader->next_token();
    work.min_units = reader->read_card32();
    reader->next_line();
  }
  if (reader->is_keyword("max_units")) {
    reader->next_token();
    work.max_units = reader->read_card32();
    reader->next_line();
  }
  if (reader->is_keyword("not_general")) {
    work.not_general = 1;
    reader->next_line();
  }
  while (reader->is_keyword("unit_type")) {
    read_preference(work);
    reader->next_line();
  }
  if (work.preferences.empty()) return false;
  for (const char* keyword : PASSED_BLOCK_LINES) {
    if (reader->is_keyword(keyword)) reader->next_line();
  }

  if (!reader->is_keyword("block_formation")) {
    error("Group Formation script error: expected block_formation\n");
    return false;
  }
  reader->next_token();
  int32_t shape = -1;
  for (int32_t i = 0; i < 3; ++i) {
    if (reader->is_keyword(BLOCK_FORMATIONS[i])) shape = i;
  }
  if (shape < 0) {
    error("Group Formation script error: unknown block_formation\n");
    return false;
  }
  work.block_formation = shape;
  reader->next_line();

  if (!read_position(work, mode)) return false;
  if (!read_value_line("inter_unit_spacing", "Group Formation script error: expected inter_unit_spacing\n",
                       work.inter_unit_spacing) ||
      !read_value_line("priority", "Group Formation script error: expected priority\n", work.priority)) {
    return false;
  }
  if (!reader->is_keyword("end_block")) {
    error("Group Formation script error: unterminated block description, use end_block\n");
    return false;
  }
  reader->next_line();
  return true;
}

void GROUP_FORMATION_PARSER::read_preference(GROUP_FORMATION_BLOCK& work) {
  reader->next_token();
  for (const SELECTOR& selector : SELECTORS) {
    if (!reader->is_keyword(selector.word)) continue;
    reader->next_token();
    work.add_preference(UNIT_PREFERENCE::of_kind(selector.kind, static_cast<float>(reader->read_float())));
    return;
  }
  if (reader->is_keyword("carrying_siege_engine")) {
    reader->next_token();
    int32_t engine = UNIT_PREFERENCE_ANY_ENGINE;
    if (!reader->at_number()) {
      engine = siege_engine_type_from_name(reader->cursor());
      reader->next_token();
    }
    work.add_preference(UNIT_PREFERENCE::of_kind_and_special(UNIT_PREFERENCE_CARRYING_SIEGE_ENGINE, engine,
                                                             static_cast<float>(reader->read_float())));
    return;
  }
  // A class and/or a category; a word that is neither is the priority itself.
  const int32_t unit_class = unit_class_from_name(reader->cursor());
  if (unit_class != UNIT_PREFERENCE_ANY_CLASS) reader->next_token();
  const int32_t category = unit_category_from_name(reader->cursor());
  if (category != UNIT_PREFERENCE_ANY_CATEGORY) reader->next_token();
  work.add_preference(
      UNIT_PREFERENCE::of_class_and_category(unit_class, category, static_cast<float>(reader->read_float())));
}

bool GROUP_FORMATION_PARSER::read_position(GROUP_FORMATION_BLOCK& work, int32_t& mode) {
  if (!reader->is_keyword("normalised_pos")) {
    error("Group Formation script error: expected normalised_pos or block_relative_pos\n");
    return false;
  }
  reader->next_token();
  const float x = static_cast<float>(reader->read_float());
  reader->next_token();
  const float y = static_cast<float>(reader->read_float());
  work.position.x = x;
  work.position.y = y;
  if (!(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f)) {
    error("Group Formation script error: normalised position must be in range 0.0 - 1.0\n");
    return false;
  }
  mode = POSITION_MODE_NORMALISED;
  work.position.kind = 4;
  reader->next_line();

  if (!reader->is_keyword("normalised_rot")) {
    error("Group Formation script error: expected normalised_rot\n");
    return false;
  }
  reader->next_token();
  const double degrees = reader->read_float();
  if (!(degrees >= 0.0 && degrees < 360.0)) {
    error("Group Formation script error: normalised rotation must be in the range 0 - 360\n");
    return false;
  }
  work.position.rotation = static_cast<uint16_t>(std::lround(degrees * 65536.0 / 360.0) & 0xFFFF);
  reader->next_line();
  return true;
}

bool GROUP_FORMATION_PARSER::read_value_line(const char* keyword, const char* missing, float& value) {
  if (!reader->is_keyword(keyword)) {
    error(missing);
    return false;
  }
  reader->next_token();
  value = static_cast<float>(reader->read_float());
  reader->next_line();
  return true;
}
