#include "tools/sample_data/sample_writers.h"

#include <fstream>
#include <sstream>

#include "tools/image_gen/image_gen.h"
#include "tools/strings/string_table_writer.h"

std::string make_tga(uint16_t width, uint16_t height, uint8_t blue, uint8_t green, uint8_t red) {
  PICTURE picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(size_t{width} * height, COLOUR{blue, green, red, 255});
  return image_gen_tga_bytes(picture, TGA_FIXTURE());
}

namespace {

const SAMPLE_FILE SAMPLE_FILES[] = {
    {"data/text/shared.txt", "tools/sample_data/strings/shared.txt", 0, 0, 0, 0, 0},
    {"data/text/expanded_vosk.txt", "tools/sample_data/strings/expanded_vosk.txt", 0, 0, 0, 0, 0},
    {"data/text/export_buildings.txt", "tools/sample_data/strings/export_buildings.txt", 0, 0, 0, 0, 0},
    {"data/text/building_battle.txt", "tools/sample_data/strings/building_battle.txt", 0, 0, 0, 0, 0},
    {"data/text/export_VnVs.txt", "tools/sample_data/strings/export_VnVs.txt", 0, 0, 0, 0, 0},
    {"data/text/export_ancillaries.txt", "tools/sample_data/strings/export_ancillaries.txt", 0, 0, 0, 0, 0},
    {"data/text/export_units.txt", "tools/sample_data/strings/export_units.txt", 0, 0, 0, 0, 0},
    {"data/text/climates.txt", "tools/sample_data/strings/climates.txt", 0, 0, 0, 0, 0},
    {"data/text/names.txt", "tools/sample_data/strings/names.txt", 0, 0, 0, 0, 0},
    {"data/text/event_titles.txt", "tools/sample_data/strings/event_titles.txt", 0, 0, 0, 0, 0},
    {"data/text/event_strings.txt", "tools/sample_data/strings/event_strings.txt", 0, 0, 0, 0, 0},
    {"data/text/historic_events.txt", "tools/sample_data/strings/historic_events.txt", 0, 0, 0, 0, 0},
    {"data/text/landmarks.txt", "tools/sample_data/strings/landmarks.txt", 0, 0, 0, 0, 0},
    {"data/text/imperial_campaign_regions_and_settlement_names.txt",
     "tools/sample_data/strings/imperial_campaign_regions_and_settlement_names.txt", 0, 0, 0, 0, 0},
    {"data/text/rebel_faction_descr.txt", "tools/sample_data/strings/rebel_faction_descr.txt", 0, 0, 0, 0, 0},
    {"data/ui/generic/eventpics/settlement_captured.tga", nullptr, 8, 8, 60, 60, 140},
    {"data/ui/resources/resource_gold.tga", nullptr, 8, 8, 40, 200, 220},
    {"data/ui/resources/resource_grain.tga", nullptr, 8, 8, 60, 180, 200},
    {"data/ui/keshan/eventpics/messenger.tga", nullptr, 8, 8, 60, 140, 140},
    {"data/ui/fenlander/eventpics/earthquake.tga", nullptr, 8, 8, 40, 100, 60},
    {"data/ui/generic/#generic_construction.tga", nullptr, 8, 8, 96, 96, 96},
    {"data/ui/generic/generic_building.tga", nullptr, 8, 8, 128, 128, 128},
    {"data/ui/generic/generic_unit_card.tga", nullptr, 8, 8, 120, 120, 120},
    {"data/ui/generic/generic_unit_info.tga", nullptr, 8, 8, 100, 100, 100},
    {"data/ui/units/red_house/#keshan_legionaries.tga", nullptr, 8, 8, 160, 40, 40},
    {"data/ui/unit_info/red_house/keshan_legionaries_info.tga", nullptr, 8, 8, 140, 40, 40},
    {"data/ui/units/mercs/#merc_spearmen.tga", nullptr, 8, 8, 120, 100, 60},
    {"data/ui/unit_info/merc/merc_spearmen_info.tga", nullptr, 8, 8, 100, 80, 50},
    {"data/ui/generic/generic_constructed_building.tga", nullptr, 8, 8, 112, 144, 112},
    {"data/ui/generic/generic_preconstructed_building.tga", nullptr, 8, 8, 80, 80, 112},
    {"data/ui/keshan/buildings/#keshan_core_building.tga", nullptr, 8, 8, 40, 40, 160},
    {"data/ui/keshan/buildings/#keshan_hall.tga", nullptr, 8, 8, 40, 80, 160},
    {"data/ui/keshan/buildings/#keshan_palace.tga", nullptr, 8, 8, 40, 120, 200},
    {"data/ui/keshan/buildings/#keshan_hall_constructed.tga", nullptr, 8, 8, 60, 100, 180},
    {"data/ui/keshan/buildings/construction/#keshan_hall.tga", nullptr, 8, 8, 30, 60, 120},
    {"data/ui/fenlander/buildings/#fenlander_fields.tga", nullptr, 8, 8, 40, 160, 40},
    {"data/ui/keshan/portraits/portraits/young/generals/000.tga", nullptr, 8, 8, 60, 90, 150},
    {"data/ui/keshan/portraits/cards/young/generals/000.tga", nullptr, 8, 8, 60, 90, 170},
    {"data/ui/keshan/portraits/portraits/young/generals/001.tga", nullptr, 8, 8, 80, 90, 150},
    {"data/ui/keshan/portraits/cards/young/generals/001.tga", nullptr, 8, 8, 80, 90, 170},
    {"data/ui/keshan/portraits/portraits/young/generals/002.tga", nullptr, 8, 8, 100, 90, 150},
    {"data/ui/keshan/portraits/cards/young/generals/002.tga", nullptr, 8, 8, 100, 90, 170},
    {"data/ui/keshan/portraits/portraits/young/civilians/000.tga", nullptr, 8, 8, 120, 120, 90},
    {"data/ui/keshan/portraits/cards/young/civilians/000.tga", nullptr, 8, 8, 120, 140, 90},
    {"data/ui/keshan/portraits/portraits/young/civilians/001.tga", nullptr, 8, 8, 120, 150, 90},
    {"data/ui/keshan/portraits/cards/young/civilians/001.tga", nullptr, 8, 8, 120, 170, 90},
    {"data/ui/keshan/portraits/portraits/old/generals/000.tga", nullptr, 8, 8, 150, 150, 150},
    {"data/ui/keshan/portraits/cards/old/generals/000.tga", nullptr, 8, 8, 170, 170, 170},
    {"data/ui/keshan/portraits/portraits/dead/000.tga", nullptr, 8, 8, 40, 40, 40},
    {"data/ui/keshan/portraits/cards/dead/000.tga", nullptr, 8, 8, 60, 60, 60},
    {"data/settlement_plans/street_plans/town_a_streets.tga", nullptr, 8, 8, 90, 90, 90},
    {"data/settlement_plans/street_plans/town_b_streets.tga", nullptr, 8, 8, 70, 70, 70},
};

}  // namespace

const SAMPLE_FILE* sample_files(uint32_t* count) {
  *count = sizeof(SAMPLE_FILES) / sizeof(SAMPLE_FILES[0]);
  return SAMPLE_FILES;
}

bool sample_file_bytes(const SAMPLE_FILE& file, const std::string& root, std::string& out, std::string& error) {
  if (!file.source) {
    out = make_tga(file.width, file.height, file.blue, file.green, file.red);
    return true;
  }
  std::ifstream in(root + "/" + file.source, std::ios::binary);
  if (!in) {
    error = std::string("cannot read ") + file.source;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  uint32_t offset = 0;
  if (!make_string_table(text.str(), out, offset)) {
    error = std::string(file.source) + ": not UTF-8 at byte " + std::to_string(offset);
    return false;
  }
  return true;
}
