#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/strategy_map/tests/saved_record_files.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/landmark_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/util/save_pointer_map.h"
#include "game/util/save_id.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Two 16 x 8 maps of two regions (columns 0-7 and 8-15), one to save from
// and one to load into, each with its strategy map and resource list; two
// cultures; the saved versions of this program's own version block; the
// pointer map of a load.
class StrategyMapSave : public ::testing::Test {
 protected:
  void SetUp() override {
    for (WORLD_MAP* map : {&saved_map, &loaded_map}) {
      map->set_size(16, 8, 2);
      for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 8; x < 16; ++x) map->set_region_at(x, y, 1);
      }
    }
    const char* const cultures[] = {"roman", "barbarian"};
    culture_db().set_culture_names(cultures, 2);
    use(saved_map, saved_strategy, saved_resources);
    reset_save_ids();
    data_error_reset();
    ASSERT_TRUE(files.use_program_versions());
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
  }
  void TearDown() override {
    SAVE_POINTER_MAP::release();
    for (std::vector<FORT*>* list : {&forts, &loaded_forts}) {
      for (FORT* fort : *list) delete fort;
    }
    for (std::vector<WATCHTOWER*>* list : {&towers, &loaded_towers}) {
      for (WATCHTOWER* tower : *list) delete tower;
    }
    for (std::vector<PORT*>* list : {&ports, &loaded_ports}) {
      for (PORT* port : *list) {
        if (!port->settlement) delete port;
      }
    }
    saved_resources.clear();
    loaded_resources.clear();
    saved_landmarks.clear();
    loaded_landmarks.clear();
    set_world_map(nullptr);
    set_strategy_map(nullptr);
    set_resource_manager(nullptr);
    culture_db().unload();
    landmark_db().unload();
    resource_db().unload();
    reset_save_ids();
    data_error_reset();
  }

  static void use(WORLD_MAP& map, STRATEGY_MAP& strategy, RESOURCE_MANAGER& resources) {
    set_world_map(&map);
    set_strategy_map(&strategy);
    set_resource_manager(&resources);
  }

  std::vector<uint8_t> bytes_of(const std::function<bool(OUTPUT_FILE&)>& write) { return files.bytes_of(write); }
  bool read_back(const std::vector<uint8_t>& bytes, const std::function<bool(INPUT_STREAM&)>& read) {
    return files.read_back(bytes, read);
  }

  SAVED_RECORD_FILES files;
  WORLD_MAP saved_map, loaded_map;
  STRATEGY_MAP saved_strategy, loaded_strategy;
  RESOURCE_MANAGER saved_resources, loaded_resources;
  LANDMARK_MANAGER saved_landmarks, loaded_landmarks;
  std::vector<FORT*> forts, loaded_forts;
  std::vector<PORT*> ports, loaded_ports;
  std::vector<WATCHTOWER*> towers, loaded_towers;
};

bool read_text_db(const char* name, const std::string& text, bool (*read)(SCRIPT_READER&)) {
  SCRIPT_READER reader{UNISTRING(name), text.data(), static_cast<uint32_t>(text.size())};
  return read(reader);
}

