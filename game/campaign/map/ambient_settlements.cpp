#include "game/campaign/map/ambient_settlements.h"

#include <cstring>

#include "game/battle/fortification/building_battle_manager.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/world/calendar.h"
#include "game/campaign/world/climates.h"
#include "game/db/units/settlement_plan.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/block_script.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr const char* FILE_NAME = "descr_landscape_ambient_settlements.txt";
constexpr int32_t NO_CULTURE = 7;
constexpr int32_t NO_FACTION = 21;
constexpr int32_t CANDIDATES = 10;
constexpr int32_t LAST_CHILD_RING = 3;

const AMBIENT_PLAN* ambient_plan_named(const std::string& name) {
  return SETTLEMENT_PLAN_DB::find_ambient_plan(HASHED_STRING(name.c_str()));
}

std::string underlay_path_of(const AMBIENT_PLAN& plan) {
  return std::string(SETTLEMENT_PLAN_DB::underlay_folder) + "/" + plan.plan.floor_underlay.text_or_empty();
}

bool lists(const std::vector<int32_t>& values, int32_t value) {
  for (int32_t v : values) {
    if (v == value) return true;
  }
  return false;
}

// The farm and children ranges of step 1 of the choice.
struct FARM_RANGES {
  int32_t farms_min = 0;
  int32_t farms_max = 0;
  int32_t children_min = 0;
  int32_t children_max = 0;
};

FARM_RANGES farm_ranges_by_size(int32_t size) {
  switch (size) {
    case 0:
      return {1, 3, 0, 5};
    case 1:
      return {3, 6, 5, 10};
    default:
      return {6, 10, 10, 15};
  }
}

FARM_RANGES farm_ranges(const GROUND_TILE& tile, int32_t building_groups) {
  const bool fertile = tile.ground_type >= 0 && tile.ground_type <= 2;
  if (building_groups != 0) {
    if (!fertile || tile.farm_level == 0) return {};
    return farm_ranges_by_size(tile.farm_level == 1 ? 0 : tile.farm_level == 2 ? 1 : 2);
  }
  if (tile.centre_farmed) return fertile ? farm_ranges_by_size(tile.ground_type) : FARM_RANGES{};
  if (tile.ground_type == 1) return {0, 1, 0, 2};
  if (tile.ground_type == 2) return {0, 2, 0, 4};
  return {};
}

// One candidate of the site search; the choice keeps the best.
struct SITE_CANDIDATE {
  bool valid = false;
  float score = 0.0f;
  int32_t column = 0;
  int32_t row = 0;
  int32_t rotation = 0;
};

// A child's candidate on the square ring at distance d around its parent's cell.
void draw_child_site(float parent_x, float parent_z, int32_t d, RANDOM_GENERATOR& random,
                     SITE_CANDIDATE& candidate) {
  const int32_t parent_column = static_cast<int32_t>(parent_x / GROUND_CELL_SIZE) + 16;
  const int32_t parent_row = static_cast<int32_t>(parent_z / GROUND_CELL_SIZE) + 16;
  if (random.next_unit() >= 0.5f) {
    candidate.row = parent_row + random.next_in_range(-d, d);
    candidate.column = parent_column + (random.next_unit() >= 0.5f ? d : -d);
  } else {
    candidate.column = parent_column + random.next_in_range(-d, d);
    candidate.row = parent_row + (random.next_unit() >= 0.5f ? d : -d);
  }
  candidate.rotation = random.next_in_range(0, 3);
}

}  // namespace

int32_t ambient_settlement_type_from_name(const char* word) {
  static const char* const names[] = {"farm", "watchtower",          "forestry", "natural", "monument",
                                      "ruin", "ancient_battlefield", "child",    "special"};
  for (int32_t i = 0; i < AMBIENT_NO_TYPE; ++i) {
    if (std::strcmp(word, names[i]) == 0) return i;
  }
  return AMBIENT_NO_TYPE;
}

int32_t building_group_count_of(const BATTLEFIELD_GROUND& ground) {
  return ground.buildings ? ground.buildings->building_group_count() : 0;
}

