// The saved records of character records, characters and the diplomatic
// attitudes, and the character links' fix-up after a load.
//
// CHARACTER_RECORD record ("CHARACTER_RECORD"), little-endian: save id,
// flags, age (u8), birth year, random value, origin faction, faction, death
// type, portrait number, the five texts (custom portrait, card, portrait,
// forename, surname; HASHED_STRING stream form), name type, the three
// bodyguard values, rating, father relation, child count (0..4), the links
// (character, father, spouse, four children) as save ids, then the traits
// (count at most 1000; name, level, points each) and the ancillaries (count
// at most 8; name each).
//
// CHARACTER record ("CHARACTER"): type key (u32: 0 character, 1 map
// general) and save id, which the faction's reader takes itself; then type (-1 none) and the faction of its
// type entry (21 none), tile x and y, visible, default action, movement points, origin faction, the model
// entry's name (empty none), strategy and battle model names, the action (kind, army id, answers, queue
// byte), status word, army flag, the links (record, army, travelling with, residence, unit, siege target) as
// save ids; a map general then its map flag.
#include <algorithm>
#include <utility>

#include "game/campaign/character/character.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/db/campaign/ancillary_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/trait_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t CHARACTER_RECORD_VERSION = 9;
constexpr int32_t CHARACTER_VERSION = 9;
constexpr int32_t DIPLOMATIC_ATTITUDE_VERSION = 1;
// Traits one record may hold in a save.
constexpr uint32_t CHARACTER_RECORD_SAVED_TRAIT_LIMIT = 1000;
constexpr uint32_t CHARACTER_KIND_PLAIN = 0;
constexpr uint32_t CHARACTER_KIND_MAP_GENERAL = 1;

void character_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("CHARACTER", CHARACTER_VERSION);
  registry.register_version("CHARACTER_RECORD", CHARACTER_RECORD_VERSION);
  registry.register_version("DIPLOMATIC_ATTITUDE", DIPLOMATIC_ATTITUDE_VERSION);
}

const VERSION_KEYS character_version_keys(character_register_versions);

DIPLOMATIC_ATTITUDE_LIST* current_attitudes = nullptr;

// The id a residence (a settlement or a fort) is linked by.
uint32_t residence_id(STRATEGY_MAP_OBJECT* place) {
  if (place == nullptr) return 0;
  if (SETTLEMENT* settlement = place->as_settlement()) return save_id_of(settlement);
  return save_id_of(dynamic_cast<const FORT*>(place));
}

// The faction whose entry of its type the character has (21 none).
int32_t entry_faction(const CHARACTER& character) {
  const int32_t type = character.get_type();
  if (character.entry == nullptr || type < 0 || type >= CHARACTER_TYPE_COUNT) return 21;
  const CHARACTER_TYPE_DESCRIPTOR& descriptor = character_type_db().descriptors[type];
  for (int32_t faction = 0; faction < CHARACTER_TYPE_ENTRY_MAXIMUM; ++faction) {
    if (descriptor.faction_entry[faction] == character.entry) return faction;
  }
  return 21;
}

}  // namespace

bool CHARACTER_RECORD::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, save_id);
  ok = write_u32(file, flags) && ok;
  ok = write_u8(file, age) && ok;
  for (int32_t value : {birth_year, random_value, origin_faction, faction, death_type, portrait_number}) {
    ok = write_s32(file, value) && ok;
  }
  for (const HASHED_STRING* text : {&custom_portrait, &card_path, &portrait_path, &forename, &surname}) {
    ok = text->write(file) && ok;
  }
  for (int32_t value : {name_type, bodyguard_rating, bodyguard_size_bonus, bodyguard_experience_bonus, rating,
                        father_relation, child_count}) {
    ok = write_s32(file, value) && ok;
  }
  ok = write_u32(file, save_id_of(character)) && ok;
  ok = write_u32(file, save_id_of(father)) && ok;
  ok = write_u32(file, save_id_of(spouse)) && ok;
  for (const CHARACTER_RECORD* child : children) ok = write_u32(file, save_id_of(child)) && ok;
  ok = write_u32(file, static_cast<uint32_t>(traits.size())) && ok;
  for (const TRAIT_HOLDING& held : traits) {
    HASHED_STRING name;
    if (held.trait) name.copy(held.trait->name);
    ok = name.write(file) && write_s32(file, held.level) && write_s32(file, held.points) && ok;
  }
  ok = write_u32(file, static_cast<uint32_t>(ancillaries.size())) && ok;
  for (const ANCILLARY* ancillary : ancillaries) {
    HASHED_STRING name;
    if (ancillary) name.copy(ancillary->name);
    ok = name.write(file) && ok;
  }
  return ok && !file.has_error();
}

