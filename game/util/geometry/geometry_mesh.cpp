#include "game/util/geometry/geometry_mesh.h"

#include <cmath>
#include <vector>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/hf_include/dynamic_array.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

struct SHADOW_EDGE {
  uint16_t a;  // start vertex, as the edge runs in its lit triangle
  uint16_t b;  // end vertex
};

POINT_3D sub(const POINT_3D& a, const POINT_3D& b) { return POINT_3D{a.x - b.x, a.y - b.y, a.z - b.z}; }

// Checks a part before anything is copied: its indices must name its own
// vertices, and the index array must exist when there are triangles.
bool part_is_sound(const GEOMETRY_MODEL_PART& part) {
  const uint32_t vertex_total = part.vertex_count();
  const uint32_t triangle_total = part.triangle_count();
  if (vertex_total > GEOMETRY_MESH_MAX_VERTICES) return false;
  if (triangle_total == 0) return true;
  const uint16_t* indices = part.triangle_indices();
  if (!indices) return false;
  for (uint32_t i = 0; i < triangle_total * 3; ++i) {
    if (indices[i] >= vertex_total) return false;
  }
  return true;
}

}  // namespace

bool GEOMETRY_MESH::allocate(uint32_t vertex_total, uint32_t triangle_total) {
  release();
  if (vertex_total) {
    vertices = HF_NEW_ARRAY(GEOMETRY_VERTEX, vertex_total);
    if (!vertices) return false;
  }
  if (triangle_total) {
    triangles = HF_NEW_ARRAY(GEOMETRY_TRIANGLE, triangle_total);
    if (!triangles) {
      release();
      return false;
    }
  }
  vertex_count = vertex_total;
  triangle_count = triangle_total;
  return true;
}

void GEOMETRY_MESH::release() {
  HF_DELETE_ARRAY(vertices);
  HF_DELETE_ARRAY(triangles);
  vertices = nullptr;
  triangles = nullptr;
  vertex_count = 0;
  triangle_count = 0;
  welded = 0;
  flattened = 0;
}

bool GEOMETRY_MESH::from_part(const GEOMETRY_MODEL_PART& part) {
  const GEOMETRY_MODEL_PART* parts[1] = {&part};
  return merge_parts(parts, 1, 0, nullptr);
}

bool GEOMETRY_MESH::merge_parts(const GEOMETRY_MODEL_PART* const* parts, uint32_t part_count, int32_t yaw,
                                const uint8_t* selection) {
  release();
  if (!parts && part_count) return false;
  if (yaw != 0 && !trig_sine_table) return false;
  uint64_t vertex_total = 0;
  uint64_t triangle_total = 0;
  for (uint32_t p = 0; p < part_count; ++p) {
    if (selection && selection[p] != 1) continue;
    if (!parts[p] || !part_is_sound(*parts[p])) return false;
    vertex_total += parts[p]->vertex_count();
    triangle_total += parts[p]->triangle_count();
  }
  if (vertex_total > GEOMETRY_MESH_MAX_VERTICES || triangle_total > 0xFFFFFFFFu / 3) return false;
  if (!allocate(static_cast<uint32_t>(vertex_total), static_cast<uint32_t>(triangle_total))) return false;

  // Yaw 0 copies exactly (no multiplication by the table's cos 0 = 1).
  const float s = yaw != 0 ? angle_sine(yaw) : 0.0f;
  const float c = yaw != 0 ? angle_cosine(yaw) : 1.0f;
  uint32_t vertex_base = 0;
  uint32_t triangle_base = 0;
  for (uint32_t p = 0; p < part_count; ++p) {
    if (selection && selection[p] != 1) continue;
    const GEOMETRY_MODEL_PART& part = *parts[p];
    const uint32_t nv = part.vertex_count();
    for (uint32_t i = 0; i < nv; ++i) {
      GEOMETRY_VERTEX& v = vertices[vertex_base + i];
      part.vertex(i, v);
      if (yaw != 0) {
        const POINT_3D pos = v.position;
        v.position.x = pos.x * c + pos.z * s;
        v.position.z = pos.z * c - pos.x * s;
        const POINT_3D n = v.normal;
        v.normal.x = n.x * c + n.z * s;
        v.normal.z = n.z * c - n.x * s;
      }
    }
    const uint32_t nt = part.triangle_count();
    const uint16_t* indices = part.triangle_indices();
    for (uint32_t t = 0; t < nt; ++t) {
      for (int32_t k = 0; k < 3; ++k) {
        triangles[triangle_base + t].index[k] = static_cast<uint16_t>(indices[t * 3 + k] + vertex_base);
      }
    }
    vertex_base += nv;
    triangle_base += nt;
  }
  return true;
}

