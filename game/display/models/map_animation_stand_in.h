// A campaign-map figure's running animation, in its least form until the
// animation system is built; tests set both answers.
//   root_motion     how far the animation has carried the figure from its
//                   place, in the figure's own frame (x right, z forward)
//   standard_bone   where the bone an army standard hangs from stands, in
//                   the figure's own frame
// add_root_motion moves a world position by the root motion turned by a
// 16-bit heading (65536 per turn), the way the figure faces.
// Main thread only.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/gfx/gfx_types.h"

// A vector of the figure's frame turned into the world by a 16-bit heading.
inline GFX_VECTOR map_figure_turned(const GFX_VECTOR& v, uint16_t heading) {
  const float angle = static_cast<float>(heading) * 9.58738e-05f;
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

struct ANIMATION_INSTANCE {
  void add_root_motion(GFX_VECTOR& at, uint16_t heading) const {
    const GFX_VECTOR moved = map_figure_turned(root_motion, heading);
    at.x += moved.x;
    at.y += moved.y;
    at.z += moved.z;
  }

  GFX_VECTOR root_motion{0.0f, 0.0f, 0.0f};
  GFX_VECTOR standard_bone{0.0f, 0.0f, 0.0f};
};