// Every list written, read into the other map and written again gives the
// same bytes; the objects made stand on their saved tiles in saved order,
// carry their saved ids and models, and the id counter moves above them.
TEST_F(StrategyMapSave, EveryRecordRoundTripsThroughAFileToTheSameBytes) {
  ASSERT_TRUE(read_text_db("descr_sm_landmarks.txt", "type statue\nitem a.hfm\ntype stonehenge\n",
                           [](SCRIPT_READER& reader) { return landmark_db().read(reader); }));
  ASSERT_TRUE(read_text_db("descr_sm_resources.txt", "mine m.hfm\ntype grain\ntrade_value 2\nicon g.tga\ntype iron\ntrade_value 4\nicon i.tga\n",
                           [](SCRIPT_READER& reader) { return resource_db().read(reader); }));
  // The settlement of the save and the one the load made of it.
  SETTLEMENT town, loaded_town;
  const CULTURE& barbarian = *culture_db().culture(1);

  FORT* fort = new FORT(3, &town);
  fort->models[0] = &barbarian.fort;
  fort->models[1] = &barbarian.fort_wall;
  fort->rebel_garrison = 40;
  forts = {fort, new FORT(21, &town)};
  saved_strategy.place_object(forts[0], 9, 2);
  saved_strategy.place_object(forts[1], 9, 2);  // second on the same tile
  PORT* port = new PORT(&town);
  town.port = port;
  port->level = 3;
  port->fishing_village = &culture_db().culture(0)->fishing_village;
  ports = {port};
  saved_strategy.place_object(port, 0, 7);
  towers = {new WATCHTOWER(&town)};
  towers[0]->owner = 5;
  towers[0]->model = &barbarian.watchtower;
  towers[0]->visible = 0;  // never placed: tile (-1, -1)

  saved_resources.add(resource_db().create_resource_by_name(HASHED_STRING("iron"), 7));
  saved_resources.add(HF_NEW(RESOURCE, 12, 1));  // no description
  saved_resources.resources()[1]->active = false;
  saved_resources.resources()[1]->scale = 0.5f;
  saved_strategy.place_object(saved_resources.resources()[0], 3, 3);
  saved_strategy.place_object(saved_resources.resources()[1], 3, 3);
  saved_landmarks.add(landmark_db().create_landmark(HASHED_STRING("stonehenge")));
  saved_landmarks.add(HF_NEW(LANDMARK, 6, nullptr));
  saved_strategy.place_object(saved_landmarks.landmarks()[0], 12, 1);

  FOG_OF_WAR_TABLE fog, loaded_fog;
  fog.add_sight(4, 5, 2);
  fog.add_sight(15, 0, 9);
  saved_strategy.busy = 1;
  saved_strategy.pending_actions = 2;
  saved_strategy.phase = 4;
  saved_strategy.battle_x = 6;
  saved_strategy.flag_occupied(9, 2);
  saved_strategy.capture_decision.stored_b = -3;
  saved_strategy.capture_decision.conversion = 1;
  saved_strategy.capture_decision.multiplier = 0.25f;
  saved_strategy.set_road_level(1, 4);

  const std::vector<uint8_t> saved = bytes_of([&](OUTPUT_FILE& file) {
    return write_fort_list(file, forts) && write_port_list(file, ports) && write_watchtower_list(file, towers) &&
           saved_resources.write(file) && saved_landmarks.write(file) && fog.write(file) &&
           saved_strategy.write(file) && saved_strategy.write_roads(file);
  });

  reset_save_ids();
  use(loaded_map, loaded_strategy, loaded_resources);
  ASSERT_TRUE(read_back(saved, [&](INPUT_STREAM& stream) {
    return read_fort_list(stream, loaded_forts) && read_port_list(stream, loaded_ports) &&
           read_watchtower_list(stream, loaded_towers) && loaded_resources.read(stream) &&
           loaded_landmarks.read(stream) && loaded_fog.read(stream) && loaded_strategy.read(stream) &&
           loaded_strategy.read_roads(stream);
  }));
  // The links resolve, as the post-load fix-up does before the game is
  // saved again.
  EXPECT_EQ(loaded_forts[0]->saved_site, town.save_id);
  loaded_town.save_id = town.save_id;
  ASSERT_TRUE(SAVE_POINTER_MAP::add_settlement(&loaded_town, town.save_id));
  EXPECT_TRUE(loaded_strategy.resolve_pointers());
  EXPECT_TRUE(resolve_fort_pointers(loaded_forts, resolve_port_pointers(loaded_ports, true)));
  resolve_watchtower_pointers(loaded_towers);
  EXPECT_EQ(loaded_forts[1]->site, &loaded_town);
  EXPECT_EQ(loaded_towers[0]->settlement, &loaded_town);
  ASSERT_EQ(loaded_ports.size(), 1u);
  EXPECT_EQ(loaded_town.port, loaded_ports[0]);
  const std::vector<uint8_t> again = bytes_of([&](OUTPUT_FILE& file) {
    return write_fort_list(file, loaded_forts) && write_port_list(file, loaded_ports) &&
           write_watchtower_list(file, loaded_towers) && loaded_resources.write(file) &&
           loaded_landmarks.write(file) && loaded_fog.write(file) && loaded_strategy.write(file) &&
           loaded_strategy.write_roads(file);
  });
  EXPECT_EQ(again, saved);

  ASSERT_EQ(loaded_forts.size(), 2u);
  // Placed in saved order: the last one read heads the tile's list.
  EXPECT_EQ(loaded_strategy.get_garrison_object_at(9, 2), loaded_forts[1]);
  EXPECT_EQ(loaded_forts[1]->next, loaded_forts[0]);
  EXPECT_EQ(loaded_forts[0]->models[1], &barbarian.fort_wall);
  EXPECT_EQ(loaded_forts[1]->models[0], nullptr);
  EXPECT_EQ(loaded_forts[0]->save_id, fort->save_id);
  EXPECT_EQ(SAVE_POINTER_MAP::find_fort(fort->save_id), loaded_forts[0]);
  EXPECT_EQ(loaded_ports[0]->land[2], &culture_db().culture(0)->port_land[2]);
  EXPECT_EQ(SAVE_POINTER_MAP::find_port(port->save_id), loaded_ports[0]);
  EXPECT_EQ(loaded_towers[0]->owner, 5);
  EXPECT_EQ(loaded_towers[0]->tile_x, -1);
  EXPECT_EQ(loaded_map.regions[1].objects,
            (std::vector<STRATEGY_MAP_OBJECT*>{loaded_forts[0], loaded_forts[1], loaded_landmarks.landmarks()[0]}));
  const std::vector<RESOURCE*>& resources = loaded_resources.resources();
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[0]->description, saved_resources.resources()[0]->description);
  EXPECT_EQ(resources[0]->value, 7);
  EXPECT_FALSE(resources[1]->active);
  EXPECT_EQ(SAVE_POINTER_MAP::find_resource(resources[1]->save_id), resources[1]);
  EXPECT_EQ(loaded_map.regions[0].objects.size(), 3u);  // the port and the two resources
  EXPECT_EQ(loaded_landmarks.landmarks()[0]->description, saved_landmarks.landmarks()[0]->description);
  EXPECT_EQ(loaded_strategy.road_level(1), 4);
  EXPECT_EQ(loaded_strategy.occupied.size(), 1u);
  EXPECT_EQ(loaded_fog.sights.size(), 2u);
  // Objects made after the load take ids above every id read.
  uint32_t highest = 0;
  for (uint32_t id : {fort->save_id, forts[1]->save_id, port->save_id, towers[0]->save_id,
                      saved_resources.resources()[0]->save_id, saved_resources.resources()[1]->save_id})
    highest = std::max(highest, id);
  EXPECT_GT(next_save_id(), highest);
  ports.clear();  // the settlements own their ports
  loaded_ports.clear();
  use(saved_map, saved_strategy, saved_resources);
}

