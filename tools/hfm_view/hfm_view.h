// hfm_view: draws a model file headless, the way the real-time movies own
// a model renderer, and writes the frames as pictures a person can look at.
//
// HFM_VIEW loads the model (its textures from beside it), builds its
// HFM_MODEL_RENDERER (with LOD meshes and normal glyphs when asked), keeps
// its own copies of the animation and the animated-mesh records, and draws
// into a square render target on the GL device over EGL surfaceless. The
// camera looks at the model's bounding boxes at time 0 from the front,
// slightly above, under one white directional light; every frame takes
// the animation to its time, updates and binds the renderers, and draws
// through the alpha render (then the glyphs).
//
// Command: hfm_view <model.hfm> [-frames N] [-out <folder>] [-size S]
//          [-lod F] [-glyphs]
// writes <folder>/frame_NN.png and .tga for N frames spread evenly over the
// animation's keys (frame 0 at the first key). -lod F builds LOD meshes and
// draws at fraction F (0 full detail, towards 1 the coarsest). Exit code 0,
// or 1 with the reason on the standard error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HFM_VIEW_OPTIONS {
  std::string model;          // model file path
  uint32_t frames = 8;        // pictures written
  std::string out = ".";      // folder for the pictures
  uint32_t size = 128;        // picture side in pixels, 16 to 2048
  float lod_fraction = -1.0f; // below 0: no LOD meshes
  bool glyphs = false;        // build and draw the normal glyphs
};

// 0xAARRGGBB pixels, top row first.
struct HFM_VIEW_PICTURE {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
};

class HFM_VIEW {
 public:
  HFM_VIEW();
  ~HFM_VIEW();
  HFM_VIEW(const HFM_VIEW&) = delete;
  HFM_VIEW& operator=(const HFM_VIEW&) = delete;

  // Opens the device and the target and builds the model; false with the
  // reason when any of them fails.
  bool open(const HFM_VIEW_OPTIONS& options, std::string* error);
  // Seconds from the first key to the last (0 without keys).
  float duration() const;
  // Draws the model at a time from the first key and reads the target back.
  bool render(float time, HFM_VIEW_PICTURE* picture);
  void close();

 private:
  struct STATE;
  std::unique_ptr<STATE> state_;
};

bool hfm_view_write_png(const std::string& path, const HFM_VIEW_PICTURE& picture);
bool hfm_view_write_tga(const std::string& path, const HFM_VIEW_PICTURE& picture);

// The command above; arguments without the program name.
int hfm_view_command(const std::vector<std::string>& arguments);