void draw_landscape_site(int32_t building_groups, RANDOM_GENERATOR& random, int32_t& column, int32_t& row,
                         int32_t& rotation) {
  float x = 0.0f;
  float z = 0.0f;
  if (building_groups != 0 && random.next_unit() >= 0.5f) {
    // In the band around the central settlement, across one axis or the other.
    if (random.next_unit() >= 0.5f) {
      z = (random.next_unit() - 0.5f) * 2048.0f;
      x = (random.next_unit() - 0.5f) * 548.0f;
      x += x >= 0.0f ? 750.0f : -750.0f;
    } else {
      x = (random.next_unit() - 0.5f) * 2048.0f;
      z = (random.next_unit() - 0.5f) * 548.0f;
      z += z >= 0.0f ? 750.0f : -750.0f;
    }
  } else {
    x = (random.next_unit() - 0.5f) * 1500.0f;
    z = (random.next_unit() - 0.5f) * 1500.0f;
  }
  column = static_cast<int32_t>(x / GROUND_CELL_SIZE) + 16;
  row = static_cast<int32_t>(z / GROUND_CELL_SIZE) + 16;
  rotation = random.next_in_range(0, 3);
}

void set_placed_bounds(PLACED_GROUND_MODEL& model, const GROUND_MODEL_SITE_ANSWER& answer) {
  model.bounds[0] = answer.x - 0.5f * answer.extent_x;
  model.bounds[1] = answer.z - 0.5f * answer.extent_z;
  model.bounds[2] = answer.x + 0.5f * answer.extent_x;
  model.bounds[3] = answer.z + 0.5f * answer.extent_z;
}

AMBIENT_SETTLEMENT_DB& ambient_settlement_db() {
  static AMBIENT_SETTLEMENT_DB db;
  return db;
}

bool AMBIENT_SETTLEMENT_DB::load(const CLIMATE_DB* climates) {
  unload();
  loaded = true;
  climate_table = climates;
  BLOCK_SCRIPT script;
  if (script.open(resolve_data_file_path(FILE_NAME)) && script.parse()) read(script.root());
  return true;
}

bool AMBIENT_SETTLEMENT_DB::load_text(const CLIMATE_DB* climates, const void* bytes, uint32_t size) {
  unload();
  loaded = true;
  climate_table = climates;
  BLOCK_SCRIPT script;
  if (script.open_text(FILE_NAME, bytes, size) && script.parse()) read(script.root());
  return true;
}

void AMBIENT_SETTLEMENT_DB::unload() {
  while (!records.empty()) records.pop_back();
  loaded = false;
  climate_table = nullptr;
}

void AMBIENT_SETTLEMENT_DB::read(const BLOCK_SCRIPT_BLOCK* root) {
  for (int32_t b = 0; b < root->child_count(); ++b) {
    const BLOCK_SCRIPT_BLOCK* block = root->child(b);
    if (block->title_token_count() != 2 || !block->title_token(0)->is("ambient_settlement")) continue;
    AMBIENT_SETTLEMENT record;
    record.name = block->title_token(1)->text();
    for (int32_t l = 0; l < block->line_count(); ++l) {
      const BLOCK_SCRIPT_LINE* line = block->line(l);
      const int32_t n = line->token_count();
      const BLOCK_SCRIPT_TOKEN* first = line->token(0);
      const BLOCK_SCRIPT_TOKEN* second = line->token(1);
      if (first->is("plan")) {
        if (n == 2) record.plan = second->text();
      } else if (first->is("winter_plan")) {
        if (n == 2) {
          record.winter_plan = second->text();
          record.has_winter_plan = true;
        }
      } else if (first->is("type")) {
        if (n == 2) record.type = ambient_settlement_type_from_name(second->text());
      } else if (first->is("culture")) {
        if (n == 2) record.cultures.push_back(culture_index_from_name(second->text()));
      } else if (first->is("climate")) {
        const int32_t climate = n == 2 && climate_table ? climate_table->find_climate(second->text()) : -1;
        if (climate >= 0) record.climates.push_back(climate);
      } else if (first->is("st")) {
        if (n == 2) record.st = static_cast<float>(second->as_float());
      } else if (first->is("always")) {
        record.always = true;
      } else if (first->is("area")) {
        if (n == 2) {
          record.has_area = true;
          record.area = second->text();
        }
      } else if (first->is("info")) {
        if (n == 2) {
          record.has_info = true;
          record.info = second->text();
        }
      }
    }
    for (int32_t c = 0; c < block->child_count(); ++c) {
      const BLOCK_SCRIPT_BLOCK* children = block->child(c);
      if (children->title_token_count() < 1 || !children->title_token(0)->is("children")) continue;
      for (int32_t l = 0; l < children->line_count(); ++l) {
        const BLOCK_SCRIPT_LINE* line = children->line(l);
        if (line->token_count() >= 1) record.children.emplace_back(line->token(0)->text());
      }
    }
    records.push_back(std::move(record));
  }
}

