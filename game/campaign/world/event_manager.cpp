#include "game/campaign/world/event_manager.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/disaster_report.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/campaign_map/aerial_map_stand_in.h"
#include "game/display/sky_weather/campaign_effects_stand_in.h"
#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

struct EVENT_VERSION_KEYS {
  EVENT_VERSION_KEYS() { add_version_registration(event_manager_register_versions); }
} event_version_keys;

constexpr int32_t FIRST_HISTORIC_NUMBER = 11;
// The landmark id (wonder type) of the pharos, which halves storms.
constexpr int32_t PHAROS_LANDMARK = 6;

const char* const disaster_names[DISASTER_NUMBER_COUNT] = {
    "earthquake", "flood", "horde", "storm", "volcano", "dustbowl", "locusts", "famine", "plague", "riot", "fire",
    "espionage_in_carthage", "a_new_religion", "eruption_at_etna", "the_world_is_round", "plague_in_macedonia",
    "stoic_philosophy", "hand_pump_invented", "librarian_at_alexandria", "great_library_completed",
    "through_a_glass_clearly", "archimedes_screw", "greek_logic", "star_catalogue", "plague_in_alexandria",
    "rites_of_bacchus_banned", "earthquake_in_pontus", "concrete_invented", "eruption_at_vesuvius",
    "philosophy_is_foppish", "astronomy_advances", "lex_aebutia", "keshan_stoicism", "lex_papira", "plague_in_italy",
    "vestal_virgin_struck_down", "de_rerum_natura", "plague_in_asia_minor", "lex_pompeia", "de_materia_medica",
    "julian_calendar", "earthquake_in_iberia", "the_aeneid", "lex_adulteriis_coercendis", "trouble_in_judea",
    "lex_fufia_caninia", "slavs_appear"};

// The kinds of the historic numbers that are not "historic".
const char* historic_number_kind(int32_t number) {
  switch (number) {
    case 13:
    case 28:
      return "volcano";
    case 15:
    case 24:
    case 34:
    case 37:
      return "plague";
    case 46:
      return "emergent_faction";
    default:
      return "historic";
  }
}

// Event names of older saves and their names now.
const char* const renamed_events[][2] = {
    {"carthage_clear_glass", "through_a_glass_clearly"},
    {"philosophy_banned", "philosophy_is_foppish"},
    {"astrolabe_invented", "astronomy_advances"},
    {"vestral_virgin_struck_down", "vestal_virgin_struck_down"},
    {"new_religion", "a_new_religion"},
};

constexpr uint32_t SMALLEST_EVENT_RECORD = 2 + 2 + 4 + 4 + 4 + 4 + 1 + 4;

WORLD_MAP* map() { return get_world_map(); }

bool on_map(const MAP_TILE_POSITION& position) {
  const WORLD_MAP* world_map = map();
  return world_map != nullptr && world_map->tile_inside(position.x, position.y);
}

RANDOM_GENERATOR& campaign_random() { return get_campaign_random(); }

// A display or message shows when the fog of war is off or the local
// player sees the tile.
bool visible(int32_t x, int32_t y) {
  const WORLD* world = get_world();
  if (world == nullptr || !world->fog_of_war_enabled()) return true;
  const STRATEGY_MAP* strategy_map = get_strategy_map();
  return strategy_map != nullptr && strategy_map->get_player_visibility(x, y) >= 2;
}

void raise_disaster(int32_t number) { raise_event({"Disaster", nullptr, number}); }

