// HFM_FILE: one model or scene file in memory, and its load and clear.
//
// The file object holds a scene part, an animation part (HFM_ANIM_DATA) and
// a model data part (HFM_MODEL_DATA) with the file's geometry records. A new
// file is empty: its animation part is named with the empty text and its
// geometry list has room for 8 records, none in use. HFM_FILE::load fills
// it; HFM_FILE::clear frees everything it holds and leaves it empty again.
//
// Until the chunk reader is built, load hands the file to the reader
// installed with hfm_file_set_reader; with none installed it fails and
// leaves the file empty.
//
// HFM_FILE fields, in order:
//   scene       start and end time of the scene (seconds)
//   anim_data   the animation part
//   model_data  the geometry records
// HFM_ANIM_DATA fields:
//   name        owned zero-terminated name ("" when unnamed)
// HFM_MODEL_DATA fields, in order:
//   geometry    array of owned geometry records (tracked)
//   capacity    room in geometry (u32), 8 at first, doubled when full
//   count       records in use (u32)
// HFM_GEOMETRY fields:
//   matrix      placement: rows x axis, y axis, z axis, translation; a
//               vertex (a, b, c) is placed at a*row0 + b*row1 + c*row2 + row3
//
// Main thread only.
#pragma once

#include <cstdint>

class HFM_FILE;

struct HFM_SCENE {
  float start_time = 0.0f;  // seconds
  float end_time = 0.0f;    // seconds
};

class HFM_ANIM_DATA {
 public:
  explicit HFM_ANIM_DATA(const char* anim_name);
  HFM_ANIM_DATA(const HFM_ANIM_DATA&) = delete;
  HFM_ANIM_DATA& operator=(const HFM_ANIM_DATA&) = delete;
  ~HFM_ANIM_DATA();

  const char* name() const { return name_ ? name_ : ""; }
  // Frees what the part holds; the name stays.
  void clear() {}

 private:
  char* name_;  // owned; null only when the heap refused
};

// One geometry record; the kinds of geometry derive from it.
class HFM_GEOMETRY {
 public:
  virtual ~HFM_GEOMETRY() = default;
  virtual uint32_t vertex_count() const = 0;
  // Vertex n (n below vertex_count) in the record's own coordinates.
  virtual void vertex(uint32_t n, float out[3]) const = 0;

  float matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // placement rows
};

class HFM_MODEL_DATA {
 public:
  HFM_MODEL_DATA();
  HFM_MODEL_DATA(const HFM_MODEL_DATA&) = delete;
  HFM_MODEL_DATA& operator=(const HFM_MODEL_DATA&) = delete;
  ~HFM_MODEL_DATA();

  // Takes ownership of a record made with HF_NEW; false (record deleted)
  // when the list cannot grow.
  bool add_geometry(HFM_GEOMETRY* record);
  // Deletes every record; count 0, the room stays.
  void clear();

  HFM_GEOMETRY** geometry = nullptr;  // owned records
  uint32_t capacity = 0;              // room in geometry
  uint32_t count = 0;                 // records in use
};

class HFM_FILE {
 public:
  HFM_FILE();
  HFM_FILE(const HFM_FILE&) = delete;
  HFM_FILE& operator=(const HFM_FILE&) = delete;
  ~HFM_FILE();

  // Reads the named file into this object; returns its success.
  bool load(const char* file_name, int32_t flags);
  // Frees everything the object holds (scene, animation, model data).
  void clear();

  HFM_SCENE scene;             // scene times
  HFM_ANIM_DATA anim_data;     // animation part
  HFM_MODEL_DATA model_data;   // geometry records
};

// The reader HFM_FILE::load hands a file to (null: loads fail).
using HFM_FILE_READER = bool (*)(HFM_FILE& file, const char* file_name, int32_t flags);
void hfm_file_set_reader(HFM_FILE_READER reader);
