// Fuzz target: the files of a campaign and its map.
//
// The first byte chooses the reader, the rest is its file:
//   0  "descr_regions.txt" (REGIONS_DB::read) over factions red_house,
//      blue_house, green_house and slave, two beliefs and a name table of a
//      few keys; every record is filled into a map region and looked up by
//      colour, and the default owners checked. Checks at most 200 records,
//      owners 0..21 and the dominant belief 0..10.
//   1  "descr_sm_landmarks.txt" (LANDMARK_DB::read); every wonder made by
//      name. Checks each landmark's type 1..9 and its record.
//   2  "descr_sm_resources.txt" (RESOURCE_DB::read); a resource made of
//      every class, by name and by class name. Checks classes 0..25.
//   3  a description's header (read_campaign_header) from a file, with an
//      "unlocked.txt" beside it. Checks the unlocked and all sets stay within
//      the listed factions.
//   4  "unlocked.txt" beside a fixed header with one unlockable faction.
//      Checks the playable set is the two playable factions, with the third
//      only when the file's bits hold it.
//   5  "descr_events.txt" (EVENT_MANAGER::load_events), 6
//      "descr_disasters.txt" (EVENT_MANAGER::read_disasters), both over a
//      40 x 10 map of six regions and a world of the four factions, then a
//      campaign turn's pass. Checks scales 1..6 in order, frequencies at
//      most 50, positions and regions on the map.
//   7  "descr_win_conditions.txt" (WORLD::read_win_conditions), then
//      read_win_condition line by line over the same text.
// Other first bytes are left for further campaign files. Any read outside
// the buffer, undefined behaviour or leak is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_block_map.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/display/sky_weather/campaign_effects_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/world/campaign_header.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/landmark_db.h"
#include "game/db/campaign/regions_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/unistring.h"

