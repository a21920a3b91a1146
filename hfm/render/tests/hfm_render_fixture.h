// What the model renderers' tests share: the display library on the
// recording device (every device call logged) with the library's message
// boxes recorded, and small geometry records built in code.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_rigid_data.h"
#include "hfm/render/hfm_render_material.h"
#include "platform/win/win_message_box.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

class HfmRenderRecording : public DisplayRecording {
 protected:
  void SetUp() override {
    DisplayRecording::SetUp();
    win_recorded_message_boxes_clear();
    hfm_install_default_texture_hooks();
    open_first_mode();
  }
  void TearDown() override {
    hfm_texture_cache_release_all(0);
    win_recorded_message_boxes_clear();
    DisplayRecording::TearDown();
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const WIN_RECORDED_BOX& box : win_recorded_message_boxes()) texts.push_back(box.text);
    return texts;
  }
  // The log lines of the draw path: textures, materials, world matrices,
  // lighting switches and draws.
  static std::vector<std::string> draw_calls() {
    std::vector<std::string> found;
    for (const std::string& line : gfx_recording_log()) {
      for (const char* prefix : {"set_texture ", "set_material", "set_transform 256 ", "draw_indexed_primitive",
                                 "set_render_state 137 "}) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
      }
    }
    return found;
  }
};

// A frame with a 4 x 4 image of the format, or none.
inline void hfm_test_add_frame(HFM_MATERIAL_GROUP& group, const char* name, bool image,
                               PIXEL_FORMAT format = PIXEL_FORMAT_8888) {
  HFM_MATERIAL& frame = group.materials.emplace();
  std::snprintf(frame.name, sizeof frame.name, "%s", name);
  if (image) frame.image = create_image(4, 4, format);
}

// A fan of n vertices (n - 2 triangles) spread along x from x0, following
// animation object `object`, with the material group index (-1 none).
inline void hfm_test_fan(HFM_RIGID_DATA& record, uint32_t n, float x0, int32_t object, int32_t material_index,
                         bool colours = false) {
  record.set_object_index(object);
  record.set_material_index(material_index);
  record.set_has_vertex_colours(colours);
  for (uint32_t i = 0; i < n; ++i) {
    HFM_RIGID_VERTEX v;
    v.position[0] = x0 + static_cast<float>(i);
    v.position[1] = static_cast<float>(i % 2);
    v.colour[0] = 10;
    v.colour[1] = 20;
    v.colour[2] = 30;
    v.colour[3] = 40;
    record.vertex_list().push_back(v);
  }
  for (uint32_t i = 1; i + 1 < n; ++i) {
    HFM_TRIANGLE t;
    t.corner[0] = 0;
    t.corner[1] = static_cast<uint16_t>(i);
    t.corner[2] = static_cast<uint16_t>(i + 1);
    record.triangle_list().push_back(t);
  }
}

// An animation of n objects, object i translated by (i, 10 i, 0).
inline void hfm_test_objects(HFM_ANIM_DATA& animation, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    HFM_ANIM_OBJECT& object = animation.objects.emplace();
    set_translation(object.matrix, static_cast<float>(i), 10.0f * static_cast<float>(i), 0.0f);
  }
}
