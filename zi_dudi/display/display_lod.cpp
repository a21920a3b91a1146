#include "zi_dudi/display/display_lod.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_buffers.h"

namespace {

// The working records are kept by input vertex; the progressive order is a
// separate table (order, place), so that moving a vertex to the end of the
// active vertices is one swap of two places instead of a rename through
// every list. The output triangles are turned into places at the end.

struct LOD_NEIGHBOUR {
  uint16_t vertex;  // input vertex
  float priority;   // collapse priority of the edge, set at each pass start
};

struct LOD_VERTEX {
  float position[3];
  float normal[3];
  float flatness;  // mean (1 - |d.n|) over the neighbour entries, times the weight
  LOD_NEIGHBOUR neighbours[DISPLAY_LOD_MAX_NEIGHBOURS];
  uint16_t neighbour_count;
  uint16_t place;    // position in the progressive order
  uint8_t locked;    // never collapsed
  uint8_t skip;      // not collapsed in the current pass
  uint32_t version;  // bumped when the vertex's standing in the current choice changes
};

// An entry of the choice heap: a vertex's best edge as it stood when pushed.
struct LOD_CANDIDATE {
  float priority;
  uint16_t place;
  uint16_t entry;
  uint16_t vertex;
  uint32_t version;
};

// Lower precedence: smaller priority, then the later place.
bool candidate_below(const LOD_CANDIDATE& a, const LOD_CANDIDATE& b) {
  if (a.priority != b.priority) return a.priority < b.priority;
  return a.place > b.place;
}

// Every vertex pushed once per pass, once more for each move to a lower
// place (at most one per collapse) and for each edited list of a vertex
// still in the running (at most one per triangle removed in the pass).
constexpr uint32_t CANDIDATE_CAPACITY = 2 * DISPLAY_LOD_MAX_VERTICES + DISPLAY_LOD_MAX_TRIANGLES;

// Triangles are three 16-bit input vertices each, flat.
struct LOD_SCRATCH {
  LOD_VERTEX vertices[DISPLAY_LOD_MAX_VERTICES];
  uint16_t order[DISPLAY_LOD_MAX_VERTICES];  // input vertex at each place
  uint16_t active[DISPLAY_LOD_MAX_TRIANGLES * 3];
  uint16_t output[DISPLAY_LOD_MAX_OUTPUT_TRIANGLES * 3];
  uint16_t repointed[DISPLAY_LOD_MAX_TRIANGLES * 3];
  uint32_t level_starts[DISPLAY_LOD_MAX_OUTPUT_TRIANGLES];  // output length in triangles at each collapse
  uint32_t input_index[DISPLAY_LOD_MAX_TRIANGLES];          // input vertex of each place
  uint16_t sorted[DISPLAY_LOD_MAX_VERTICES];                // vertices by position, for the equal-position test
  LOD_CANDIDATE candidates[CANDIDATE_CAPACITY];
};

// Made on the first build and kept: too large for a thread's stack, and
// kept out of the tracked allocator so that it never reads as a leak of
// whichever mode built the first mesh.
LOD_SCRATCH* lod_scratch() {
  static std::unique_ptr<LOD_SCRATCH> scratch;
  if (!scratch) scratch.reset(new (std::nothrow) LOD_SCRATCH);
  return scratch.get();
}

struct VEC3 {
  float x, y, z;
};

VEC3 load3(const float* f) { return {f[0], f[1], f[2]}; }
VEC3 sub(const VEC3& a, const VEC3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const VEC3& a, const VEC3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VEC3 cross(const VEC3& a, const VEC3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The unit vector along a; a zero vector stays zero.
VEC3 unit(const VEC3& a) {
  const float length = std::sqrt(dot(a, a));
  if (!(length > 0.0f)) return {0.0f, 0.0f, 0.0f};
  return {a.x / length, a.y / length, a.z / length};
}

// Canonical bits of a coordinate for sorting: -0 and +0 alike.
uint32_t position_key(float f) {
  if (f == 0.0f) return 0;
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

class LOD_SIMPLIFIER {
 public:
  LOD_SIMPLIFIER(LOD_SCRATCH& scratch, const LOD_VERTEX_SOURCE& source, uint32_t vertex_count,
                 uint32_t triangle_count, const float* weights)
      : s_(scratch), source_(source), vertex_count_(vertex_count), triangle_count_(triangle_count), weights_(weights) {}

  bool run(const uint16_t* indices);
  uint32_t output_count() const { return output_count_; }
  uint32_t level_count() const { return level_count_; }

 private:
  LOD_VERTEX& v(uint32_t i) { return s_.vertices[i]; }
  VEC3 position(uint32_t i) { return load3(s_.vertices[i].position); }
  bool add_neighbour(uint32_t i, uint16_t neighbour);
  void remove_entry(LOD_VERTEX& vertex, uint32_t entry);
  // Removes the first entry naming neighbour, or every one; each removed
  // entry takes the last entry in its place.
  void remove_neighbour(LOD_VERTEX& vertex, uint16_t neighbour, bool every);
  void lock_if_short(LOD_VERTEX& vertex);
  // Each vertex keeps one entry per edge.
  void merge_neighbours();
  void lock_equal_positions();
  void make_normals();
  void make_flatness();
  void set_priorities(LOD_VERTEX& vertex);
  // A vertex in the running for this pass: pushes its best edge again with a new version.
  bool push_best(uint16_t vertex);
  bool pop_choice(LOD_CANDIDATE& choice);
  bool collapse(uint16_t u, uint16_t t);
  bool append_output(const uint16_t* triangle);

  LOD_SCRATCH& s_;
  const LOD_VERTEX_SOURCE& source_;
  uint32_t vertex_count_;
  uint32_t triangle_count_;
  const float* weights_;
  uint32_t active_vertices_ = 0;
  uint32_t active_count_ = 0;  // triangles of the active list
  uint32_t repointed_count_ = 0;
  uint32_t output_count_ = 0;
  uint32_t level_count_ = 0;
  uint32_t candidate_count_ = 0;
};

bool LOD_SIMPLIFIER::add_neighbour(uint32_t i, uint16_t neighbour) {
  LOD_VERTEX& vertex = v(i);
  if (vertex.neighbour_count >= DISPLAY_LOD_MAX_NEIGHBOURS) return false;
  vertex.neighbours[vertex.neighbour_count++] = {neighbour, 0.0f};
  return true;
}

void LOD_SIMPLIFIER::remove_entry(LOD_VERTEX& vertex, uint32_t entry) {
  vertex.neighbours[entry] = vertex.neighbours[vertex.neighbour_count - 1];
  --vertex.neighbour_count;
}

void LOD_SIMPLIFIER::remove_neighbour(LOD_VERTEX& vertex, uint16_t neighbour, bool every) {
  for (uint32_t e = 0; e < vertex.neighbour_count;) {
    if (vertex.neighbours[e].vertex == neighbour) {
      remove_entry(vertex, e);
      if (!every) return;
    } else {
      ++e;
    }
  }
}

void LOD_SIMPLIFIER::lock_if_short(LOD_VERTEX& vertex) {
  if (vertex.neighbour_count < 2) vertex.locked = vertex.skip = 1;
}

// Each entry takes away the next later one of the same neighbour; an edge
// met only once is an open edge and locks the vertex.
void LOD_SIMPLIFIER::merge_neighbours() {
  for (uint32_t i = 0; i < vertex_count_; ++i) {
    LOD_VERTEX& vertex = v(i);
    for (uint32_t e = 0; e < vertex.neighbour_count; ++e) {
      const uint16_t n = vertex.neighbours[e].vertex;
      uint32_t later = e + 1;
      while (later < vertex.neighbour_count && vertex.neighbours[later].vertex != n) ++later;
      if (later < vertex.neighbour_count) {
        remove_entry(vertex, later);
      } else {
        vertex.locked = 1;
      }
    }
    lock_if_short(vertex);
  }
}

// Seams: vertices at exactly the same place never move.
void LOD_SIMPLIFIER::lock_equal_positions() {
  uint16_t* sorted = s_.sorted;
  for (uint32_t i = 0; i < vertex_count_; ++i) sorted[i] = static_cast<uint16_t>(i);
  std::sort(sorted, sorted + vertex_count_, [this](uint16_t a, uint16_t b) {
    const float* pa = s_.vertices[a].position;
    const float* pb = s_.vertices[b].position;
    for (int k = 0; k < 3; ++k) {
      const uint32_t ka = position_key(pa[k]), kb = position_key(pb[k]);
      if (ka != kb) return ka < kb;
    }
    return a < b;
  });
  for (uint32_t i = 1; i < vertex_count_; ++i) {
    LOD_VERTEX& a = v(sorted[i - 1]);
    LOD_VERTEX& b = v(sorted[i]);
    if (a.position[0] == b.position[0] && a.position[1] == b.position[1] && a.position[2] == b.position[2]) {
      a.locked = b.locked = 1;
    }
  }
}

// Angle-weighted face normals when the source has none.
void LOD_SIMPLIFIER::make_normals() {
  for (uint32_t i = 0; i < vertex_count_; ++i) {
    float* n = v(i).normal;
    if (source_.normal_offset != 0) {
      std::memcpy(n, source_.data + size_t{i} * source_.stride + source_.normal_offset, 12);
    } else {
      n[0] = n[1] = n[2] = 0.0f;
    }
  }
  if (source_.normal_offset != 0) return;
  for (uint32_t t = 0; t < triangle_count_; ++t) {
    const uint16_t* corner = s_.active + 3 * t;
    const VEC3 p[3] = {position(corner[0]), position(corner[1]), position(corner[2])};
    const VEC3 face = unit(cross(sub(p[1], p[0]), sub(p[2], p[0])));
    for (int k = 0; k < 3; ++k) {
      const VEC3 a = unit(sub(p[(k + 1) % 3], p[k]));
      const VEC3 b = unit(sub(p[(k + 2) % 3], p[k]));
      const float angle = std::acos(std::clamp(dot(a, b), -1.0f, 1.0f));
      float* n = v(corner[k]).normal;
      n[0] += face.x * angle;
      n[1] += face.y * angle;
      n[2] += face.z * angle;
    }
  }
  for (uint32_t i = 0; i < vertex_count_; ++i) {
    float* n = v(i).normal;
    const VEC3 u = unit(load3(n));
    n[0] = u.x;
    n[1] = u.y;
    n[2] = u.z;
  }
}

void LOD_SIMPLIFIER::make_flatness() {
  for (uint32_t i = 0; i < vertex_count_; ++i) {
    LOD_VERTEX& vertex = v(i);
    vertex.flatness = 0.0f;
    if (vertex.locked || vertex.neighbour_count == 0) continue;
    const VEC3 p = position(i), n = load3(vertex.normal);
    float sum = 0.0f;
    for (uint32_t e = 0; e < vertex.neighbour_count; ++e) {
      const VEC3 d = unit(sub(position(vertex.neighbours[e].vertex), p));
      sum += 1.0f - std::fabs(dot(d, n));
    }
    vertex.flatness = sum / static_cast<float>(vertex.neighbour_count);
    if (weights_ != nullptr) vertex.flatness *= weights_[i];
  }
}

// Flat surroundings and short edges first; an edge listed twice (left by
// an earlier collapse) is never taken.
void LOD_SIMPLIFIER::set_priorities(LOD_VERTEX& vertex) {
  const VEC3 p = load3(vertex.position), n = load3(vertex.normal);
  for (uint32_t e = 0; e < vertex.neighbour_count; ++e) {
    LOD_NEIGHBOUR& entry = vertex.neighbours[e];
    entry.priority = 0.0f;
    bool repeated = false;
    for (uint32_t f = 0; f < vertex.neighbour_count && !repeated; ++f) {
      repeated = f != e && vertex.neighbours[f].vertex == entry.vertex;
    }
    if (repeated) continue;
    const VEC3 d = sub(position(entry.vertex), p);
    const float length = std::sqrt(dot(d, d));
    if (!(length > 0.0f)) continue;
    const VEC3 direction = {d.x / length, d.y / length, d.z / length};
    entry.priority = ((1.0f - std::fabs(dot(direction, n))) / length) * vertex.flatness;
  }
}

bool LOD_SIMPLIFIER::push_best(uint16_t i) {
  LOD_VERTEX& vertex = v(i);
  ++vertex.version;
  if (vertex.skip || vertex.neighbour_count == 0 || vertex.place >= active_vertices_) return true;
  float best = 0.0f;
  uint32_t best_entry = 0;
  for (uint32_t e = 0; e < vertex.neighbour_count; ++e) {
    if (vertex.neighbours[e].priority > best) {
      best = vertex.neighbours[e].priority;
      best_entry = e;
    }
  }
  if (!(best > 0.0f)) return true;
  if (candidate_count_ >= CANDIDATE_CAPACITY) return false;
  s_.candidates[candidate_count_++] = {best, vertex.place, static_cast<uint16_t>(best_entry), i, vertex.version};
  std::push_heap(s_.candidates, s_.candidates + candidate_count_, candidate_below);
  return true;
}

// The largest priority of a vertex still in the running; of equal ones the
// vertex at the earlier place, and its first such entry.
bool LOD_SIMPLIFIER::pop_choice(LOD_CANDIDATE& choice) {
  while (candidate_count_ > 0) {
    std::pop_heap(s_.candidates, s_.candidates + candidate_count_, candidate_below);
    choice = s_.candidates[--candidate_count_];
    const LOD_VERTEX& vertex = v(choice.vertex);
    if (vertex.version == choice.version && !vertex.skip && vertex.place < active_vertices_) return true;
  }
  return false;
}

bool LOD_SIMPLIFIER::append_output(const uint16_t* triangle) {
  if (output_count_ >= DISPLAY_LOD_MAX_OUTPUT_TRIANGLES) return false;
  std::memcpy(s_.output + 3 * output_count_, triangle, 6);
  ++output_count_;
  return true;
}

// Merges u into its neighbour t: u becomes the last active vertex, its
// triangles go to the output as they were, the two it shares with t vanish
// and the others are re-pointed to t. Earlier collapses append neighbours
// to t's list that may be there already, so a list can name u twice: t
// drops every entry for u and every neighbour of u turns every such entry
// into t, so that no list ever names a vertex that is gone (a collapse
// along such an entry would remove no triangle and fail the build).
bool LOD_SIMPLIFIER::collapse(uint16_t u, uint16_t t) {
  s_.level_starts[level_count_++] = output_count_;
  const uint32_t last_place = active_vertices_ - 1;
  const uint16_t m = s_.order[last_place];
  if (m != u) {
    const uint16_t u_place = v(u).place;
    s_.order[u_place] = m;
    s_.order[last_place] = u;
    v(m).place = u_place;
    v(u).place = static_cast<uint16_t>(last_place);
    if (!push_best(m)) return false;
  }
  const uint32_t before = active_count_ + repointed_count_;
  for (uint32_t i = 0; i < active_count_;) {
    uint16_t* slot = s_.active + 3 * i;
    if (slot[0] != u && slot[1] != u && slot[2] != u) {
      ++i;
      continue;
    }
    uint16_t triangle[3] = {slot[0], slot[1], slot[2]};
    if (!append_output(triangle)) return false;
    --active_count_;
    std::memcpy(slot, s_.active + 3 * active_count_, 6);
    if (triangle[0] == t || triangle[1] == t || triangle[2] == t) {
      for (uint16_t w : triangle) {
        if (w == u || w == t) continue;
        LOD_VERTEX& third = v(w);
        remove_neighbour(third, u, false);
        lock_if_short(third);
        if (!push_best(w)) return false;
        break;
      }
    } else {
      for (uint16_t& corner : triangle) {
        if (corner == u) corner = t;
      }
      std::memcpy(s_.repointed + 3 * repointed_count_++, triangle, 6);
    }
  }
  if (before - (active_count_ + repointed_count_) != 2) return false;
  LOD_VERTEX& from = v(u);
  LOD_VERTEX& to = v(t);
  remove_neighbour(from, t, false);
  lock_if_short(from);
  remove_neighbour(to, u, true);
  lock_if_short(to);
  to.skip = 1;
  for (uint32_t e = 0; e < from.neighbour_count; ++e) {
    const uint16_t w = from.neighbours[e].vertex;
    LOD_VERTEX& other = v(w);
    for (uint32_t f = 0; f < other.neighbour_count; ++f) {
      if (other.neighbours[f].vertex == u) other.neighbours[f].vertex = t;
    }
    if (!add_neighbour(t, w)) return false;
    other.skip = 1;
  }
  from.skip = 1;
  --active_vertices_;
  return true;
}

bool LOD_SIMPLIFIER::run(const uint16_t* indices) {
  // 1. The active triangles.
  if (triangle_count_ > 0) std::memcpy(s_.active, indices, size_t{triangle_count_} * 6);
  active_count_ = triangle_count_;
  // 2. Neighbours, duplicates included.
  for (uint32_t i = 0; i < vertex_count_; ++i) {
    LOD_VERTEX& vertex = v(i);
    vertex.neighbour_count = 0;
    vertex.locked = vertex.skip = 0;
    vertex.version = 0;
    vertex.place = static_cast<uint16_t>(i);
    s_.order[i] = static_cast<uint16_t>(i);
    std::memcpy(vertex.position, source_.data + size_t{i} * source_.stride, 12);
  }
  for (uint32_t t = 0; t < triangle_count_; ++t) {
    const uint16_t* c = s_.active + 3 * t;
    if (!add_neighbour(c[0], c[1]) || !add_neighbour(c[0], c[2]) || !add_neighbour(c[1], c[0]) ||
        !add_neighbour(c[1], c[2]) || !add_neighbour(c[2], c[0]) || !add_neighbour(c[2], c[1])) {
      return false;
    }
  }
  // 3. One entry per edge; open edges lock.
  merge_neighbours();
  // 4-6. Seams, normals, flatness.
  lock_equal_positions();
  make_normals();
  make_flatness();
  // 7. Passes while the last one re-pointed anything.
  active_vertices_ = vertex_count_;
  bool repointed_any = true;
  while (repointed_any) {
    repointed_count_ = 0;
    candidate_count_ = 0;
    for (uint32_t place = 0; place < active_vertices_; ++place) {
      LOD_VERTEX& vertex = v(s_.order[place]);
      vertex.skip = vertex.locked;
    }
    for (uint32_t place = 0; place < active_vertices_; ++place) {
      const uint16_t i = s_.order[place];
      LOD_VERTEX& vertex = v(i);
      if (vertex.skip || vertex.neighbour_count == 0) continue;
      set_priorities(vertex);
      if (!push_best(i)) return false;
    }
    LOD_CANDIDATE choice;
    while (pop_choice(choice)) {
      const uint16_t u = choice.vertex;
      if (!collapse(u, v(u).neighbours[choice.entry].vertex)) return false;
    }
    for (uint32_t i = 0; i < active_count_; ++i) {
      if (!append_output(s_.active + 3 * i)) return false;
    }
    for (uint32_t i = 0; i < repointed_count_; ++i) {
      if (!append_output(s_.repointed + 3 * i)) return false;
    }
    std::memcpy(s_.active + 3 * active_count_, s_.repointed, size_t{repointed_count_} * 6);
    active_count_ += repointed_count_;
    repointed_any = repointed_count_ > 0;
  }
  // 8. Levels, the vertex order and the output in places.
  if (level_count_ == 0) {
    s_.level_starts[0] = 0;
    level_count_ = 1;
  }
  for (uint32_t place = 0; place < vertex_count_; ++place) s_.input_index[place] = s_.order[place];
  for (uint32_t i = 0; i < output_count_ * 3; ++i) s_.output[i] = v(s_.output[i]).place;
  return true;
}

void copy_attribute(uint8_t* to, uint32_t to_offset, const uint8_t* from, uint32_t from_offset, size_t bytes) {
  if (to_offset != 0 && from_offset != 0) std::memcpy(to + to_offset, from + from_offset, bytes);
}

}  // namespace

VERTEX_FORMAT_CODE display_lod_vertex_code(const LOD_VERTEX_SOURCE& source, bool with_weight) {
  return VERTEX_FORMAT_CODE{{static_cast<uint8_t>((source.normal_offset != 0 ? 0x01 : 0) |
                                                  (source.colour_offset != 0 ? 0x04 : 0) |
                                                  (source.uv_offset != 0 ? 0x10 : 0)),
                             static_cast<uint8_t>(with_weight && source.blend_weight_offset != 0 ? 0x22 : 0x00), 0}};
}

void display_lod_copy_vertices(const LOD_VERTEX_SOURCE& source, const uint32_t* map, uint32_t count,
                               const VERTEX_LOCK& lock) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* from = source.data + size_t{map[i]} * source.stride;
    uint8_t* to = lock.vertices + size_t{i} * lock.stride;
    std::memcpy(to, from, 12);
    copy_attribute(to, lock.weights_offset, from, source.blend_weight_offset, 4);
    copy_attribute(to, lock.normal_offset, from, source.normal_offset, 12);
    copy_attribute(to, lock.colour_offset, from, source.colour_offset, 4);
    copy_attribute(to, lock.texture_offset, from, source.uv_offset, 8);
  }
}

bool display_lod_build(const LOD_VERTEX_SOURCE& source, uint32_t vertex_count, const uint16_t* indices,
                       uint32_t index_count, DISPLAY_LOD_BUILDER builder, void* result, bool flag_a, bool flag_b,
                       const float* weights) {
  const uint32_t triangle_count = index_count / 3;
  if (source.data == nullptr || builder == nullptr || vertex_count == 0 ||
      vertex_count > DISPLAY_LOD_MAX_VERTICES || triangle_count > DISPLAY_LOD_MAX_TRIANGLES ||
      (triangle_count > 0 && indices == nullptr)) {
    return false;
  }
  for (uint32_t i = 0; i < triangle_count * 3; ++i) {
    if (indices[i] >= vertex_count) return false;
  }
  LOD_SCRATCH* scratch = lod_scratch();
  if (scratch == nullptr) return false;
  LOD_SIMPLIFIER simplifier(*scratch, source, vertex_count, triangle_count, weights);
  if (!simplifier.run(indices)) return false;
  return builder(source, scratch->input_index, static_cast<uint16_t>(vertex_count), scratch->output,
                 simplifier.output_count() * 3, triangle_count, scratch->level_starts,
                 static_cast<uint16_t>(simplifier.level_count()), result, flag_a, flag_b);
}

bool display_lod_create_buffers(const LOD_VERTEX_SOURCE& source, const uint32_t* input_index, uint16_t vertex_count,
                                const uint16_t* indices, uint32_t index_count, uint32_t triangle_count,
                                const uint32_t* level_starts, uint16_t level_count, void* result, bool flag_a,
                                bool flag_b) {
  DISPLAY_LOD_MESH& mesh = *static_cast<DISPLAY_LOD_MESH*>(result);
  // 1. Levels beyond the wanted count go, with the indices only they draw.
  const uint16_t wanted = mesh.level_count;
  uint16_t levels = level_count;
  uint32_t kept = index_count;
  if (wanted != 0 && wanted < level_count) {
    levels = wanted;
    kept = std::min<uint32_t>(index_count, (level_starts[wanted - 1] + 2 + triangle_count) * 3 - 6u * wanted);
  }
  // 2-3. The vertices in their new order.
  const VERTEX_FORMAT_CODE code = display_lod_vertex_code(source, true);
  VERTEX_BUFFER* vertices = create_vertex_buffer(code, vertex_count, flag_a, 3, flag_b, false, flag_a ? 0 : 1);
  if (vertices == nullptr) return false;
  const VERTEX_LOCK& lock = vertices->lock_discard();
  if (lock.vertices == nullptr) {
    destroy_vertex_buffer(vertices);
    return false;
  }
  display_lod_copy_vertices(source, input_index, vertex_count, lock);
  vertices->unlock();
  // 4. The kept indices and the level starts in indices.
  INDEX_BUFFER* index_buffer = create_index_buffer(kept, flag_a, flag_b, 2);
  uint16_t* written = index_buffer != nullptr ? index_buffer->lock_discard() : nullptr;
  uint32_t* starts = written != nullptr ? HF_NEW_ARRAY(uint32_t, levels) : nullptr;
  if (starts == nullptr) {
    if (written != nullptr) index_buffer->unlock();
    destroy_index_buffer(index_buffer);
    destroy_vertex_buffer(vertices);
    return false;
  }
  std::memcpy(written, indices, size_t{kept} * 2);
  index_buffer->unlock();
  for (uint32_t k = 0; k < levels; ++k) starts[k] = level_starts[k] * 3;
  mesh.vertex_buffer = vertices;
  mesh.index_buffer = index_buffer;
  mesh.level_starts = starts;
  mesh.full_index_count = triangle_count * 3;
  mesh.vertex_count = vertex_count;
  mesh.level_count = levels;
  return true;
}

DISPLAY_LOD_MESH* display_lod_create_mesh(const LOD_VERTEX_SOURCE& source, uint32_t vertex_count,
                                          const uint16_t* indices, uint32_t index_count, uint16_t levels_wanted,
                                          bool flag_a, bool flag_b, const float* weights) {
  DISPLAY_LOD_MESH* mesh = HF_NEW(DISPLAY_LOD_MESH);
  if (mesh == nullptr) return nullptr;
  mesh->level_count = levels_wanted;
  if (!display_lod_build(source, vertex_count, indices, index_count, display_lod_create_buffers, mesh, flag_a, flag_b,
                         weights)) {
    HF_DELETE(mesh);
    return nullptr;
  }
  return mesh;
}

bool display_lod_draw(DISPLAY_LOD_MESH* mesh, uint16_t level) {
  if (mesh == nullptr || mesh->vertex_buffer == nullptr || mesh->index_buffer == nullptr ||
      level >= mesh->level_count) {
    return false;
  }
  return mesh->vertex_buffer->draw_indexed(0, mesh->vertex_count - level, mesh->index_buffer,
                                           mesh->level_starts[level], mesh->full_index_count - 6u * level, 0);
}

uint16_t display_lod_get_level_count(const DISPLAY_LOD_MESH* mesh) { return mesh != nullptr ? mesh->level_count : 0; }

void display_lod_destroy_mesh(DISPLAY_LOD_MESH* mesh) {
  if (mesh == nullptr) return;
  HF_DELETE_ARRAY(mesh->level_starts);
  destroy_index_buffer(mesh->index_buffer);
  destroy_vertex_buffer(mesh->vertex_buffer);
  HF_DELETE(mesh);
}

uint32_t display_lod_find_matching_vertex(const LOD_VERTEX_SOURCE& source, uint32_t compared, uint32_t i,
                                          uint32_t first, uint32_t end) {
  const auto floats_equal = [&](uint32_t a, uint32_t b, uint32_t offset, int count) {
    const uint8_t* pa = source.data + size_t{a} * source.stride + offset;
    const uint8_t* pb = source.data + size_t{b} * source.stride + offset;
    for (int k = 0; k < count; ++k) {
      float fa, fb;
      std::memcpy(&fa, pa + 4 * k, 4);
      std::memcpy(&fb, pb + 4 * k, 4);
      if (!(fa == fb)) return false;
    }
    return true;
  };
  for (uint32_t j = first; j < end; ++j) {
    if (!floats_equal(i, j, 0, 3)) continue;
    if ((compared & LOD_MATCH_NORMAL) != 0 && source.normal_offset != 0 &&
        !floats_equal(i, j, source.normal_offset, 3)) {
      continue;
    }
    if ((compared & LOD_MATCH_COLOUR) != 0 && source.colour_offset != 0 &&
        std::memcmp(source.data + size_t{i} * source.stride + source.colour_offset,
                    source.data + size_t{j} * source.stride + source.colour_offset, 4) != 0) {
      continue;
    }
    if ((compared & LOD_MATCH_UV) != 0 && source.uv_offset != 0 && !floats_equal(i, j, source.uv_offset, 2)) {
      continue;
    }
    return j;
  }
  return i;
}
