#include "zi_dudi/display/display_sprites.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"

namespace {

constexpr uint32_t SPRITE_INDEX_COUNT = 6 * SPRITE_QUAD_CAPACITY;
constexpr uint32_t RESTART_BELOW = 256;
constexpr uint32_t TRIANGLE_LIST = 3;
constexpr uint32_t SYSTEM_MEMORY_POOL = 2;

struct SPRITE_STATE {
  INDEX_BUFFER* indices = nullptr;
  STREAMING_VERTEX_BUFFER stream;
  uint8_t* write = nullptr;  // the first vertex of the open batch, null outside one
  uint32_t queued = 0;       // quads
  uint32_t capacity = 0;     // quads of the open batch
  TEXTURE* texture = nullptr;
  COLOUR colour{0, 0, 0, 0};
  uint32_t word = 0;
  GFX_VIEWPORT viewport{0, 0, 0, 0, 0.0f, 1.0f};
  GFX_MATRIX projection = display_identity_matrix();
  float x_scale = 1.0f, y_scale = 1.0f, x_offset = 0.0f, y_offset = 0.0f;
  SPRITE_RECT viewport_rect{0, 0, 640, 480};
  SPRITE_RECT clip{0, 0, 640, 480};
  std::vector<SPRITE_RECT> clip_stack;
};

SPRITE_STATE sprites;

VERTEX_FORMAT sprite_vertex_format() {
  VERTEX_FORMAT format{};
  format.fvf = SPRITE_VERTEX_FVF;
  format.stride = SPRITE_VERTEX_SIZE;
  format.code = VERTEX_FORMAT_CODE{{0x18, 0x40, 0x00}};  // two colours, one set, pre-transformed
  format.colour_offset = 16;
  format.texture_offset = 24;
  return format;
}

void write_vertex(uint8_t* at, float x, float y, float u, float v) {
  const float position[4] = {x, y, 1.0f, 1.0f};
  const uint32_t diffuse = sprites.colour.argb();
  const uint32_t specular = 0;
  const float uv[2] = {u, v};
  std::memcpy(at, position, sizeof position);
  std::memcpy(at + 16, &diffuse, 4);
  std::memcpy(at + 20, &specular, 4);
  std::memcpy(at + 24, uv, sizeof uv);
}

// The next quad's four vertices; null when no batch is open (after a flush
// whose lock failed, too).
uint8_t* next_quad() {
  if (sprites.write == nullptr) return nullptr;
  if (sprites.queued >= sprites.capacity) sprite_flush();
  if (sprites.write == nullptr) return nullptr;
  uint8_t* quad = sprites.write + sprites.queued * 4 * SPRITE_VERTEX_SIZE;
  ++sprites.queued;
  return quad;
}

// Opens a batch of request vertices at the stream's free part.
void open_batch(uint32_t request) {
  sprites.capacity = request / 4;
  sprites.queued = 0;
  uint32_t first = 0;
  VERTEX_LOCK& view = sprites.stream.lock(request, &first);
  sprites.write = view.vertices != nullptr ? view.vertices + first * SPRITE_VERTEX_SIZE : nullptr;
}

bool send_viewport(const GFX_VIEWPORT& viewport) {
  return display_device != nullptr && !gfx_failed(display_device->set_viewport(viewport));
}

// The polygon clipper: Sutherland-Hodgman on a ring of at most 12 vertices.
struct CLIP_VERTEX {
  float x, y, u, v;
};
constexpr int32_t CLIP_POOL = 12;

struct CLIP_RING {
  CLIP_VERTEX vertices[CLIP_POOL];
  int32_t count = 0;
};

enum : uint32_t { OUT_LEFT = 1, OUT_TOP = 2, OUT_RIGHT = 4, OUT_BOTTOM = 8 };

uint32_t outcode(const CLIP_VERTEX& p, float left, float top, float right, float bottom) {
  uint32_t code = p.x < left ? OUT_LEFT : p.x > right ? OUT_RIGHT : 0u;
  code |= p.y < top ? OUT_TOP : p.y > bottom ? OUT_BOTTOM : 0u;
  return code;
}

CLIP_VERTEX crossing(const CLIP_VERTEX& a, const CLIP_VERTEX& b, bool vertical_edge, float edge) {
  const float t = vertical_edge ? (edge - a.x) / (b.x - a.x) : (edge - a.y) / (b.y - a.y);
  CLIP_VERTEX c;
  c.x = vertical_edge ? edge : a.x + t * (b.x - a.x);
  c.y = vertical_edge ? a.y + t * (b.y - a.y) : edge;
  c.u = a.u + t * (b.u - a.u);
  c.v = a.v + t * (b.v - a.v);
  return c;
}

// One edge: the ring starts at the first inside vertex (after the crossing
// that enters it); false when nothing stays inside.
bool clip_edge(CLIP_RING& ring, uint32_t edge_bit, float edge) {
  const bool vertical = edge_bit == OUT_LEFT || edge_bit == OUT_RIGHT;
  const auto inside = [edge_bit, edge](const CLIP_VERTEX& p) {
    switch (edge_bit) {
      case OUT_LEFT: return !(p.x < edge);
      case OUT_TOP: return !(p.y < edge);
      case OUT_RIGHT: return !(p.x > edge);
      default: return !(p.y > edge);
    }
  };
  const int32_t m = ring.count;
  int32_t start = 0;
  while (start < m && !inside(ring.vertices[start])) ++start;
  if (start == m) return false;
  CLIP_RING out;
  const auto push = [&out](const CLIP_VERTEX& p) {
    if (out.count < CLIP_POOL) out.vertices[out.count++] = p;
  };
  const bool entered_first = start != 0;
  if (entered_first) push(crossing(ring.vertices[start - 1], ring.vertices[start], vertical, edge));
  for (int32_t j = 0; j < m; ++j) {
    const int32_t i = (start + j) % m;
    const int32_t n = (i + 1) % m;
    const CLIP_VERTEX& a = ring.vertices[i];
    const CLIP_VERTEX& b = ring.vertices[n];
    if (inside(a)) {
      push(a);
      if (!inside(b)) push(crossing(a, b, vertical, edge));
    } else if (inside(b) && !(n == start && entered_first)) {
      push(crossing(a, b, vertical, edge));
    }
  }
  ring = out;
  return true;
}

enum CLIP_RESULT { CLIP_NONE, CLIP_ALL, CLIP_SOME };

CLIP_RESULT clip_polygon(CLIP_RING& ring) {
  const float left = static_cast<float>(sprites.clip.x);
  const float top = static_cast<float>(sprites.clip.y);
  const float right = static_cast<float>(sprites.clip.x + sprites.clip.width);
  const float bottom = static_cast<float>(sprites.clip.y + sprites.clip.height);
  uint32_t any = 0, all = 0xF;
  for (int32_t i = 0; i < ring.count; ++i) {
    const uint32_t code = outcode(ring.vertices[i], left, top, right, bottom);
    any |= code;
    all &= code;
  }
  if (all != 0) return CLIP_ALL;
  if (any == 0) return CLIP_NONE;
  const struct {
    uint32_t bit;
    float edge;
  } edges[4] = {{OUT_LEFT, left}, {OUT_TOP, top}, {OUT_RIGHT, right}, {OUT_BOTTOM, bottom}};
  for (const auto& e : edges) {
    if ((any & e.bit) != 0 && !clip_edge(ring, e.bit, e.edge)) return CLIP_ALL;
  }
  return CLIP_SOME;
}

void to_pixels(CLIP_VERTEX& p) {
  p.x = p.x * sprites.x_scale + sprites.x_offset;
  p.y = p.y * sprites.y_scale + sprites.y_offset;
}

}  // namespace