// The historic text of a key made from format and name, upper-cased.
const UNISTRING* historic_text_of(const char* format, const char* name) {
  char key[256];
  std::snprintf(key, sizeof key, format, name);
  for (char* c = key; *c != 0; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return event_manager().historic_text(UNISTRING(key));
}

void post_historic(const EVENT_DETAILS& event) {
  const char* name = event.event_name.text_or_empty();
  post_historic_message(historic_text_of("%s_TITLE", name), historic_text_of("%s_BODY", name), name);
}

class EARTHQUAKE_KIND : public EVENT_KIND {
 public:
  EARTHQUAKE_KIND() : EVENT_KIND("earthquake") {}
  void apply(EVENT_DETAILS& event) const override {
    if (event.positions.size() != 1) return;
    const MAP_TILE_POSITION at = event.positions[0];
    raise_disaster(0);
    DISASTER_REPORT report(0, static_cast<int32_t>(12u * event.scale));
    if (MAP_REGION* region = map()->region_at(at.x, at.y)) {
      event.report = &report;
      region->apply_event(event);
      event.report = nullptr;
    }
    if (!visible(at.x, at.y)) return;
    const int32_t display = register_disaster_display(3, static_cast<float>(at.x), 0.0f, static_cast<float>(at.y),
                                                      2.0f * static_cast<float>(event.scale));
    post_earthquake_message(at.x, at.y, report.kind, report.strength, display);
  }
};

class FLOOD_KIND : public EVENT_KIND {
 public:
  FLOOD_KIND() : EVENT_KIND("flood") {}
  void apply(EVENT_DETAILS& event) const override {
    if (event.positions.size() != 1) return;
    const MAP_TILE_POSITION at = event.positions[0];
    raise_disaster(1);
    DISASTER_REPORT report(1, static_cast<int32_t>(4u * event.scale));
    if (MAP_REGION* region = map()->region_at(at.x, at.y)) {
      event.report = &report;
      region->apply_event(event);
      event.report = nullptr;
    }
    if (!visible(at.x, at.y)) return;
    start_flood_display(at.x, at.y, static_cast<int32_t>(event.scale / 2));
    post_flood_message(at.x, at.y, report.kind, report.strength);
  }
};

// Riots and fires: three map fires at the tile, each after the first moved
// on by (r - 0.5) x step on both axes.
class FIRES_KIND : public EVENT_KIND {
 public:
  FIRES_KIND(const char* kind_name, float fire_step) : EVENT_KIND(kind_name), step(fire_step) {}
  void apply(EVENT_DETAILS& event) const override {
    if (event.positions.size() != 1) return;
    const MAP_TILE_POSITION at = event.positions[0];
    if (!visible(at.x, at.y)) return;
    float x = static_cast<float>(at.x) + 0.5f;
    float z = static_cast<float>(at.y) + 0.5f;
    for (int32_t fire = 0; fire < 3; ++fire) {
      if (fire > 0) {
        x += (campaign_random().next_unit() - 0.5f) * step;
        z += (campaign_random().next_unit() - 0.5f) * step;
      }
      const GFX_VECTOR ground = aerial_map_ground_height(static_cast<float>(at.x), static_cast<float>(at.y));
      start_map_fire(x, ground.y, z, 0.5f, fire == 0 ? 1 : 0);
    }
  }
  float step;
};

class STORM_KIND : public EVENT_KIND {
 public:
  STORM_KIND() : EVENT_KIND("storm") {}
  void apply(EVENT_DETAILS& event) const override {
    if (event.positions.empty()) return;
    raise_disaster(3);
    const MAP_TILE_POSITION at = event.positions[0];
    const MAP_REGION* region = map()->region_at(at.x, at.y);
    if (region == nullptr) return;
    std::vector<ARMY*> candidates;
    for (ARMY* army : region->armies) {
      const CHARACTER* general = army->get_general();
      if (general == nullptr || map()->ground_at(general->tile_x, general->tile_y) == 12) continue;
      candidates.push_back(army);
    }
    if (candidates.empty()) return;
    const ARMY* army =
        candidates[static_cast<size_t>(campaign_random().next_in_range(0, static_cast<int32_t>(candidates.size()) - 1))];
    int32_t strength = static_cast<int32_t>(8u * event.scale);
    // The pharos shelters the fleets of its owner.
    const LANDMARK* pharos = get_landmark_manager()->find(PHAROS_LANDMARK);
    if (pharos != nullptr && pharos->get_faction() == army->get_faction_id()) strength /= 2;
    DISASTER_REPORT report(3, strength);
    const CHARACTER* general = army->get_general();
    if (STRATEGY_MAP* strategy_map = get_strategy_map()) strategy_map->damage_at(general->tile_x, general->tile_y, report);
    if (!visible(general->tile_x, general->tile_y)) return;
    start_storm_display(general->tile_x, general->tile_y);
    post_storm_message(general->tile_x, general->tile_y, report.kind, report.strength);
  }
};

class HISTORIC_KIND : public EVENT_KIND {
 public:
  HISTORIC_KIND() : EVENT_KIND("historic") {}
  void apply(EVENT_DETAILS& event) const override {
    if (!event.event_name.is_empty()) post_historic(event);
  }
};

class PLAGUE_KIND : public EVENT_KIND {
 public:
  PLAGUE_KIND() : EVENT_KIND("plague") {}
  void apply(EVENT_DETAILS& event) const override {
    if (!event.event_name.is_empty() && !event.event_name.equals(event.kind_name)) post_historic(event);
    raise_disaster(8);
    STRATEGY_MAP* strategy_map = get_strategy_map();
    if (strategy_map == nullptr) return;
    for (const MAP_TILE_POSITION& at : event.positions) {
      SETTLEMENT* settlement = strategy_map->get_settlement_at(at.x, at.y);
      if (settlement == nullptr) {
        const MAP_REGION* region = map()->region_at(at.x, at.y);
        settlement = region != nullptr ? region->settlement : nullptr;
      }
      if (settlement != nullptr) strategy_map->start_plague(settlement);
    }
  }
};

class VOLCANO_KIND : public EVENT_KIND {
 public:
  VOLCANO_KIND() : EVENT_KIND("volcano") {}
  void apply(EVENT_DETAILS& event) const override {
    const DYNAMIC_ARRAY<Point>& points = map()->volcanoes;
    if (points.empty() || event.positions.size() != 1) return;
    raise_disaster(4);
    const MAP_TILE_POSITION at = event.positions[0];
    uint32_t nearest = 0;
    int64_t best = -1;
    for (uint32_t i = 0; i < points.count(); ++i) {
      const int64_t dx = points[i].x - at.x, dy = points[i].y - at.y;
      const int64_t distance = dx * dx + dy * dy;
      if (best < 0 || distance < best) {
        best = distance;
        nearest = i;
      }
    }
    const Point point = points[nearest];
    DISASTER_REPORT report(4, static_cast<int32_t>(12u * event.scale));
    if (STRATEGY_MAP* strategy_map = get_strategy_map()) strategy_map->damage_at(point.x, point.y, report);
    if (!visible(point.x, point.y)) return;
    start_volcano_display(static_cast<int32_t>(nearest), 3, event.warning);
    if (event.warning != 0) return;
    if (!event.event_name.equals(event.kind_name)) {
      post_historic(event);
      volcano_eruption_step();
    } else {
      const int32_t display = register_disaster_display(1, static_cast<float>(point.x), 0.0f,
                                                        static_cast<float>(point.y), 2.0f * static_cast<float>(event.scale));
      post_volcano_message(point.x, point.y, report.kind, report.strength, display);
    }
  }
};

class EMERGENT_FACTION_KIND : public EVENT_KIND {
 public:
  EMERGENT_FACTION_KIND() : EVENT_KIND("emergent_faction") {}
  void apply(EVENT_DETAILS& event) const override {
    if (event.event_name.is_empty() || event.regions.size() != 1) return;
    const char* name = event.event_name.text();
    char picture[256];
    std::snprintf(picture, sizeof picture, "the_%s_emerge", name);
    post_historic_message(historic_text_of("THE_%s_EMERGE_TITLE", name), historic_text_of("THE_%s_EMERGE_BODY", name),
                          picture);
    const MAP_REGION* region = map()->region(event.regions[0]);
    const STRATEGY_MAP* strategy_map = get_strategy_map();
    if (region == nullptr || region->tiles.empty() || strategy_map == nullptr) return;
    const DYNAMIC_ARRAY<int32_t>& tiles = region->tiles;
    for (int32_t attempt = 0; attempt < 1000; ++attempt) {
      const int32_t tile = tiles[static_cast<uint32_t>(
          campaign_random().next_in_range(0, static_cast<int32_t>(tiles.count()) - 1))];
      const int32_t x = tile % map()->width, y = tile / map()->width;
      if (!strategy_map->can_stand(x, y, 5, 1) || strategy_map->get_free_character_at(x, y) != nullptr) continue;
      const int32_t index = faction_db().index_of(event.event_name);
      if (FACTION* faction = get_faction(index)) faction->emerge_at(x, y, 160);
      return;
    }
  }
};

class INERT_KIND : public EVENT_KIND {
 public:
  explicit INERT_KIND(const char* kind_name) : EVENT_KIND(kind_name) {}
  void apply(EVENT_DETAILS& event) const override { (void)event; }
};

// The registry's kinds, in registration order.
const EVENT_KIND* const* registered_kinds() {
  static const EARTHQUAKE_KIND earthquake;
  static const FLOOD_KIND flood;
  static const FIRES_KIND riot("riot", 0.15f);
  static const INERT_KIND horde("horde"), dustbowl("dustbowl"), locusts("locusts"), famine("famine");
  static const STORM_KIND storm;
  static const FIRES_KIND fire("fire", 0.25f);
  static const HISTORIC_KIND historic;
  static const PLAGUE_KIND plague;
  static const VOLCANO_KIND volcano;
  static const EMERGENT_FACTION_KIND emergent;
  static const EVENT_KIND* const kinds[] = {&earthquake, &flood,    &riot,   &horde,   &dustbowl, &locusts, &famine,
                                            &storm,      &fire,     &historic, &plague, &volcano,  &emergent, nullptr};
  return kinds;
}

// The campaign's current date; (1, summer) without a world.
STRATEGY_DATE current_date() {
  const WORLD* world = get_world();
  return world != nullptr ? world->calendar.current_date : STRATEGY_DATE();
}

bool read_position(SCRIPT_READER& reader, MAP_TILE_POSITION& out) {
  reader.next_token();
  out.x = reader.read_int();
  reader.next_token();
  out.y = reader.read_int();
  return true;
}

int32_t region_index_of_field(SCRIPT_READER& reader) {
  reader.next_token();
  WORLD_MAP* world_map = map();
  return world_map != nullptr ? world_map->find_region_index(reader.read_field()) : -1;
}

uint32_t scale_in_range(uint16_t value) { return value < 1 ? 1 : value > 6 ? 6 : value; }

bool read_i32(INPUT_STREAM& stream, int32_t& value) {
  uint32_t bits;
  if (!read_u32(stream, bits)) return false;
  value = static_cast<int32_t>(bits);
  return true;
}

bool write_i32(OUTPUT_FILE& file, int32_t value) { return write_u32(file, static_cast<uint32_t>(value)); }

}  // namespace

