// Plan bodies, plan files and group blocks of the settlement plan load.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/battle/fortification/block_lines.h"
#include "game/db/campaign/building_reader.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/units/expect_keyword.h"
#include "game/db/units/settlement_plan.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/units/settlement_plan_reader.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"

namespace {

const char PLAN_FOLDER[] = "settlement_plans/";
const char* const UNDERLAY_FOLDER = SETTLEMENT_PLAN_DB::underlay_folder;
const char* const OVERLAY_FOLDER = SETTLEMENT_PLAN_DB::overlay_folder;
const char* const SLOT_UNDERLAY_FOLDER = SETTLEMENT_PLAN_DB::slot_underlay_folder;
const char* const SLOT_OVERLAY_FOLDER = SETTLEMENT_PLAN_DB::slot_overlay_folder;
const char* const STREET_PLAN_FOLDER = SETTLEMENT_PLAN_DB::street_plan_folder;
const char* const GROUND_TYPE_FOLDER = SETTLEMENT_PLAN_DB::ground_type_folder;

bool at_block_end(const SCRIPT_READER& reader) { return at_data_end(reader) || reader.is_keyword("}"); }

// One placement line: NAME X Z DEGREES HEIGHT; the cursor stays on the line.
struct PLACEMENT {
  const char* name;
  SETTLEMENT_PLAN_TRANSFORM transform;
};

PLACEMENT read_placement(SCRIPT_READER& reader) {
  PLACEMENT placement{};
  placement.name = reader.read_word();
  float values[4] = {};
  for (float& value : values) {
    reader.next_token();
    value = static_cast<float>(reader.read_float());
  }
  placement.transform.x = values[0];
  placement.transform.z = values[1];
  placement.transform.angle = plan_angle(values[2]);
  placement.transform.y = values[3];
  return placement;
}

// The floor line's files: "none" or a file of underlay_folder, then an
// optional file of overlay_folder. The cursor is on the first file.
bool read_floor(SCRIPT_READER& reader, const char* underlay_folder, const char* overlay_folder,
                HASHED_STRING& underlay, HASHED_STRING& overlay) {
  const char* first = reader.read_word();
  if (std::strcmp(first, "none") != 0) {
    if (!plan_file_exists(reader, underlay_folder, first)) return false;
    underlay.assign(first);
  }
  reader.next_token();
  if (!reader.at_line_end() && !at_data_end(reader)) {
    const char* second = reader.read_word();
    if (!plan_file_exists(reader, overlay_folder, second)) return false;
    overlay.assign(second);
  }
  return true;
}

// keyword then its value on a target line; false when the line breaks off.
bool target_value(SCRIPT_READER& reader, const char* keyword, float& value) {
  if (!reader.is_keyword(keyword)) return false;
  reader.next_token();
  value = static_cast<float>(reader.read_float());
  reader.next_token();
  return true;
}

// The optional target line; the cursor stays on a line that broke off.
void read_target(SCRIPT_READER& reader, PLAN_TARGET& target) {
  reader.next_token();
  PLAN_TARGET read;
  if (reader.is_keyword("circle")) {
    reader.next_token();
    read.kind = PLAN_TARGET_CIRCLE;
    read.width = read.height = 0.0f;
    if (target_value(reader, "x", read.x) && target_value(reader, "z", read.z) &&
        target_value(reader, "radius", read.radius)) {
      target = read;
      reader.next_line();
    } else {
      target = PLAN_TARGET();
    }
    return;
  }
  if (reader.is_keyword("rectangle")) {
    reader.next_token();
    float degrees = 0.0f;
    if (target_value(reader, "x", read.x) && target_value(reader, "z", read.z) &&
        target_value(reader, "rot", degrees) && target_value(reader, "width", read.width) &&
        target_value(reader, "height", read.height)) {
      read.rotation = plan_angle(degrees);
      target = read;
      reader.next_line();
    } else {
      target = PLAN_TARGET();
    }
    return;
  }
  reader.next_line();
}

bool read_plan_body(SCRIPT_READER& reader, SETTLEMENT_PLAN& plan, const PLAN_NAME_REGISTRY& registry,
                    bool slots_allowed) {
  if (!reader.is_keyword("target") && !reader.is_keyword("floor")) {
    report_data_file_error(reader, "Expected 'target' or 'floor'");
    return false;
  }
  if (reader.is_keyword("target")) read_target(reader, plan.target);
  if (!expect_keyword(reader, "floor")) return false;
  reader.next_token();
  if (!read_floor(reader, UNDERLAY_FOLDER, OVERLAY_FOLDER, plan.floor_underlay, plan.floor_overlay)) return false;
  reader.next_line();
  if (reader.is_keyword("ground_types")) {
    reader.next_token();
    const char* file = reader.read_word();
    if (!plan_file_exists(reader, GROUND_TYPE_FOLDER, file)) return false;
    plan.ground_types.assign(file);
    float corners[4] = {};
    for (float& corner : corners) {
      reader.next_token();
      corner = static_cast<float>(reader.read_float());
    }
    plan.ground_area[0] = corners[0] < corners[2] ? corners[0] : corners[2];
    plan.ground_area[1] = corners[1] < corners[3] ? corners[1] : corners[3];
    plan.ground_area[2] = corners[0] < corners[2] ? corners[2] : corners[0];
    plan.ground_area[3] = corners[1] < corners[3] ? corners[3] : corners[1];
    reader.next_line();
  }
  if (reader.is_keyword("street_plan")) {
    reader.next_token();
    const char* file = reader.read_word();
    if (!plan_file_exists(reader, STREET_PLAN_FOLDER, file)) return false;
    plan.street_plan.assign(file);
    reader.next_line();
  }
  plan.borders.clear();
  if (reader.is_keyword("borders")) {
    if (!read_plan_borders(reader, plan.borders, !plan.street_plan.is_empty())) return false;
  } else if (!plan.street_plan.is_empty()) {
    report_data_file_error(reader,
                           "Settlement plans: any plan that provides a street plan must also provide borders "
                           "definition with limits");
    return false;
  }

  std::vector<const SETTLEMENT_PLAN_ELEMENT*> items;
  std::vector<SETTLEMENT_PLAN_TRANSFORM> item_transforms;
  while (!at_block_end(reader)) {
    const PLACEMENT placement = read_placement(reader);
    const HASHED_STRING name(placement.name);
    const SETTLEMENT_PLAN_ELEMENT* item = find_group_item(registry, name);
    const void* gateway = item ? nullptr : registry.item(PLAN_NAMES_GATEWAY_SLOTS, name);
    const void* slot = item || gateway || !slots_allowed ? nullptr : registry.item(PLAN_NAMES_SLOTS, name);
    if (item) {
      if (items.size() >= static_cast<size_t>(PLAN_AMBIENT_MAXIMUM)) {
        report_data_file_error(reader, "Number of ambients per level exceeded");
        return false;
      }
      items.push_back(item);
      item_transforms.push_back(placement.transform);
    } else if (gateway) {
      if (plan.ambients.size() >= static_cast<size_t>(PLAN_GATEWAY_SLOT_MAXIMUM)) {
        report_data_file_error(reader, "Number of gateway_slots per level exceeded");
        return false;
      }
      plan.ambients.push_back(static_cast<const SETTLEMENT_PLAN_AMBIENT*>(gateway));
      plan.ambient_transforms.push_back(placement.transform);
    } else if (slot) {
      if (plan.slots.size() >= static_cast<size_t>(PLAN_SLOT_MAXIMUM)) {
        report_data_file_error(reader, "Number of slots per level exceeded");
        return false;
      }
      plan.slots.push_back(static_cast<const SETTLEMENT_PLAN_SLOT*>(slot));
      plan.slot_transforms.push_back(placement.transform);
    } else {
      report_data_file_error_format(reader,
                                    "Name not recognised: '%s' - make sure you defined it in "
                                    "descr_building_battle.txt, or as a slot or group in descr_settlement_plan.txt",
                                    placement.name, nullptr);
      return false;
    }
    reader.next_line();
  }
  plan.group.set_children(static_cast<uint32_t>(items.size()), items.data(), item_transforms.data());
  return true;
}

// chain: the plan files open around this one, to refuse a file that names
// itself again.
bool read_plan_from(SCRIPT_READER& reader, SETTLEMENT_PLAN& plan, const PLAN_NAME_REGISTRY& registry,
                    const char* kind, const char* name, bool slots_allowed, std::vector<std::string>& chain) {
  if (reader.at_line_end() || at_data_end(reader)) {
    plan.kind.assign(kind);
    if (name) plan.name.assign(name);
    reader.next_line();
    if (!expect_block_open_line(reader)) return false;
    if (!read_plan_body(reader, plan, registry, slots_allowed)) return false;
    return expect_block_close_line(reader);
  }
  const std::string word = reader.read_word();
  const std::string path = resolve_data_file_path((PLAN_FOLDER + word).c_str());
  const std::string folder = path.size() >= word.size() ? path.substr(0, path.size() - word.size()) : PLAN_FOLDER;
  for (const std::string& open : chain) {
    if (open == path) {
      report_data_file_error_format(reader, "Plan file loop in %s: %s", folder.c_str(), word.c_str());
      return false;
    }
  }
  if (!file_is_readable(path.c_str())) {
    report_data_file_error_format(reader, "Plan file not found (or not readable) in %s: %s", folder.c_str(),
                                  word.c_str());
    return false;
  }
  SCRIPT_READER file(UNISTRING::construct_from_system_text(path.c_str()));
  if (!file.data()) {
    report_data_file_error_format(reader, "Plan file not found (or not readable) in %s: %s", folder.c_str(),
                                  word.c_str());
    return false;
  }
  if (!expect_keyword(file, "plan")) return false;
  file.next_token();
  chain.push_back(path);
  const bool read = read_plan_from(file, plan, registry, kind, name, slots_allowed, chain);
  chain.pop_back();
  if (!read) return false;
  plan.file_name.assign(word.c_str());
  reader.next_line();
  return true;
}

}  // namespace