bool sprite_initialise() {
  sprites.queued = 0;
  sprites.colour = COLOUR{0, 0, 0, 0};
  sprites.texture = nullptr;
  sprites.word = 0;
  return true;
}

bool sprite_acquire_device_objects() {
  sprites.indices = create_index_buffer(SPRITE_INDEX_COUNT, false, true, SYSTEM_MEMORY_POOL);
  if (sprites.indices == nullptr) return false;
  uint16_t* indices = sprites.indices->lock_discard();
  bool ok = indices != nullptr;
  if (ok) {
    for (uint32_t k = 0; k < SPRITE_QUAD_CAPACITY; ++k) {
      const uint16_t base = static_cast<uint16_t>(4 * k);
      const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                static_cast<uint16_t>(base + 3)};
      std::memcpy(indices + 6 * k, quad, sizeof quad);
    }
    ok = sprites.indices->unlock();
  }
  if (ok) ok = sprites.stream.create_with_format(sprite_vertex_format(), SPRITE_STREAM_VERTICES, TRIANGLE_LIST);
  sprites.write = nullptr;
  if (!ok) {
    destroy_index_buffer(sprites.indices);
    sprites.indices = nullptr;
    sprites.stream.release();
  }
  return ok;
}

void sprite_release_device_objects() {
  sprites.texture = nullptr;
  sprites.write = nullptr;
  destroy_index_buffer(sprites.indices);
  sprites.indices = nullptr;
  sprites.stream.release();
}