bool AMBIENT_SETTLEMENT_DB::validate_plans() const {
  for (const AMBIENT_SETTLEMENT& record : records) {
    if (!ambient_plan_named(record.plan)) return false;
    if (record.has_winter_plan && !ambient_plan_named(record.winter_plan)) return false;
  }
  return true;
}

const AMBIENT_SETTLEMENT* AMBIENT_SETTLEMENT_DB::record_at(int32_t index) const {
  if (index < 0 || index >= record_count()) return nullptr;
  return &records[static_cast<size_t>(index)];
}

int32_t AMBIENT_SETTLEMENT_DB::find_by_plan_path(const char* path) const {
  if (!path) return -1;
  for (int32_t i = 0; i < record_count(); ++i) {
    const AMBIENT_SETTLEMENT& record = records[static_cast<size_t>(i)];
    const AMBIENT_PLAN* plan = ambient_plan_named(record.plan);
    if (!plan) continue;
    if (underlay_path_of(*plan) == path) return i;
    if (record.has_winter_plan) {
      const AMBIENT_PLAN* winter = ambient_plan_named(record.winter_plan);
      if (winter && underlay_path_of(*winter) == path) return i;
    }
  }
  return -1;
}

void AMBIENT_SETTLEMENT_DB::place_for_battlefield(BATTLEFIELD_GROUND& ground, const GROUND_TILE& tile,
                                                  RANDOM_GENERATOR& random) const {
  const FARM_RANGES farms = farm_ranges(tile, building_group_count_of(ground));
  int32_t n = random.next_in_range(farms.farms_min, farms.farms_max);
  if (n > 0 && tile.settlement_culture != NO_CULTURE) {
    place_group(n, AMBIENT_FARM, tile.settlement_culture, -1, ground, tile, random, farms.children_min,
                farms.children_max);
  }
  if (tile.has_watchtower && tile.region_culture != NO_CULTURE) {
    place_group(1, AMBIENT_WATCHTOWER, tile.region_culture, -1, ground, tile, random, 0, 0);
  }
  n = random.next_in_range(0, 5);
  if (n > 0) place_group(n, AMBIENT_NATURAL, NO_CULTURE, tile.climate, ground, tile, random, 0, 0);
  if (tile.settlement_culture != NO_CULTURE) {
    n = random.next_in_range(0, 1);
    if (n > 0) place_group(n, AMBIENT_MONUMENT, tile.settlement_culture, -1, ground, tile, random, 0, 0);
    n = random.next_in_range(0, 5);
    if (n > 0) place_group(n, AMBIENT_RUIN, tile.settlement_culture, -1, ground, tile, random, 0, 0);
  }
  if (tile.has_battle_site && tile.region_culture != NO_CULTURE) {
    place_group(1, AMBIENT_ANCIENT_BATTLEFIELD, NO_CULTURE, -1, ground, tile, random, 0, 0);
  }
  for (const AMBIENT_SETTLEMENT& record : records) {
    if (!record.always) continue;
    AMBIENT_PLACEMENT_RESULT result;
    place_one(record, ground, tile, random, result, 0, 0.0f, 0.0f, 0.0f);
  }
}

