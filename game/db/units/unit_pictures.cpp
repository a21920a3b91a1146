// The card and information pictures of a unit type: the faction's own (or
// the mercenaries') picture under the data folder, else the generic one, with
// every miss logged under the option report_missing_images.
#include <cstdio>
#include <string>

#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/missing_images.h"
#include "game/db/units/unit_db.h"
#include "game/shell/data_paths.h"
#include "game/util/text/file_checks.h"

namespace {

constexpr char GENERIC_CARD[] = "data/ui/generic/generic_unit_card.tga";
constexpr char GENERIC_INFO[] = "data/ui/generic/generic_unit_info.tga";

struct PICTURE_KIND {
  const char* mercenary_format;  // with the picture name
  const char* faction_format;    // with the faction id and the picture name
  const char* generic;
  const char* missing_line;
};

constexpr PICTURE_KIND CARD = {"ui/units/mercs/%s", "ui/units/%s/%s", GENERIC_CARD, "Missing unit card "};
constexpr PICTURE_KIND INFO = {"ui/unit_info/merc/%s", "ui/unit_info/%s/%s", GENERIC_INFO, "Missing unit image "};

void picture_path(const PICTURE_KIND& kind, int32_t type_index, int32_t faction, HASHED_STRING& result) {
  if (type_index < 0 || type_index >= unit_db().get_count()) {
    result.assign(kind.generic);
    return;
  }
  const UNIT_TYPE& type = unit_db().at(type_index);
  const HASHED_STRING& picture = &kind == &CARD ? type.card_picture : type.info_picture;
  char relative[512];
  if (type.has_ability(UNIT_ABILITY_MERCENARY_UNIT)) {
    std::snprintf(relative, sizeof relative, kind.mercenary_format, picture.text_or_empty());
  } else {
    const bool known = faction >= 0 && static_cast<uint32_t>(faction) < faction_db().count();
    const char* faction_id = known ? faction_db().descriptor(faction)->id.text_or_empty() : "";
    std::snprintf(relative, sizeof relative, kind.faction_format, faction_id, picture.text_or_empty());
  }
  char path[768];
  const int n = std::snprintf(path, sizeof path, "%s/%s", get_data_folder(), relative);
  if (n > 0 && static_cast<size_t>(n) < sizeof path && file_is_readable(path)) {
    result.assign(path);
    return;
  }
  std::string line = kind.missing_line;
  line += path;
  line += "\n";
  append_missing_image_report(line);
  result.assign(kind.generic);
}

}  // namespace

void UNIT_DB::card_image_path(int32_t type, int32_t faction, HASHED_STRING& result) {
  picture_path(CARD, type, faction, result);
}

void UNIT_DB::info_image_path(int32_t type, int32_t faction, HASHED_STRING& result) {
  picture_path(INFO, type, faction, result);
}
