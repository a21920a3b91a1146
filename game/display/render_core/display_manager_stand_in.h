// The game's display manager, in its least form until the render core is
// built: it keeps the display mode it was asked for and opens the device in
// it (the first mode of that size in X888 or 565), and renders every frame
// as a black clear with the overlay image drawn over it, presented.
//
// DISPLAY_MANAGER fields, in order:
//   width, height      - the current display mode in pixels (0 before init)
//   colour32           - 1 for 32-bit colour, 0 for 16-bit
//   previous_width, previous_height, previous_colour32 - the last mode that
//                        was set successfully before the current one, which
//                        recover_display_mode returns to
//   initialised        - true between init and shutdown
//   frame_hook         - the per-frame hook word (cleared before a full-screen image)
//   developer_flags    - the developer flag byte (noted and cleared around a frame capture)
//   overlay_image      - the full-screen image shown over the frame, or null
//   debug_text_on      - 1 shows the display library's frame statistics over
//                        every frame (handed to display_show_statistics each
//                        frame); 0 at start
//   lights_reset_count, render_lists_cleared_count, frames_rendered - calls so far
//   refuse_mode_changes- test switch: set_display_mode answers false
//   refuse_recover     - test switch: recover_display_mode answers false
//   refuse_frames      - test switch: render_frame answers false
//   after_frame        - test hook run after each presented frame, or empty
//   mode_changes       - every mode set so far, in order (width, height, colour32)
//   camera             - the camera the stored views are built for
//   flag               - the byte set_flag writes (0 while a battle loads)
//   selected_list      - the render list (0 or 1) add_item fills
//   lists              - the drawables of each list, in the order added:
//                        render lists 0 and 1, lists A and B, the effect
//                        sets, the scene items, the flames, the interface
//                        draw list and the burning-oil effects; cleared by
//                        clear_render_lists
//   debug_text         - the per-frame debug text (appended to during a
//                        frame, emptied when a frame is presented)
//   shown_debug_text   - the debug text of the last frame presented
//   buffer_releases, device_object_releases - calls so far
//
// The camera's operations (apply, restore_default_controller,
// set_eye_and_target, the mode and far-plane setters) keep what they were
// given: no view moves until the render core builds its cameras.
//
// DISPLAY_MANAGER_ITEM holds the stored views of one frame. Here there is one
// view, which draws a fixed test scene (coloured triangles in front of the
// camera) under the view's projection; view_count is 0 until prepare_views.
//
// One instance, display_manager(). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/gfx_types.h"

struct FULL_SCREEN_IMAGE;

struct DISPLAY_MODE_REQUEST {
  uint16_t width;
  uint16_t height;
  uint8_t colour32;
  bool operator==(const DISPLAY_MODE_REQUEST&) const = default;
};

// The camera the views are built for: eye, target and the vertical field of
// view in radians.
struct DISPLAY_MANAGER_CAMERA {
  // The clip planes of the frame's projection.
  void apply(float near_distance, float far_distance);
  // Back to the default camera controller.
  void restore_default_controller();
  void set_eye_and_target(const GFX_VECTOR& new_eye, const GFX_VECTOR& new_target);
  void set_mode(int32_t camera_mode);
  void set_far_plane(float distance);

  GFX_VECTOR eye{0.0f, 0.0f, 0.0f};
  GFX_VECTOR target{0.0f, 0.0f, 1.0f};
  float field_of_view = 0.785398f;
  int32_t mode = 0;           // 3 in battle and map view
  float near_plane = 1.0f;    // as last applied
  float far_plane = 1000.0f;  // as last applied or set
  int32_t default_restores = 0;
};

// The display manager's lists.
enum DISPLAY_LIST : int32_t {
  DISPLAY_RENDER_LIST_0,
  DISPLAY_RENDER_LIST_1,
  DISPLAY_LIST_A,
  DISPLAY_LIST_B,
  DISPLAY_EFFECT_SETS,
  DISPLAY_SCENE_ITEMS,
  DISPLAY_FLAMES,
  DISPLAY_INTERFACE,
  DISPLAY_BURNING_OIL,
  DISPLAY_LIST_COUNT
};

class RENDER_ITEM;

// One drawable on a list: the item (null for a drawable that has no item of
// its own yet) and the name it was added under.
struct DISPLAY_LIST_ENTRY {
  RENDER_ITEM* item;
  std::string name;
};