void sprite_forget_texture() { sprites.texture = nullptr; }

bool sprite_begin() {
  // 1.
  bool ok = send_viewport(sprites.viewport);
  ok = display_reset_world_matrix() && ok;
  ok = display_reset_view_matrix() && ok;
  ok = display_set_projection_matrix(sprites.projection) && ok;
  // 2.
  if (ok && display_get_stage_state(0).texture != sprites.texture) {
    ok = display_set_texture(nullptr, 1) && display_set_texture(sprites.texture, 0);
  }
  // 3.
  if (ok && display_get_render_state_word() != sprites.word) ok = display_set_render_state_word(&sprites.word);
  // 4.
  if (ok && sprites.indices != nullptr) {
    const uint32_t free = sprites.stream.free_vertices();
    open_batch(free < RESTART_BELOW ? SPRITE_STREAM_VERTICES : free);
    if (sprites.write != nullptr) return true;
  }
  // 5.
  sprites.write = nullptr;
  display_send_perspective();
  return false;
}

void sprite_end() {
  sprite_flush();
  sprites.stream.unlock();
  sprites.stream.cursor = sprites.stream.capacity;
  sprites.write = nullptr;
  send_viewport(display_get_viewport());
  display_send_perspective();
}

void sprite_flush() {
  // 1.
  if (sprites.queued == 0) return;
  // 2.
  sprites.stream.unlock();
  sprites.stream.set_count(sprites.queued * 4);
  sprites.stream.draw_indexed(sprites.indices, 0, sprites.queued * 6);
  // 3.
  const uint32_t free = sprites.stream.free_vertices();
  open_batch(free < RESTART_BELOW ? SPRITE_STREAM_VERTICES : free - 4);
}

bool sprite_set_texture(TEXTURE* texture) {
  if (texture == sprites.texture) return true;
  sprite_flush();
  if (display_get_stage_state(1).texture != nullptr && !display_set_texture(nullptr, 1)) return false;
  sprites.texture = texture;
  return display_set_texture(texture, 0);
}

TEXTURE* sprite_get_texture() { return sprites.texture; }

bool sprite_set_colour(const COLOUR& colour) {
  sprites.colour = colour;
  return true;
}

const COLOUR& sprite_get_colour() { return sprites.colour; }

bool sprite_set_render_options(bool alpha, bool bilinear, bool clamp) {
  const uint32_t word = 0x800u | (clamp ? 0x200u : 0u) | (bilinear ? 0x100u : 0u) | (alpha ? 0x60u : 0u);
  if (word == sprites.word) return true;
  sprite_flush();
  sprites.word = word;
  return display_set_render_state_word(&sprites.word);
}

void sprite_get_render_options(bool* alpha, bool* bilinear, bool* clamp) {
  *alpha = (sprites.word & 0x60u) != 0;
  *bilinear = (sprites.word & 0x100u) != 0;
  *clamp = (sprites.word & 0x200u) != 0;
}

