// The display manager's render-item base, in its least form until the render
// core is built: items on its lists are rendered each frame while their
// enabled byte is set. The lists never own an item; an item's destructor
// (display_manager_stand_in.cpp) takes it off every list.
#pragma once

#include <cstdint>

class RENDER_ITEM {
 public:
  RENDER_ITEM() = default;
  RENDER_ITEM(const RENDER_ITEM&) = delete;
  RENDER_ITEM& operator=(const RENDER_ITEM&) = delete;
  virtual ~RENDER_ITEM();
  virtual void render() = 0;

  uint8_t enabled = 0;
};