void AMBIENT_SETTLEMENT_DB::place_group(int32_t count, int32_t type, int32_t culture, int32_t climate,
                                        BATTLEFIELD_GROUND& ground, const GROUND_TILE& tile,
                                        RANDOM_GENERATOR& random, int32_t children_min,
                                        int32_t children_max) const {
  std::vector<int32_t> candidates;
  for (int32_t i = 0; i < record_count(); ++i) {
    const AMBIENT_SETTLEMENT& record = records[static_cast<size_t>(i)];
    if (record.type != type) continue;
    if (culture < NO_CULTURE && !record.cultures.empty() && !lists(record.cultures, culture)) continue;
    if (climate >= 0 && !record.climates.empty() && !lists(record.climates, climate)) continue;
    candidates.push_back(i);
  }
  if (candidates.empty()) return;
  const int32_t last = static_cast<int32_t>(candidates.size()) - 1;
  for (int32_t placed = 0; placed < count; ++placed) {
    const AMBIENT_SETTLEMENT& record =
        records[static_cast<size_t>(candidates[random.next_in_range(0, last)])];
    AMBIENT_PLACEMENT_RESULT parent;
    place_one(record, ground, tile, random, parent, 0, 0.0f, 0.0f, 0.0f);
    if (!parent.placed || record.children.empty()) continue;
    const int32_t children = random.next_in_range(children_min, children_max);
    const int32_t last_child = static_cast<int32_t>(record.children.size()) - 1;
    for (int32_t k = 0; k < children; ++k) {
      const std::string& name = record.children[static_cast<size_t>(random.next_in_range(0, last_child))];
      for (const AMBIENT_SETTLEMENT& child : records) {
        if (child.name != name) continue;
        AMBIENT_PLACEMENT_RESULT result;
        place_one(child, ground, tile, random, result, 1, parent.x, parent.y, parent.z);
        break;
      }
    }
  }
}

void AMBIENT_SETTLEMENT_DB::place_one(const AMBIENT_SETTLEMENT& record, BATTLEFIELD_GROUND& ground,
                                      const GROUND_TILE& tile, RANDOM_GENERATOR& random,
                                      AMBIENT_PLACEMENT_RESULT& result, int32_t child_mode, float parent_x,
                                      float parent_y, float parent_z) const {
  const bool winter = ground.season == SEASON_WINTER && climate_table &&
                      climate_table->climate_at(tile.climate).has_winter != 0 && record.has_winter_plan;
  // validate_plans at start-up finds every name; a table loaded without it
  // places nothing for a name that is missing.
  const AMBIENT_PLAN* plan = ambient_plan_named(winter ? record.winter_plan : record.plan);
  if (!plan) return;
  AMBIENT_PLACEMENT_REQUEST request;
  request.underlay_path = underlay_path_of(*plan);
  if (!plan->plan.floor_overlay.is_empty()) {
    request.overlay_path =
        std::string(SETTLEMENT_PLAN_DB::overlay_folder) + "/" + plan->plan.floor_overlay.text();
    request.has_overlay = true;
  }
  request.textures_folder = BUILDING_TEXTURES_FOLDER;
  request.area = record.area;
  request.info = record.info;
  request.has_area = record.has_area;
  request.has_info = record.has_info;
  request.plan = plan;
  request.child_mode = child_mode;
  request.parent_x = parent_x;
  request.parent_y = parent_y;
  request.parent_z = parent_z;
  request.min_score = record.st;
  request.watchtower = record.type == AMBIENT_WATCHTOWER;
  request.height_allowance = request.watchtower ? 20.0f : 0.0f;
  // The plan database keeps no site flag: every ambient plan answers no.
  request.plan_flag = false;
  place_request(request, result, ground, tile, random);
}

