// The display manager's render-item base, in its least form until the render
// core is built: items on its lists are rendered each frame while their
// enabled byte is set.
#pragma once

#include <cstdint>

class RENDER_ITEM {
 public:
  RENDER_ITEM() = default;
  RENDER_ITEM(const RENDER_ITEM&) = delete;
  RENDER_ITEM& operator=(const RENDER_ITEM&) = delete;
  virtual ~RENDER_ITEM() = default;
  virtual void render() = 0;

  uint8_t enabled = 0;
};
