// The recording backend of the device facade: runs in memory, answers from
// settings tests make, and notes every call in a log, one line per call with
// its arguments in decimal ("set_render_state 27 1", "set_texture 4 null",
// "clear 7 ff000000 1 0"), so that tests check exactly what was sent.
//
// Settings (kept until gfx_recording_reset): the adapters (each with its
// caps, identifier and modes), the format checks that fail, the desktop
// depth, failures injected by log-line prefix, the passes validate answers.
// A lost device is simulated by gfx_simulate_device_loss (gfx_device.h).
//
// State: the log, the settings, the live default-pool resources. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gfx_types.h"

struct GFX_RECORDING_ADAPTER {
  GFX_CAPS caps;                        // the HAL caps; the REF caps are the same with device type 2
  bool hal_caps_fail = false;           // get_device_caps(HAL) fails
  bool ref_caps_fail = false;           // get_device_caps(REF) fails
  bool identifier_fails = false;        // get_adapter_identifier fails
  GFX_ADAPTER_IDENTIFIER identifier{};  // what get_adapter_identifier answers
  std::vector<GFX_DISPLAY_MODE> modes;  // what enum_adapter_modes answers
};

// Every call so far, oldest first.
const std::vector<std::string>& gfx_recording_log();
void gfx_recording_clear_log();
// Back to one adapter with full caps, the headless mode list, a 32-bit
// desktop, nothing failing; clears the log.
void gfx_recording_reset();

// The default caps of the one adapter (8 stages, guard band, every op).
GFX_CAPS gfx_recording_default_caps();
std::vector<GFX_RECORDING_ADAPTER>& gfx_recording_adapters();
void gfx_recording_set_desktop_bits(int32_t bits);
// Calls whose log line starts with prefix answer result, times times (-1
// for ever). The call is still logged.
void gfx_recording_fail(const std::string& prefix, GFX_RESULT result, int32_t times = -1);
// Format checks of this format fail (usage, resource type 0 = any).
void gfx_recording_refuse_format(uint32_t format, uint32_t usage = 0, uint32_t resource_type = 0);
// validate_device answers this many passes.
void gfx_recording_set_passes(uint32_t passes);
// Free texture and video memory answered.
void gfx_recording_set_video_memory(uint32_t bytes);

class GFX_SYSTEM;
GFX_SYSTEM* gfx_recording_create_system();