const char* disaster_event_name(int32_t number) {
  return number >= 0 && number < DISASTER_NUMBER_COUNT ? disaster_names[number] : nullptr;
}

const char* disaster_kind_name(int32_t number) {
  if (number < 0 || number >= DISASTER_NUMBER_COUNT) return nullptr;
  return number < FIRST_HISTORIC_NUMBER ? disaster_names[number] : historic_number_kind(number);
}

void event_manager_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("EVENT_DETAILS", 1);
  registry.register_version("EVENT_MANAGER", 3);
}

EVENT_MANAGER& event_manager() {
  static EVENT_MANAGER manager;
  return manager;
}

EVENT_DETAILS::EVENT_DETAILS(int32_t number, MAP_TILE_POSITION position, int32_t year, int32_t season)
    : date{year, season} {
  // Only numbers 0..10 name a registered kind.
  event_name = HASHED_STRING(disaster_event_name(number));
  kind_name = event_name;
  positions.push_back(position);
  look_up_kind();
}

EVENT_DETAILS::EVENT_DETAILS(SCRIPT_READER& reader) : date{0, SEASON_SUMMER}, scale(1) {
  if (reader.is_keyword("event")) {
    reader.next_token();
    kind_name = HASHED_STRING(reader.read_word_and_advance());
    const char* own_name = reader.at_line_end() ? script_empty_text : reader.read_word();
    event_name = own_name[0] != 0 ? HASHED_STRING(own_name) : kind_name;
    reader.next_line();
  }
  if (reader.is_keyword("date")) {
    reader.next_token();
    const int32_t years = reader.read_int();
    reader.next_token();
    const bool winter = !reader.at_line_end() && reader.is_keyword("winter");
    const WORLD* world = get_world();
    date.set(years + (world != nullptr ? world->calendar.start_date.year : 0), winter ? SEASON_WINTER : SEASON_SUMMER);
    reader.next_line();
  }
  while (reader.is_keyword("position")) {
    MAP_TILE_POSITION position;
    read_position(reader, position);
    positions.push_back(position);
    reader.next_line();
  }
  while (reader.is_keyword("region")) {
    const int32_t region = region_index_of_field(reader);
    if (region >= 0) regions.push_back(region);
    reader.next_line();
  }
  if (reader.is_keyword("scale")) {
    reader.next_token();
    scale = reader.read_card16();
    reader.next_line();
  }
  look_up_kind();
}

