#include "game/db/campaign/names_db.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The id a name written in a script stands under: its blanks as '_'.
// A written name as the lists store it (normalise_name).
HASHED_STRING written_name_id(const char* name) {
  std::string wanted(name);
  normalise_name(wanted.data());
  return HASHED_STRING(wanted.c_str());
}

void shuffle(std::vector<uint32_t>& order) {
  const int32_t n = static_cast<int32_t>(order.size());
  RANDOM_GENERATOR& random = get_campaign_random();
  for (int32_t k = 1; k < n; ++k) {
    int32_t j = random.next_in_range(k - 1, n - 1);
    std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(j)]);
  }
}

bool valid(int32_t kind, int32_t faction) {
  return kind >= 0 && kind < NAME_KIND_COUNT && faction >= 0 && faction < NAMES_FACTION_COUNT;
}

// The kind a keyword line starts; -1 for a name line.
int32_t kind_keyword(const SCRIPT_READER& reader) {
  if (reader.is_keyword("characters")) return NAME_KIND_CHARACTERS;
  if (reader.is_keyword("women")) return NAME_KIND_WOMEN;
  if (reader.is_keyword("surnames")) return NAME_KIND_SURNAMES;
  return -1;
}

}  // namespace

void normalise_name(char* name) {
  if (!name || !name[0]) return;
  for (char* c = name; *c; ++c) {
    if (*c == ' ') *c = '_';
  }
  size_t length = std::strlen(name);
  while (length > 1 && !is_letter(name[length - 1])) name[--length] = 0;
}

void split_at_first_space(const char* text, HASHED_STRING& first, HASHED_STRING& second) {
  const char* blank = text ? std::strchr(text, ' ') : nullptr;
  if (!blank) {
    first.assign(text);
    second.clear();
    return;
  }
  first.assign_n(text, static_cast<uint32_t>(blank - text));
  second.assign(blank + 1);
}

void NAME_LIST::reshuffle() {
  order.resize(entries.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  shuffle(order);
  remaining = static_cast<int32_t>(order.size());
}

int32_t NAME_LIST::next() {
  if (entries.empty()) return -1;
  if (remaining < 1) reshuffle();
  --remaining;
  return static_cast<int32_t>(order[static_cast<size_t>(remaining)]);
}

const UNISTRING* NAME_LIST::take_by_index(uint32_t position) {
  if (position >= entries.size()) return nullptr;
  if (order.size() != entries.size()) reshuffle();
  auto place = std::find(order.begin(), order.end(), position);
  const int32_t p = static_cast<int32_t>(place - order.begin());
  std::rotate(place, place + 1, order.end());
  // A place at remaining counts as still to be drawn, as the draw state of
  // saved games expects.
  if (p <= remaining) {
    --remaining;
    if (remaining < 0) reshuffle();
  }
  return entries[position].text;
}

const UNISTRING* NAME_LIST::take_by_name(const HASHED_STRING& name) {
  for (uint32_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name.equals(name)) return take_by_index(i);
  }
  return nullptr;
}

NAMES_DB& names_db() {
  static NAMES_DB database;
  return database;
}

NAME_LIST* NAMES_DB::list(int32_t kind, int32_t faction) {
  return valid(kind, faction) ? &lists[kind][faction] : nullptr;
}

const NAME_LIST* NAMES_DB::list(int32_t kind, int32_t faction) const {
  return valid(kind, faction) ? &lists[kind][faction] : nullptr;
}

bool NAMES_DB::load(SCRIPT_READER& reader) {
  unload();
  name_table = create_keyed_string_table(UNISTRING("names.txt"),
                                         UNISTRING(resolve_data_file_path("descr_names_lookup.txt")), true, false);
  if (!reader.data()) return false;
  bool good = true;
  while (reader.cursor() < reader.end() && reader.starts_with("faction:")) {
    reader.next_token();
    const char* id = reader.read_field();
    const std::string faction_name(id);
    const int32_t faction = faction_index_from_name(id);
    if (faction >= NAMES_FACTION_COUNT) {
      report_data_file_error_format(reader, "Unknown faction '%s' in names file", faction_name.c_str(), nullptr);
      good = false;
    }
    int32_t second = FACTION_NONE;
    if (reader.next_field() && !reader.at_line_end()) second = faction_index_from_name(reader.read_field());
    int32_t kind = -1;
    bool more = reader.next_line();
    while (more && !reader.starts_with("faction:")) {
      const int32_t keyword = kind_keyword(reader);
      if (keyword >= 0) {
        kind = keyword;
        // The line after a kind keyword is a name, whatever it holds.
        if (!reader.next_line()) break;
      }
      std::string name(reader.read_field());
      if (faction < NAMES_FACTION_COUNT && kind < 0) {
        report_data_file_error_format(reader, "Name '%s' before characters, women or surnames", name.c_str(),
                                      nullptr);
        good = false;
      } else if (faction < NAMES_FACTION_COUNT) {
        normalise_name(name.data());
        NAME_ENTRY entry;
        entry.name.assign(name.c_str());
        if (name_table) entry.text = name_table->find_by_key(UNISTRING(entry.name.text_or_empty()));
        lists[kind][faction].entries.push_back(entry);
        if (second < NAMES_FACTION_COUNT) lists[kind][second].entries.push_back(entry);
      }
      more = reader.next_line();
    }
  }
  reshuffle_all();
  return good;
}