// Saved settlement links resolve through the pointer map or miss: a port
// whose settlement is unknown has no owner and goes; the others keep none.
TEST_F(StrategyMapSave, SettlementLinksResolveOrMiss) {
  SETTLEMENT known;
  ASSERT_TRUE(SAVE_POINTER_MAP::add_settlement(&known, 70));
  FORT* found_fort = new FORT(1, nullptr);
  FORT* lost_fort = new FORT(1, nullptr);
  found_fort->saved_site = 70;
  lost_fort->saved_site = 71;
  loaded_forts = {found_fort, lost_fort};
  EXPECT_FALSE(resolve_fort_pointers(loaded_forts, true));
  EXPECT_EQ(found_fort->site, &known);
  EXPECT_EQ(lost_fort->site, nullptr);
  EXPECT_EQ(found_fort->saved_site, 0u);

  PORT* kept = new PORT(nullptr);
  PORT* dropped = new PORT(nullptr);
  PORT* unlinked = new PORT(nullptr);
  kept->saved_settlement = 70;
  dropped->saved_settlement = 99;
  loaded_ports = {kept, dropped, unlinked};
  EXPECT_FALSE(resolve_port_pointers(loaded_ports, true));
  EXPECT_EQ(loaded_ports, (std::vector<PORT*>{kept}));  // with no owner the others went
  EXPECT_EQ(kept->settlement, &known);
  EXPECT_EQ(known.port, kept);
  EXPECT_TRUE(resolve_port_pointers(loaded_ports, true));  // nothing left to resolve
  EXPECT_FALSE(resolve_port_pointers(loaded_ports, false));  // a failure before is passed on
  loaded_ports.clear();  // the settlement owns its port

  loaded_towers = {new WATCHTOWER(nullptr), new WATCHTOWER(nullptr)};
  loaded_towers[0]->saved_settlement = 70;
  loaded_towers[1]->saved_settlement = 3;
  resolve_watchtower_pointers(loaded_towers);
  EXPECT_EQ(loaded_towers[0]->settlement, &known);
  EXPECT_EQ(loaded_towers[1]->settlement, nullptr);

  loaded_strategy.saved_capture_settlement = 70;
  EXPECT_TRUE(loaded_strategy.resolve_pointers());
  EXPECT_EQ(loaded_strategy.capture_decision.settlement, &known);
  loaded_strategy.saved_capture_settlement = 71;
  EXPECT_FALSE(loaded_strategy.resolve_pointers());
  EXPECT_EQ(loaded_strategy.capture_decision.settlement, nullptr);
}