void EVENT_DETAILS::look_up_kind() {
  kind = nullptr;
  for (const EVENT_KIND* const* entry = registered_kinds(); *entry != nullptr; ++entry) {
    if ((*entry)->is_named(kind_name)) {
      kind = *entry;
      return;
    }
  }
}

void EVENT_DETAILS::schedule(const DISASTER_DESCRIPTOR& descriptor) {
  kind_name = descriptor.name;
  event_name = descriptor.name;
  look_up_kind();
  warning = descriptor.warning;
  scale = static_cast<uint32_t>(
      campaign_random().next_in_range(static_cast<int32_t>(descriptor.min_scale), static_cast<int32_t>(descriptor.max_scale)));
  const int32_t f = static_cast<int32_t>(descriptor.frequency);
  int32_t delay = campaign_random().next_in_range(2 * f - f / 2, 2 * f + f / 2);
  delay = delay < 2 ? 2 : delay > 100 ? 100 : delay;
  date = current_date();
  date.add_turns(delay);
  if (descriptor.summer != 0) date.season = SEASON_SUMMER;
  if (descriptor.winter != 0) date.season = SEASON_WINTER;
  choose_position(descriptor);
}

void EVENT_DETAILS::choose_position(const DISASTER_DESCRIPTOR& descriptor) {
  const WORLD_MAP* world_map = map();
  if (world_map == nullptr || world_map->width <= 0 || world_map->height <= 0) return;
  const int32_t p = static_cast<int32_t>(descriptor.positions.size());
  const int32_t r = static_cast<int32_t>(descriptor.regions.size());
  const int32_t c = static_cast<int32_t>(descriptor.climates.size());
  if (p + r + c == 0) {
    MAP_TILE_POSITION position;
    position.x = campaign_random().next_in_range(0, world_map->width - 1);
    position.y = campaign_random().next_in_range(0, world_map->height - 1);
    positions.push_back(position);
    return;
  }
  const int32_t choice = campaign_random().next_in_range(0, p + r + c - 1);
  if (choice < p) {
    positions.push_back(descriptor.positions[static_cast<size_t>(choice)]);
  } else if (choice < p + r) {
    const MAP_REGION* region = world_map->region(descriptor.regions[static_cast<size_t>(choice - p)]);
    if (region == nullptr || region->tiles.empty()) return;
    const DYNAMIC_ARRAY<int32_t>& tiles = region->tiles;
    const int32_t tile = tiles[static_cast<uint32_t>(
        campaign_random().next_in_range(0, static_cast<int32_t>(tiles.count()) - 1))];
    positions.push_back({tile % world_map->width, tile / world_map->width});
  } else {
    const int32_t climate = descriptor.climates[static_cast<size_t>(choice - p - r)];
    for (int32_t attempt = 0; attempt < 9999; ++attempt) {
      const int32_t x = campaign_random().next_in_range(0, world_map->width - 1);
      const int32_t y = campaign_random().next_in_range(0, world_map->height - 1);
      if (world_map->climate_at(x, y) == climate && !world_map->is_sea_tile(x, y)) {
        positions.push_back({x, y});
        return;
      }
    }
  }
}

