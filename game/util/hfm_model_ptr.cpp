#include "game/util/hfm_model_ptr.h"

#include "hfm/loader/hfm_file.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/wide_string.h"

namespace {

HFM_MODEL_READER installed_reader = nullptr;

}  // namespace

void HFM_MODEL_PTR::set_reader(HFM_MODEL_READER reader) { installed_reader = reader; }

HFM_MODEL_PTR& HFM_MODEL_PTR::operator=(HFM_MODEL_PTR&& other) noexcept {
  if (this != &other) {
    release();
    file = other.file;
    other.file = nullptr;
  }
  return *this;
}

bool HFM_MODEL_PTR::load(const char* file_name) {
  release();
  file = HF_NEW(HFM_FILE);
  if (!file) return false;
  const char* name = file_name ? file_name : "";
  return installed_reader ? installed_reader(*file, name) : file->load(name, false);
}

bool HFM_MODEL_PTR::load_n(const char* text, int32_t length) {
  char name[HFM_MODEL_NAME_SIZE];
  int32_t n = 0;
  if (text) {
    while (n < length && n < HFM_MODEL_NAME_SIZE - 1 && text[n]) {
      name[n] = text[n];
      ++n;
    }
  }
  name[n] = 0;
  return load(name);
}

bool HFM_MODEL_PTR::load_shared(const SHARED_WIDE_STRING* name) {
  char* narrow = text_new_from_wide(name ? name->text() : u"");
  bool loaded = load(narrow);
  delete[] narrow;
  return loaded;
}

void HFM_MODEL_PTR::release() {
  if (!file) return;
  file->clear();
  HF_DELETE(file);
  file = nullptr;
}

HFM_MODEL_DATA* HFM_MODEL_PTR::model_data() const { return file ? &file->model_data : nullptr; }

HFM_ANIM_DATA* HFM_MODEL_PTR::anim_data() const { return file ? &file->animation : nullptr; }
