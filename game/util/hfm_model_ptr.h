// HFM_MODEL_PTR: the owning pointer to a loaded model file.
//
// Building descriptions, the battle map, the model databases and the aerial
// map keep their model files through one. A load always replaces the held
// file by a new one, whatever the load returns, so the pointer holds a file
// after every load (empty when the load failed); the result tells whether
// the file was read. Tests and fuzzing install a reader in place of the
// file loader (set_reader) to serve models from memory.
//
// Fields:
//   file  the owned HFM_FILE (tracked allocation); null when none is held
//
// Main thread only.
#pragma once

#include <cstdint>

class HFM_FILE;
class HFM_MODEL_DATA;
class HFM_ANIM_DATA;
class SHARED_WIDE_STRING;

// A model reader installed in place of the file loader: fills the (empty)
// file from the named model and answers whether it was read.
using HFM_MODEL_READER = bool (*)(HFM_FILE& file, const char* file_name);

// Bytes of the name buffer of load_n: names are cut to 255 characters.
constexpr int32_t HFM_MODEL_NAME_SIZE = 256;

class HFM_MODEL_PTR {
 public:
  HFM_MODEL_PTR() = default;
  HFM_MODEL_PTR(const HFM_MODEL_PTR&) = delete;
  HFM_MODEL_PTR& operator=(const HFM_MODEL_PTR&) = delete;
  HFM_MODEL_PTR(HFM_MODEL_PTR&& other) noexcept : file(other.file) { other.file = nullptr; }
  HFM_MODEL_PTR& operator=(HFM_MODEL_PTR&& other) noexcept;
  ~HFM_MODEL_PTR() { release(); }

  // Releases the file held, makes a new empty one and loads the named file
  // into it with HFM_FILE::load (name, load_textures false), or with the
  // installed reader; returns the load's result.
  bool load(const char* file_name);
  // The same with the first length bytes of text as the name (at most 255;
  // a zero byte ends it earlier).
  bool load_n(const char* text, int32_t length);
  // The same with the handle's 16-bit text narrowed to its low bytes (a null
  // handle names nothing).
  bool load_shared(const SHARED_WIDE_STRING* name);
  // Empties the file held (as HFM_FILE::clear), frees it, holds none.
  void release();

  // The held file's parts, null when none is held.
  HFM_MODEL_DATA* model_data() const;
  HFM_ANIM_DATA* anim_data() const;
  HFM_FILE* get() const { return file; }

  // Installs reader for every later load; null restores the file loader.
  static void set_reader(HFM_MODEL_READER reader);

 private:
  HFM_FILE* file = nullptr;  // owned, null when none
};