EVENT_MANAGER::EVENT_MANAGER() {
  for (const EVENT_KIND* const* entry = registered_kinds(); *entry != nullptr; ++entry) kinds.push_back(*entry);
}

EVENT_MANAGER::~EVENT_MANAGER() { clear(); }

void EVENT_MANAGER::load_events(const UNISTRING& folder) {
  campaign_folder = folder;
  UNISTRING path = folder;
  path.append_text("/descr_events.txt");
  SCRIPT_READER reader(path);
  load_events(reader);
}

void EVENT_MANAGER::load_events(SCRIPT_READER& reader) {
  if (reader.data() == nullptr) return;
  if (reader.at_line_end()) reader.next_line();
  while (reader.is_keyword("event")) {
    const char* record = reader.cursor();
    add_event(EVENT_DETAILS(reader));
    // A last line the reader cannot leave ends the file.
    if (reader.cursor() == record) return;
  }
}

void EVENT_MANAGER::read_disasters() {
  if (historic_texts != nullptr) destroy_keyed_string_table(historic_texts);
  historic_texts = create_keyed_string_table(UNISTRING("historic_events.txt"), UNISTRING(), true, false);
  const WORLD* world = get_world();
  UNISTRING path;
  if (!map_file_path("descr_disasters.txt", world != nullptr ? world->map_folder.folder : UNISTRING(), path)) {
    return;
  }
  SCRIPT_READER reader(path);
  read_disasters(reader);
}

