#include "game/campaign/map/map_identity.h"

#include "game/shell/data_paths.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

// The default campaign's name, and the folder its saves of record versions
// 1 and 2 are played on.
constexpr char DEFAULT_CAMPAIGN[] = "imperial_campaign";
constexpr char OLD_DEFAULT_CAMPAIGN_FOLDER[] = "/old_imperial_campaign";

// The last '/' of the folder, else its last '\', else -1.
int last_separator(const UNISTRING& folder) {
  const int slash = folder.find_char_reverse(u'/', folder.length());
  return slash >= 0 ? slash : folder.find_char_reverse(u'\\', folder.length());
}

UNISTRING maps_folder() { return UNISTRING::construct_from_system_text(resolve_data_dir_path("world/maps")); }

}  // namespace

MAP_IDENTITY::MAP_IDENTITY(const UNISTRING& map_name, bool battle, const UNISTRING& folder_name)
    : name(map_name), folder(UNISTRING::format(UNISTRING(battle ? "battle/%S" : "campaign/%S"), &folder_name)) {}

void MAP_IDENTITY::world_maps_path(UNISTRING& out) const {
  out = maps_folder();
  out.append_text("/");
  out.append(folder);
}

bool MAP_IDENTITY::write_parameters(OUTPUT_FILE& file) const {
  if (!file.is_open()) return false;
  write_unistring(file, folder);
  write_unistring(file, name);
  return !file.has_error();
}

bool MAP_IDENTITY::read_parameters(INPUT_STREAM& stream) {
  if (!stream.is_open()) return false;
  const int32_t version = VERSION_REGISTRY::instance().saved_version("WORLD_MAP_PARAMETERS");
  if (version < 1 || version > 3) {
    stream.close();
    return false;
  }
  UNISTRING saved_folder, saved_name;
  if (!read_unistring(stream, saved_folder)) return false;
  if (version >= 2 && !read_unistring(stream, saved_name)) return false;
  const int separator = last_separator(saved_folder);
  if (version == 1) saved_name = saved_folder.substring(separator + 1, saved_folder.length() - separator - 1);
  if (version < 3 && saved_name.equals(UNISTRING(DEFAULT_CAMPAIGN))) {
    // Version 2 keeps a folder without separator whole; version 1 took it
    // all as the name and keeps nothing.
    const int kept = separator >= 0 ? separator : (version == 2 ? saved_folder.length() : 0);
    saved_folder = saved_folder.substring(0, kept);
    saved_folder.append_text(OLD_DEFAULT_CAMPAIGN_FOLDER);
  }
  folder = saved_folder;
  name = saved_name;
  return true;
}

bool map_file_path(const char* name, const UNISTRING& campaign_folder, UNISTRING& out_path) {
  const UNISTRING maps = maps_folder();
  out_path = UNISTRING::format(UNISTRING("%S/%S/%s"), &maps, &campaign_folder, name);
  if (file_exists_wide(out_path)) return true;
  out_path = UNISTRING::format(UNISTRING("%S/base/%s"), &maps, name);
  return file_exists_wide(out_path);
}
