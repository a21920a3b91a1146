// Fuzz target: the battle-side type tables: projectiles, ships, mounts and
// siege engines.
//
// The first byte chooses the reader (0 projectiles, 1 ships, 2 mounts, 3
// engines); the rest is its file. Mounts are read over a battle model table
// of three models and then linked; engines over two projectiles ("arrow",
// "bolt"), one collision name ("c") and one in-memory model that every model
// level opens (a name holding "missing" does not open), so the outlines are
// built. Checks each table's bounds (records, frames, riders, horses, levels,
// model groups, push points, stations, generators, outline places), the
// ships' clamps, that every link between records stays inside its table and
// that find answers a record of the table. Any read outside the buffer,
// undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/units/ship_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/util/hfm_model_ptr.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "hfm/loader/hfm_file.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"
#include "tools/hfm_gen/hfm_gen_model.h"
#include "zi_dudi/core/random_generator.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

const char PROJECTILES[] =
    "projectile arrow\nradius 0.1\nmin_angle -10\nmax_angle 60\nvelocity 70\ndisplay aimed\nmodel a.hfm\n"
    "projectile bolt\nradius 0.1\nmin_angle -10\nmax_angle 60\nvelocity 90\ndisplay\neffect_only\n";

std::vector<uint8_t>& model_bytes() {
  static std::vector<uint8_t> bytes;
  return bytes;
}

bool memory_model(HFM_FILE& file, const char* name) {
  if (std::string(name).find("missing") != std::string::npos) return false;
  MEMORY_STREAM stream(model_bytes().data(), model_bytes().size());
  return file.load_stream(stream, name, false);
}

void set_up_once() {
  static bool done = false;
  if (done) return;
  done = true;
  win_use_recording_backend(true);
  trig_tables_build(TRIG_TABLE_SINE);
  const char* models[] = {"horse_model", "camel_model", "elephant_model"};
  set_battle_model_names(models, 3);
  collision_object_register("c");
  HFM_GEN_MODEL model;
  HFM_GEN_ANIMATION animation;
  animation.key_times = {0.0f};
  animation.nodes.resize(1);
  animation.nodes[0].name = "root";
  model.animations.push_back(animation);
  model.rigid_records.push_back(hfm_gen_box("hull_01", {0, 1, 0}, {4, 2, 3}, 0));
  hfm_gen_model_bytes(model, model_bytes());
  HFM_MODEL_PTR::set_reader(memory_model);
}

bool in_projectiles(const PROJECTILE_TYPE* type) {
  for (int32_t i = 0; i < projectile_db().count(); ++i) {
    if (&projectile_db().at(i) == type) return true;
  }
  return false;
}

void check_projectiles(uint32_t seed) {
  PROJECTILE_DB& db = projectile_db();
  for (int32_t i = 0; i < db.count(); ++i) {
    const PROJECTILE_TYPE& type = db.at(i);
    if (type.frame_count < 0 || type.frame_count > PROJECTILE_MAX_FRAMES) std::abort();
    if (type.flaming && !in_projectiles(type.flaming)) std::abort();
    if (type.flight_model.count() > MODEL_LOD_MAX_LEVELS || type.stuck_model.count() > MODEL_LOD_MAX_LEVELS)
      std::abort();
    if (type.name.text() && db.find(type.name.text()) == nullptr) std::abort();
  }
  RANDOM_GENERATOR generator;
  generator.seed(seed);
  const float* direction = db.random_direction(generator);
  if (direction < db.scatter_direction(0) ||
      direction > db.scatter_direction(PROJECTILE_SCATTER_DIRECTIONS - 1)) {
    std::abort();
  }
  for (int32_t i = 0; i < db.count(); ++i) db.at(i).set_used();
  db.create_display_handles();
  db.acquire_display();
  db.release_display();
  db.reset_usage();
}

void check_ships() {
  SHIP_DB& db = ship_db();
  if (db.get_count() > SHIP_MAXIMUM) std::abort();
  for (int32_t i = 0; i < db.get_count(); ++i) {
    const SHIP_TYPE& ship = db.at(i);
    if (!(ship.size >= 0.0f && ship.size <= 50.0f) || !(ship.speed >= 0.0f && ship.speed <= 20.0f))
      std::abort();
    if (ship.carrying_capacity > 20 || ship.durability > 20 || ship.armour > 20) std::abort();
    if (ship.ship_type < 0 || ship.ship_type > 2 || ship.ram > 1) std::abort();
  }
}