bool CHARACTER_RECORD::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("CHARACTER_RECORD") != CHARACTER_RECORD_VERSION)
    return false;
  CHARACTER_RECORD loaded;
  uint32_t id = 0;
  if (!read_u32(stream, id) || id == 0 || !read_u32(stream, loaded.flags) || !read_u8(stream, loaded.age)) {
    return false;
  }
  for (int32_t* value : {&loaded.birth_year, &loaded.random_value, &loaded.origin_faction, &loaded.faction,
                         &loaded.death_type, &loaded.portrait_number}) {
    if (!read_s32(stream, *value)) return false;
  }
  for (HASHED_STRING* text : {&loaded.custom_portrait, &loaded.card_path, &loaded.portrait_path,
                              &loaded.forename, &loaded.surname}) {
    if (!text->read(stream)) return false;
  }
  for (int32_t* value :
       {&loaded.name_type, &loaded.bodyguard_rating, &loaded.bodyguard_size_bonus,
        &loaded.bodyguard_experience_bonus, &loaded.rating, &loaded.father_relation, &loaded.child_count}) {
    if (!read_s32(stream, *value)) return false;
  }
  if (loaded.child_count < 0 || loaded.child_count > CHARACTER_RECORD_CHILD_SLOTS) return false;
  SAVED_LINKS links;
  if (!read_u32(stream, links.character) || !read_u32(stream, links.father) ||
      !read_u32(stream, links.spouse)) {
    return false;
  }
  for (uint32_t& child : links.children) {
    if (!read_u32(stream, child)) return false;
  }
  uint32_t count = 0;
  if (!read_u32(stream, count) || count > CHARACTER_RECORD_SAVED_TRAIT_LIMIT ||
      count * 10u > stream.bytes_left()) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    HASHED_STRING name;
    TRAIT_HOLDING held;
    if (!name.read(stream) || !read_s32(stream, held.level) || !read_s32(stream, held.points)) return false;
    held.trait = traits_db().find_trait_by_id(name);
    if (held.trait) loaded.traits.push_back(held);
  }
  if (!read_u32(stream, count) || count > static_cast<uint32_t>(CHARACTER_RECORD_ANCILLARY_ROOM))
    return false;
  for (uint32_t i = 0; i < count; ++i) {
    HASHED_STRING name;
    if (!name.read(stream)) return false;
    if (const ANCILLARY* ancillary = ancillary_db().find_ancillary_by_id(name))
      loaded.ancillaries.push_back(ancillary);
  }
  loaded.character = nullptr;
  *this = loaded;
  save_id = id;
  saved_links = links;
  note_loaded_save_id(id);
  SAVE_POINTER_MAP::add_character_record(this, id);
  return true;
}

void CHARACTER_RECORD::resolve_pointers() {
  character = SAVE_POINTER_MAP::find_character(saved_links.character);
  father = SAVE_POINTER_MAP::find_character_record(saved_links.father);
  spouse = SAVE_POINTER_MAP::find_character_record(saved_links.spouse);
  for (int32_t i = 0; i < CHARACTER_RECORD_CHILD_SLOTS; ++i) {
    children[i] = SAVE_POINTER_MAP::find_character_record(saved_links.children[i]);
  }
}

bool CHARACTER::write(OUTPUT_FILE& file) const {
  const MAP_GENERAL* general = dynamic_cast<const MAP_GENERAL*>(this);
  bool ok = write_u32(file, general ? CHARACTER_KIND_MAP_GENERAL : CHARACTER_KIND_PLAIN);
  ok = write_u32(file, save_id) && ok;
  for (int32_t value : {entry ? get_type() : -1, entry_faction(*this), tile_x, tile_y}) {
    ok = write_s32(file, value) && ok;
  }
  ok = write_u8(file, visible) && ok;
  for (int32_t value : {default_action, movement_points, origin_faction}) ok = write_s32(file, value) && ok;
  HASHED_STRING model_name;
  if (animation) model_name.copy(animation->name);
  ok = model_name.write(file) && strat_model_name.write(file) && battle_model_name.write(file) && ok;
  ok = write_s32(file, action.kind) && write_u32(file, save_id_of(action.army)) &&
       write_u32(file, action.answers) && write_u8(file, action.queue_moving) && ok;
  ok = write_u32(file, status) && write_u8(file, army_flag) && ok;
  for (uint32_t id : {save_id_of(record), save_id_of(army), save_id_of(travelling_with),
                      residence_id(residence), save_id_of(unit), save_id_of(siege_target)}) {
    ok = write_u32(file, id) && ok;
  }
  if (general) ok = write_u8(file, general->map_flag) && ok;
  return ok && !file.has_error();
}

