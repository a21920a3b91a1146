#include "game/campaign/world/triumph_settings.h"

#include "game/shell/data_paths.h"
#include "game/util/text/script_reader.h"

TRIUMPH_SETTINGS triumph_settings;

bool read_triumph_settings(SCRIPT_READER& reader) {
  struct SETTING {
    const char* keyword;
    int32_t* value;
  };
  const SETTING settings[] = {{"First_to_Britain", &triumph_settings.first_to_britain},
                              {"First_to_Cyprus", &triumph_settings.first_to_cyprus},
                              {"Hold_Gaul_Iberia_Britain", &triumph_settings.hold_gaul_iberia_britain},
                              {"Hold_all_wonders", &triumph_settings.hold_all_wonders},
                              {"triumph_boundary_1", &triumph_settings.triumph_boundary_1},
                              {"triumph_boundary_2", &triumph_settings.triumph_boundary_2},
                              {"triumph_boundary_3", &triumph_settings.triumph_boundary_3}};
  if (!reader.data()) return false;
  for (const SETTING& setting : settings) {
    while (!reader.is_keyword(setting.keyword)) {
      if (reader.cursor() >= reader.end() || !reader.next_line()) return false;
    }
    reader.next_token();
    *setting.value = reader.read_int();
  }
  return true;
}

bool read_triumph_settings() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_triumphs.txt")));
  return read_triumph_settings(reader);
}
