#include "hfm/loader/hfm_model_part.h"

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_payload_io.h"
#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/input_file.h"

HFM_MODEL_PIECE::HFM_MODEL_PIECE(const HFM_MODEL_PIECE& other)
    : node(other.node),
      positions(other.positions),
      colours(other.colours),
      face_groups(other.face_groups),
      named_tables(other.named_tables),
      reserved_word(other.reserved_word),
      working_positions(other.working_positions),
      object_matrix(other.object_matrix),
      parent_matrix(other.parent_matrix),
      local_matrix(other.local_matrix) {
  point_face_groups();
}

HFM_MODEL_PIECE& HFM_MODEL_PIECE::operator=(const HFM_MODEL_PIECE& other) {
  if (this == &other) return *this;
  node = other.node;
  local_matrix = other.local_matrix;
  positions = other.positions;
  colours = other.colours;
  face_groups = other.face_groups;
  named_tables = other.named_tables;
  working_positions = other.working_positions;
  reserved_word = other.reserved_word;
  point_face_groups();
  object_matrix = other.object_matrix;
  parent_matrix = other.parent_matrix;
  return *this;
}

void HFM_MODEL_PIECE::point_face_groups() {
  for (HFM_PIECE_FACE_GROUP& group : face_groups) {
    group.positions = &working_positions;
    group.colours = &colours;
  }
}

bool HFM_MODEL_PIECE::read(INPUT_STREAM& file, float version) {
  node.read(file, version);
  float position[3] = {0.0f, 0.0f, 0.0f};
  hfm_read_f32s(file, position, 3);
  HFM_QUATERNION rotation;
  hfm_read_quaternion(file, rotation);
  matrix_from_quaternion(local_matrix, rotation);
  set_translation(local_matrix, position[0], position[1], position[2]);
  hfm_fresh_array(file, positions, 12);
  for (HFM_PIECE_POSITION& p : positions) hfm_read_f32s(file, p.xyz, 3);
  working_positions = positions;
  hfm_fresh_array(file, colours, 4);
  for (HFM_PIECE_COLOUR& c : colours) file.read(c.bytes, 4);
  // A face group takes at least 29 bytes, a named table 12.
  hfm_fresh_array(file, face_groups, 29);
  for (HFM_PIECE_FACE_GROUP& group : face_groups) group.read(file, version);
  hfm_fresh_array(file, named_tables, 12);
  for (HFM_PIECE_NAMED_TABLES& tables : named_tables) tables.read(file, version);
  point_face_groups();
  repair(file);
  return true;
}

void HFM_MODEL_PIECE::repair(const INPUT_STREAM& file) {
  uint32_t repaired = 0;
  auto bound = [&](std::vector<HFM_TRIANGLE>& triangles, size_t limit) {
    for (HFM_TRIANGLE& t : triangles)
      for (uint16_t& corner : t.corner)
        if (corner >= limit) {
          corner = 0;
          ++repaired;
        }
  };
  for (HFM_PIECE_FACE_GROUP& group : face_groups) {
    bound(group.triangles, positions.size());
    bound(group.colour_indices, colours.size());
    if (group.normals.size() < group.triangles.size()) group.normals.clear();
    if (group.corners.size() < 3 * group.triangles.size()) group.corners.clear();
    if (group.colour_indices.size() < group.triangles.size()) group.colour_indices.clear();
  }
  if (!repaired) return;
  log_write("HFM: %s: piece '%s': %u face corners beyond its %zu positions or %zu colours set to 0\n",
            hfm_stream_name(file).c_str(), node.name.c_str(), repaired, positions.size(),
            colours.size());
}

void HFM_MODEL_PIECE::link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups,
                           uint32_t group_count) {
  hfm_bind_object(animation, node.object_index, object_matrix, parent_matrix);
  for (HFM_PIECE_FACE_GROUP& group : face_groups) group.link(groups, group_count);
}

uint16_t hfm_triangle_index(const HFM_TRIANGLE& triangle, uint32_t i) {
  hfm_report_error(i < 3, "Index into card16 triple is too high", false);
  return i < 3 ? triangle.corner[i] : 0;
}
