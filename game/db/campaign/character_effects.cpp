#include "game/db/campaign/character_effects.h"

#include "game/db/campaign/db_lines.h"
#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/script/triggers/trigger_reader_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_character.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/data_error.h"
#include "game/util/text/hashed_string.h"
#include "game/util/text/script_reader.h"

namespace {

constexpr int32_t NO_CULTURE = 7;
constexpr int32_t NO_ATTRIBUTE = 55;

}  // namespace

bool read_excluded_cultures(SCRIPT_READER& reader, uint32_t* cultures) {
  *cultures = 0;
  while (!at_value_end(reader)) {
    const int32_t culture = culture_index_from_name(reader.read_word());
    if (culture < 0 || culture >= NO_CULTURE) {
      report_data_file_error(reader, "don't recognise this culture type");
      return false;
    }
    *cultures |= 1u << culture;
    reader.next_token();
  }
  reader.next_line();
  return true;
}

bool read_effect_lines(SCRIPT_READER& reader, std::vector<ANCILLARY_EFFECT>& effects, BELIEF_PAIR& belief,
                       BELIEF_PAIR& order) {
  for (;;) {
    bool any = false;
    if (take_keyword(reader, "Effect")) {
      const char* word = reader.read_word();
      const int32_t attribute = character_attribute_from_name(word);
      if (attribute < 0 || attribute >= NO_ATTRIBUTE) {
        report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnknown attribute type(%s).", word);
        return false;
      }
      reader.next_token();
      int32_t value = 0;
      take_int(reader, &value);
      effects.push_back(ANCILLARY_EFFECT{attribute, value});
      reader.next_line();
      any = true;
    }
    bool found = false;
    if (take_keyword(reader, "Religious_Belief")) {
      belief = read_belief_value(reader, &found);
      reader.next_line();
      any = true;
    }
    if (take_keyword(reader, "Religious_Order")) {
      order = read_belief_value(reader, &found);
      reader.next_line();
      any = true;
    }
    if (!any) return true;
  }
}

bool read_name_list(SCRIPT_READER& reader, HASHED_STRING* names, int32_t* count, int32_t room,
                    const char* too_many_format, const char* owner) {
  while (!at_value_end(reader)) {
    if (*count == room) {
      report_script_error(reader, too_many_format, owner, room);
      return false;
    }
    names[(*count)++].assign(reader.read_word_and_advance());
  }
  reader.next_line();
  return true;
}

bool load_records_and_triggers(KEYED_STRING_TABLE** texts, const char* text_file, const char* key_list,
                               const char* data_file, const std::function<bool(SCRIPT_READER&)>& read) {
  *texts = create_keyed_string_table(UNISTRING(text_file), UNISTRING(resolve_data_file_path(key_list)), false, false);
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path(data_file)));
  if (!reader.data()) return false;
  if (!read(reader) || !read_triggers(reader)) return false;
  if (*texts) free_unistring_array_member(**texts);
  return true;
}

const UNISTRING* keyed_text(const KEYED_STRING_TABLE* texts, const char* key) {
  return texts && key ? texts->find_by_key(UNISTRING(key)) : nullptr;
}

void destroy_texts(KEYED_STRING_TABLE** texts) {
  destroy_keyed_string_table(*texts);
  *texts = nullptr;
}
