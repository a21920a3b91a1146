#include "hfm/loader/hfm_geometry_data.h"

#include <algorithm>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_read.h"

void HFM_GROUP_SET::set(uint8_t id, bool member) {
  auto found = std::find(ids_.begin(), ids_.end(), static_cast<uint32_t>(id));
  if (member) {
    if (found != ids_.end()) return;
    if (ids_.size() == ids_.capacity()) ids_.reserve(ids_.capacity() ? ids_.capacity() * 2 : 8);
    ids_.push_back(id);
  } else if (found != ids_.end()) {
    ids_.erase(found);
  }
}

bool HFM_GROUP_SET::contains(uint8_t id) const {
  return std::find(ids_.begin(), ids_.end(), static_cast<uint32_t>(id)) != ids_.end();
}

const HFM_MATERIAL_GROUP* hfm_resolve_material(const char* kind, const char* record_name, int32_t index,
                                               const HFM_MATERIAL_GROUP* groups, uint32_t group_count) {
  UNISTRING message = UNISTRING::construct_from_text("Material index on ");
  message.append_text(kind);
  message.append_text(":\n\n");
  message.append_text(record_name);
  message.append_text("\n\nis greater than number of materials");
  hfm_report_error(static_cast<int64_t>(index) < static_cast<int64_t>(group_count), message, false);
  if (index >= 0 && static_cast<uint32_t>(index) < group_count) return &groups[index];
  return nullptr;
}

const HFM_MATRIX& hfm_object_matrix(const HFM_ANIM_DATA& animation, int32_t index) {
  if (index >= 0 && static_cast<uint32_t>(index) < animation.objects.count())
    return animation.objects[static_cast<uint32_t>(index)].matrix;
  return hfm_identity_matrix();
}

bool hfm_material_is_one_sided(const HFM_MATERIAL_GROUP* material) {
  return material == nullptr || material->single_sided != 0;
}


void hfm_bind_object(const HFM_ANIM_DATA& animation, int32_t index, HFM_MATRIX& object_matrix,
                     HFM_MATRIX& offset_matrix) {
  if (index >= 0 && static_cast<uint32_t>(index) < animation.objects.count()) {
    const HFM_ANIM_OBJECT& object = animation.objects[static_cast<uint32_t>(index)];
    object_matrix = object.matrix;
    offset_matrix = object.parent_matrix ? *object.parent_matrix : hfm_identity_matrix();
  } else {
    object_matrix = hfm_identity_matrix();
    offset_matrix = hfm_identity_matrix();
  }
}
