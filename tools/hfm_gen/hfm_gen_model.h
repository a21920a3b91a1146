// A whole ".hfm" file from a description: the scene, animation chunks,
// material groups, geometry records, curves, cameras, lights and an info
// text, in that chunk order. The container and the payloads the program has
// no writer for are laid out by hfm_gen_chunks at the description's version;
// geometry records are written by the model library's own writers, which
// produce the newest layout only, so a description with geometry must carry
// the newest version. Also the meshes the descriptions are built from: boxes
// and tubes as rigid records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hfm/loader/hfm_anim_mesh_data.h"
#include "hfm/loader/hfm_bezier_data.h"
#include "hfm/loader/hfm_file.h"
#include "hfm/loader/hfm_flexi_data.h"
#include "hfm/loader/hfm_rigid_data.h"
#include "hfm/loader/hfm_weighted_data.h"
#include "tools/hfm_gen/hfm_gen_chunks.h"

struct HFM_GEN_MODEL {
  float version = HFM_LOADER_VERSION;
  HFM_GEN_SCENE scene;
  std::vector<HFM_GEN_ANIMATION> animations;  // one chunk each
  std::vector<HFM_GEN_MATERIAL_GROUP> material_groups;
  std::vector<HFM_RIGID_DATA> rigid_records;
  std::vector<HFM_FLEXI_DATA> flexi_records;
  std::vector<HFM_WEIGHTED_DATA> weighted_records;
  std::vector<HFM_BEZIER_DATA> bezier_records;
  std::vector<HFM_ANIM_MESH_DATA> anim_mesh_records;
  std::vector<HFM_GEN_CURVE> curves;
  std::vector<HFM_GEN_PIECE> pieces;
  std::vector<HFM_GEN_CAMERA> cameras;  // one chunk each
  std::vector<HFM_GEN_LIGHT> lights;
  std::string info_text;
};

// The bytes of one record as its writer lays it out.
std::vector<uint8_t> hfm_gen_record_bytes(const HFM_GEOMETRY_DATA& record);
// The file's bytes; false when geometry is asked for at an older version.
bool hfm_gen_model_bytes(const HFM_GEN_MODEL& model, std::vector<uint8_t>& out);
// The same written to a file; false when it cannot be made or written.
bool hfm_gen_write_model(const HFM_GEN_MODEL& model, const std::string& path);

// An axis-aligned box of 8 corners and 12 outward triangles around centre.
HFM_RIGID_DATA hfm_gen_box(const char* name, const GFX_VECTOR& centre, const GFX_VECTOR& size, int32_t object_index);
// A tube along y from y0 to y1 of the given radius and number of sides (3 to
// 64): two rings of vertices joined by 2 x sides triangles, no caps.
HFM_RIGID_DATA hfm_gen_tube(const char* name, float radius, float y0, float y1, uint32_t sides, int32_t object_index);
