#include "game/db/campaign/character_portraits.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "game/campaign/character/character.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_character.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/file_checks.h"
#include "zi_dudi/core/unistring.h"

namespace {

PORTRAIT_SET sets[PORTRAIT_SET_COUNT];

const char* const CLASS_WORDS[PORTRAIT_CLASS_COUNT] = {"civilians", "generals", "rogues"};
const char* const KIND_FORMATS[PORTRAIT_KIND_COUNT] = {
    "data/ui/%s/portraits/portraits/young/%s/%03d.tga", "data/ui/%s/portraits/portraits/old/%s/%03d.tga",
    "data/ui/%s/portraits/portraits/dead/%03d.tga",     "data/ui/%s/portraits/cards/young/%s/%03d.tga",
    "data/ui/%s/portraits/cards/old/%s/%03d.tga",       "data/ui/%s/portraits/cards/dead/%03d.tga"};
const char* const CUSTOM_NAMES[PORTRAIT_KIND_COUNT] = {"portrait_young", "portrait_old", "portrait_dead",
                                                        "card_young",     "card_old",     "card_dead"};
constexpr int32_t KIND_PORTRAIT_DEAD = 2;
constexpr int32_t KIND_CARD_DEAD = 5;
// Probing stops here: no folder holds more numbered pictures.
constexpr int32_t PROBE_LIMIT = 1 << 16;
constexpr uint32_t OLD_SET_COUNT = 6;

bool picture_exists(const char* folder, int32_t number) {
  char path[PATH_BUFFER_SIZE * 2];
  std::snprintf(path, sizeof path, "%s/%03d.tga", folder, number);
  return texture_file_exists_wide(UNISTRING(path));
}

uint32_t count_pictures(const char* folder) {
  if (!picture_exists(folder, 0)) return 0;
  int32_t found = 0;
  int32_t missing = 1;
  if (picture_exists(folder, 1)) {
    found = 1;
    missing = 2;
    while (missing < PROBE_LIMIT && picture_exists(folder, missing)) {
      found = missing;
      missing *= 2;
    }
  }
  for (;;) {
    const int32_t probe = found + (missing - found) / 2;
    if (probe == found || probe == missing) break;
    if (picture_exists(folder, probe)) {
      found = probe;
    } else {
      missing = probe;
    }
  }
  return static_cast<uint32_t>(found + 1);
}

// The next number of a list, -1 when it is empty.
int32_t draw_number(PORTRAIT_LIST& list) {
  if (list.count == 0) return -1;
  if (list.next < 0 || static_cast<uint32_t>(list.next) >= list.count) list.next = 0;
  return list.numbers[static_cast<size_t>(list.next++)];
}

// Chooses both pictures from one set; false when no number can be had.
bool pictures_from_set(CHARACTER_RECORD& record, int32_t type, int32_t set_index) {
  if (set_index < 0 || set_index >= PORTRAIT_SET_COUNT) return false;
  PORTRAIT_SET& set = sets[set_index];
  int32_t portrait_class = PORTRAIT_CLASS_CIVILIANS;
  if (type == CHARACTER_TYPE_ADMIRAL || type == CHARACTER_TYPE_GENERAL || type == CHARACTER_TYPE_NAMED) {
    portrait_class = PORTRAIT_CLASS_GENERALS;
  } else if ((type == CHARACTER_TYPE_SPY || type == CHARACTER_TYPE_ASSASSIN) &&
             set.lists[PORTRAIT_CLASS_ROGUES][0].count != 0) {
    portrait_class = PORTRAIT_CLASS_ROGUES;
  }
  const bool alive = record.is_alive();
  const int32_t card_kind = !alive ? KIND_CARD_DEAD : record.age < 50 ? 3 : 4;
  const int32_t portrait_kind = !alive ? KIND_PORTRAIT_DEAD : record.age < 50 ? 0 : 1;
  if (!record.custom_portrait.is_empty()) {
    record.card_path = custom_portrait_path(record.custom_portrait.text(), card_kind);
    record.portrait_path = custom_portrait_path(record.custom_portrait.text(), portrait_kind);
    return true;
  }
  if (record.portrait_number == -1) record.portrait_number = draw_number(set.lists[portrait_class][card_kind]);
  if (record.portrait_number == -1) return false;
  record.card_path = portrait_path(set, card_kind, portrait_class, record.portrait_number);
  record.portrait_path = portrait_path(set, portrait_kind, portrait_class, record.portrait_number);
  return true;
}

const CHARACTER_TYPE_ENTRY* captain_entry(int32_t type, int32_t position) {
  const CHARACTER_TYPE_DESCRIPTOR* descriptor = character_type_db().descriptor(type);
  if (!descriptor || position < 0 || position >= CHARACTER_TYPE_ENTRY_MAXIMUM) return nullptr;
  return &descriptor->entries[position];
}

// One list of a saved set; the numbers are checked against the bytes left.
bool read_list(INPUT_STREAM& stream, PORTRAIT_LIST& list) {
  uint32_t count = 0;
  if (!read_u32(stream, count) || count > stream.bytes_left() / 4) return false;
  list.count = count;
  list.numbers.assign(count, 0);
  for (int32_t& number : list.numbers) {
    uint32_t value = 0;
    if (!read_u32(stream, value)) return false;
    number = static_cast<int32_t>(value);
  }
  uint32_t next = 0;
  if (!read_u32(stream, next)) return false;
  list.next = next < count ? static_cast<int32_t>(next) : 0;
  return true;
}

bool read_lists(INPUT_STREAM& stream, PORTRAIT_SET& set) {
  for (auto& kinds : set.lists) {
    for (PORTRAIT_LIST& list : kinds) {
      if (!read_list(stream, list)) return false;
    }
  }
  return true;
}

}  // namespace

