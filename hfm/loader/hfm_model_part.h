// HFM_MODEL_PIECE: the geometry kind of chunk type 12, a mesh that follows one
// animated object, with one position table and one colour table for the
// whole piece, face groups whose triangles index those tables, and named
// tables kept for the tools. The parts are in hfm_part_tables.h.
//
// Fields, in order:
//   node               object index, group ids, name and text
//   positions          the file's positions (3 f32 each)
//   colours            the colour table, bytes in file order
//   face_groups        each refers to working_positions and colours
//   named_tables       stored and copied only
//   reserved_word      copied, never read
//   working_positions  a copy of positions made after reading
//   object_matrix      the animation object's matrix (link), identity else
//   parent_matrix      the matrix the object's parent pointer names, identity
//   local_matrix       rotation of the file's quaternion, translation its position
//
// Payload: the node, position (3 f32), quaternion (4 f32), u32 P and P
// positions, u32 V and V colours (4 bytes), u32 G and G face groups, u32 B
// and B named tables. Outside input: counts are cut to the file; a face
// group corner beyond the position or colour table becomes 0 (one log line
// per piece); normal or corner arrays shorter than the triangles need are
// dropped (treated as absent); a node that names no animation object keeps
// identity matrices. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_matrix.h"
#include "hfm/loader/hfm_part_tables.h"

class INPUT_STREAM;
class HFM_ANIM_DATA;
class HFM_MATERIAL_GROUP;

class HFM_MODEL_PIECE {
 public:
  HFM_MODEL_PIECE() = default;
  HFM_MODEL_PIECE(const HFM_MODEL_PIECE& other);
  HFM_MODEL_PIECE& operator=(const HFM_MODEL_PIECE& other);
  ~HFM_MODEL_PIECE() = default;

  // Reads one piece, replacing what it held; always true.
  bool read(INPUT_STREAM& file, float version);
  // Takes the animated object's matrices and links the face groups.
  void link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count);

  HFM_PIECE_NODE node;                                  // object, groups, name, text
  std::vector<HFM_PIECE_POSITION> positions;            // from the file
  std::vector<HFM_PIECE_COLOUR> colours;                // file order
  std::vector<HFM_PIECE_FACE_GROUP> face_groups;        // refer to the tables below
  std::vector<HFM_PIECE_NAMED_TABLES> named_tables;     // stored only
  uint32_t reserved_word = 0;                           // copied only
  std::vector<HFM_PIECE_POSITION> working_positions;    // copy of positions
  HFM_MATRIX object_matrix;                             // animation object's matrix
  HFM_MATRIX parent_matrix;                             // its parent's, or identity
  HFM_MATRIX local_matrix;                              // the file's transform

 private:
  // Points every face group at this piece's tables.
  void point_face_groups();
  // Zeroes corners beyond the tables and drops short per-corner arrays.
  void repair(const INPUT_STREAM& file);
};

// Element i of a triangle of 16-bit indices; reports "Index into card16 triple
// is too high" and answers 0 for i of 3 or more.
uint16_t hfm_triangle_index(const HFM_TRIANGLE& triangle, uint32_t i);