bool GEOMETRY_MESH::from_arrays(const float* positions, uint32_t position_count, const uint16_t* indices,
                                uint32_t index_count) {
  release();
  const uint32_t triangle_total = index_count / 3;
  if (position_count > GEOMETRY_MESH_MAX_VERTICES) return false;
  if ((position_count && !positions) || (triangle_total && !indices)) return false;
  for (uint32_t i = 0; i < triangle_total * 3; ++i) {
    if (indices[i] >= position_count) return false;
  }
  if (!allocate(position_count, triangle_total)) return false;
  for (uint32_t i = 0; i < position_count; ++i) {
    vertices[i].position = POINT_3D{positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
  }
  for (uint32_t t = 0; t < triangle_total; ++t) {
    for (int32_t k = 0; k < 3; ++k) triangles[t].index[k] = indices[t * 3 + k];
  }
  return true;
}

void GEOMETRY_MESH::weld(float tolerance) {
  // Each vertex in order either joins the earliest kept vertex it is close
  // to or is kept itself. This is the same as comparing every kept vertex
  // with all later ones and removing the close ones in place, without
  // shifting the arrays once per removal.
  std::vector<uint32_t> remap(vertex_count);
  uint32_t kept = 0;
  for (uint32_t j = 0; j < vertex_count; ++j) {
    const POINT_3D p = vertices[j].position;
    uint32_t target = kept;
    for (uint32_t s = 0; s < kept; ++s) {
      const POINT_3D& q = vertices[s].position;
      if (std::fabs(p.x - q.x) < tolerance && std::fabs(p.y - q.y) < tolerance &&
          std::fabs(p.z - q.z) < tolerance) {
        target = s;
        break;
      }
    }
    if (target == kept) {
      if (kept != j) vertices[kept] = vertices[j];
      ++kept;
    }
    remap[j] = target;
  }
  for (uint32_t t = 0; t < triangle_count; ++t) {
    for (int32_t k = 0; k < 3; ++k) {
      uint16_t& index = triangles[t].index[k];
      if (index < remap.size()) index = static_cast<uint16_t>(remap[index]);  // a bad index stays as it was
    }
  }
  vertex_count = kept;
  welded = 1;
}

void GEOMETRY_MESH::remove_degenerate() {
  for (uint32_t t = triangle_count; t > 0; --t) {
    const GEOMETRY_TRIANGLE& tri = triangles[t - 1];
    if (tri.index[0] == tri.index[1] || tri.index[1] == tri.index[2] || tri.index[2] == tri.index[0]) {
      triangles[t - 1] = triangles[triangle_count - 1];
      --triangle_count;
    }
  }
}

bool GEOMETRY_MESH::flatten(const POINT_3D& direction, float amount) {
  const float length =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  if (!(length > 0.0f)) return false;
  const POINT_3D d{direction.x / length, direction.y / length, direction.z / length};
  if (d.y == 0.0f) return false;
  for (uint32_t i = 0; i < vertex_count; ++i) {
    POINT_3D& p = vertices[i].position;
    const float k = amount * (-p.y / d.y);
    p.x += d.x * k;
    p.y += d.y * k;
    p.z += d.z * k;
  }
  flattened = 1;
  return true;
}

bool GEOMETRY_MESH::bounding_box(POINT_3D& minimum, POINT_3D& maximum) const {
  if (vertex_count == 0) {
    minimum = maximum = POINT_3D{};
    return false;
  }
  minimum = maximum = vertices[0].position;
  for (uint32_t i = 1; i < vertex_count; ++i) {
    const POINT_3D& p = vertices[i].position;
    if (p.x < minimum.x) minimum.x = p.x;
    if (p.y < minimum.y) minimum.y = p.y;
    if (p.z < minimum.z) minimum.z = p.z;
    if (p.x > maximum.x) maximum.x = p.x;
    if (p.y > maximum.y) maximum.y = p.y;
    if (p.z > maximum.z) maximum.z = p.z;
  }
  return true;
}

bool build_shadow_volume(GEOMETRY_MESH& output, const GEOMETRY_MESH& mesh, const POINT_3D& light,
                         float length) {
  if (&output == &mesh) return false;
  output.release();

  // Work lists kept between calls (their room stays), emptied on every exit.
  static DYNAMIC_ARRAY<uint32_t> lit;           // lit triangle numbers
  static DYNAMIC_ARRAY<SHADOW_EDGE> edges;      // silhouette edges not yet in a loop
  static DYNAMIC_ARRAY<uint32_t> loop_lengths;  // edges per loop, in loop order
  struct EMPTY_ON_EXIT {
    ~EMPTY_ON_EXIT() {
      lit.clear();
      edges.clear();
      loop_lengths.clear();
    }
  } empty_on_exit;

  // The public fields may have been filled by hand: no index may leave the
  // vertex array.
  for (uint32_t t = 0; t < mesh.triangle_count; ++t) {
    for (int32_t k = 0; k < 3; ++k) {
      if (mesh.triangles[t].index[k] >= mesh.vertex_count) return false;
    }
  }

  // 1. Lit triangles: the face normal points against the light.
  for (uint32_t t = 0; t < mesh.triangle_count; ++t) {
    const GEOMETRY_TRIANGLE& tri = mesh.triangles[t];
    const POINT_3D a = mesh.vertices[tri.index[0]].position;
    const POINT_3D ab = sub(mesh.vertices[tri.index[1]].position, a);
    const POINT_3D ac = sub(mesh.vertices[tri.index[2]].position, a);
    POINT_3D n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
    const float n_length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (n_length > 0.0f) n = POINT_3D{n.x / n_length, n.y / n_length, n.z / n_length};
    if (n.x * light.x + n.y * light.y + n.z * light.z < 0.0f) lit.append(t);
  }

  // 2. Silhouette: an edge met twice (either way round) lies inside the lit
  // region and cancels.
  for (uint32_t i = 0; i < lit.count(); ++i) {
    const GEOMETRY_TRIANGLE& tri = mesh.triangles[lit[i]];
    for (int32_t k = 0; k < 3; ++k) {
      const uint16_t a = tri.index[k];
      const uint16_t b = tri.index[(k + 1) % 3];
      uint32_t e = 0;
      while (e < edges.count() &&
             !((edges[e].a == a && edges[e].b == b) || (edges[e].a == b && edges[e].b == a))) {
        ++e;
      }
      if (e < edges.count()) {
        edges.remove_swap(e);
      } else {
        edges.append(SHADOW_EDGE{a, b});
      }
    }
  }

  // 3. Loops, chained end to start; every step takes one edge off the list.
  const uint32_t silhouette_count = edges.count();
  SHADOW_EDGE* loops = nullptr;
  if (silhouette_count) {
    loops = HF_NEW_ARRAY(SHADOW_EDGE, silhouette_count);
    if (!loops) return false;
  }
  uint32_t placed = 0;
  while (edges.count()) {
    uint32_t loop_length = 1;
    loops[placed++] = edges[0];
    edges.remove_swap(0);
    for (;;) {
      const uint16_t end = loops[placed - 1].b;
      uint32_t e = 0;
      while (e < edges.count() && edges[e].a != end) ++e;
      if (e == edges.count()) break;
      loops[placed++] = edges[e];
      edges.remove_swap(e);
      ++loop_length;
    }
    loop_lengths.append(loop_length);
  }

  // 4. Counts: 2n + 2 vertices and 2n triangles per loop of n edges, and
  // the mesh itself as the cap when it was flattened.
  uint64_t vertex_total = 0;
  uint64_t triangle_total = 0;
  for (uint32_t l = 0; l < loop_lengths.count(); ++l) {
    vertex_total += 2ull * loop_lengths[l] + 2;
    triangle_total += 2ull * loop_lengths[l];
  }
  const uint32_t side_vertices = static_cast<uint32_t>(vertex_total);
  if (mesh.flattened) {
    vertex_total += mesh.vertex_count;
    triangle_total += lit.count();
  }
  if (vertex_total > GEOMETRY_MESH_MAX_VERTICES) {
    HF_DELETE_ARRAY(loops);
    return false;
  }
  GEOMETRY_VERTEX* out_vertices = nullptr;
  GEOMETRY_TRIANGLE* out_triangles = nullptr;
  if (vertex_total) {
    out_vertices = HF_NEW_ARRAY(GEOMETRY_VERTEX, static_cast<size_t>(vertex_total));
    out_triangles =
        triangle_total ? HF_NEW_ARRAY(GEOMETRY_TRIANGLE, static_cast<size_t>(triangle_total)) : nullptr;
    if (!out_vertices || (triangle_total && !out_triangles)) {
      HF_DELETE_ARRAY(out_vertices);
      HF_DELETE_ARRAY(out_triangles);
      HF_DELETE_ARRAY(loops);
      return false;
    }
  }

  // 5. Sides: a pair per loop vertex (on the mesh, and swept by length along
  // the light), two triangles between consecutive pairs.
  const POINT_3D away{-light.x, -light.y, -light.z};
  uint32_t o = 0;
  uint32_t t = 0;
  auto emit_pair = [&](uint16_t index) {
    const GEOMETRY_VERTEX& v = mesh.vertices[index];
    out_vertices[o] = v;
    out_vertices[o].normal = away;
    out_vertices[o + 1] = v;
    out_vertices[o + 1].position = POINT_3D{v.position.x + length * light.x, v.position.y + length * light.y,
                                            v.position.z + length * light.z};
    out_vertices[o + 1].normal = light;
  };
  auto add_triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    GEOMETRY_TRIANGLE& tri = out_triangles[t++];
    tri.index[0] = static_cast<uint16_t>(a);
    tri.index[1] = static_cast<uint16_t>(b);
    tri.index[2] = static_cast<uint16_t>(c);
  };
  uint32_t first = 0;
  for (uint32_t l = 0; l < loop_lengths.count(); ++l) {
    for (uint32_t e = 0; e < loop_lengths[l]; ++e) {
      emit_pair(loops[first + e].a);
      add_triangle(o + 2, o, o + 3);
      add_triangle(o, o + 1, o + 3);
      o += 2;
    }
    emit_pair(loops[first + loop_lengths[l] - 1].b);  // the pair that closes the loop
    o += 2;
    first += loop_lengths[l];
  }
  HF_DELETE_ARRAY(loops);

  // 6. Cap: the flattened mesh's vertices unchanged and its lit triangles.
  if (mesh.flattened) {
    for (uint32_t i = 0; i < mesh.vertex_count; ++i) out_vertices[side_vertices + i] = mesh.vertices[i];
    for (uint32_t i = 0; i < lit.count(); ++i) {
      for (int32_t k = 0; k < 3; ++k) {
        out_triangles[t].index[k] = static_cast<uint16_t>(mesh.triangles[lit[i]].index[k] + side_vertices);
      }
      ++t;
    }
  }

  output.vertices = out_vertices;
  output.triangles = out_triangles;
  output.vertex_count = static_cast<uint32_t>(vertex_total);
  output.triangle_count = static_cast<uint32_t>(triangle_total);
  return true;
}

