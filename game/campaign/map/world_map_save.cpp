// Saved records of the campaign map: the world map's changeable state
// (world_map.h). The map identity's record is in map_identity.cpp.
#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"

namespace {

constexpr int32_t WORLD_MAP_VERSION = 3;
constexpr int32_t MAP_REGIONS_VERSION = 5;
// Armies one region may list in a save: far above what a campaign holds.
constexpr uint32_t MAX_REGION_ARMIES = 4096;

uint32_t settlement_link(const SETTLEMENT* settlement) { return settlement ? settlement->save_id : 0; }
uint32_t army_link(const ARMY* army) { return army ? army->save_id : 0; }

bool write_belief_pair(OUTPUT_FILE& file, const BELIEF_PAIR& pair) {
  return write_s32(file, pair.belief) && write_s32(file, pair.value);
}

bool read_belief_pair(INPUT_STREAM& stream, BELIEF_PAIR& pair) {
  return read_s32(stream, pair.belief) && read_s32(stream, pair.value);
}

bool write_region(OUTPUT_FILE& file, const MAP_REGION& region) {
  bool ok = write_u32(file, settlement_link(region.settlement)) &&
            write_s32(file, region.rebel_faction) && write_s32(file, region.rebel_garrison) &&
            write_u32(file, region.farming_level) && write_s32(file, region.famine_threat) &&
            write_s32(file, region.harvest_level) && write_u32(file, region.resource_class_bits.words[0]);
  for (uint32_t word : region.hidden_resource_bits.words) ok = ok && write_u32(file, word);
  for (int32_t value : region.religion_shares.values) ok = ok && write_s32(file, value);
  ok = ok && write_belief_pair(file, region.religion) && write_belief_pair(file, region.previous_religion);
  ok = ok && write_u32(file, region.armies.count());
  for (const ARMY* army : region.armies) ok = ok && write_u32(file, army_link(army));
  return ok;
}

bool read_region(INPUT_STREAM& stream, MAP_REGION& region) {
  bool ok = read_u32(stream, region.saved_settlement) && read_s32(stream, region.rebel_faction) &&
            read_s32(stream, region.rebel_garrison) && read_u32(stream, region.farming_level) &&
            read_s32(stream, region.famine_threat) && read_s32(stream, region.harvest_level) &&
            read_u32(stream, region.resource_class_bits.words[0]);
  for (uint32_t& word : region.hidden_resource_bits.words) ok = ok && read_u32(stream, word);
  for (int32_t& value : region.religion_shares.values) ok = ok && read_s32(stream, value);
  ok = ok && read_belief_pair(stream, region.religion) && read_belief_pair(stream, region.previous_religion);
  uint32_t army_count = 0;
  if (!ok || !read_u32(stream, army_count)) return false;
  if (army_count > MAX_REGION_ARMIES || army_count > stream.bytes_left() / 4) return false;
  region.saved_armies.assign(army_count, 0);
  for (uint32_t& id : region.saved_armies) {
    if (!read_u32(stream, id)) return false;
  }
  return true;
}

}  // namespace

bool WORLD_MAP::write(OUTPUT_FILE& file) const {
  bool ok = write_s32(file, width) && write_s32(file, height) &&
            write_u32(file, region_count);
  for (uint32_t i = 0; i < region_count; ++i) ok = ok && write_region(file, regions[i]);
  return ok && !file.has_error();
}

bool WORLD_MAP::read(INPUT_STREAM& stream) {
  if (!VERSION_REGISTRY::instance().saved_version_is("WORLD_MAP", WORLD_MAP_VERSION) ||
      !VERSION_REGISTRY::instance().saved_version_is("MAP_REGIONS", MAP_REGIONS_VERSION))
    return false;
  int32_t saved_width = 0, saved_height = 0;
  uint32_t saved_regions = 0;
  if (!read_s32(stream, saved_width) || !read_s32(stream, saved_height) || !read_u32(stream, saved_regions))
    return false;
  // The map was rebuilt from its images before this record: a record of
  // another map cannot be laid on it.
  if (saved_width != width || saved_height != height || saved_regions != region_count) return false;
  for (uint32_t i = 0; i < region_count; ++i) {
    if (!read_region(stream, regions[i])) return false;
  }
  return true;
}

bool WORLD_MAP::resolve_pointers() {
  bool all_found = true;
  for (uint32_t i = 0; i < region_count; ++i) {
    MAP_REGION& region = regions[i];
    SETTLEMENT* settlement = SAVE_POINTER_MAP::find_settlement(region.saved_settlement);
    if (region.saved_settlement != 0 && !settlement) all_found = false;
    set_region_settlement(static_cast<int32_t>(i), settlement);
    region.saved_settlement = 0;
    region.armies.clear();
    for (uint32_t id : region.saved_armies) {
      ARMY* army = SAVE_POINTER_MAP::find_army(id);
      if (army) {
        add_army_to_region(army, static_cast<int32_t>(i));
      } else {
        all_found = false;
      }
    }
    region.saved_armies.clear();
  }
  return all_found;
}
