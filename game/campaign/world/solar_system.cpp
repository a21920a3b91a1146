#include "game/campaign/world/solar_system.h"

#include <cmath>
#include <cstring>

#include "game/shell/data_paths.h"
#include "game/util/text/block_script.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.2831855f;
constexpr float DEGREES = 0.017453292f;  // radians per degree
constexpr float EARTH_TILT = 0.38397244f;  // 22 degrees
constexpr float ONE_DAY = 0.002739726f;  // years
constexpr float LUNAR_MONTH = 0.07485205f;  // years
constexpr uint32_t RANDOM_STARS_SEED = 25492;

float dot(const SKY_VECTOR& a, const SKY_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

SKY_VECTOR cross(const SKY_VECTOR& a, const SKY_VECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

SKY_VECTOR scaled(const SKY_VECTOR& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

SKY_VECTOR sum(const SKY_VECTOR& a, const SKY_VECTOR& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

SKY_VECTOR difference(const SKY_VECTOR& a, const SKY_VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float length(const SKY_VECTOR& a) { return std::sqrt(dot(a, a)); }

// The vector over its length; a zero vector stays zero.
SKY_VECTOR unit(const SKY_VECTOR& a) {
  const float l = length(a);
  return l > 0.0f ? scaled(a, 1.0f / l) : a;
}

// Row-major 3 x 3 matrix.
struct MATRIX3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

MATRIX3 multiply(const MATRIX3& a, const MATRIX3& b) {
  MATRIX3 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  }
  return r;
}

// The offset of a "global_offset a b" line: Rx(-b) . Ry(-a).
MATRIX3 star_offset(float a, float b) {
  const float cx = std::cos(-b), sx = std::sin(-b);
  const float cy = std::cos(-a), sy = std::sin(-a);
  MATRIX3 rx, ry;
  rx.m[1][1] = cx, rx.m[1][2] = sx, rx.m[2][1] = -sx, rx.m[2][2] = cx;
  ry.m[0][0] = cy, ry.m[0][2] = -sy, ry.m[2][0] = sy, ry.m[2][2] = cy;
  return multiply(rx, ry);
}

// The row vector d times M.
SKY_VECTOR row_times(const SKY_VECTOR& d, const MATRIX3& m) {
  return {d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0], d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
          d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]};
}

bool title_is(const BLOCK_SCRIPT_BLOCK* block, const char* word) {
  return block->title_token_count() > 0 && std::strcmp(block->title_token(0)->text(), word) == 0;
}

float token_float(const BLOCK_SCRIPT_LINE* line, int32_t n) { return static_cast<float>(line->token(n)->as_float()); }

SKY_STAR make_star(const SKY_VECTOR& direction, float size) {
  SKY_STAR star;
  star.direction = direction;
  star.width = size * 0.01f;
  star.height = size * 0.01f;
  return star;
}

void free_body(CELESTIAL_BODY* body) {
  for (CELESTIAL_BODY* child : body->children) free_body(child);
  HF_DELETE(body);
}

CELESTIAL_BODY* find_in(CELESTIAL_BODY* body, int32_t id) {
  if (body->id == id) return body;
  for (CELESTIAL_BODY* child : body->children) {
    if (CELESTIAL_BODY* found = find_in(child, id)) return found;
  }
  return nullptr;
}

float motion_angle(float start, float t, float period, uint8_t forward) {
  return start + (t / period) * 2.0f * (forward ? PI : -PI);
}

void update_body(CELESTIAL_BODY* body, const CELESTIAL_BODY* parent, float t) {
  const float theta =
      body->orbit_period == 0.0f ? body->orbit_start_angle
                                 : motion_angle(body->orbit_start_angle, t, body->orbit_period, body->orbit_forward);
  const float m = body->orbit_axis.x, v = body->orbit_axis.y, w = body->orbit_axis.z;
  const SKY_VECTOR base = v == 1.0f ? SKY_VECTOR{0.0f, 0.0f, 1.0f} : SKY_VECTOR{w, 0.0f, -m};
  const float c = std::cos(theta), s = std::sin(theta);
  const SKY_VECTOR o = scaled(base, body->orbit_distance);
  const float rows[3][3] = {{m * m + (1 - m * m) * c, m * v * (1 - c) - w * s, m * w * (1 - c) + v * s},
                            {m * v * (1 - c) + w * s, v * v + (1 - v * v) * c, v * w * (1 - c) - m * s},
                            {m * w * (1 - c) - v * s, v * w * (1 - c) + m * s, w * w + (1 - w * w) * c}};
  SKY_VECTOR position = {rows[0][0] * o.x + rows[0][1] * o.y + rows[0][2] * o.z,
                         rows[1][0] * o.x + rows[1][1] * o.y + rows[1][2] * o.z,
                         rows[2][0] * o.x + rows[2][1] * o.y + rows[2][2] * o.z};
  if (parent) position = sum(position, parent->position);
  body->position = position;
  const float phi =
      body->spin_period == 0.0f ? 0.0f
                                : motion_angle(body->spin_start_angle, t, body->spin_period, body->spin_forward);
  body->rotation = theta + phi;
  for (CELESTIAL_BODY* child : body->children) update_body(child, body, t);
}

}  // namespace

SOLAR_SYSTEM::~SOLAR_SYSTEM() { unload(); }

bool SOLAR_SYSTEM::load() {
  stars.clear();
  BLOCK_SCRIPT script;
  if (script.open(resolve_data_file_path("descr_solar_system.txt")) && script.parse()) read_stars(script.root());
  add_built_in_bodies();
  return true;
}

bool SOLAR_SYSTEM::load_text(const void* bytes, uint32_t size) {
  stars.clear();
  BLOCK_SCRIPT script;
  if (script.open_text("descr_solar_system.txt", bytes, size) && script.parse()) read_stars(script.root());
  add_built_in_bodies();
  return true;
}

void SOLAR_SYSTEM::add_built_in_bodies() {
  unload();
  loaded = 1;
  CELESTIAL_BODY* sun = HF_NEW(CELESTIAL_BODY);
  CELESTIAL_BODY* earth = HF_NEW(CELESTIAL_BODY);
  CELESTIAL_BODY* moon = HF_NEW(CELESTIAL_BODY);
  if (!sun || !earth || !moon) {
    HF_DELETE(sun);
    HF_DELETE(earth);
    HF_DELETE(moon);
    return;
  }
  sun->id = 0, sun->parent = 4, sun->radius = 676313.0f;
  sun->orbit_axis = {0, 1, 0}, sun->spin_axis = {0, 1, 0};
  earth->id = 1, earth->parent = 0, earth->radius = 6378.0f;
  earth->orbit_axis = {0, 1, 0}, earth->orbit_distance = 149600000.0f, earth->orbit_period = 1.0f;
  earth->spin_axis = {std::sin(EARTH_TILT), std::cos(EARTH_TILT), 0};
  earth->spin_period = ONE_DAY, earth->spin_forward = 0, earth->orbit_start_angle = PI / 2;
  moon->id = 2, moon->parent = 1, moon->radius = 1737.8f;
  moon->orbit_axis = {0, 1, 0}, moon->orbit_distance = 384400.0f, moon->orbit_period = LUNAR_MONTH;
  moon->spin_axis = {0, 1, 0}, moon->spin_period = LUNAR_MONTH;
  add_body(sun);
  add_body(earth);
  add_body(moon);
  update(0.0f);
}

void SOLAR_SYSTEM::read_stars(const BLOCK_SCRIPT_BLOCK* root) {
  for (int32_t b = 0; b < root->child_count(); ++b) {
    const BLOCK_SCRIPT_BLOCK* distant = root->child(b);
    if (!title_is(distant, "distant")) continue;
    MATRIX3 offset;
    for (int32_t l = 0; l < distant->line_count(); ++l) {
      const BLOCK_SCRIPT_LINE* line = distant->line(l);
      if (line->token_count() == 3 && std::strcmp(line->token(0)->text(), "global_offset") == 0) {
        offset = star_offset(token_float(line, 1) * DEGREES, token_float(line, 2) * DEGREES);
      }
    }
    for (int32_t c = 0; c < distant->child_count(); ++c) {
      const BLOCK_SCRIPT_BLOCK* block = distant->child(c);
      if (!title_is(block, "stars")) continue;
      for (int32_t l = 0; l < block->line_count(); ++l) {
        const BLOCK_SCRIPT_LINE* line = block->line(l);
        const int32_t tokens = line->token_count();
        if (tokens < 2) continue;
        if (std::strcmp(line->token(0)->text(), "random") == 0) {
          int32_t count = line->token(1)->as_int();
          if (count > SKY_STARS_PER_LINE) count = SKY_STARS_PER_LINE;
          float limits[6] = {0.0f, TWO_PI, 0.0f, TWO_PI, 0.0f, 1.0f};
          for (int32_t i = 0; i < 6 && i + 2 < tokens; ++i) {
            limits[i] = token_float(line, i + 2) * (i < 4 ? DEGREES : 1.0f);
          }
          RANDOM_GENERATOR random;
          random.seed(RANDOM_STARS_SEED);
          for (int32_t i = 0; i < count; ++i) {
            const float r1 = random.next_unit(), r2 = random.next_unit(), r3 = random.next_unit();
            const float alpha = limits[0] + r1 * (limits[1] - limits[0]);
            const float beta = limits[2] + r2 * (limits[3] - limits[2]);
            const float size = limits[4] + r3 * (limits[5] - limits[4]);
            const SKY_VECTOR d = {std::sin(beta) * std::sin(alpha), std::cos(beta), std::sin(beta) * std::cos(alpha)};
            stars.push_back(make_star(row_times(d, offset), size));
          }
        } else {
          const float a = token_float(line, 0) * DEGREES, b = token_float(line, 1) * DEGREES;
          const float size = tokens > 2 ? token_float(line, 2) : 1.0f;
          const SKY_VECTOR d = {std::sin(b) * std::sin(a), std::cos(b), -std::sin(b) * std::cos(a)};
          stars.push_back(make_star(row_times(d, offset), size));
        }
      }
    }
  }
}

void SOLAR_SYSTEM::unload() {
  for (CELESTIAL_BODY* body : bodies) free_body(body);
  bodies.clear();
  loaded = 0;
}

void SOLAR_SYSTEM::update(float t) {
  for (CELESTIAL_BODY* body : bodies) update_body(body, nullptr, t);
}

CELESTIAL_BODY* SOLAR_SYSTEM::find_body(int32_t id) const {
  for (CELESTIAL_BODY* body : bodies) {
    if (CELESTIAL_BODY* found = find_in(body, id)) return found;
  }
  return nullptr;
}

bool SOLAR_SYSTEM::add_body(CELESTIAL_BODY* body) {
  if (!body) return false;
  body->orbit_axis = unit(body->orbit_axis);
  body->spin_axis = unit(body->spin_axis);
  if (body->parent == 4) {
    bodies.push_back(body);
    return true;
  }
  CELESTIAL_BODY* parent = find_body(body->parent);
  if (!parent) {
    free_body(body);
    return false;
  }
  parent->children.push_back(body);
  return true;
}

const OBSERVER_FRAME& SOLAR_SYSTEM::observer_frame(int32_t id, float latitude) {
  observer = OBSERVER_FRAME();
  const CELESTIAL_BODY* body = find_body(id);
  if (!body) return observer;
  const SKY_VECTOR& a = body->spin_axis;
  const SKY_VECTOR& p = body->position;
  const float across = std::sqrt(a.x * a.x + a.z * a.z) * std::sqrt(p.x * p.x + p.z * p.z);
  const float k = across > 0.0f ? (a.x * p.x + a.z * p.z) / across : 0.0f;
  const float lowest = PI / 4 - k * std::acos(a.y);
  const float lat = latitude > lowest ? latitude : lowest;
  const SKY_VECTOR e = unit({a.y, -a.x, 0.0f});
  const SKY_VECTOR g = unit(cross(e, a));
  const float w = body->rotation;
  const SKY_VECTOR s =
      scaled(sum(sum(scaled(g, std::cos(lat) * std::cos(w)), scaled(a, std::sin(lat))),
                 scaled(e, std::cos(lat) * std::sin(w))),
             body->radius);
  observer.position = p;
  observer.zenith = unit(s);
  observer.north = unit(cross(unit(cross(observer.zenith, a)), observer.zenith));
  return observer;
}

SKY_POSITION SOLAR_SYSTEM::body_in_observer_sky(int32_t id, const SKY_VECTOR& position, const SKY_VECTOR& north,
                                                const SKY_VECTOR& zenith) const {
  SKY_POSITION result;
  const CELESTIAL_BODY* body = find_body(id);
  if (!body) return result;
  const SKY_VECTOR v = difference(body->position, position);
  const float distance = length(v);
  if (distance <= 0.0f) return result;
  result.size = body->radius / distance;
  const SKY_VECTOR u = scaled(v, 1.0f / distance);
  result.x = dot(u, cross(zenith, north));
  result.y = dot(u, zenith);
  result.z = dot(u, north);
  if (id == 0) return result;
  const CELESTIAL_BODY* sun = find_body(0);
  if (!sun) return result;
  float cosine = dot(unit(difference(sun->position, body->position)), u);
  cosine = cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine);
  result.phase = std::acos(cosine);
  if (dot(unit(difference(sun->position, position)), cross(zenith, u)) < 0.0f) result.phase = TWO_PI - result.phase;
  return result;
}

float SOLAR_SYSTEM::apparent_size_scale(int32_t, int32_t, const SKY_VECTOR&, float, float) const { return 5.0f; }

SOLAR_SYSTEM& solar_system() {
  static SOLAR_SYSTEM system;
  return system;
}
