#include "game/campaign/map/general_features.h"


#include "game/campaign/map/ambient_settlements.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/world/climates.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/block_script.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr const char* FILE_NAME = "descr_landscape_general_features.txt";
constexpr int32_t CANDIDATES = 20;

}  // namespace

GENERAL_FEATURE_DB& general_feature_db() {
  static GENERAL_FEATURE_DB db;
  return db;
}

bool GENERAL_FEATURE_DB::load(const CLIMATE_DB* climates) {
  unload();
  loaded = true;
  climate_table = climates;
  BLOCK_SCRIPT script;
  if (script.open(resolve_data_file_path(FILE_NAME)) && script.parse()) read(script.root());
  return true;
}

bool GENERAL_FEATURE_DB::load_text(const CLIMATE_DB* climates, const void* bytes, uint32_t size) {
  unload();
  loaded = true;
  climate_table = climates;
  BLOCK_SCRIPT script;
  if (script.open_text(FILE_NAME, bytes, size) && script.parse()) read(script.root());
  return true;
}

void GENERAL_FEATURE_DB::unload() {
  while (!records.empty()) records.pop_back();
  loaded = false;
  climate_table = nullptr;
}

void GENERAL_FEATURE_DB::read(const BLOCK_SCRIPT_BLOCK* root) {
  const int32_t climate_count = climate_table ? climate_table->climate_count() : 0;
  for (int32_t b = 0; b < root->child_count(); ++b) {
    const BLOCK_SCRIPT_BLOCK* block = root->child(b);
    if (block->title_token_count() != 2 || !block->title_token(0)->is("general_feature")) continue;
    GENERAL_FEATURE record;
    record.name = block->title_token(1)->text();
    record.weights.assign(static_cast<size_t>(climate_count), {});
    for (int32_t l = 0; l < block->line_count(); ++l) {
      const BLOCK_SCRIPT_LINE* line = block->line(l);
      const int32_t n = line->token_count();
      const BLOCK_SCRIPT_TOKEN* first = line->token(0);
      const BLOCK_SCRIPT_TOKEN* second = line->token(1);
      if (first->is("base")) {
        if (n == 2) record.base = second->text();
      } else if (first->is("overlay")) {
        if (n == 2) record.overlay = second->text();
      } else if (first->is("texture")) {
        if (n == 2) record.texture = second->text();
      } else if (first->is("collision")) {
        if (n == 2) {
          record.has_collision = true;
          record.collision = second->text();
        }
      } else if (first->is("st")) {
        if (n == 2) record.st = static_cast<float>(second->as_float());
      } else if (first->is("ground_types")) {
        if (n == 6) {
          record.ground_types.present = true;
          record.ground_types.image = second->text();
          for (int32_t k = 0; k < 4; ++k)
            record.ground_types.points[k] = static_cast<float>(line->token(2 + k)->as_float());
        }
      }
    }
    for (int32_t c = 0; c < block->child_count(); ++c) {
      const BLOCK_SCRIPT_BLOCK* climates = block->child(c);
      if (climates->title_token_count() >= 1 && climates->title_token(0)->is("climates")) {
        read_climates(record, climates);
      }
    }
    records.push_back(std::move(record));
  }
}

void GENERAL_FEATURE_DB::read_climates(GENERAL_FEATURE& record, const BLOCK_SCRIPT_BLOCK* block) const {
  const int32_t rows = static_cast<int32_t>(record.weights.size());
  for (int32_t c = 0; c < block->child_count(); ++c) {
    const BLOCK_SCRIPT_BLOCK* selecting = block->child(c);
    if (selecting->title_token_count() != 1) continue;
    int32_t first_row = 0;
    int32_t end_row = rows;
    if (!selecting->title_token(0)->is("all")) {
      first_row = climate_table ? climate_table->find_climate(selecting->title_token(0)->text()) : -1;
      if (first_row < 0 || first_row >= rows) continue;
      end_row = first_row + 1;
    }
    for (int32_t l = 0; l < selecting->line_count(); ++l) {
      const BLOCK_SCRIPT_LINE* line = selecting->line(l);
      if (line->token_count() != 2) continue;
      const float weight = static_cast<float>(line->token(1)->as_float());
      const bool all = line->token(0)->is("all");
      const int32_t ground_type = all ? 0 : strategy_ground_type_from_name(line->token(0)->text());
      if (ground_type < 0 || ground_type >= STRATEGY_GROUND_TYPE_COUNT) continue;
      for (int32_t row = first_row; row < end_row; ++row) {
        std::array<float, STRATEGY_GROUND_TYPE_COUNT>& weights = record.weights[static_cast<size_t>(row)];
        if (all) {
          weights.fill(weight);
        } else {
          weights[static_cast<size_t>(ground_type)] = weight;
        }
      }
    }
  }
}