PORTRAIT_SET& portrait_set(int32_t index) { return sets[index]; }

void clear_portrait_sets() {
  for (PORTRAIT_SET& set : sets) set = PORTRAIT_SET();
}

void build_portrait_set(PORTRAIT_SET& set, const CULTURE& culture) {
  set.folder.copy(culture.portrait_mapping);
  RANDOM_GENERATOR& random = get_campaign_random();
  for (int32_t portrait_class = 0; portrait_class < PORTRAIT_CLASS_COUNT; ++portrait_class) {
    for (int32_t kind = 0; kind < PORTRAIT_KIND_COUNT; ++kind) {
      PORTRAIT_LIST& list = set.lists[portrait_class][kind];
      HASHED_STRING first = portrait_path(set, kind, portrait_class, 0);
      std::string folder = first.text_or_empty();
      folder.resize(folder.size() >= 8 ? folder.size() - 8 : 0);
      list.count = count_pictures(folder.c_str());
      list.numbers.resize(list.count);
      for (uint32_t i = 0; i < list.count; ++i) list.numbers[i] = static_cast<int32_t>(i);
      const int32_t count = static_cast<int32_t>(list.count);
      for (int32_t i = 0; i + 1 < count; ++i) {
        const int32_t j = random.next_in_range(i, count - 1);
        std::swap(list.numbers[static_cast<size_t>(i + 1)], list.numbers[static_cast<size_t>(j)]);
      }
      list.next = 0;
    }
  }
}

HASHED_STRING portrait_path(const PORTRAIT_SET& set, int32_t kind, int32_t portrait_class, int32_t number) {
  if (kind < 0 || kind >= PORTRAIT_KIND_COUNT) return HASHED_STRING("invalid portrait type");
  const char* word = portrait_class >= 0 && portrait_class < PORTRAIT_CLASS_COUNT ? CLASS_WORDS[portrait_class] : "";
  char path[PATH_BUFFER_SIZE * 2];
  if (kind == KIND_PORTRAIT_DEAD || kind == KIND_CARD_DEAD) {
    std::snprintf(path, sizeof path, KIND_FORMATS[kind], set.folder.text_or_empty(), number);
  } else {
    std::snprintf(path, sizeof path, KIND_FORMATS[kind], set.folder.text_or_empty(), word, number);
  }
  return HASHED_STRING(resolve_mod_path(path));
}

