#include "tools/hfm_gen/hfm_gen_description.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Copies a rigid record's common fields and its vertices into another kind.
template <class RECORD>
void take_mesh(RECORD& record, const HFM_RIGID_DATA& source) {
  std::snprintf(record.name(), HFM_NAME_SIZE, "%s", source.name());
  record.set_material_index(source.material_index());
  record.triangle_list() = source.triangle_list();
  for (const HFM_RIGID_VERTEX& vertex : source.vertex_list()) {
    typename std::remove_reference_t<decltype(record.vertex_list())>::value_type copy;
    static_cast<HFM_RIGID_VERTEX&>(copy) = vertex;
    record.vertex_list().push_back(copy);
  }
}

struct PARSER {
  std::istringstream line;
  bool ok = true;

  template <class T>
  T read() {
    T value{};
    if (!(line >> value)) ok = false;
    return value;
  }
  GFX_VECTOR vector() {
    GFX_VECTOR v;
    v.x = read<float>();
    v.y = read<float>();
    v.z = read<float>();
    return v;
  }
  HFM_QUATERNION quaternion() {
    HFM_QUATERNION q;
    q.x = read<float>();
    q.y = read<float>();
    q.z = read<float>();
    q.w = read<float>();
    return q;
  }
  std::string rest() {
    std::string text;
    std::getline(line >> std::ws, text);
    return text;
  }
};

HFM_RIGID_DATA tube_of(PARSER& p, const std::string& name, int32_t node) {
  const int32_t material = p.read<int32_t>();
  const float radius = p.read<float>(), y0 = p.read<float>(), y1 = p.read<float>();
  const uint32_t sides = p.read<uint32_t>();
  HFM_RIGID_DATA record = hfm_gen_tube(name.c_str(), radius, y0, y1, sides, node);
  record.set_material_index(material);
  return record;
}

}  // namespace