namespace {

const char* const FACTIONS[] = {"red_house", "blue_house", "green_house", "slave"};
const char* const WONDERS[] = {"pyramids_and_sphinx", "statue", "temple", "mausoleum", "colossus",
                               "pharos", "stonehenge", "barge", "gardens"};

void set_up_once() {
  static bool done = false;
  if (done) return;
  done = true;
  faction_db().set_faction_ids(FACTIONS, 4);
  const std::string beliefs =
      "sun_faith\nlight\npip.tga\nicon.tga\nA\nB\nC\n\nold_ways\nearth\npip.tga\nicon.tga\nD\nE\nF\n";
  SCRIPT_READER reader(UNISTRING("descr_beliefs.txt"), beliefs.data(), static_cast<uint32_t>(beliefs.size()));
  load_beliefs_from(reader);
}

std::string folder() {
  static const std::string path = [] {
    std::string made = "/tmp/fuzz_campaign_files_" + std::to_string(getpid());
    mkdir(made.c_str(), 0700);
    return made;
  }();
  return path;
}

void write_file(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

void regions(const uint8_t* data, size_t size) {
  KEYED_STRING_TABLE* table = create_empty_keyed_string_table();
  for (const char* key : {"Red_Hills", "Kesh", "Blue_Vale", "Blue Harbour", "Fen_Marsh", "Marshmere"}) {
    table->insert(UNISTRING(key), UNISTRING(key));
  }
  REGIONS_DB& database = regions_db();
  database.clear();
  database.set_name_table(table);
  SCRIPT_READER reader(UNISTRING("descr_regions.txt"), data, static_cast<uint32_t>(size));
  database.read(reader);
  if (database.count() > static_cast<uint32_t>(REGIONS_DB_MAXIMUM)) std::abort();
  for (uint32_t i = 0; i < database.count(); ++i) {
    const REGION_DESCRIPTION* record = database.region(static_cast<int32_t>(i));
    if (record->default_faction < 0 || record->default_faction > 21) std::abort();
    MAP_REGION region;
    if (!database.fill_map_region(region, record->colour)) std::abort();
    if (region.religion.belief < 0 || region.religion.belief > 10) std::abort();
    database.Colour(record->colour);
    database.check_region_name(record->name);
  }
  FACTION_SET factions(0);
  database.check_default_factions(factions);
  database.release_name_table();
  database.clear();
}

void landmarks(const uint8_t* data, size_t size) {
  SCRIPT_READER reader(UNISTRING("descr_sm_landmarks.txt"), data, static_cast<uint32_t>(size));
  LANDMARK_DB& database = landmark_db();
  database.read(reader);
  LANDMARK_MANAGER made;
  for (const char* wonder : WONDERS) {
    LANDMARK* landmark = database.create_landmark(HASHED_STRING(wonder));
    if (landmark && (landmark->wonder_type < 1 || landmark->wonder_type > 9 ||
                     landmark->description != database.description(landmark->wonder_type))) {
      std::abort();
    }
    made.add(landmark);
  }
  database.unload();
}

void resources(const uint8_t* data, size_t size) {
  SCRIPT_READER reader(UNISTRING("descr_sm_resources.txt"), data, static_cast<uint32_t>(size));
  RESOURCE_DB& database = resource_db();
  database.read(reader);
  RESOURCE_MANAGER made;
  for (int32_t i = -1; i <= RESOURCE_CLASS_COUNT; ++i) {
    made.add(database.create_resource(i, i));
    made.add(database.create_resource_of_class(i, i));
    if (const RESOURCE_DESCRIPTION* record = database.description(i)) {
      made.add(database.create_resource_by_name(record->type_name, i));
    }
    database.icon_path(i);
  }
  for (const RESOURCE* resource : made.resources()) {
    if (resource->resource_class < 0 || resource->resource_class > RESOURCE_CLASS_COUNT) std::abort();
  }
  database.unload();
}

void header(const uint8_t* data, size_t size, const uint8_t* unlocked, size_t unlocked_size) {
  const std::string description = folder() + "/descr_strat.txt";
  write_file(description, data, size);
  write_file(folder() + "/unlocked.txt", unlocked, unlocked_size);
  CAMPAIGN_HEADER result;
  if (!read_campaign_header(UNISTRING::construct_from_system_text(description.c_str()), result)) return;
  const uint32_t known = (1u << 4) - 1;
  if ((result.playable_factions.bits & ~known) != 0 || (result.all_factions.bits & ~known) != 0) std::abort();
  if ((result.playable_factions.bits & ~result.all_factions.bits) != 0) std::abort();
}

void check_events(const WORLD_MAP& map) {
  for (const DISASTER_DESCRIPTOR& descriptor : event_manager().disasters) {
    if (descriptor.min_scale < 1 || descriptor.max_scale > 6 || descriptor.min_scale > descriptor.max_scale ||
        descriptor.frequency > 50 || descriptor.name.is_empty()) {
      std::abort();
    }
    for (const MAP_TILE_POSITION& position : descriptor.positions) {
      if (!map.tile_inside(position.x, position.y)) std::abort();
    }
    for (int32_t region : descriptor.regions) {
      if (region < 0 || region >= static_cast<int32_t>(map.region_count)) std::abort();
    }
  }
  for (const EVENT_DETAILS& event : event_manager().pending) {
    for (const MAP_TILE_POSITION& position : event.positions) {
      if (!map.tile_inside(position.x, position.y)) std::abort();
    }
  }
}

// The event files (5 events, 6 disasters) and the win-condition lines (7).
void event_files(uint8_t selector, const uint8_t* data, size_t size) {
  WORLD_MAP& map = fuzz_block_map();
  STRATEGY_MAP strategy;
  set_world_map(&map);
  set_strategy_map(&strategy);
  WORLD world;
  set_world(&world);
  for (int32_t i = 0; i < 4; ++i) world.add_faction(i);
  world.calendar.set_start_date(-2, 2);
  world.calendar.current_date.set(-2, 2);
  static const char* const names[] = {"descr_events.txt", "descr_disasters.txt", "descr_win_conditions.txt"};
  const char* name = names[selector - 5];
  SCRIPT_READER reader(UNISTRING(name), data, static_cast<uint32_t>(size));
  if (selector == 5) {
    event_manager().load_events(reader);
  } else if (selector == 6) {
    event_manager().read_disasters(reader);
  } else {
    world.read_win_conditions(reader);
    SCRIPT_READER lines(UNISTRING(name), data, static_cast<uint32_t>(size));
    while (lines.cursor() < lines.end()) {
      const char* before = lines.cursor();
      WIN_CONDITION* condition = read_win_condition(lines);
      HF_DELETE(condition);
      if (lines.cursor() == before && !lines.next_line()) break;
    }
  }
  check_events(map);
  if (selector != 7) {
    event_manager().start_of_campaign_turn();
    check_events(map);
  }
  event_manager().clear();
  world.clear();
  raised_events().clear();
  posted_event_messages().clear();
  disaster_display_notes().clear();
  map.damage_notes.clear();
  set_world(nullptr);
  set_strategy_map(nullptr);
  set_world_map(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  set_up_once();
  data_error_reset();
  const uint8_t* file = data + 1;
  const size_t file_size = size - 1;
  switch (data[0]) {
    case 0:
      regions(file, file_size);
      break;
    case 1:
      landmarks(file, file_size);
      break;
    case 2:
      resources(file, file_size);
      break;
    case 3: {
      const uint8_t bits[4] = {0xFF, 0xFF, 0xFF, 0xFF};
      header(file, file_size, bits, sizeof bits);
      break;
    }
    case 4: {
      const std::string fixed = "campaign\nplayable\nred_house\nblue_house\nend\nunlockable\ngreen_house\nend\n"
                                "nonplayable\nend\n";
      header(reinterpret_cast<const uint8_t*>(fixed.data()), fixed.size(), file, file_size);
      CAMPAIGN_HEADER result;
      const std::string description = folder() + "/descr_strat.txt";
      if (!read_campaign_header(UNISTRING::construct_from_system_text(description.c_str()), result)) std::abort();
      const bool green = file_size >= 4 && (file[0] & 0x4) != 0;
      if (result.playable_factions.bits != (green ? 0x7u : 0x3u)) std::abort();
      break;
    }
    case 5:
    case 6:
    case 7:
      event_files(data[0], file, file_size);
      break;
    default:
      break;
  }
  return 0;
}
