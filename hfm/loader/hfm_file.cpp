#include "hfm/loader/hfm_file.h"

#include <cstring>
#include <string>

#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/input_file.h"

namespace {

enum : uint32_t {
  HFM_CHUNK_ANIMATION = 0,
  HFM_CHUNK_RIGID = 1,
  HFM_CHUNK_FLEXI = 2,
  HFM_CHUNK_WEIGHTED = 3,
  HFM_CHUNK_MATERIAL_GROUPS = 5,
  HFM_CHUNK_CAMERA = 6,
  HFM_CHUNK_LIGHTS = 7,
  HFM_CHUNK_ANIM_MESH = 8,
  HFM_CHUNK_BEZIER = 10,
  HFM_CHUNK_CURVES = 11,
  HFM_CHUNK_PIECES = 12,
  HFM_CHUNK_INFO_TEXT = 13,
};

// The least bytes of one material group (the colours, power and flag) and of
// one light (type and key count).
constexpr uint32_t HFM_MATERIAL_GROUP_LEAST_BYTES = 57;
constexpr uint32_t HFM_LIGHT_LEAST_BYTES = 8;

// The file name after the later of its last '\' and last '/'.
const char* base_name(const char* file_name) {
  const char* back = std::strrchr(file_name, '\\');
  const char* slash = std::strrchr(file_name, '/');
  const char* last = back > slash ? back : slash;
  return last ? last + 1 : file_name;
}

}  // namespace

HFM_FILE::HFM_FILE() : animation(UNISTRING()) {}

void HFM_FILE::clear() {
  scene.clear();
  animation.clear();
  model_data.clear();
  material_groups.clear();
  lights.clear();
  cameras.clear();
}

void HFM_FILE::read_info_text(INPUT_STREAM& stream) { info_text = hfm_read_counted_text(stream); }

bool HFM_FILE::load(const char* file_name, bool load_textures) {
  const char* name = file_name ? file_name : "";
  INPUT_FILE file;
  if (!file.open(UNISTRING::construct_from_text(name), false)) {
    hfm_report_error(false, (std::string("Error: Filename doesn't exist : ") + name).c_str(), true);
    return false;
  }
  if (file.size() == 0) {
    hfm_report_error(false, "Error: Hfm file is empty", true);
    return false;
  }
  bool result = load_stream(file, name, load_textures);
  file.close();
  return result;
}

bool HFM_FILE::load_stream(INPUT_STREAM& stream, const char* file_name, bool load_textures) {
  const char* name = file_name ? file_name : "";
  clear();
  hfm_read_f32(stream, &version);
  if (version > HFM_LOADER_VERSION) {
    hfm_report_error(false,
                     (std::string("Error: Hfm version in file '") + name +
                      "' is greater than the loader version.  Please update your hfm_loader libs.")
                         .c_str(),
                     true);
    return false;
  }
  if (!scene.read(stream, version)) return false;

  int32_t animation_chunks = 0;
  while (stream.is_open() && stream.bytes_left() > 0) {
    if (version >= 2.16f) {
      uint32_t leading = 0;
      hfm_read_u32(stream, &leading);
    }
    uint32_t type = 0xFFFFFFFFu;
    hfm_read_u32(stream, &type);
    bool ok = true;
    switch (type) {
      case HFM_CHUNK_ANIMATION: {
        UNISTRING anim_name = UNISTRING::format(UNISTRING("%s[%d]"), base_name(name), animation_chunks++);
        ok = animation.read(stream, version, anim_name);
        break;
      }
      case HFM_CHUNK_RIGID:
        ok = model_data.read_rigid(stream, version);
        break;
      case HFM_CHUNK_FLEXI:
        ok = model_data.read_flexi(stream, version);
        break;
      case HFM_CHUNK_WEIGHTED:
        ok = model_data.read_weighted(stream, version);
        break;
      case HFM_CHUNK_ANIM_MESH:
        ok = model_data.read_anim_mesh(stream, version);
        break;
      case HFM_CHUNK_PIECES:
        ok = model_data.read_pieces(stream, version);
        break;
      case HFM_CHUNK_BEZIER:
        ok = model_data.read_bezier(stream, version);
        break;
      case HFM_CHUNK_CURVES:
        ok = model_data.read_curves(stream, version);
        break;
      case HFM_CHUNK_MATERIAL_GROUPS: {
        int32_t stored = 0;
        hfm_read_s32(stream, &stored);
        const uint32_t n = stored > 0 ? hfm_count_within(stream, static_cast<uint32_t>(stored), HFM_MATERIAL_GROUP_LEAST_BYTES) : 0;
        for (uint32_t i = 0; i < n && ok; ++i) ok = material_groups.emplace().read(stream, name, load_textures, version);
        break;
      }
      case HFM_CHUNK_CAMERA:
        ok = cameras.emplace().read(stream, version);
        break;
      case HFM_CHUNK_LIGHTS: {
        int32_t stored = 0;
        hfm_read_s32(stream, &stored);
        const uint32_t n = stored > 0 ? hfm_count_within(stream, static_cast<uint32_t>(stored), HFM_LIGHT_LEAST_BYTES) : 0;
        for (uint32_t i = 0; i < n && ok; ++i) ok = lights.emplace().read(stream);
        break;
      }
      case HFM_CHUNK_INFO_TEXT:
        read_info_text(stream);
        break;
      default:
        // The file's last type word, whole or cut short, ends the file.
        if (stream.bytes_left() == 0) break;
        hfm_report_error(false, "Error in reading scene file", true);
        return false;
    }
    if (!ok) return false;
  }
  model_data.link(animation, material_groups);
  return true;
}
