#include "platform/gfx/gfx_device.h"

#include <cstdlib>
#include <cstring>

#include "platform/gfx/gfx_recording.h"
#include "platform/win/win_window.h"

GFX_SYSTEM* gfx_gl_create_system(bool headless);

namespace {

GFX_BACKEND chosen_backend = GFX_BACKEND_AUTOMATIC;
int32_t default_pool_resources = 0;
int32_t lost_polls_left = 0;
bool loss_simulated = false;

}  // namespace

int32_t gfx_default_pool_resource_count() { return default_pool_resources; }

void GFX_RESOURCE::set_pool(uint32_t pool) {
  if (pool_ == GFX_POOL_DEFAULT) --default_pool_resources;
  pool_ = pool;
  if (pool_ == GFX_POOL_DEFAULT) ++default_pool_resources;
}

void gfx_select_backend(GFX_BACKEND backend) { chosen_backend = backend; }

GFX_BACKEND gfx_current_backend() {
  if (chosen_backend != GFX_BACKEND_AUTOMATIC) return chosen_backend;
  const char* named = std::getenv("VALDREC_GFX");
  if (named != nullptr) {
    if (std::strcmp(named, "record") == 0) return GFX_BACKEND_RECORDING;
    if (std::strcmp(named, "egl") == 0) return GFX_BACKEND_EGL;
    if (std::strcmp(named, "gl") == 0) return GFX_BACKEND_GL;
  }
  const char* driver = win_window_driver_name();
  if (std::strcmp(driver, "recording") == 0) return GFX_BACKEND_RECORDING;
  if (std::strcmp(driver, "dummy") == 0 || driver[0] == '\0') return GFX_BACKEND_EGL;
  return GFX_BACKEND_GL;
}

void gfx_simulate_device_loss(int32_t lost_polls) {
  loss_simulated = true;
  lost_polls_left = lost_polls;
}

GFX_RESULT gfx_poll_simulated_loss() {
  if (!loss_simulated) return GFX_OK;
  if (lost_polls_left > 0) {
    --lost_polls_left;
    return GFX_ERR_DEVICELOST;
  }
  return GFX_ERR_DEVICENOTRESET;
}

void gfx_end_simulated_loss() {
  loss_simulated = false;
  lost_polls_left = 0;
}

GFX_SYSTEM* gfx_create_system() {
  switch (gfx_current_backend()) {
    case GFX_BACKEND_RECORDING: return gfx_recording_create_system();
    case GFX_BACKEND_EGL: return gfx_gl_create_system(true);
    default: return gfx_gl_create_system(false);
  }
}
