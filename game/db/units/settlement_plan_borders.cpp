// The borders of a settlement plan: a border model's limits and boundaries,
// the wall-feature block, and the check that the walls close clockwise.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/battle/fortification/block_lines.h"
#include "game/db/campaign/building_reader.h"
#include "game/db/units/expect_keyword.h"
#include "game/db/units/settlement_plan.h"
#include "game/db/units/settlement_plan_reader.h"
#include "game/util/hfm_model_ptr.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "hfm/loader/hfm_model_data.h"

namespace {

const char BORDER_FOLDER[] = "data/settlement_plans/borders/";
// Squared distance below which two feature ends meet.
constexpr float JOIN_DISTANCE_SQUARED = 0.001f;
constexpr float HALF_PI = 1.5707964f;
constexpr float PI_F = 3.1415927f;

std::string position_text(float x, float z) {
  char text[96];
  std::snprintf(text, sizeof text, "(%f, %f)", static_cast<double>(x), static_cast<double>(z));
  return text;
}

float distance_squared(const float a[2], const float b[2]) {
  const float dx = a[0] - b[0];
  const float dz = a[1] - b[1];
  return dx * dx + dz * dz;
}

// Quarter turns of a gateway's stored rotation; 10 for any other rotation.
int32_t gateway_orientation(float angle) {
  if (angle == 0.0f) return 0;
  if (angle == HALF_PI || angle == -3.0f * HALF_PI) return 1;
  if (angle == -HALF_PI || angle == 3.0f * HALF_PI) return 3;
  if (angle == PI_F || angle == -PI_F) return 2;
  return GATEWAY_ORIENTATION_BAD;
}

// Limits and boundaries of the border model at path.
bool read_border_model(SCRIPT_READER& reader, PLAN_BORDERS& borders, const char* word) {
  const std::string path = std::string(BORDER_FOLDER) + word;
  if (!plan_file_exists(reader, BORDER_FOLDER, word)) return false;
  HFM_MODEL_PTR model;
  model.load(path.c_str());
  const HFM_MODEL_DATA* data = model.model_data();
  if (!data) return true;
  uint32_t boundary_count = 0;
  for (const HFM_RIGID_DATA& object : data->rigid_records) {
    const char* name = object.name();
    if (std::strncmp(name, "limits", 6) == 0) {
      if (borders.limits_from_file) {
        report_data_file_error_format(reader, "Border specifying file %s%s contains multiple 'limits' geometries",
                                      BORDER_FOLDER, word);
        return false;
      }
      std::vector<OUTLINE_POINT> points;
      model_object_points(object, points);
      borders.limits.set_points(points.data(), static_cast<uint32_t>(points.size()));
      borders.walls.set_points(points.data(), static_cast<uint32_t>(points.size()));
      borders.limits_from_file = 1;
    } else if (std::strncmp(name, "bounda", 6) == 0) {
      ++boundary_count;
    }
  }
  borders.boundaries.assign(boundary_count, POINT_OUTLINE());
  uint32_t next = 0;
  for (const HFM_RIGID_DATA& object : data->rigid_records) {
    if (std::strncmp(object.name(), "bounda", 6) != 0) continue;
    std::vector<OUTLINE_POINT> points;
    model_object_points(object, points);
    borders.boundaries[next++].set_points(points.data(), static_cast<uint32_t>(points.size()));
  }
  return true;
}

// One line of the wall-feature block.
bool read_wall_feature(SCRIPT_READER& reader, PLAN_BORDERS& borders) {
  if (borders.feature_count + 1 >= PLAN_WALL_FEATURE_ROOM) {
    report_data_file_error(reader, "Too many wall features specified");
    return false;
  }
  const char* type = reader.read_word();
  const WALL_PIECE_KIND kind = wall_piece_kind_from_name(type);
  if (kind == WALL_PIECE_NONE) {
    report_data_file_error_format(reader, "Unknown wall feature type: '%s'", type, nullptr);
    return false;
  }
  float values[4] = {};
  for (float& value : values) {
    reader.next_token();
    value = static_cast<float>(reader.read_float());
  }
  WALL_FEATURE& feature = borders.features[borders.feature_count++];
  feature = WALL_FEATURE();
  feature.x = values[0];
  feature.z = values[1];
  feature.angle = plan_angle(values[2]);
  feature.y = values[3];
  feature.kind = kind;
  if (kind == WALL_PIECE_GATEWAY) {
    GATEWAY_POSITION gateway;
    gateway.x = feature.x;
    gateway.y = feature.y;
    gateway.z = feature.z;
    gateway.orientation = gateway_orientation(feature.angle);
    // Reported, and the wall goes on being read; the load fails at its end.
    if (gateway.orientation == GATEWAY_ORIENTATION_BAD) {
      report_data_file_error(reader, "Gateway orientation must be exactly 0, 90, 180, or 270 degrees\n");
    }
    borders.gateways.push_back(gateway);
  }
  return true;
}

SETTLEMENT_PLAN_TRANSFORM transform_of(const WALL_FEATURE& feature) {
  SETTLEMENT_PLAN_TRANSFORM transform;
  transform.x = feature.x;
  transform.y = feature.y;
  transform.z = feature.z;
  transform.angle = feature.angle;
  return transform;
}

bool validate_wall_features(SCRIPT_READER& reader, PLAN_BORDERS& borders) {
  const WALL_PIECE_TEMPLATES& templates = wall_piece_templates();
  const int32_t count = borders.feature_count;
  for (int32_t i = 0; i < count; ++i) {
    WALL_FEATURE& feature = borders.features[i];
    transform_of(feature).apply_to_template(templates.sets[0][feature.kind].points, feature.points);
  }

  std::vector<int32_t> chain{0};
  std::vector<bool> used(static_cast<size_t>(count), false);
  used[0] = true;
  const float* end = borders.features[0].points[2];
  for (int32_t step = 1; step < count; ++step) {
    int32_t found = -1;
    int32_t found_count = 0;
    int32_t second = -1;
    for (int32_t i = 0; i < count; ++i) {
      if (used[static_cast<size_t>(i)]) continue;
      if (distance_squared(borders.features[i].points[0], end) < JOIN_DISTANCE_SQUARED) {
        if (found_count == 0) found = i;
        if (found_count == 1) second = i;
        ++found_count;
      }
    }
    if (found_count >= 2) {
      const float* at = borders.features[second].points[0];
      report_data_file_error_format(reader,
                                    "Border wall features - found more than one adjoining feature, there must be "
                                    "overlap somewhere (position %s)",
                                    position_text(at[0], at[1]).c_str(), nullptr);
      return false;
    }
    if (found_count == 0) {
      report_data_file_error_format(reader,
                                    "Error in border definition: wall features do not form a connected loop "
                                    "(failed to find feature starting near %s)\n",
                                    position_text(end[0], end[1]).c_str(), nullptr);
      return false;
    }
    used[static_cast<size_t>(found)] = true;
    chain.push_back(found);
    end = borders.features[found].points[2];
  }
  if (distance_squared(end, borders.features[0].points[0]) > JOIN_DISTANCE_SQUARED) {
    report_data_file_error_format(reader,
                                  "Border definition: wall does not form a closed loop (failed to find feature "
                                  "starting near %s)",
                                  position_text(end[0], end[1]).c_str(), nullptr);
    return false;
  }

  std::vector<WALL_FEATURE> ordered;
  ordered.reserve(static_cast<size_t>(count));
  for (int32_t index : chain) ordered.push_back(borders.features[index]);
  std::vector<OUTLINE_POINT> first;
  std::vector<OUTLINE_POINT> second;
  for (int32_t i = 0; i < count; ++i) {
    borders.features[i] = ordered[static_cast<size_t>(i)];
    const WALL_FEATURE& feature = borders.features[i];
    float outer[3][2];
    transform_of(feature).apply_to_template(templates.sets[1][feature.kind].points, outer);
    for (int32_t p = 0; p < 2; ++p) {
      first.push_back(OUTLINE_POINT{feature.points[p][0], feature.points[p][1]});
      second.push_back(OUTLINE_POINT{outer[p][0], outer[p][1]});
    }
  }
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (templates.linking[borders.features[i].kind] == templates.linking[borders.features[i + 1].kind]) {
      report_data_file_error(reader, "Wall definition - contains two adjacent linking sections, not permitted");
      return false;
    }
  }
  if (!(outline_turning_sum(first.data(), static_cast<uint32_t>(first.size())) < -1.0f)) {
    report_data_file_error(reader, "Border definition: walls do not form a clockwise outline");
    return false;
  }
  if (borders.limits_from_file) {
    report_data_file_error(reader,
                           "Border definition: limits were provided in hfm file, but walls were also defined - "
                           "one or the other, only, please!");
    return false;
  }
  borders.limits.set_points(first.data(), static_cast<uint32_t>(first.size()));
  borders.walls.set_points(second.data(), static_cast<uint32_t>(second.size()));
  return true;
}

}  // namespace