void EVENT_MANAGER::read_disasters(SCRIPT_READER& reader) {
  if (reader.data() == nullptr) return;
  // The file's first line is never data: a usable file has one line of any
  // content before its first record.
  if (reader.at_line_end()) reader.next_line();
  reader.next_line();
  while (reader.is_keyword("event")) {
    const char* record = reader.cursor();
    disasters.emplace_back();
    DISASTER_DESCRIPTOR& descriptor = disasters.back();
    reader.next_token();
    descriptor.name = HASHED_STRING(reader.read_word());
    reader.next_line();
    if (reader.is_keyword("frequency")) {
      reader.next_token();
      const int32_t years = reader.read_int();
      descriptor.frequency = years < 0 || years > 50 ? 50u : static_cast<uint32_t>(years);
      reader.next_line();
    }
    for (const char* keyword : {"winter", "summer", "warning"}) {
      if (!reader.is_keyword(keyword)) continue;
      reader.next_token();
      const uint8_t value = reader.is_keyword("true") ? 1 : 0;
      if (keyword[0] == 'w' && keyword[1] == 'i') descriptor.winter = value;
      if (keyword[0] == 's') descriptor.summer = value;
      if (keyword[0] == 'w' && keyword[1] == 'a') descriptor.warning = value;
      reader.next_line();
    }
    while (reader.is_keyword("position")) {
      MAP_TILE_POSITION position;
      read_position(reader, position);
      if (on_map(position)) descriptor.positions.push_back(position);
      reader.next_line();
    }
    while (reader.is_keyword("region")) {
      const int32_t region = region_index_of_field(reader);
      if (region >= 0) descriptor.regions.push_back(region);
      reader.next_line();
    }
    while (reader.is_keyword("climate")) {
      reader.next_token();
      const int32_t climate = climate_db().find_climate(reader.read_field());
      if (climate >= 0) descriptor.climates.push_back(climate);
      reader.next_line();
    }
    if (reader.is_keyword("min_scale")) {
      reader.next_token();
      descriptor.min_scale = scale_in_range(reader.read_card16());
      reader.next_line();
    }
    if (reader.is_keyword("max_scale")) {
      reader.next_token();
      descriptor.max_scale = scale_in_range(reader.read_card16());
      reader.next_line();
    }
    if (descriptor.min_scale > descriptor.max_scale) {
      report_data_file_error(reader, "min_scale and max_scale are back to front");
      std::swap(descriptor.min_scale, descriptor.max_scale);
    }
    if (descriptor.name.is_empty()) disasters.pop_back();
    // A last line the reader cannot leave ends the file.
    if (reader.cursor() == record) return;
  }
}

