#include "hfm/loader/hfm_file.h"

#include <cstring>

#include "zi_dudi/core/core_memory.h"

namespace {

HFM_FILE_READER installed_reader = nullptr;

constexpr uint32_t HFM_LIST_INITIAL_CAPACITY = 8;

}  // namespace

HFM_ANIM_DATA::HFM_ANIM_DATA(const char* anim_name) {
  const char* text = anim_name ? anim_name : "";
  size_t n = std::strlen(text);
  name_ = static_cast<char*>(HF_ALLOC(n + 1));
  if (name_) std::memcpy(name_, text, n + 1);
}

HFM_ANIM_DATA::~HFM_ANIM_DATA() { HF_FREE(name_); }

HFM_MODEL_DATA::HFM_MODEL_DATA() {
  geometry = HF_NEW_ARRAY(HFM_GEOMETRY*, HFM_LIST_INITIAL_CAPACITY);
  if (geometry) capacity = HFM_LIST_INITIAL_CAPACITY;
}

HFM_MODEL_DATA::~HFM_MODEL_DATA() {
  clear();
  HF_DELETE_ARRAY(geometry);
}

bool HFM_MODEL_DATA::add_geometry(HFM_GEOMETRY* record) {
  if (!record) return false;
  if (count == capacity) {
    uint32_t grown = capacity ? capacity * 2 : HFM_LIST_INITIAL_CAPACITY;
    HFM_GEOMETRY** moved = HF_NEW_ARRAY(HFM_GEOMETRY*, grown);
    if (!moved) {
      HF_DELETE(record);
      return false;
    }
    for (uint32_t i = 0; i < count; ++i) moved[i] = geometry[i];
    HF_DELETE_ARRAY(geometry);
    geometry = moved;
    capacity = grown;
  }
  geometry[count++] = record;
  return true;
}

void HFM_MODEL_DATA::clear() {
  for (uint32_t i = 0; i < count; ++i) {
    HF_DELETE(geometry[i]);
    geometry[i] = nullptr;
  }
  count = 0;
}

HFM_FILE::HFM_FILE() : anim_data("") {}

HFM_FILE::~HFM_FILE() = default;

bool HFM_FILE::load(const char* file_name, int32_t flags) {
  if (!installed_reader || !file_name) return false;
  return installed_reader(*this, file_name, flags);
}

void HFM_FILE::clear() {
  scene = HFM_SCENE{};
  anim_data.clear();
  model_data.clear();
}

void hfm_file_set_reader(HFM_FILE_READER reader) { installed_reader = reader; }