float plan_angle(float degrees) { return -degrees * 0.017453292f; }

bool plan_file_exists(SCRIPT_READER& reader, const char* folder, const char* name) {
  const std::string path = std::string(folder) + name;
  if (name[0] != 0 && file_exists(path.c_str())) return true;
  report_data_file_error_format(reader, "File %s%s does not exist", folder, name);
  return false;
}

int32_t plan_culture_at(const SCRIPT_READER& reader) {
  const char* text = reader.cursor();
  const CULTURE_DB& cultures = culture_db();
  for (uint32_t i = 0; i < cultures.count(); ++i) {
    const char* name = cultures.culture(static_cast<int32_t>(i))->name.text_or_empty();
    const size_t length = std::strlen(name);
    if (length == 0) continue;
    size_t k = 0;
    while (k < length && text + k < reader.end() &&
           std::tolower(static_cast<unsigned char>(text[k])) == std::tolower(static_cast<unsigned char>(name[k]))) {
      ++k;
    }
    if (k != length) continue;
    const char after = text + k < reader.end() ? text[k] : '\0';
    if (after == '\t' || after == ',' || after == '\r' || after == '\n' || after == ';' || after == '\0') {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

const SETTLEMENT_PLAN_ELEMENT* find_group_item(const PLAN_NAME_REGISTRY& registry, const HASHED_STRING& name) {
  const int32_t lists[4] = {PLAN_NAMES_BUILDINGS, PLAN_NAMES_AMBIENT_GROUPS, PLAN_NAMES_CULTURE_GROUPS,
                            PLAN_NAMES_CLIMATE_GROUPS};
  for (int32_t list : lists) {
    if (registry.find(list, name) >= 0) return static_cast<const SETTLEMENT_PLAN_ELEMENT*>(registry.item(list, name));
  }
  return nullptr;
}

void report_group_item_missing(SCRIPT_READER& reader, const char* name) {
  const std::string message = std::string("Unable to find ambient id or building battle description: ") + name;
  report_data_file_error(reader, message.c_str());
}

bool read_settlement_plan(SCRIPT_READER& reader, SETTLEMENT_PLAN& plan, const PLAN_NAME_REGISTRY& registry,
                          const char* kind, const char* name, bool slots_allowed) {
  std::vector<std::string> chain;
  return read_plan_from(reader, plan, registry, kind, name, slots_allowed, chain);
}

bool read_plan_group(SCRIPT_READER& reader, SETTLEMENT_PLAN_GROUP& group, const PLAN_NAME_REGISTRY& registry,
                     bool brace_read) {
  if (!brace_read && !expect_block_open_line(reader)) return false;
  group.floor_underlay.clear();
  group.floor_overlay.clear();
  if (reader.is_keyword("floor")) {
    reader.next_token();
    if (!read_floor(reader, SLOT_UNDERLAY_FOLDER, SLOT_OVERLAY_FOLDER, group.floor_underlay, group.floor_overlay)) {
      return false;
    }
    reader.next_line();
  }
  std::vector<const SETTLEMENT_PLAN_ELEMENT*> items;
  std::vector<SETTLEMENT_PLAN_TRANSFORM> item_transforms;
  while (!at_block_end(reader)) {
    if (items.size() >= static_cast<size_t>(PLAN_AMBIENT_MAXIMUM)) {
      report_data_file_error(reader, "Exceeded max number of ambient buildings per ambient group\n");
      return false;
    }
    const PLACEMENT placement = read_placement(reader);
    const SETTLEMENT_PLAN_ELEMENT* item = find_group_item(registry, HASHED_STRING(placement.name));
    if (!item) {
      report_group_item_missing(reader, placement.name);
      return false;
    }
    items.push_back(item);
    item_transforms.push_back(placement.transform);
    reader.next_line();
  }
  group.set_children(static_cast<uint32_t>(items.size()), items.data(), item_transforms.data());
  return expect_block_close_line(reader);
}