void EVENT_MANAGER::clear() {
  disasters.clear();
  pending.clear();
  if (historic_texts != nullptr) destroy_keyed_string_table(historic_texts);
  historic_texts = nullptr;
}

void EVENT_MANAGER::clear_pending() { pending.clear(); }

bool EVENT_MANAGER::events_switched_on() {
  const WORLD* world = get_world();
  return world == nullptr || world->game_switches.disable_events == 0 || world->game_switches.events_reenabled != 0;
}

bool EVENT_MANAGER::valid(const EVENT_DETAILS& event) const {
  if (!events_switched_on() || get_world() == nullptr) return false;
  if (event.event_name.is_empty() || event.date.before(current_date())) return false;
  for (const MAP_TILE_POSITION& position : event.positions) {
    if (!on_map(position)) return false;
  }
  return true;
}

bool EVENT_MANAGER::add_event(const EVENT_DETAILS& event) {
  if (!valid(event)) return false;
  pending.push_back(event);
  return true;
}

void EVENT_MANAGER::fire_now(EVENT_DETAILS event) {
  if (valid(event)) fire(event);
}

bool EVENT_MANAGER::fire(EVENT_DETAILS& event) {
  // Saved events are outside input: what lies off the map is left out.
  const WORLD_MAP* world_map = map();
  std::erase_if(event.positions, [](const MAP_TILE_POSITION& position) { return !on_map(position); });
  std::erase_if(event.regions, [world_map](int32_t region) {
    return world_map == nullptr || region < 0 || region >= static_cast<int32_t>(world_map->region_count);
  });
  if (event.kind != nullptr && world_map != nullptr) event.kind->apply(event);
  if (event.warning == 0) return false;
  event.warning = 0;
  event.date.year += 1;
  return true;
}

