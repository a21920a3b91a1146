// HFM_MODEL_DATA: the geometry part of a model file, one list per kind of
// record, the selection sets, and the translucent count of each mesh kind.
//
// Fields, in order:
//   rigid_records, bezier_records, flexi_records, weighted_records,
//   anim_mesh_records   the mesh kinds of chunks 1, 10, 2, 3 and 8
//   curves, pieces      chunks 11 and 12
//   selection_sets      read after the rigid records from 2.21
//   rigid_translucent_count ... anim_mesh_translucent_count
//                       the last u32 of each kind's chunk: how many records at
//                       the end of the list draw after the opaque ones
// Every list is an HFM_ARRAY (capacity 8 at first).
//
// A mesh chunk is: u32 record count n, n records, (rigid from 2.21: u16 set
// count and the sets), the u32 translucent count. A chunk replaces the list
// of its kind (and the rigid chunk the selection sets); its records are
// allocated at once to the exact size, then read one after another. A record
// count is trusted only as far as the file can hold that many records.
// link binds every mesh record to the animation and the material groups once
// the whole file has been read; assign makes a deep copy. Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_anim_mesh_data.h"
#include "hfm/loader/hfm_array.h"
#include "hfm/loader/hfm_bezier_data.h"
#include "hfm/loader/hfm_curve_data.h"
#include "hfm/loader/hfm_flexi_data.h"
#include "hfm/loader/hfm_model_part.h"
#include "hfm/loader/hfm_rigid_data.h"
#include "hfm/loader/hfm_selection_set.h"
#include "hfm/loader/hfm_weighted_data.h"

class HFM_ANIM_DATA;
class HFM_MATERIAL_GROUP;
class INPUT_STREAM;

class HFM_MODEL_DATA {
 public:
  HFM_MODEL_DATA() { reset_counts(); }
  HFM_MODEL_DATA(const HFM_MODEL_DATA&) = delete;
  HFM_MODEL_DATA& operator=(const HFM_MODEL_DATA&) = delete;

  // Chunk readers; always true.
  bool read_rigid(INPUT_STREAM& stream, float version);
  bool read_bezier(INPUT_STREAM& stream, float version);
  bool read_flexi(INPUT_STREAM& stream, float version);
  bool read_weighted(INPUT_STREAM& stream, float version);
  bool read_anim_mesh(INPUT_STREAM& stream, float version);
  bool read_curves(INPUT_STREAM& stream, float version);
  bool read_pieces(INPUT_STREAM& stream, float version);
  // Binds every mesh record to the animation and the material groups.
  void link(const HFM_ANIM_DATA& animation, const HFM_ARRAY<HFM_MATERIAL_GROUP>& material_groups);
  // Destroys every record; the counts 0; the blocks stay.
  void clear();
  // Deep copy; nothing changes for the object itself.
  void assign(const HFM_MODEL_DATA& other);
  void reset_counts();

  HFM_ARRAY<HFM_RIGID_DATA> rigid_records;
  HFM_ARRAY<HFM_SELECTION_SET> selection_sets;
  HFM_ARRAY<HFM_BEZIER_DATA> bezier_records;
  HFM_ARRAY<HFM_FLEXI_DATA> flexi_records;
  HFM_ARRAY<HFM_WEIGHTED_DATA> weighted_records;
  HFM_ARRAY<HFM_ANIM_MESH_DATA> anim_mesh_records;
  HFM_ARRAY<HFM_CURVE_DATA> curves;
  HFM_ARRAY<HFM_MODEL_PIECE> pieces;
  uint32_t rigid_translucent_count = 0;
  uint32_t bezier_translucent_count = 0;
  uint32_t flexi_translucent_count = 0;
  uint32_t weighted_translucent_count = 0;
  uint32_t anim_mesh_translucent_count = 0;
};