void rotate_triangle_canonical(uint16_t& p, uint16_t& q, uint16_t& r, const POINT_3D& pp, const POINT_3D& qq,
                               const POINT_3D& rr) {
  // 0, 1 or 2: the strictly smallest of the three; -1 when none is.
  auto smallest = [](float a, float b, float c) -> int32_t {
    if (a < b && a < c) return 0;
    if (b < a && b < c) return 1;
    if (c < a && c < b) return 2;
    return -1;
  };
  int32_t first = smallest(pp.x, qq.x, rr.x);
  if (first < 0) first = smallest(pp.y, qq.y, rr.y);
  if (first < 0) first = smallest(pp.z, qq.z, rr.z);
  const uint16_t a = p;
  const uint16_t b = q;
  const uint16_t c = r;
  if (first == 1) {
    p = b;
    q = c;
    r = a;
  } else if (first == 2) {
    p = c;
    q = a;
    r = b;
  }
}

bool point_in_polygon_2d(const POINT_2D& point, const POINT_ARRAY& polygon) {
  const uint32_t n = polygon.count();
  bool inside = false;
  for (uint32_t i = 0; i < n; ++i) {
    if (edge_flips_parity(polygon[i], polygon[(i + 1) % n], point)) inside = !inside;
  }
  return inside;
}