bool hfm_gen_parse(const std::string& text, const std::string& folder, HFM_GEN_MODEL& model, std::string& error) {
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  HFM_GEN_ANIMATION* animation = nullptr;
  while (std::getline(lines, raw)) {
    ++number;
    const size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    PARSER p;
    p.line.str(raw);
    std::string word;
    if (!(p.line >> word)) continue;
    auto need_animation = [&]() -> HFM_GEN_ANIMATION& {
      if (!animation) {
        model.animations.emplace_back();
        animation = &model.animations.back();
      }
      return *animation;
    };
    auto node_at = [&](int32_t index) -> HFM_GEN_NODE* {
      HFM_GEN_ANIMATION& a = need_animation();
      if (index < 0 || static_cast<size_t>(index) >= a.nodes.size()) return nullptr;
      return &a.nodes[static_cast<size_t>(index)];
    };
    if (word == "version") {
      model.version = p.read<float>();
    } else if (word == "scene") {
      model.scene.start_time = p.read<float>();
      model.scene.end_time = p.read<float>();
    } else if (word == "keys") {
      float t;
      while (p.line >> t) need_animation().key_times.push_back(t);
    } else if (word == "node") {
      HFM_GEN_NODE node;
      node.name = p.read<std::string>();
      node.parent = p.read<int32_t>();
      node.offset = p.vector();
      need_animation().nodes.push_back(node);
    } else if (word == "rotation" || word == "position") {
      HFM_GEN_NODE* node = node_at(p.read<int32_t>());
      if (!node) p.ok = false;
      if (node && word == "rotation") node->rotations.push_back(p.quaternion());
      if (node && word == "position") node->positions.push_back(p.vector());
    } else if (word == "material") {
      HFM_GEN_MATERIAL_GROUP group;
      HFM_GEN_FRAME frame;
      frame.name = p.read<std::string>();
      std::string stored;
      if (p.line >> stored) {
        const std::string path = folder + "/" + p.read<std::string>();
        std::ifstream in(path, std::ios::binary);
        frame.stored_tga.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (stored != "stored" || frame.stored_tga.empty()) p.ok = false;
      }
      group.frames = {frame};
      model.material_groups.push_back(group);
    } else if (word == "box" || word == "bezier") {
      const std::string name = p.read<std::string>();
      const int32_t node = p.read<int32_t>(), material = p.read<int32_t>();
      const GFX_VECTOR centre = p.vector(), size = p.vector();
      HFM_RIGID_DATA box = hfm_gen_box(name.c_str(), centre, size, node);
      box.set_material_index(material);
      if (word == "box") {
        model.rigid_records.push_back(box);
      } else {
        HFM_BEZIER_DATA bezier;
        bezier.HFM_RIGID_DATA::assign(box);
        HFM_BEZIER_PATCH patch;
        for (int i = 0; i < 16; ++i) {
          patch.points[i][0] = centre.x + size.x * static_cast<float>(i % 4) / 3.0f;
          patch.points[i][2] = centre.z + size.z * static_cast<float>(i / 4) / 3.0f;
          patch.points[i][1] = centre.y;
        }
        bezier.patches().push_back(patch);
        model.bezier_records.push_back(bezier);
      }
    } else if (word == "tube") {
      const std::string name = p.read<std::string>();
      const int32_t node = p.read<int32_t>();
      model.rigid_records.push_back(tube_of(p, name, node));
    } else if (word == "flexi" || word == "weighted") {
      const std::string name = p.read<std::string>();
      const int32_t node0 = p.read<int32_t>(), node1 = p.read<int32_t>();
      HFM_RIGID_DATA tube = tube_of(p, name, node0);
      const size_t ring = tube.vertex_list().size() / 2;
      if (word == "flexi") {
        HFM_FLEXI_DATA flexi;
        take_mesh(flexi, tube);
        for (size_t i = 0; i < flexi.vertex_list().size(); ++i) flexi.vertex_list()[i].object_index = i < ring ? node0 : node1;
        model.flexi_records.push_back(flexi);
      } else {
        HFM_WEIGHTED_DATA weighted;
        std::snprintf(weighted.name(), HFM_NAME_SIZE, "%s", tube.name());
        weighted.set_material_index(tube.material_index());
        weighted.triangle_list() = tube.triangle_list();
        for (size_t i = 0; i < tube.vertex_list().size(); ++i) {
          HFM_WEIGHTED_VERTEX vertex;
          static_cast<HFM_RIGID_VERTEX&>(vertex) = tube.vertex_list()[i];
          vertex.first_object = node0;
          vertex.second_object = i < ring ? node0 : node1;
          vertex.weight = i < ring ? 1.0f : 0.5f;
          weighted.weighted_list().push_back(vertex);
        }
        model.weighted_records.push_back(weighted);
      }
    } else if (word == "morph") {
      // morph <name> <node> <material> <radius> <y0> <y1> <sides> <t1> <scale>: a tube whose
      // second key widens it by scale
      const std::string name = p.read<std::string>();
      const int32_t node = p.read<int32_t>();
      HFM_RIGID_DATA tube = tube_of(p, name, node);
      const float t1 = p.read<float>(), scale = p.read<float>();
      HFM_ANIM_MESH_DATA mesh;
      take_mesh(mesh, tube);
      mesh.set_object_index(node);
      mesh.set_keys({0.0f, t1}, {});
      for (HFM_ANIM_MESH_VERTEX& vertex : mesh.vertex_list()) {
        vertex.key_count = 2;
        vertex.key_positions = {vertex.position[0], vertex.position[1], vertex.position[2],
                                vertex.position[0] * scale, vertex.position[1], vertex.position[2] * scale};
        vertex.key_normals = {vertex.normal[0], vertex.normal[1], vertex.normal[2],
                              vertex.normal[0], vertex.normal[1], vertex.normal[2]};
      }
      model.anim_mesh_records.push_back(mesh);
    } else if (word == "camera") {
      HFM_GEN_CAMERA camera;
      camera.name = p.read<std::string>();
      camera.near_distance = p.read<float>();
      camera.far_distance = p.read<float>();
      model.cameras.push_back(camera);
    } else if (word == "camera_key") {
      if (model.cameras.empty()) p.ok = false;
      HFM_GEN_CAMERA_KEY key;
      key.time = p.read<float>();
      key.fov = p.read<float>();
      key.position = p.vector();
      key.rotation = p.quaternion();
      key.distance = p.read<float>();
      if (!model.cameras.empty()) model.cameras.back().keys.push_back(key);
    } else if (word == "light") {
      const std::string kind = p.read<std::string>();
      HFM_GEN_LIGHT light;
      light.type = kind == "point" ? 0 : kind == "spot" ? 1 : kind == "directional" ? 2 : -1;
      if (light.type < 0) p.ok = false;
      HFM_LIGHT_KEY key;
      for (float& c : key.colour) c = p.read<float>();
      key.range = p.read<float>();
      key.position = p.vector();
      key.direction = p.vector();
      key.attenuation[0] = 1.0f;
      key.theta = 0.5f;
      key.phi = 1.0f;
      key.diffuse_on = key.specular_on = key.ambient_on = 1;
      light.keys = {key};
      model.lights.push_back(light);
    } else if (word == "curve") {
      HFM_GEN_CURVE curve;
      curve.name = p.read<std::string>();
      std::string item;
      while (p.line >> item && item != "/") curve.degrees.push_back(static_cast<uint32_t>(std::stoul(item)));
      float x, y, z;
      while (p.line >> x >> y >> z) curve.points.push_back({x, y, z});
      model.curves.push_back(curve);
    } else if (word == "piece") {
      HFM_GEN_PIECE piece;
      piece.name = p.read<std::string>();
      piece.object_index = p.read<int32_t>();
      piece.material_index = p.read<int32_t>();
      piece.position = p.vector();
      const float size = p.read<float>();
      piece.positions = {{0, 0, 0}, {size, 0, 0}, {size, 0, size}, {0, 0, size}};
      piece.colours = {0xFF8040C0u};
      piece.triangles = {0, 1, 2, 0, 2, 3};
      piece.colour_indices = {0, 0, 0, 0, 0, 0};
      model.pieces.push_back(piece);
    } else if (word == "info") {
      model.info_text = p.rest();
    } else {
      p.ok = false;
    }
    if (!p.ok) {
      error = "line " + std::to_string(number) + ": cannot read \"" + raw + "\"";
      return false;
    }
  }
  return true;
}

bool hfm_gen_build(const std::string& description_path, const std::string& output_path, std::string& error) {
  std::ifstream in(description_path);
  if (!in) {
    error = "cannot read " + description_path;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t slash = description_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : description_path.substr(0, slash);
  HFM_GEN_MODEL model;
  if (!hfm_gen_parse(text, folder, model, error)) {
    error = description_path + ": " + error;
    return false;
  }
  if (!hfm_gen_write_model(model, output_path)) {
    error = "cannot write " + output_path + " (geometry needs version 3.23)";
    return false;
  }
  return true;
}