bool CHARACTER::read_head(INPUT_STREAM& stream, uint32_t& type_key, uint32_t& id) {
  return read_u32(stream, type_key) &&
         (type_key == CHARACTER_KIND_PLAIN || type_key == CHARACTER_KIND_MAP_GENERAL) &&
         read_u32(stream, id) && id != 0;
}

CHARACTER* CHARACTER::create_for_key(uint32_t type_key, CHARACTER_RECORD* record) {
  if (type_key == CHARACTER_KIND_PLAIN) return HF_NEW(CHARACTER, record, nullptr);
  if (type_key == CHARACTER_KIND_MAP_GENERAL) return HF_NEW(MAP_GENERAL, record, nullptr);
  return nullptr;
}

bool CHARACTER::read(INPUT_STREAM& stream, uint32_t id) {
  if (VERSION_REGISTRY::instance().saved_version("CHARACTER") != CHARACTER_VERSION || id == 0) return false;
  int32_t type = -1, type_faction = 21, x = -1, y = -1, read_default_action = -1, points = 0, origin = 21;
  uint8_t read_visible = 1;
  HASHED_STRING model_name, strat_model, battle_model;
  CHARACTER_ACTION read_action;
  uint32_t read_status = 0;
  uint8_t read_army_flag = 0;
  SAVED_LINKS links;
  if (!read_s32(stream, type) || !read_s32(stream, type_faction) || !read_s32(stream, x) ||
      !read_s32(stream, y) || !read_u8(stream, read_visible) || !read_s32(stream, read_default_action) ||
      !read_s32(stream, points) || !read_s32(stream, origin) || !model_name.read(stream) ||
      !strat_model.read(stream) || !battle_model.read(stream) || !read_s32(stream, read_action.kind) ||
      !read_u32(stream, links.action_army) || !read_u32(stream, read_action.answers) ||
      !read_u8(stream, read_action.queue_moving) || !read_u32(stream, read_status) ||
      !read_u8(stream, read_army_flag) || !read_u32(stream, links.record) || !read_u32(stream, links.army) ||
      !read_u32(stream, links.travelling_with) || !read_u32(stream, links.residence) ||
      !read_u32(stream, links.unit) || !read_u32(stream, links.siege_target)) {
    return false;
  }
  if (MAP_GENERAL* general = dynamic_cast<MAP_GENERAL*>(this)) {
    if (!read_u8(stream, general->map_flag)) return false;
  }
  save_id = id;
  note_loaded_save_id(id);
  SAVE_POINTER_MAP::add_character(this, id);
  entry = type < 0 ? nullptr : character_type_db().entry_for(type, type_faction);
  tile_x = x;
  tile_y = y;
  visible = read_visible;
  default_action = read_default_action;
  movement_points = points;
  origin_faction = origin;
  animation = model_name.is_empty() ? nullptr : model_db_find_entry(model_name);
  strat_model_name.copy(strat_model);
  battle_model_name.copy(battle_model);
  action = read_action;
  status = read_status;
  army_flag = read_army_flag;
  saved_links = links;
  return true;
}

void CHARACTER::resolve_pointers() {
  record = SAVE_POINTER_MAP::find_character_record(saved_links.record);
  army = SAVE_POINTER_MAP::find_army(saved_links.army);
  travelling_with = SAVE_POINTER_MAP::find_army(saved_links.travelling_with);
  residence =
      static_cast<STRATEGY_MAP_OBJECT*>(SAVE_POINTER_MAP::find_settlement_or_fort(saved_links.residence));
  unit = SAVE_POINTER_MAP::find_unit(saved_links.unit);
  siege_target = SAVE_POINTER_MAP::find_settlement(saved_links.siege_target);
  action.army = SAVE_POINTER_MAP::find_army(saved_links.action_army);
}

DIPLOMATIC_ATTITUDE_LIST::DIPLOMATIC_ATTITUDE_LIST() { current_attitudes = this; }

DIPLOMATIC_ATTITUDE_LIST::~DIPLOMATIC_ATTITUDE_LIST() {
  if (current_attitudes == this) current_attitudes = nullptr;
}

DIPLOMATIC_ATTITUDE_LIST* get_diplomatic_attitudes() { return current_attitudes; }

bool DIPLOMATIC_ATTITUDE_LIST::write(OUTPUT_FILE& file) const {
  return write_u32(file, 0) && !file.has_error();
}

bool DIPLOMATIC_ATTITUDE_LIST::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("DIPLOMATIC_ATTITUDE") != DIPLOMATIC_ATTITUDE_VERSION)
    return false;
  uint32_t count = 0;
  return read_u32(stream, count) && count == 0;
}