// One stored view: its kind (which render list it draws), clip planes,
// projection and viewport (x, y, width, height), and whether it opens a
// scene of its own.
struct STORED_VIEW {
  int32_t kind = 0;
  float near_plane = 1.0f;
  float far_plane = 1000.0f;
  GFX_MATRIX projection{};
  uint32_t viewport[4] = {0, 0, 0, 0};
  uint8_t opens_scene = 1;
};

class DISPLAY_MANAGER_ITEM {
 public:
  static constexpr uint32_t VIEW_CAPACITY = 1;

  // Rebuilds the stored views for the camera and the current display mode.
  void prepare_views(const DISPLAY_MANAGER_CAMERA& camera);
  // Applies stored view n (camera, viewport, projection); true when the view
  // opens a scene of its own. False for a view that is not stored.
  bool apply_view(uint32_t n);
  // Draws what view n shows.
  void draw_view(uint32_t n);
  // The end-of-frame step.
  void end_frame();

  uint32_t view_count = 0;
  STORED_VIEW views[VIEW_CAPACITY];
  int32_t frames_ended = 0;

 private:
  DISPLAY_MANAGER_CAMERA view_camera;
};

class DISPLAY_MANAGER : public DISPLAY_MANAGER_ITEM {
 public:
  // Opens the display at a mode; false when it cannot (not here).
  bool init(uint16_t mode_width, uint16_t mode_height, uint8_t mode_colour32);
  void shutdown();
  // Sets the display mode; false when refused.
  bool set_display_mode(uint16_t mode_width, uint16_t mode_height, uint8_t mode_colour32);
  // Returns to the last working mode; false when refused.
  bool recover_display_mode();
  void get_screen_size(uint16_t* out_width, uint16_t* out_height, uint8_t* out_colour32) const;
  // Renders and presents one frame; false when it failed.
  bool render_frame();
  // True when presenting a frame waits for the screen (its refresh), which
  // paces the main loop. This form presents nothing, so nothing waits.
  bool frames_wait_for_screen() const { return false; }
  void reset_lights();
  void clear_render_lists();
  // The full-screen image drawn over the frame, or null for none.
  void set_overlay_image(FULL_SCREEN_IMAGE* image);
  void set_flag(uint8_t value);
  // Render list 0 or 1 takes the following add_item calls.
  void select_list(int32_t index);
  void add_item(RENDER_ITEM* item, const char* name);
  void add_list_item_a(RENDER_ITEM* item, const char* name);
  void add_list_item_b(RENDER_ITEM* item, const char* name);
  void add_effect_set(RENDER_ITEM* item, const char* name);
  void add_scene_item(RENDER_ITEM* item, const char* name);
  void add_flame_item(RENDER_ITEM* item, const char* name);
  void add_interface_item(RENDER_ITEM* item, const char* name);
  void add_burning_oil_effect(RENDER_ITEM* item, const char* name);
  // The names on a list, in order (tests).
  std::vector<std::string> list_names(DISPLAY_LIST list) const;
  void release_buffers();
  void release_device_object();
  void append_debug_text(const char* text);

  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t colour32 = 1;
  uint16_t previous_width = 0;
  uint16_t previous_height = 0;
  uint8_t previous_colour32 = 1;
  bool initialised = false;
  uint32_t frame_hook = 0;
  uint8_t developer_flags = 0;
  FULL_SCREEN_IMAGE* overlay_image = nullptr;
  uint8_t debug_text_on = 0;
  int32_t lights_reset_count = 0;
  int32_t render_lists_cleared_count = 0;
  int32_t frames_rendered = 0;
  bool refuse_mode_changes = false;
  bool refuse_recover = false;
  bool refuse_frames = false;
  std::function<void()> after_frame;
  std::vector<DISPLAY_MODE_REQUEST> mode_changes;
  DISPLAY_MANAGER_CAMERA camera;
  uint8_t flag = 0;
  int32_t selected_list = 0;
  std::vector<DISPLAY_LIST_ENTRY> lists[DISPLAY_LIST_COUNT];
  std::string debug_text;
  std::string shown_debug_text;
  int32_t buffer_releases = 0;
  int32_t device_object_releases = 0;

 private:
  void add_to(DISPLAY_LIST list, RENDER_ITEM* item, const char* name);
};

DISPLAY_MANAGER& display_manager();
// Back to the state at start (tests).
void display_manager_reset();

// Initialises the display manager's companion settings object.
void display_settings_init();