void EVENT_MANAGER::start_of_campaign_turn() {
  stop_volcano_display();
  stop_flood_display();
  stop_storm_display();
  stop_earthquake_display();
  if (!events_switched_on()) {
    clear_pending();
    return;
  }
  for (const DISASTER_DESCRIPTOR& descriptor : disasters) {
    if (descriptor.frequency < 2) continue;
    bool already = false;
    for (const EVENT_DETAILS& event : pending) already = already || event.kind_name.equals(descriptor.name);
    if (already) continue;
    EVENT_DETAILS event;
    event.schedule(descriptor);
    if (!event.positions.empty() && (event.positions[0].x != 0 || event.positions[0].y != 0)) pending.push_back(event);
  }
  const STRATEGY_DATE today = current_date();
  for (size_t i = pending.size(); i-- > 0;) {
    if (!pending[i].date.not_after(today)) continue;
    // A copy fires: a handler may queue new events behind it.
    EVENT_DETAILS event = pending[i];
    if (fire(event)) {
      pending[i] = event;
    } else {
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

const UNISTRING* EVENT_MANAGER::historic_text(const UNISTRING& key) const {
  return historic_texts != nullptr ? historic_texts->find_by_key(key) : nullptr;
}

bool EVENT_MANAGER::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, static_cast<uint32_t>(pending.size()));
  for (const EVENT_DETAILS& event : pending) {
    ok = ok && event.kind_name.write(file) && event.event_name.write(file) && write_i32(file, event.date.year) &&
         write_i32(file, event.date.season) && write_u32(file, static_cast<uint32_t>(event.positions.size()));
    for (const MAP_TILE_POSITION& position : event.positions) {
      ok = ok && write_i32(file, position.x) && write_i32(file, position.y);
    }
    ok = ok && write_u32(file, event.scale) && write_u8(file, event.warning) &&
         write_u32(file, static_cast<uint32_t>(event.regions.size()));
    for (int32_t region : event.regions) ok = ok && write_i32(file, region);
  }
  return ok;
}

bool EVENT_MANAGER::read(INPUT_STREAM& stream) {
  return read(stream, VERSION_REGISTRY::instance().saved_version("EVENT_MANAGER"), save_load_mode);
}

bool EVENT_MANAGER::read(INPUT_STREAM& stream, int32_t version, int32_t load_mode) {
  clear();
  read_disasters();
  if (version < 1 || version > 3) return false;
  uint32_t count = 0;
  if (!read_u32(stream, count)) return false;
  const uint32_t old_record = load_mode != 0 ? 32 : 28;
  if (count > stream.bytes_left() / (version == 3 ? SMALLEST_EVENT_RECORD : old_record)) return false;
  for (uint32_t n = 0; n < count; ++n) {
    EVENT_DETAILS event;
    if (version == 3) {
      uint32_t positions = 0, regions = 0;
      if (!event.kind_name.read(stream) || !event.event_name.read(stream) || !read_i32(stream, event.date.year) ||
          !read_i32(stream, event.date.season) || !read_u32(stream, positions) || positions > stream.bytes_left() / 8) {
        return false;
      }
      for (uint32_t i = 0; i < positions; ++i) {
        MAP_TILE_POSITION position;
        if (!read_i32(stream, position.x) || !read_i32(stream, position.y)) return false;
        event.positions.push_back(position);
      }
      if (!read_u32(stream, event.scale) || !read_u8(stream, event.warning) || !read_u32(stream, regions) ||
          regions > stream.bytes_left() / 4) {
        return false;
      }
      for (uint32_t i = 0; i < regions; ++i) {
        int32_t region = 0;
        if (!read_i32(stream, region)) return false;
        event.regions.push_back(region);
      }
      event.look_up_kind();
      for (const auto& renamed : renamed_events) {
        if (event.event_name.equals_text(renamed[0])) event.event_name = HASHED_STRING(renamed[1]);
      }
    } else {
      int32_t values[8] = {};
      const int32_t fields = load_mode != 0 ? 8 : 7;
      for (int32_t i = 0; i < fields; ++i) {
        if (!read_i32(stream, values[i])) return false;
      }
      event.event_name = HASHED_STRING(disaster_event_name(values[0]));
      event.kind_name = HASHED_STRING(disaster_kind_name(values[0]));
      event.look_up_kind();
      event.date.set(values[1], values[2]);
      const MAP_TILE_POSITION position{values[3], values[4]};
      if (load_mode == 0 || position.x != 0 || position.y != 0) event.positions.push_back(position);
      event.scale = static_cast<uint32_t>(values[5]);
      event.warning = static_cast<uint8_t>(values[6]);
      if (load_mode != 0 && values[7] != -1) event.regions.push_back(values[7]);
    }
    pending.push_back(std::move(event));
  }
  return true;
}