bool sprite_set_viewport(const SPRITE_RECT* rectangle, const GFX_VIEWPORT* viewport) {
  // 1.
  if (viewport != nullptr) {
    sprites.viewport.x = viewport->x;
    sprites.viewport.y = viewport->y;
    sprites.viewport.width = viewport->width;
    sprites.viewport.height = viewport->height;
  } else {
    sprites.viewport = display_get_full_screen_viewport();
  }
  // 2.
  sprites.clip_stack.clear();
  const auto vx = static_cast<float>(sprites.viewport.x);
  const auto vy = static_cast<float>(sprites.viewport.y);
  const auto vw = static_cast<float>(sprites.viewport.width);
  const auto vh = static_cast<float>(sprites.viewport.height);
  GFX_MATRIX& p = sprites.projection;
  SPRITE_RECT pushed;
  if (rectangle == nullptr) {
    // 3.
    p.m[0][0] = 0.003125f;
    p.m[1][1] = -0.004166667f;
    p.m[3][0] = -1.0f;
    p.m[3][1] = 1.0f;
    sprites.x_scale = vw * 0.0015625f;
    sprites.y_scale = vh * 0.0020833334f;
    sprites.x_offset = vx * sprites.x_scale;
    sprites.y_offset = vy * sprites.y_scale;
    pushed = SPRITE_RECT{0, 0, 640, 480};
  } else {
    // 4.
    const auto x = static_cast<float>(rectangle->x);
    const auto y = static_cast<float>(rectangle->y);
    const auto w = static_cast<float>(rectangle->width);
    const auto h = static_cast<float>(rectangle->height);
    p.m[0][0] = 2.0f / w;
    p.m[1][1] = -2.0f / h;
    p.m[3][0] = -1.0f - x / w;
    p.m[3][1] = y / h + 1.0f;
    sprites.x_scale = vw / w;
    sprites.y_scale = vh / h;
    sprites.x_offset = (vx - x) * sprites.x_scale;
    sprites.y_offset = (vy - y) * sprites.y_scale;
    pushed = *rectangle;
  }
  // 5.
  sprites.viewport_rect = pushed;
  sprites.clip_stack.push_back(pushed);
  sprites.clip = pushed;
  return true;
}

void sprite_get_viewport(SPRITE_RECT* out) {
  const GFX_MATRIX& p = sprites.projection;
  out->x = static_cast<int32_t>(std::lround(-(p.m[3][0] + 1.0f) * 2.0f / p.m[0][0]));
  out->y = static_cast<int32_t>(std::lround((p.m[3][1] - 1.0f) * (-2.0f / p.m[1][1])));
  out->width = static_cast<int32_t>(std::lround(2.0f / p.m[0][0]));
  out->height = static_cast<int32_t>(std::lround(-2.0f / p.m[1][1]));
}

void sprite_get_device_viewport(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) {
  *x = sprites.viewport.x;
  *y = sprites.viewport.y;
  *width = sprites.viewport.width;
  *height = sprites.viewport.height;
}

void sprite_push_clip_rect(const SPRITE_RECT& r) {
  const SPRITE_RECT c = sprites.clip;
  sprites.clip_stack.push_back(c);
  const int64_t x = std::max<int64_t>(r.x, c.x);
  const int64_t y = std::max<int64_t>(r.y, c.y);
  const int64_t right = std::min<int64_t>(int64_t{r.x} + r.width, int64_t{c.x} + c.width);
  const int64_t bottom = std::min<int64_t>(int64_t{r.y} + r.height, int64_t{c.y} + c.height);
  sprites.clip = SPRITE_RECT{static_cast<int32_t>(x), static_cast<int32_t>(y),
                             static_cast<int32_t>(right > x ? right - x : 0),
                             static_cast<int32_t>(bottom > y ? bottom - y : 0)};
}

void sprite_pop_clip_rect() {
  if (sprites.clip_stack.empty()) {
    sprites.clip = sprites.viewport_rect;
    return;
  }
  sprites.clip = sprites.clip_stack.back();
  sprites.clip_stack.pop_back();
}

const SPRITE_RECT& sprite_get_clip_rect() { return sprites.clip; }

bool sprite_emit_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub, float vb) {
  // 1, 2.
  uint8_t* quad = next_quad();
  if (quad == nullptr) return false;
  // 3.
  float texel_x = 0.0f, texel_y = 0.0f;
  display_get_texel_offsets_2d(&texel_x, &texel_y);
  const float px0 = static_cast<float>(x0) * sprites.x_scale + sprites.x_offset + texel_x;
  const float py0 = static_cast<float>(y0) * sprites.y_scale + sprites.y_offset + texel_y;
  const float px1 = static_cast<float>(x1) * sprites.x_scale + sprites.x_offset + texel_x;
  const float py1 = static_cast<float>(y1) * sprites.y_scale + sprites.y_offset + texel_y;
  // 4.
  write_vertex(quad, px0, py0, ua, va);
  write_vertex(quad + SPRITE_VERTEX_SIZE, px1, py0, ub, va);
  write_vertex(quad + 2 * SPRITE_VERTEX_SIZE, px0, py1, ua, vb);
  write_vertex(quad + 3 * SPRITE_VERTEX_SIZE, px1, py1, ub, vb);
  return true;
}

