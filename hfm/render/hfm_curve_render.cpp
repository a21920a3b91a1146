#include "hfm/render/hfm_curve_render.h"

#include <cmath>

#include "hfm/loader/hfm_curve_data.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_buffers.h"

namespace {

// Parameters are step, 2 step, ... added up in f32 while below 1.
const float SAMPLE_STEP = 0.0001f;

GFX_VECTOR unit(GFX_VECTOR v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length > 0.0f) v = {v.x / length, v.y / length, v.z / length};
  return v;
}

float dot(const GFX_VECTOR& a, const GFX_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

HFM_CURVE_RENDERER::HFM_CURVE_RENDERER() {
  material.diffuse = {1.0f, 0.0f, 0.0f, 1.0f};
  material.ambient = {1.0f, 0.0f, 0.0f, 0.0f};
  material.specular = {1.0f, 0.0f, 0.0f, 0.0f};
  material.emissive = {1.0f, 0.0f, 0.0f, 0.0f};
  material.power = 0.0f;
}

bool HFM_CURVE_RENDERER::keep_sample(const HFM_CURVE_DATA& curve, const float& angle, float a, float b) const {
  const float c = std::cos(angle);
  const GFX_VECTOR ta = unit(curve.tangent_at(a));
  const GFX_VECTOR tb = unit(curve.tangent_at(b));
  if (dot(ta, tb) < c) return true;
  const GFX_VECTOR pa = curve.point_at(a), pb = curve.point_at(b);
  const GFX_VECTOR chord = unit({pb.x - pa.x, pb.y - pa.y, pb.z - pa.z});
  return dot(chord, ta) < c;
}

void HFM_CURVE_RENDERER::create(const HFM_CURVE_DATA& curve, const float& angle) {
  if (curve.control_points.count() < 2) return;
  uint32_t count = 2;
  float last = 0.0f;
  for (float t = SAMPLE_STEP; t < 1.0f; t += SAMPLE_STEP) {
    if (keep_sample(curve, angle, last, t)) {
      ++count;
      last = t;
    }
  }
  if (vertex_buffer) destroy_vertex_buffer(vertex_buffer);
  vertex_buffer = create_vertex_buffer(VERTEX_FORMAT_CODE{{0, 0, 0}}, count, false, 2, true, false, 1);
  if (vertex_buffer && !fill(curve, angle)) {
    destroy_vertex_buffer(vertex_buffer);
    vertex_buffer = nullptr;
  }
}

bool HFM_CURVE_RENDERER::fill(const HFM_CURVE_DATA& curve, const float& angle) {
  HF_DELETE(box);
  box = nullptr;
  if (vertex_buffer == nullptr) return false;
  const uint32_t capacity = vertex_buffer->get_count();
  const VERTEX_LOCK& lock = vertex_buffer->lock_discard();
  if (lock.vertices == nullptr || capacity < 2) return false;
  uint32_t written = 0;
  auto put = [&](const GFX_VECTOR& p) {
    float* out = reinterpret_cast<float*>(lock.vertices + size_t{written} * lock.stride);
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    ++written;
  };
  const GFX_VECTOR first = curve.point_at(0.0f);
  put(first);
  box = HF_NEW(HFM_BOUNDING_BOX);
  box->set_from_points(&first, 1, sizeof first);
  float last = 0.0f;
  for (float t = SAMPLE_STEP; t < 1.0f && written + 1 < capacity; t += SAMPLE_STEP) {
    if (!keep_sample(curve, angle, last, t)) continue;
    const GFX_VECTOR p = curve.point_at(t);
    put(p);
    box->extend_with_points(&p, 1, sizeof p);
    last = t;
  }
  const GFX_VECTOR end = curve.point_at(1.0f);
  put(end);
  box->extend_with_points(&end, 1, sizeof end);
  vertex_buffer->unlock();
  return true;
}

void HFM_CURVE_RENDERER::release() {
  if (vertex_buffer) destroy_vertex_buffer(vertex_buffer);
  vertex_buffer = nullptr;
  HF_DELETE(box);
  box = nullptr;
}