void check_mounts() {
  MOUNT_DB& db = mount_db();
  if (db.get_count() > MOUNT_MAXIMUM) std::abort();
  for (int32_t i = 0; i < db.get_count(); ++i) {
    const MOUNT_TYPE& mount = db.at(i);
    if (mount.mount_class < 0 || mount.mount_class >= MOUNT_CLASS_NONE) continue;  // the record that failed
    if (mount.elephant_rider_count < 0 || mount.elephant_rider_count > 15 || mount.chariot_rider_count < 0 ||
        mount.chariot_rider_count > 4 || mount.horse_count < 0 || mount.horse_count > 2 ||
        mount.lod_count < 0 || mount.lod_count > 5) {
      std::abort();
    }
  }
  db.link_models();
  for (int32_t c = 0; c < MOUNT_CLASS_NONE; ++c) db.require(c);
  if (db.required_count() > db.get_count()) std::abort();
  db.unlink_models();
  db.reset_battle_entries();
}

void check_engines() {
  ENGINE_DB& db = engine_db();
  if (db.get_count() > ENGINE_MAXIMUM) std::abort();
  for (int32_t i = 0; i < db.get_count(); ++i) {
    const ENGINE_TYPE& engine = db.at(i);
    if (engine.group_count < 0 || engine.group_count > ENGINE_MAX_GROUPS ||
        engine.push_point_count > ENGINE_MAX_PUSH_POINTS || engine.station_count > ENGINE_MAX_STATIONS ||
        engine.generator_count > ENGINE_MAX_GENERATORS ||
        engine.missile_model.count() > MODEL_LOD_MAX_LEVELS) {
      std::abort();
    }
    for (int32_t g = 0; g < engine.group_count; ++g) {
      if (engine.groups[g].levels.count() > MODEL_LOD_MAX_LEVELS) std::abort();
      if (engine.groups[g].outline.place_count > PERIMETER_MAX_PLACES) std::abort();
    }
    for (const ENGINE_MODEL_GROUP* group : engine.state_group) {
      if (group && (group < engine.groups || group >= engine.groups + ENGINE_MAX_GROUPS)) std::abort();
    }
    if ((engine.projectile && !in_projectiles(engine.projectile)) ||
        (engine.missile_projectile && !in_projectiles(engine.missile_projectile))) {
      std::abort();
    }
  }
  for (int32_t engine_class = 0; engine_class <= 10; ++engine_class) {
    const ENGINE_TYPE* found = db.find(engine_class, 0, 2);
    if (found && (found < &db.at(0) || found >= &db.at(0) + db.get_count())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  set_up_once();
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const uint32_t length = static_cast<uint32_t>(size - 1);
  data_error_reset();
  switch (data[0] % 4) {
    case 0: {
      SCRIPT_READER reader(UNISTRING("descr_projectile_new.txt"), bytes, length);
      projectile_db().clear();
      projectile_db().read_all(reader);
      check_projectiles(data[0]);
      unload_projectiles();
      break;
    }
    case 1: {
      SCRIPT_READER reader(UNISTRING("descr_ship.txt"), bytes, length);
      ship_db().clear();
      ship_db().read_all(reader);
      check_ships();
      unload_ships();
      break;
    }
    case 2: {
      SCRIPT_READER reader(UNISTRING("descr_mount.txt"), bytes, length);
      mount_db().clear();
      mount_db().read_all(reader);
      check_mounts();
      unload_mounts();
      break;
    }
    default: {
      SCRIPT_READER projectiles(UNISTRING("projectiles"), PROJECTILES, sizeof PROJECTILES - 1);
      projectile_db().clear();
      projectile_db().read_all(projectiles);
      SCRIPT_READER reader(UNISTRING("descr_engines.txt"), bytes, length);
      engine_db().load_from(reader);
      check_engines();
      unload_engines();
      unload_projectiles();
      break;
    }
  }
  win_recorded_message_boxes_clear();
  data_error_reset();
  return 0;
}
