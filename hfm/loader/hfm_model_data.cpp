#include "hfm/loader/hfm_model_data.h"

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/input_file.h"

namespace {

// The least bytes of any mesh record: its vertex and triangle counts and flags.
constexpr uint32_t HFM_MESH_RECORD_LEAST_BYTES = 6;
// The least bytes of a model piece.
constexpr uint32_t HFM_PIECE_LEAST_BYTES = 4;
// The least bytes of a curve: name length, text length, point and segment counts.
constexpr uint32_t HFM_CURVE_LEAST_BYTES = 16;

// Empties the list, then reads a count and that many records into it.
template <class RECORD>
void read_records(INPUT_STREAM& stream, float version, HFM_ARRAY<RECORD>& list, uint32_t least_bytes) {
  list.clear();
  uint32_t stored = 0;
  hfm_read_u32(stream, &stored);
  const uint32_t n = hfm_count_within(stream, stored, least_bytes);
  list.reserve_exact(list.count() + n);
  for (uint32_t i = 0; i < n && list.count() < list.capacity(); ++i) list.emplace();
  for (RECORD& record : list) record.read(stream, version);
}

template <class RECORD>
void link_records(HFM_ARRAY<RECORD>& list, const HFM_ANIM_DATA& animation,
                  const HFM_ARRAY<HFM_MATERIAL_GROUP>& groups) {
  for (RECORD& record : list) record.link(animation, groups.begin(), groups.count());
}

template <class RECORD>
void copy_records(HFM_ARRAY<RECORD>& list, const HFM_ARRAY<RECORD>& other) {
  list.reserve_exact(other.count());
  for (const RECORD& record : other) list.append(record);
}

}  // namespace

void HFM_MODEL_DATA::reset_counts() {
  rigid_translucent_count = 0;
  bezier_translucent_count = 0;
  flexi_translucent_count = 0;
  weighted_translucent_count = 0;
  anim_mesh_translucent_count = 0;
}

bool HFM_MODEL_DATA::read_rigid(INPUT_STREAM& stream, float version) {
  rigid_translucent_count = 0;
  selection_sets.clear();
  read_records(stream, version, rigid_records, HFM_MESH_RECORD_LEAST_BYTES);
  if (version >= 2.21f) {
    uint16_t sets = 0;
    hfm_read_u16(stream, &sets);
    selection_sets.reserve_exact(selection_sets.count() + sets);
    for (uint32_t i = 0; i < sets && selection_sets.count() < selection_sets.capacity(); ++i) selection_sets.emplace();
    for (HFM_SELECTION_SET& set : selection_sets) set.read(stream);
  }
  hfm_read_u32(stream, &rigid_translucent_count);
  return true;
}

bool HFM_MODEL_DATA::read_bezier(INPUT_STREAM& stream, float version) {
  bezier_translucent_count = 0;
  read_records(stream, version, bezier_records, HFM_MESH_RECORD_LEAST_BYTES);
  hfm_read_u32(stream, &bezier_translucent_count);
  return true;
}

bool HFM_MODEL_DATA::read_flexi(INPUT_STREAM& stream, float version) {
  flexi_translucent_count = 0;
  read_records(stream, version, flexi_records, HFM_MESH_RECORD_LEAST_BYTES);
  hfm_read_u32(stream, &flexi_translucent_count);
  return true;
}

bool HFM_MODEL_DATA::read_weighted(INPUT_STREAM& stream, float version) {
  weighted_translucent_count = 0;
  read_records(stream, version, weighted_records, HFM_MESH_RECORD_LEAST_BYTES);
  hfm_read_u32(stream, &weighted_translucent_count);
  return true;
}

bool HFM_MODEL_DATA::read_anim_mesh(INPUT_STREAM& stream, float version) {
  anim_mesh_translucent_count = 0;
  read_records(stream, version, anim_mesh_records, HFM_MESH_RECORD_LEAST_BYTES);
  hfm_read_u32(stream, &anim_mesh_translucent_count);
  return true;
}

bool HFM_MODEL_DATA::read_pieces(INPUT_STREAM& stream, float version) {
  read_records(stream, version, pieces, HFM_PIECE_LEAST_BYTES);
  return true;
}

bool HFM_MODEL_DATA::read_curves(INPUT_STREAM& stream, float version) {
  read_records(stream, version, curves, HFM_CURVE_LEAST_BYTES);
  return true;
}

void HFM_MODEL_DATA::link(const HFM_ANIM_DATA& animation, const HFM_ARRAY<HFM_MATERIAL_GROUP>& material_groups) {
  link_records(rigid_records, animation, material_groups);
  link_records(bezier_records, animation, material_groups);
  link_records(flexi_records, animation, material_groups);
  link_records(weighted_records, animation, material_groups);
  link_records(anim_mesh_records, animation, material_groups);
  link_records(pieces, animation, material_groups);
}

void HFM_MODEL_DATA::clear() {
  rigid_records.clear();
  selection_sets.clear();
  bezier_records.clear();
  flexi_records.clear();
  weighted_records.clear();
  anim_mesh_records.clear();
  curves.clear();
  pieces.clear();
  reset_counts();
}

void HFM_MODEL_DATA::assign(const HFM_MODEL_DATA& other) {
  if (&other == this) return;
  clear();
  copy_records(rigid_records, other.rigid_records);
  rigid_translucent_count = other.rigid_translucent_count;
  copy_records(selection_sets, other.selection_sets);
  copy_records(bezier_records, other.bezier_records);
  bezier_translucent_count = other.bezier_translucent_count;
  copy_records(flexi_records, other.flexi_records);
  flexi_translucent_count = other.flexi_translucent_count;
  copy_records(weighted_records, other.weighted_records);
  weighted_translucent_count = other.weighted_translucent_count;
  copy_records(anim_mesh_records, other.anim_mesh_records);
  anim_mesh_translucent_count = other.anim_mesh_translucent_count;
  copy_records(curves, other.curves);
  copy_records(pieces, other.pieces);
}
