#include "game/display/ground_water/battlefield_ground_stand_in.h"

#include <algorithm>
#include <cmath>

#include "game/campaign/map/ground_tile.h"

int32_t GROUND_MODEL_LIST::store(const PLACED_GROUND_MODEL& model, int32_t index) {
  if (index >= 0 && index < count()) {
    models_[static_cast<size_t>(index)] = model;
    return index;
  }
  models_.push_back(model);
  return count() - 1;
}

const PLACED_GROUND_MODEL* GROUND_MODEL_LIST::at(int32_t index) const {
  if (index < 0 || index >= count()) return nullptr;
  return &models_[static_cast<size_t>(index)];
}

void BATTLEFIELD_GROUND_MODELS::set_footprint(const char* path, int32_t width, int32_t depth) {
  BATTLEFIELD_GROUND_MODEL entry{path, std::max(width, 1), std::max(depth, 1)};
  for (BATTLEFIELD_GROUND_MODEL& known : footprints_) {
    if (known.path == entry.path) {
      known = entry;
      return;
    }
  }
  footprints_.push_back(entry);
}

int32_t BATTLEFIELD_GROUND_MODELS::model_for_file(const char* path, int32_t, int32_t) {
  const std::string name = path ? path : "";
  for (size_t i = 0; i < models_.size(); ++i) {
    if (models_[i].path == name) return static_cast<int32_t>(i);
  }
  BATTLEFIELD_GROUND_MODEL model;
  model.path = name;
  for (const BATTLEFIELD_GROUND_MODEL& known : footprints_) {
    if (known.path == name) model = known;
  }
  models_.push_back(model);
  return model_count() - 1;
}

const BATTLEFIELD_GROUND_MODEL* BATTLEFIELD_GROUND_MODELS::model_at(int32_t index) const {
  if (index < 0 || index >= model_count()) return nullptr;
  return &models_[static_cast<size_t>(index)];
}

bool BATTLEFIELD_GROUND_MODELS::evaluate_site(const GROUND_MODEL_SITE_QUERY& query,
                                              GROUND_MODEL_SITE_ANSWER& answer, int32_t) {
  answer = GROUND_MODEL_SITE_ANSWER();
  const BATTLEFIELD_GROUND_MODEL* model = model_at(query.model);
  if (!tile || !model) return false;
  const bool turned = query.rotation == 1 || query.rotation == 3;
  const int32_t width = turned ? model->depth : model->width;
  const int32_t depth = turned ? model->width : model->depth;
  int32_t first_column = query.column;
  int32_t first_row = query.row;
  if (query.flags & GROUND_SITE_CENTRED) {
    first_column -= width / 2;
    first_row -= depth / 2;
  }
  answer.word = query.model;
  answer.anchor_column = first_column;
  answer.anchor_row = first_row;
  answer.extent_x = static_cast<float>(width) * GROUND_CELL_SIZE;
  answer.extent_z = static_cast<float>(depth) * GROUND_CELL_SIZE;
  if (query.rotation < 0 || query.rotation > 3 || first_column < 0 || first_row < 0 ||
      first_column + width > GROUND_TILE_SQUARES || first_row + depth > GROUND_TILE_SQUARES) {
    return false;
  }

  int32_t taken = 0;
  for (int32_t c = first_column; c < first_column + width; ++c) {
    for (int32_t r = first_row; r < first_row + depth; ++r) {
      const GROUND_TILE_CELL& cell = tile->cell(c, r);
      if (cell.piece != GROUND_PIECE_NONE || cell.occupant != -1) ++taken;
    }
  }
  // Touching taken squares is forgiven only with bit 6, and only up to half.
  if (taken > 0 && (!(query.flags & GROUND_SITE_TOUCH_TAKEN) || 2 * taken > width * depth)) return false;

  // The model's points sit on one common reference: the mean height under them.
  double sum = 0.0;
  const int32_t points = (width + 1) * (depth + 1);
  for (int32_t c = first_column; c <= first_column + width; ++c) {
    for (int32_t r = first_row; r <= first_row + depth; ++r) sum += tile->cell(c, r).height;
  }
  const float reference = static_cast<float>(sum / points);
  double mismatch = 0.0;
  for (int32_t c = first_column; c <= first_column + width; ++c) {
    for (int32_t r = first_row; r <= first_row + depth; ++r) {
      mismatch += std::max(0.0f, std::fabs(tile->cell(c, r).height - reference) - query.height_allowance);
    }
  }
  answer.score = -static_cast<float>(mismatch / points);
  answer.x = GROUND_FRAME_CENTRE +
             (static_cast<float>(first_column) + 0.5f * static_cast<float>(width) - 16.0f) * GROUND_CELL_SIZE;
  answer.z = GROUND_FRAME_CENTRE +
             (static_cast<float>(first_row) + 0.5f * static_cast<float>(depth) - 16.0f) * GROUND_CELL_SIZE;
  answer.y = reference;
  answer.valid = true;

  if (query.flags & GROUND_SITE_COMMIT) {
    for (int32_t c = first_column; c < first_column + width; ++c) {
      for (int32_t r = first_row; r < first_row + depth; ++r) {
        tile->cell(c, r).occupant = static_cast<int16_t>(query.placed_count);
      }
    }
  }
  return true;
}