HASHED_STRING custom_portrait_path(const char* folder, int32_t kind) {
  if (kind < 0 || kind >= PORTRAIT_KIND_COUNT) return HASHED_STRING("invalid portrait type");
  char path[PATH_BUFFER_SIZE * 2];
  std::snprintf(path, sizeof path, "data/ui/custom_portraits/%s/%s.tga", folder ? folder : "", CUSTOM_NAMES[kind]);
  return HASHED_STRING(resolve_mod_path(path));
}

void assign_character_pictures(CHARACTER_RECORD& record, int32_t type, int32_t faction, int32_t origin_faction) {
  if (type == CHARACTER_TYPE_GENERAL || type == CHARACTER_TYPE_ADMIRAL) {
    if (!record.is_alive()) {
      const char* id = faction_name_from_index(static_cast<uint32_t>(faction));
      char name[PATH_BUFFER_SIZE];
      std::snprintf(name, sizeof name, "%s/ui/captain banners/dead/captain_card_%s.tga", get_data_folder(),
                    id ? id : "");
      record.card_path.assign(name);
      return;
    }
    if (faction != FACTION_NONE) {
      const CHARACTER_TYPE_ENTRY* entry = captain_entry(type, faction);
      if (!entry) return;
      record.card_path.copy(entry->captain_card);
      record.portrait_path.copy(entry->captain_portrait);
      return;
    }
    int32_t origin = record.origin_faction;
    if (static_cast<uint32_t>(origin) < faction_db().count() &&
        faction_db().descriptor(origin)->shadowing_index >= 0) {
      origin = faction_db().descriptor(origin)->shadowing_index;
    }
    const CHARACTER_TYPE_ENTRY* entry = captain_entry(type, origin);
    if (!entry) return;
    record.card_path.copy(entry->rebel_captain_card);
    record.portrait_path.copy(entry->rebel_captain_portrait);
    return;
  }
  if (record.death_type == DET_BRIBED) {
    record.card_path.assign("data/ui/generic/bribed_portrait.tga");
    record.portrait_path.assign("data/ui/generic/bribed_portrait.tga");
    return;
  }
  const int32_t culture = faction_db().count() != 0 ? faction_db().culture_of(origin_faction) : 7;
  int32_t set_index = culture_portrait_set(culture);
  if (set_index < 0) set_index = culture;
  if (pictures_from_set(record, type, set_index)) return;
  pictures_from_set(record, type, 0);
}

void reset_portrait_lists() {
  for (PORTRAIT_SET& set : sets) {
    for (auto& kinds : set.lists) {
      for (PORTRAIT_LIST& list : kinds) list.next = 0;
    }
  }
}

bool write_portrait_sets(OUTPUT_FILE& file) {
  for (const PORTRAIT_SET& set : sets) {
    if (!set.folder.write(file)) return false;
    for (const auto& kinds : set.lists) {
      for (const PORTRAIT_LIST& list : kinds) {
        bool written = write_u32(file, list.count);
        for (int32_t number : list.numbers) written = written && write_u32(file, static_cast<uint32_t>(number));
        if (!(written && write_u32(file, static_cast<uint32_t>(list.next)))) return false;
      }
    }
  }
  return true;
}

bool read_portrait_sets(INPUT_STREAM& stream, int32_t version) {
  PORTRAIT_SET read[PORTRAIT_SET_COUNT];
  const uint32_t set_count = version == 1 ? PORTRAIT_SET_COUNT : OLD_SET_COUNT;
  for (uint32_t i = 0; i < set_count; ++i) {
    if (version == 1) {
      if (!read[i].folder.read(stream)) return false;
    } else {
      uint32_t culture = 0;
      if (!read_u32(stream, culture)) return false;
      if (culture < culture_db().count()) read[i].folder.copy(culture_db().culture(static_cast<int32_t>(culture))->name);
    }
    if (!read_lists(stream, read[i])) return false;
  }
  for (uint32_t i = 0; i < set_count; ++i) sets[i] = std::move(read[i]);
  return true;
}