bool sprite_draw_clipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub, float vb) {
  const SPRITE_RECT& c = sprites.clip;
  const int64_t right = int64_t{c.x} + c.width;
  const int64_t bottom = int64_t{c.y} + c.height;
  // 1.
  if (!(x1 > c.x && x0 < right && y1 > c.y && y0 < bottom)) return false;
  // 2.
  if (x0 < c.x) {
    ua = ua + (ub - ua) * static_cast<float>(int64_t{c.x} - x0) / static_cast<float>(int64_t{x1} - x0);
    x0 = c.x;
  }
  if (x1 > right) {
    ub = ub - (ub - ua) * static_cast<float>(x1 - right) / static_cast<float>(int64_t{x1} - x0);
    x1 = static_cast<int32_t>(right);
  }
  // 3.
  if (y0 < c.y) {
    va = va + (vb - va) * static_cast<float>(int64_t{c.y} - y0) / static_cast<float>(int64_t{y1} - y0);
    y0 = c.y;
  }
  if (y1 > bottom) {
    vb = vb - (vb - va) * static_cast<float>(y1 - bottom) / static_cast<float>(int64_t{y1} - y0);
    y1 = static_cast<int32_t>(bottom);
  }
  // 4.
  return sprite_emit_quad(x0, y0, x1, y1, ua, va, ub, vb);
}

bool sprite_draw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub, float vb) {
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(ua, ub);
  }
  if (y1 < y0) {
    std::swap(y0, y1);
    std::swap(va, vb);
  }
  return sprite_draw_clipped(x0, y0, x1, y1, ua, va, ub, vb);
}

bool sprite_draw_rotated(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub, float vb,
                         float angle, float centre_x, float centre_y) {
  // 1.
  if (sprites.write == nullptr) return false;
  // 2.
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  CLIP_RING ring;
  const CLIP_VERTEX corners[4] = {{static_cast<float>(x0), static_cast<float>(y0), ua, va},
                                  {static_cast<float>(x1), static_cast<float>(y0), ub, va},
                                  {static_cast<float>(x1), static_cast<float>(y1), ub, vb},
                                  {static_cast<float>(x0), static_cast<float>(y1), ua, vb}};
  for (const CLIP_VERTEX& p : corners) {
    const float dx = p.x - centre_x;
    const float dy = p.y - centre_y;
    ring.vertices[ring.count++] = CLIP_VERTEX{centre_x + dx * c + dy * s, centre_y + dy * c - dx * s, p.u, p.v};
  }
  // 3.
  const CLIP_RESULT result = clip_polygon(ring);
  if (result == CLIP_ALL) return false;  // 5.
  for (int32_t i = 0; i < ring.count; ++i) to_pixels(ring.vertices[i]);
  const auto write_quad = [](const CLIP_VERTEX& a, const CLIP_VERTEX& b, const CLIP_VERTEX& d, const CLIP_VERTEX& e) {
    uint8_t* quad = next_quad();
    if (quad == nullptr) return false;
    write_vertex(quad, a.x, a.y, a.u, a.v);
    write_vertex(quad + SPRITE_VERTEX_SIZE, b.x, b.y, b.u, b.v);
    write_vertex(quad + 2 * SPRITE_VERTEX_SIZE, d.x, d.y, d.u, d.v);
    write_vertex(quad + 3 * SPRITE_VERTEX_SIZE, e.x, e.y, e.u, e.v);
    return true;
  };
  const CLIP_VERTEX* p = ring.vertices;
  // 4.
  if (result == CLIP_NONE) return write_quad(p[0], p[1], p[3], p[2]);
  // 6. A fan around P0, two triangles per quad.
  for (int32_t k = 1; k + 1 < ring.count; k += 2) {
    const CLIP_VERTEX& last = k + 2 < ring.count ? p[k + 2] : p[k + 1];
    if (!write_quad(p[k], p[0], p[k + 1], last)) return false;
  }
  return true;
}

void sprite_get_mapping(float* x_scale, float* y_scale, float* x_offset, float* y_offset) {
  *x_scale = sprites.x_scale;
  *y_scale = sprites.y_scale;
  *x_offset = sprites.x_offset;
  *y_offset = sprites.y_offset;
}

const uint8_t* sprite_batch_vertices(uint32_t* queued_quads) {
  *queued_quads = sprites.queued;
  return sprites.write;
}