const GENERAL_FEATURE* GENERAL_FEATURE_DB::record_at(int32_t index) const {
  if (index < 0 || index >= record_count()) return nullptr;
  return &records[static_cast<size_t>(index)];
}

int32_t GENERAL_FEATURE_DB::find_by_base(const char* text) const {
  if (!text) return -1;
  for (int32_t i = 0; i < record_count(); ++i) {
    if (records[static_cast<size_t>(i)].base == text) return i;
  }
  return -1;
}

void GENERAL_FEATURE_DB::place_for_battlefield(BATTLEFIELD_GROUND& ground, const GROUND_TILE& tile,
                                               RANDOM_GENERATOR& random) const {
  for (const GENERAL_FEATURE& record : records) {
    // A climate without a row, or a tile without a ground type, weighs 0.0:
    // a copy then needs a draw of exactly 0.0.
    float weight = 0.0f;
    if (tile.climate < record.weights.size() && tile.ground_type >= 0 &&
        tile.ground_type < STRATEGY_GROUND_TYPE_COUNT) {
      weight = record.weights[tile.climate][static_cast<size_t>(tile.ground_type)];
    }
    GENERAL_FEATURE_REQUEST request;
    request.base = record.base;
    request.overlay = record.overlay;
    request.texture = record.texture;
    request.has_collision = record.has_collision;
    request.collision = record.collision;
    request.min_score = record.st;
    for (int32_t copies = 0; copies < GENERAL_FEATURE_MAX_COPIES; ++copies) {
      if (random.next_unit() > weight) break;
      AMBIENT_PLACEMENT_RESULT result;
      place_request(request, result, ground, tile, random);
    }
  }
}

void GENERAL_FEATURE_DB::place_request(const GENERAL_FEATURE_REQUEST& request,
                                       AMBIENT_PLACEMENT_RESULT& result, BATTLEFIELD_GROUND& ground,
                                       const GROUND_TILE&, RANDOM_GENERATOR& random) const {
  GROUND_MODEL_SITE_QUERY query;
  query.model = ground.models.model_for_file(request.base.c_str(), 1, 0);
  query.placed_count = ground.placed.count();
  query.search_word = 0;
  query.climate = -1;
  query.flags = GROUND_SITE_BIT_1 | GROUND_SITE_BIT_2;

  const int32_t groups = building_group_count_of(ground);
  struct CANDIDATE {
    bool valid;
    float score;
    int32_t column, row, rotation;
  } candidates[CANDIDATES];
  for (CANDIDATE& candidate : candidates) {
    draw_landscape_site(groups, random, candidate.column, candidate.row, candidate.rotation);
    query.column = candidate.column;
    query.row = candidate.row;
    query.rotation = candidate.rotation;
    GROUND_MODEL_SITE_ANSWER answer;
    candidate.valid = ground.models.evaluate_site(query, answer, 0);
    candidate.score = answer.score;
  }
  int32_t best = -1;
  float threshold = request.min_score;
  for (int32_t i = 0; i < CANDIDATES; ++i) {
    if (candidates[i].valid && candidates[i].score > threshold) {
      best = i;
      threshold = candidates[i].score;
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

  PLACED_GROUND_MODEL model;
  model.kind = PLACED_GENERAL_FEATURE;
  model.underlay = request.base;
  model.overlay = request.overlay;
  model.texture = request.texture;
  model.collision = request.collision;
  model.flags = (request.has_collision ? 0x08u : 0u) | 0x80u;
  model.rotation = result.rotation;
  model.x = answer.x;
  model.y = answer.y;
  model.z = answer.z;
  set_placed_bounds(model, answer);
  model.anchor_column = answer.anchor_column;
  model.anchor_row = answer.anchor_row;
  model.word = answer.word;
  model.group = -1;
  ground.placed.store(model, -1);
}