bool read_plan_borders(SCRIPT_READER& reader, PLAN_BORDERS& borders, bool limits_required) {
  if (!expect_keyword(reader, "borders")) return false;
  reader.next_token();
  if (!reader.at_line_end() && !at_data_end(reader)) {
    if (!read_border_model(reader, borders, reader.read_word())) return false;
  }
  reader.next_line();
  bool walls = false;
  if (reader.is_keyword("{")) {
    if (!expect_block_open_line(reader)) return false;
    while (!at_data_end(reader) && !reader.is_keyword("}")) {
      if (!read_wall_feature(reader, borders)) return false;
      reader.next_line();
    }
    if (!expect_block_close_line(reader)) return false;
    if (borders.feature_count > 0) {
      if (!validate_wall_features(reader, borders)) return false;
      walls = true;
    }
  }
  const bool has_limits = borders.limits_from_file || walls;
  if (limits_required && !has_limits) {
    report_data_file_error(reader,
                           "This border requires a limit outline, either explicitly in a border hfm file or as a "
                           "wall definition.  (All plans with street plans must have limits defined.)");
    return false;
  }
  if (has_limits && borders.limits.point_count() < 3) {
    report_data_file_error(reader, "Border limits outline invalid (has less than three points)");
    return false;
  }
  return true;
}
