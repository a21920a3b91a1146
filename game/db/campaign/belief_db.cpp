#include "game/db/campaign/belief_db.h"

#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

BELIEF_RECORD beliefs[BELIEF_COUNT_MAXIMUM];
uint32_t beliefs_read = 0;

const UNISTRING* expanded_text(const char* key) {
  const KEYED_STRING_TABLE* table = expanded_text_table();
  return table ? table->find_by_key(UNISTRING(key)) : nullptr;
}

// The first word of the current line, then on to the next line.
const char* take_word(SCRIPT_READER& reader) {
  const char* word = reader.read_word();
  reader.next_line();
  return word;
}

}  // namespace

bool load_belief_database() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_beliefs.txt")));
  return load_beliefs_from(reader);
}

bool load_beliefs_from(SCRIPT_READER& reader) {
  unload_belief_database();
  if (!reader.data()) return false;
  while (reader.cursor() < reader.end()) {
    const char* name = take_word(reader);
    if (!name[0]) return false;
    if (beliefs_read == BELIEF_COUNT_MAXIMUM) {
      report_generic_data_error("Generic Error:\n\nToo many beliefs, the maximum is %d\n", BELIEF_COUNT_MAXIMUM);
      return false;
    }
    BELIEF_RECORD& record = beliefs[beliefs_read];
    record.name.assign(name);
    record.word_2.assign(take_word(reader));
    record.pip_image.assign(take_word(reader));
    record.icon_image.assign(take_word(reader));
    record.display_name = expanded_text(take_word(reader));
    record.pip_tooltip = expanded_text(take_word(reader));
    record.text_7 = expanded_text(take_word(reader));
    ++beliefs_read;
  }
  return true;
}

void unload_belief_database() {
  for (BELIEF_RECORD& record : beliefs) record = BELIEF_RECORD{};
  beliefs_read = 0;
}

uint32_t belief_count() { return beliefs_read; }

int32_t find_belief(const HASHED_STRING& name) {
  if (name.is_empty()) return static_cast<int32_t>(beliefs_read);
  for (uint32_t i = 0; i < beliefs_read; ++i) {
    if (!beliefs[i].name.is_empty() && beliefs[i].name.equals(name)) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(beliefs_read);
}

const BELIEF_RECORD& belief_at(int32_t index) { return beliefs[index]; }

const BELIEF_RECORD& belief_for_pip_kind(int32_t kind) {
  if (kind >= 22 && kind <= 24) return beliefs[kind - 22];
  return beliefs[0];
}

const UNISTRING* belief_display_name(int32_t index) { return beliefs[index].display_name; }
