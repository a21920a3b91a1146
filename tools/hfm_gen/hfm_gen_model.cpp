#include "tools/hfm_gen/hfm_gen_model.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

template <class RECORD>
void write_mesh_chunk(HFM_GEN_BYTES& out, float version, uint32_t type, const std::vector<RECORD>& records,
                      bool selection_sets) {
  if (records.empty()) return;
  hfm_gen_begin_chunk(out, version, type);
  out.u32(static_cast<uint32_t>(records.size()));
  for (const RECORD& record : records) out.append(hfm_gen_record_bytes(record));
  if (selection_sets) out.u16(0);
  out.u32(0);  // translucent records at the end of the list
}

}  // namespace

std::vector<uint8_t> hfm_gen_record_bytes(const HFM_GEOMETRY_DATA& record) {
  static uint32_t serial = 0;
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("hfm_gen_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".bin");
  {
    OUTPUT_FILE file;
    if (!file.open(UNISTRING::construct_from_system_text(path.string().c_str()).chars(), false)) return {};
    record.write(file);
    file.close();
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(path);
  return bytes;
}

bool hfm_gen_model_bytes(const HFM_GEN_MODEL& model, std::vector<uint8_t>& out) {
  const float v = model.version;
  const bool geometry = !model.rigid_records.empty() || !model.flexi_records.empty() ||
                        !model.weighted_records.empty() || !model.bezier_records.empty() ||
                        !model.anim_mesh_records.empty();
  if (geometry && v != HFM_LOADER_VERSION) return false;
  HFM_GEN_BYTES bytes;
  hfm_gen_write_header(bytes, v, model.scene);
  for (const HFM_GEN_ANIMATION& animation : model.animations) {
    hfm_gen_begin_chunk(bytes, v, HFM_GEN_CHUNK_ANIMATION);
    hfm_gen_write_animation(bytes, v, animation);
  }
  if (!model.material_groups.empty()) {
    hfm_gen_begin_chunk(bytes, v, HFM_GEN_CHUNK_MATERIAL_GROUPS);
    bytes.s32(static_cast<int32_t>(model.material_groups.size()));
    for (const HFM_GEN_MATERIAL_GROUP& group : model.material_groups) hfm_gen_write_material_group(bytes, v, group);
  }
  write_mesh_chunk(bytes, v, HFM_GEN_CHUNK_RIGID, model.rigid_records, v >= 2.21f);
  write_mesh_chunk(bytes, v, HFM_GEN_CHUNK_FLEXI, model.flexi_records, false);
  write_mesh_chunk(bytes, v, HFM_GEN_CHUNK_WEIGHTED, model.weighted_records, false);
  write_mesh_chunk(bytes, v, HFM_GEN_CHUNK_BEZIER, model.bezier_records, false);
  write_mesh_chunk(bytes, v, HFM_GEN_CHUNK_ANIM_MESH, model.anim_mesh_records, false);
  if (!model.curves.empty()) {
    hfm_gen_begin_chunk(bytes, v, HFM_GEN_CHUNK_CURVES);
    bytes.u32(static_cast<uint32_t>(model.curves.size()));
    for (const HFM_GEN_CURVE& curve : model.curves) hfm_gen_write_curve(bytes, curve);
  }
  if (!model.pieces.empty()) {
    hfm_gen_begin_chunk(bytes, v, HFM_GEN_CHUNK_PIECES);
    bytes.u32(static_cast<uint32_t>(model.pieces.size()));
    for (const HFM_GEN_PIECE& piece : model.pieces) hfm_gen_write_piece(bytes, v, piece);
  }
  for (const HFM_GEN_CAMERA& camera : model.cameras) {
    hfm_gen_begin_chunk(bytes, v, HFM_GEN_CHUNK_CAMERA);
    hfm_gen_write_camera(bytes, v, camera);
  }
  if (!model.lights.empty()) {
    hfm_gen_begin_chunk(bytes, v, HFM_GEN_CHUNK_LIGHTS);
    bytes.s32(static_cast<int32_t>(model.lights.size()));
    for (const HFM_GEN_LIGHT& light : model.lights) hfm_gen_write_light(bytes, light);
  }
  if (!model.info_text.empty()) {
    hfm_gen_begin_chunk(bytes, v, HFM_GEN_CHUNK_INFO_TEXT);
    bytes.counted_text(model.info_text);
  }
  out = std::move(bytes.data);
  return true;
}

bool hfm_gen_write_model(const HFM_GEN_MODEL& model, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!hfm_gen_model_bytes(model, bytes)) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

namespace {

HFM_RIGID_DATA named_record(const char* name, int32_t object_index) {
  HFM_RIGID_DATA record;
  std::snprintf(record.name(), HFM_NAME_SIZE, "%s", name ? name : "");
  record.set_object_index(object_index);
  return record;
}

void add_vertex(HFM_RIGID_DATA& record, float x, float y, float z, float nx, float ny, float nz, float u, float v) {
  HFM_RIGID_VERTEX vertex;
  vertex.position[0] = x;
  vertex.position[1] = y;
  vertex.position[2] = z;
  vertex.normal[0] = nx;
  vertex.normal[1] = ny;
  vertex.normal[2] = nz;
  vertex.uv[0] = u;
  vertex.uv[1] = v;
  record.vertex_list().push_back(vertex);
}

void add_triangle(HFM_RIGID_DATA& record, uint32_t a, uint32_t b, uint32_t c) {
  HFM_TRIANGLE triangle;
  triangle.corner[0] = static_cast<uint16_t>(a);
  triangle.corner[1] = static_cast<uint16_t>(b);
  triangle.corner[2] = static_cast<uint16_t>(c);
  record.triangle_list().push_back(triangle);
}

}  // namespace

HFM_RIGID_DATA hfm_gen_box(const char* name, const GFX_VECTOR& centre, const GFX_VECTOR& size, int32_t object_index) {
  HFM_RIGID_DATA record = named_record(name, object_index);
  for (uint32_t corner = 0; corner < 8; ++corner) {
    const float sx = corner & 1 ? 0.5f : -0.5f, sy = corner & 2 ? 0.5f : -0.5f, sz = corner & 4 ? 0.5f : -0.5f;
    const float length = std::sqrt(3.0f);
    add_vertex(record, centre.x + sx * size.x, centre.y + sy * size.y, centre.z + sz * size.z, 2 * sx / length,
               2 * sy / length, 2 * sz / length, sx + 0.5f, sy + 0.5f);
  }
  // Two triangles per face, counter-clockwise seen from outside.
  const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& face : faces) {
    add_triangle(record, face[0], face[1], face[2]);
    add_triangle(record, face[0], face[2], face[3]);
  }
  return record;
}

HFM_RIGID_DATA hfm_gen_tube(const char* name, float radius, float y0, float y1, uint32_t sides, int32_t object_index) {
  HFM_RIGID_DATA record = named_record(name, object_index);
  if (sides < 3) sides = 3;
  if (sides > 64) sides = 64;
  const float turn = 6.2831853f / static_cast<float>(sides);
  for (uint32_t ring = 0; ring < 2; ++ring) {
    for (uint32_t i = 0; i < sides; ++i) {
      const float c = std::cos(turn * static_cast<float>(i)), s = std::sin(turn * static_cast<float>(i));
      add_vertex(record, radius * c, ring ? y1 : y0, radius * s, c, 0, s, static_cast<float>(i) / static_cast<float>(sides),
                 static_cast<float>(ring));
    }
  }
  for (uint32_t i = 0; i < sides; ++i) {
    const uint32_t next = (i + 1) % sides;
    add_triangle(record, i, sides + i, sides + next);
    add_triangle(record, i, sides + next, next);
  }
  return record;
}