void AMBIENT_SETTLEMENT_DB::place_request(const AMBIENT_PLACEMENT_REQUEST& request,
                                          AMBIENT_PLACEMENT_RESULT& result, BATTLEFIELD_GROUND& ground,
                                          const GROUND_TILE& tile, RANDOM_GENERATOR& random) const {
  GROUND_MODEL_SITE_QUERY query;
  query.model = ground.models.model_for_file(request.underlay_path.c_str(), 1, 0);
  const int32_t index = ground.placed.count();
  query.placed_count = index;
  query.search_word = 0;
  query.climate = tile.climate;
  query.height_allowance = request.height_allowance;
  query.flags = GROUND_SITE_BIT_1 | GROUND_SITE_BIT_2 | GROUND_SITE_TOUCH_TAKEN | GROUND_SITE_BIT_7;
  query.plan_flags = request.plan_flag ? 1 : 0;

  const bool child = request.child_mode == 1;
  const int32_t groups = child ? 0 : building_group_count_of(ground);
  int32_t best = -1;
  SITE_CANDIDATE candidates[CANDIDATES];
  for (int32_t ring = 1; ring <= (child ? LAST_CHILD_RING : 1) && best < 0; ++ring) {
    for (SITE_CANDIDATE& candidate : candidates) {
      if (child) {
        draw_child_site(request.parent_x, request.parent_z, ring, random, candidate);
      } else {
        draw_landscape_site(groups, random, candidate.column, candidate.row, candidate.rotation);
      }
      query.column = candidate.column;
      query.row = candidate.row;
      query.rotation = candidate.rotation;
      GROUND_MODEL_SITE_ANSWER answer;
      candidate.valid = ground.models.evaluate_site(query, answer, 0);
      candidate.score = request.watchtower ? answer.score + answer.y : answer.score;
    }
    float threshold = request.min_score;
    for (int32_t i = 0; i < CANDIDATES; ++i) {
      const SITE_CANDIDATE& candidate = candidates[i];
      if (!candidate.valid) continue;
      if (candidate.score > threshold) {
        best = i;
        threshold = candidate.score;
      } else if (i == 0 && child && request.plan_flag) {
        best = 0;
      }
    }
  }
  if (best < 0) return;

  query.column = candidates[best].column;
  query.row = candidates[best].row;
  query.rotation = candidates[best].rotation;
  query.flags |= GROUND_SITE_COMMIT;
  GROUND_MODEL_SITE_ANSWER answer;
  ground.models.evaluate_site(query, answer, 0);
  result.placed = answer.valid;
  if (!answer.valid) return;
  result.x = answer.x - GROUND_FRAME_CENTRE;
  result.y = answer.y;
  result.z = answer.z - GROUND_FRAME_CENTRE;
  result.rotation = query.rotation;

  BUILDING_GROUP_SITE site;
  site.placed = true;
  site.x = result.x;
  site.y = result.y;
  site.z = result.z;
  site.rotation = result.rotation;
  site.extent_a = static_cast<int32_t>(answer.extent_x);
  site.extent_b = static_cast<int32_t>(answer.extent_z);
  const int32_t entry = ground.buildings && request.plan
                            ? ground.buildings->add_ambient_settlement(&request.plan->plan, site, NO_FACTION)
                            : -1;

  PLACED_GROUND_MODEL model;
  model.kind = PLACED_AMBIENT_SETTLEMENT;
  model.underlay = request.underlay_path;
  model.overlay = request.overlay_path;
  model.texture = request.textures_folder;
  model.area = request.area;
  model.info = request.info;
  model.flags = 0x01u | (request.has_overlay ? 0x02u : 0u) | (request.has_area ? 0x10u : 0u) |
                (request.has_info ? 0x20u : 0u) | (request.plan_flag ? 0x40u : 0u) | 0x80u;
  model.rotation = result.rotation;
  model.x = result.x;
  model.y = result.y;
  model.z = result.z;
  set_placed_bounds(model, answer);
  model.anchor_column = answer.anchor_column;
  model.anchor_row = answer.anchor_row;
  model.word = answer.word;
  model.plan_name = request.plan ? request.plan->name.text_or_empty() : "";
  model.entry = entry;
  ground.placed.store(model, index);
}
