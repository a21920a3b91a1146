// HFM_FILE: one ".hfm" model or scene file in memory, and its loader.
//
// Fields, in order:
//   scene            the scene header (HFM_SCENE_DATA)
//   animation        the node animation (the last type-0 chunk), named after
//                    the file's base name and the chunk's index, "tree.hfm[1]"
//   model_data       the geometry lists (HFM_MODEL_DATA)
//   material_groups, lights, cameras  in file order over every chunk
//   info_text        the text of a type-13 chunk, empty otherwise
//   version          the file's version; -1 until a file was read
//
// File: f32 version (up to and including 3.23), the scene chunk, then chunks
// to the end of the file: (from 2.16) a leading word, the u32 type, and the
// payload, which carries no length: every reader consumes exactly its bytes.
// Types: 0 animation, 1 rigid, 2 flexi, 3 weighted, 5 material groups (s32
// count), 6 camera, 7 lights (s32 count), 8 animated mesh, 10 bezier, 11
// curves, 12 model pieces, 13 info text;
// any other type before the end of the file stops the load ("Error in
// reading scene file"); a type word that ends the file ends the load
// normally. After the last chunk every geometry record is linked to the
// animation and the material groups.
//
// load opens the file (packs first, then disk) and hands its stream to
// load_stream, which tests and fuzzing feed from memory. Errors are message
// boxes through hfm_report_error; a failed load returns false and keeps what
// was read so far. Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_array.h"
#include "hfm/loader/hfm_camera_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_model_data.h"
#include "hfm/loader/hfm_scene_data.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;

// The newest layout this loader reads.
constexpr float HFM_LOADER_VERSION = 3.23f;

class HFM_FILE {
 public:
  HFM_FILE();
  HFM_FILE(const HFM_FILE&) = delete;
  HFM_FILE& operator=(const HFM_FILE&) = delete;
  ~HFM_FILE() = default;

  // Reads the named file; load_textures reads the textures the materials
  // name from beside the model.
  bool load(const char* file_name, bool load_textures);
  // Reads a file from an open stream; file_name names it in messages, the
  // animation's name and the texture folder.
  bool load_stream(INPUT_STREAM& stream, const char* file_name, bool load_textures);
  // Empties scene, animation, model data, material groups, lights and cameras.
  void clear();
  // One counted text into info_text.
  void read_info_text(INPUT_STREAM& stream);

  HFM_SCENE_DATA scene;
  HFM_ANIM_DATA animation;
  HFM_MODEL_DATA model_data;
  HFM_ARRAY<HFM_MATERIAL_GROUP> material_groups;
  HFM_ARRAY<HFM_LIGHT_DATA> lights;
  HFM_ARRAY<HFM_CAMERA_DATA> cameras;
  UNISTRING info_text;
  float version = -1.0f;
};
