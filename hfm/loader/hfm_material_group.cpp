#include "hfm/loader/hfm_material_group.h"

#include <cmath>
#include <cstring>
#include <string>

#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/display_image.h"

namespace {

constexpr const char* HFM_STORED_TEXTURE_NAME = "TGA stored in HFM file.";

// Brings time into [0, cycle): the plain wrap for a step of up to a cycle,
// the remainder for longer ones; no cycle (0, negative or not a number)
// leaves nothing to wrap into and gives 0.
float wrap_into_cycle(float time, float cycle) {
  if (!(cycle > 0.0f) || !std::isfinite(cycle) || !std::isfinite(time)) return 0.0f;
  if (time < 0.0f) {
    time += cycle;
    if (time < 0.0f) time = std::fmod(time, cycle) + cycle;
  }
  if (time >= cycle) {
    time -= cycle;
    if (time >= cycle) time = std::fmod(time, cycle);
  }
  return time;
}

void read_colour(INPUT_STREAM& stream, GFX_COLOUR_VALUE& colour) {
  hfm_read_f32(stream, &colour.r);
  hfm_read_f32(stream, &colour.g);
  hfm_read_f32(stream, &colour.b);
}

}  // namespace

HFM_MATERIAL::HFM_MATERIAL(const HFM_MATERIAL& other) : frame_time(other.frame_time) {
  std::memcpy(name, other.name, sizeof name);
  image = other.image ? copy_image(other.image) : nullptr;
}

HFM_MATERIAL::~HFM_MATERIAL() { release_texture(); }

void HFM_MATERIAL::release_texture() {
  destroy_image(image);
  image = nullptr;
}

HFM_MATERIAL_GROUP::HFM_MATERIAL_GROUP() { restore_initial_values(); }

HFM_MATERIAL_GROUP::HFM_MATERIAL_GROUP(const HFM_MATERIAL_GROUP& other) {
  restore_initial_values();
  assign(other);
}

void HFM_MATERIAL_GROUP::restore_initial_values() {
  stored_flag = 0;
  animation_mode = 0;
  current_frame = 0;
  start_time = 0.0f;
  time = 0.0f;
  direction = 1;
  lighting_material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  lighting_material.ambient = {0.0f, 0.0f, 0.0f, 0.0f};
  lighting_material.specular = {0.0f, 0.0f, 0.0f, 0.0f};
  lighting_material.emissive = {0.0f, 0.0f, 0.0f, 0.0f};
  lighting_material.power = 0.0f;
  single_sided = 1;
}

void HFM_MATERIAL_GROUP::clear() {
  materials.clear();
  restore_initial_values();
}

void HFM_MATERIAL_GROUP::reset_animation() {
  time = start_time;
  direction = 1;
  current_frame = 0;
}

bool HFM_MATERIAL_GROUP::read(INPUT_STREAM& stream, const char* model_file_name, bool load_textures, float version) {
  clear();
  int32_t stored_count = 0;
  hfm_read_s32(stream, &stored_count);
  const uint32_t n = stored_count > 0 ? hfm_count_within(stream, static_cast<uint32_t>(stored_count), 2) : 0;
  if (n > 0) {
    materials.reserve_exact(n);
    for (uint32_t i = 0; i < n && materials.count() < materials.capacity(); ++i) materials.emplace();
    if (stored_count > 1) {
      hfm_read_f32(stream, &start_time);
      hfm_read_u32(stream, &animation_mode);
      time = start_time;
    }
  }

  std::string model_name = model_file_name ? model_file_name : "";
  size_t separator = model_name.rfind('\\');
  if (separator == std::string::npos) separator = model_name.rfind('/');
  const std::string folder = separator == std::string::npos ? std::string() : model_name.substr(0, separator + 1);

  for (HFM_MATERIAL& frame : materials) {
    if (stored_count > 1) hfm_read_f32(stream, &frame.frame_time);
    hfm_read_byte(stream, &stored_flag);
    if (stored_flag) {
      if (version >= 2.16f)
        hfm_read_zero_name(stream, frame.name, sizeof frame.name);
      else
        std::strcpy(frame.name, HFM_STORED_TEXTURE_NAME);
      frame.image = load_tga_image_native(stream);
      continue;
    }
    hfm_read_zero_name(stream, frame.name, sizeof frame.name);
    if (!load_textures || frame.name[0] == '\0') continue;
    const std::string path = folder + frame.name;
    INPUT_FILE texture;
    if (texture.open(UNISTRING::construct_from_text(path.c_str()), false)) {
      frame.image = load_tga_image_native(texture);
      texture.close();
    } else {
      const std::string message = "Error reading texture:\n\n" + path + "\n\nfrom model:\n\n" + model_name;
      hfm_report_error(false, message.c_str(), true);
    }
  }
  if (n > 0) current_frame = 0;

  hfm_read_f32(stream, &lighting_material.diffuse.a);
  read_colour(stream, lighting_material.ambient);
  read_colour(stream, lighting_material.diffuse);
  read_colour(stream, lighting_material.emissive);
  read_colour(stream, lighting_material.specular);
  hfm_read_f32(stream, &lighting_material.power);
  hfm_read_byte(stream, &single_sided);
  return true;
}

float HFM_MATERIAL_GROUP::advance_animation(float step) {
  const uint32_t n = materials.count();
  if (n == 0) return step;
  if (n == 1) return 0.0f;
  const float cycle = materials[n - 1].frame_time;
  time += static_cast<float>(direction) * step;
  if (animation_mode == 0) {
    current_frame = 0;
    time = wrap_into_cycle(time, cycle);
  } else if (animation_mode == 1) {
    if (time >= cycle) {
      direction = static_cast<int8_t>(-direction);
      time = cycle - (time - cycle);
    }
    if (time <= 0.0f) {
      direction = static_cast<int8_t>(-direction);
      time = -time;
    }
    time = wrap_into_cycle(time, cycle);
  } else {
    if (time < 0.0f) {
      current_frame = 0;
      return 0.0f;
    }
    if (time >= cycle) {
      current_frame = n - 1;
      return 0.0f;
    }
  }
  uint32_t m = current_frame < n ? current_frame : n - 1;
  while (materials[m].frame_time <= time && m < n - 1 && materials[m + 1].frame_time <= time) ++m;
  current_frame = m;
  return 0.0f;
}

void HFM_MATERIAL_GROUP::assign(const HFM_MATERIAL_GROUP& other) {
  if (&other == this) return;
  clear();
  materials.reserve_exact(other.materials.count());
  for (const HFM_MATERIAL& frame : other.materials) materials.append(frame);
  stored_flag = other.stored_flag;
  current_frame = other.current_frame;
  start_time = other.start_time;
  time = other.time;
  animation_mode = other.animation_mode;
  direction = other.direction;
  lighting_material = other.lighting_material;
  single_sided = other.single_sided;
}
