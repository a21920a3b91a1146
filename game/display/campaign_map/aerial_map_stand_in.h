// The campaign-map renderer's start-up data (aerial-map bases, the
// aerial-map component dispatcher), as the database loader loads and unloads
// it, in its least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_types.h"

// "descr_aerial_map_bases.txt"
bool load_aerial_map_bases();
void unload_aerial_map_bases();
void init_aerial_map_components();
void unload_aerial_map_components();
// The index of the aerial-map base named name; -1 (none) while the bases are
// not read.
int32_t aerial_base_index(const char* name);

// The ground point of the campaign map at a map position in tiles: x across,
// y the height (0 here), z the map's y. A test may install its own ground.
GFX_VECTOR aerial_map_ground_height(float x, float y);
void aerial_map_set_ground_function(float (*height)(float x, float y));
// Whether a sphere lies wholly outside the campaign camera's view frustum;
// the camera is not built yet, so everything is in view unless a test
// installs its own frustum test (null: none).
bool campaign_view_sphere_outside(const GFX_VECTOR& centre, float radius);
void campaign_view_set_sphere_test(bool (*outside)(const GFX_VECTOR& centre, float radius));