// Damaged records: every cut of a good record, counts beyond the bytes
// left, values no save of this program holds and a record of another
// version all fail the read, and nothing crashes or leaks.
TEST_F(StrategyMapSave, DamagedRecordsFailTheRead) {
  ASSERT_TRUE(read_text_db("descr_sm_landmarks.txt", "type statue\n",
                           [](SCRIPT_READER& reader) { return landmark_db().read(reader); }));
  SETTLEMENT town;
  forts = {new FORT(2, &town)};
  saved_strategy.place_object(forts[0], 1, 1);
  ports = {new PORT(nullptr)};
  towers = {new WATCHTOWER(&town)};
  saved_resources.add(HF_NEW(RESOURCE, 4, 2));
  saved_landmarks.add(landmark_db().create_landmark(HASHED_STRING("statue")));
  FOG_OF_WAR_TABLE fog;
  fog.add_sight(1, 1, 2);
  saved_strategy.set_road_level(0, 2);
  saved_strategy.flag_occupied(1, 1);

  struct RECORD {
    const char* name;
    std::function<bool(OUTPUT_FILE&)> write;
    std::function<bool(INPUT_STREAM&)> read;
    size_t count_at;  // offset of the record's first count
    size_t value_at;  // offset of a value that no save holds when 0x7F
  };
  FOG_OF_WAR_TABLE loaded_fog;
  const RECORD records[] = {
      {"forts", [&](OUTPUT_FILE& f) { return write_fort_list(f, forts); },
       [&](INPUT_STREAM& s) { return read_fort_list(s, loaded_forts); }, 0, 8},  // owner
      {"ports", [&](OUTPUT_FILE& f) { return write_port_list(f, ports); },
       [&](INPUT_STREAM& s) { return read_port_list(s, loaded_ports); }, 0, 12},  // level
      {"watchtowers", [&](OUTPUT_FILE& f) { return write_watchtower_list(f, towers); },
       [&](INPUT_STREAM& s) { return read_watchtower_list(s, loaded_towers); }, 0, 16},  // culture
      {"resources", [&](OUTPUT_FILE& f) { return saved_resources.write(f); },
       [&](INPUT_STREAM& s) { return loaded_resources.read(s); }, 0, 8},  // description
      {"landmarks", [&](OUTPUT_FILE& f) { return saved_landmarks.write(f); },
       [&](INPUT_STREAM& s) { return loaded_landmarks.read(s); }, 0, 4},  // type name
      {"fog", [&](OUTPUT_FILE& f) { return fog.write(f); }, [&](INPUT_STREAM& s) { return loaded_fog.read(s); }, 0,
       SIZE_MAX},
      {"strategy map", [&](OUTPUT_FILE& f) { return saved_strategy.write(f); },
       [&](INPUT_STREAM& s) { return loaded_strategy.read(s); }, 26, SIZE_MAX},
      {"roads", [&](OUTPUT_FILE& f) { return saved_strategy.write_roads(f); },
       [&](INPUT_STREAM& s) { return loaded_strategy.read_roads(s); }, 0, 4},  // level
  };
  use(loaded_map, loaded_strategy, loaded_resources);
  for (const RECORD& record : records) {
    SCOPED_TRACE(record.name);
    use(saved_map, saved_strategy, saved_resources);
    const std::vector<uint8_t> good = bytes_of(record.write);
    use(loaded_map, loaded_strategy, loaded_resources);
    for (size_t cut = 0; cut < good.size(); ++cut) {
      EXPECT_FALSE(read_back(std::vector<uint8_t>(good.begin(), good.begin() + cut), record.read)) << cut;
    }
    std::vector<uint8_t> bad_count = good;
    for (size_t i = 0; i < 4; ++i) bad_count[record.count_at + i] = 0xFF;
    EXPECT_FALSE(read_back(bad_count, record.read));
    if (record.value_at != SIZE_MAX) {
      std::vector<uint8_t> bad_value = good;
      bad_value[record.value_at] = 0x7F;
      EXPECT_FALSE(read_back(bad_value, record.read));
    }
  }
  // A tile off the map (the fort's x).
  std::vector<uint8_t> off_map = bytes_of([&](OUTPUT_FILE& f) { return write_fort_list(f, forts); });
  off_map[24] = 16;
  EXPECT_FALSE(read_back(off_map, [&](INPUT_STREAM& s) { return read_fort_list(s, loaded_forts); }));
  EXPECT_TRUE(loaded_forts.empty());  // the forts a failed read made are gone
  // A save whose strategy map is of another version.
  VERSION_REGISTRY::instance().release_instance();
  std::vector<uint8_t> roads = bytes_of([&](OUTPUT_FILE& f) { return saved_strategy.write_roads(f); });
  EXPECT_FALSE(read_back(roads, [&](INPUT_STREAM& s) { return loaded_strategy.read_roads(s); }));
  use(saved_map, saved_strategy, saved_resources);
}

}  // namespace