void NAMES_DB::release_name_table() {
  destroy_keyed_string_table(name_table);
  name_table = nullptr;
}

void NAMES_DB::unload() {
  for (auto& kind : lists) {
    for (NAME_LIST& list : kind) list = NAME_LIST{};
  }
  release_name_table();
}

void NAMES_DB::draw_name(int32_t faction, bool male, int32_t* forename, int32_t* surname) {
  NAME_LIST* first = list(male ? NAME_KIND_CHARACTERS : NAME_KIND_WOMEN, faction);
  NAME_LIST* last = list(NAME_KIND_SURNAMES, faction);
  *forename = first ? first->next() : -1;
  *surname = last ? last->next() : -1;
}

const char* NAMES_DB::name_text(int32_t kind, int32_t faction, int32_t position) const {
  const NAME_LIST* names = list(kind, faction);
  if (!names || position < 0 || static_cast<uint32_t>(position) >= names->count()) return nullptr;
  return names->entries[static_cast<size_t>(position)].name.text();
}

uint32_t NAMES_DB::count(int32_t kind, int32_t faction) const {
  const NAME_LIST* names = list(kind, faction);
  return names ? names->count() : 0;
}

int32_t NAMES_DB::index_of_name(int32_t kind, int32_t faction, const HASHED_STRING& name) const {
  const NAME_LIST* names = list(kind, faction);
  if (!names) return -1;
  for (uint32_t i = 0; i < names->count(); ++i) {
    if (names->entries[i].name.equals(name)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t NAMES_DB::index_of_written_name(int32_t kind, int32_t faction, const char* name) const {
  if (!name) return -1;
  return index_of_name(kind, faction, written_name_id(name));
}

int32_t NAMES_DB::index_of_localised(int32_t kind, int32_t faction, const UNISTRING* text) const {
  const NAME_LIST* names = list(kind, faction);
  if (!names || !text) return -1;
  for (uint32_t i = 0; i < names->count(); ++i) {
    const UNISTRING* entry = names->entries[i].text;
    if (entry && entry->equals(*text)) return static_cast<int32_t>(i);
  }
  return -1;
}

const UNISTRING* NAMES_DB::take_name(int32_t kind, int32_t faction, const char* name) {
  NAME_LIST* names = list(kind, faction);
  if (!names || !name) return nullptr;
  return names->take_by_name(written_name_id(name));
}

const UNISTRING* NAMES_DB::take_index(int32_t kind, int32_t faction, int32_t position) {
  NAME_LIST* names = list(kind, faction);
  if (!names || position < 0) return nullptr;
  return names->take_by_index(static_cast<uint32_t>(position));
}

void NAMES_DB::reshuffle_all() {
  for (auto& kind : lists) {
    for (NAME_LIST& list : kind) list.reshuffle();
  }
}

bool NAMES_DB::write(OUTPUT_FILE& file) const {
  bool good = true;
  for (const auto& kind : lists) {
    for (const NAME_LIST& list : kind) {
      good = write_u32(file, list.count()) && good;
      good = write_u32(file, static_cast<uint32_t>(list.remaining)) && good;
      for (uint32_t i = 0; i < list.count(); ++i) {
        good = write_u32(file, i < list.order.size() ? list.order[i] : i) && good;
      }
    }
  }
  return good;
}

bool NAMES_DB::read(INPUT_STREAM& stream) {
  for (auto& kind : lists) {
    for (NAME_LIST& list : kind) {
      uint32_t count = 0, remaining = 0;
      if (!read_u32(stream, count) || !read_u32(stream, remaining)) return false;
      const bool keep = count == list.count();
      std::vector<uint32_t> order;
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t position = 0;
        if (!read_u32(stream, position)) return false;
        if (keep) order.push_back(position);
      }
      if (!keep) continue;
      // An order that is not a permutation of the list's positions, or a
      // remaining beyond it, would draw outside the list: such a block fails.
      std::vector<bool> seen(count, false);
      for (uint32_t position : order) {
        if (position >= count || seen[position]) return false;
        seen[position] = true;
      }
      const int32_t left = static_cast<int32_t>(remaining);
      if (left < -1 || left > static_cast<int32_t>(count)) return false;
      list.order = std::move(order);
      list.remaining = left;
    }
  }
  return true;
}

bool load_names() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_names.txt")));
  return names_db().load(reader);
}

void unload_names() { names_db().unload(); }
