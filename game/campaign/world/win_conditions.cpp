#include "game/campaign/world/win_conditions.h"

#include <algorithm>
#include <cstring>

#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/regions_db.h"
#include "game/db/campaign/trait_db.h"
#include "game/front_end/shared_text.h"
#include "game/script/commands/script_monitor_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/script/commands/script_commands_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/version_registry.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

uint8_t campaign_won = 0;
int32_t winning_faction = 21;
int32_t winning_turn = -1;
uint8_t result_notice_pending = 0;

namespace {

void (*campaign_end_service)() = nullptr;

struct WIN_CONDITION_VERSION_KEYS {
  WIN_CONDITION_VERSION_KEYS() { add_version_registration(win_conditions_register_versions); }
} win_condition_version_keys;

constexpr int32_t IMPERATOR_SETTLEMENTS = 50;
constexpr uint32_t SAVED_TAKE_KESH_WITHOUT_KEY = 60;
constexpr int32_t OUTLIVE_SETTLEMENTS = 15;
constexpr int32_t TEXT_TAKE_KESH = 1000;
constexpr int32_t TEXT_SETTLEMENTS = 1002;
constexpr int32_t TEXT_INCOME = 1004;
constexpr int32_t TEXT_TURNS = 1006;
constexpr int32_t TEXT_OUTLIVE = 1008;
constexpr int32_t TEXT_WON = 1010;
constexpr int32_t TEXT_ONE_SETTLEMENT = 1214;
constexpr int32_t TEXT_SUPERFACTION_HOLDS = 1248;
constexpr int32_t TEXT_ONE_YEAR = 1259;
constexpr int32_t TEXT_YEARS = 1260;
constexpr int32_t TEXT_HOLD_REGIONS = 1266;
constexpr int32_t TEXT_OUTLIVE_LIST = 1267;

int32_t held(const FACTION& faction) { return faction.count_regions_with_bound_factions(); }
int32_t own(const FACTION& faction) { return static_cast<int32_t>(faction.settlements.size()); }

bool holds_region(const FACTION& faction, int32_t region) {
  for (const SETTLEMENT* settlement : faction.settlements) {
    if (settlement->region == region) return true;
  }
  return false;
}

int32_t region_index_of(const HASHED_STRING& name) {
  WORLD_MAP* map = get_world_map();
  if (map == nullptr) return -1;
  const MAP_REGION* region = map->find_region(name.text_or_empty());
  return region != nullptr ? static_cast<int32_t>(region - map->regions) : -1;
}

// Every listed region's index is in the faction's region list.
bool holds_all(const FACTION& faction, const std::vector<HASHED_STRING>& regions) {
  for (const HASHED_STRING& name : regions) {
    const int32_t index = region_index_of(name);
    if (index < 0 || !holds_region(faction, index)) return false;
  }
  return true;
}

// The world's first superfaction, null without one (or without its FACTION).
FACTION* first_superfaction(const WORLD& world) {
  if (world.superfactions.empty()) return nullptr;
  const int32_t index = world.superfactions[0].superfaction;
  return index >= 0 && index < WORLD_FACTION_SLOTS ? world.faction_at(index) : nullptr;
}

UNISTRING unlocked_path_of_map(const WORLD& world) {
  UNISTRING path;
  world.map_folder.world_maps_path(path);
  path.append_text("/unlocked.txt");
  return path;
}

bool write_faction_set_file(const UNISTRING& path, uint32_t bits) {
  OUTPUT_FILE file;
  if (!file.open(path.chars(), false)) return false;
  write_u32(file, bits);
  const bool written = !file.has_error();
  return file.close() && written;
}

bool read_faction_set_file(const UNISTRING& path, uint32_t& bits) {
  INPUT_FILE file;
  if (!file.open(path.chars(), false)) return false;
  const bool read = read_u32(file, bits);
  file.close();
  return read;
}

// The victory block shared by every kind.
void victory(const FACTION& faction, int32_t notice_argument) {
  WORLD* world = get_world();
  const bool human = faction.controlled_by_player == 1;
  if (!human && (world == nullptr || world->game_switches.ai_can_win_campaign == 0)) return;
  campaign_won = 1;
  winning_faction = faction.index;
  winning_turn = world != nullptr ? static_cast<int32_t>(world->turn_number) : -1;
  result_notice_pending = 1;
  notify_victory(faction.index, notice_argument);
  if (world != nullptr && world->prologue_active == 0 && human) {
    FACTION_SET every;
    every.set_all();
    write_faction_set_file(unlocked_path_of_map(*world), every.bits);
  }
}

// The warning rule: remaining below 5 posts the rival message once; above
// 10 it may be posted again.
void warn_rivals(const FACTION& faction, bool close, bool far, uint8_t& warned) {
  if (close && warned == 0) {
    warned = 1;
    post_rival_near_victory_message(faction.index);
  }
  if (far) warned = 0;
}

UNISTRING text_with_number(int32_t text, int32_t number) { return UNISTRING::format(strat_text(text), number); }

UNISTRING time_left_text() {
  const WORLD* world = get_world();
  if (world == nullptr) return UNISTRING();
  const int32_t years = world->calendar.end_date.year - world->calendar.current_date.year;
  UNISTRING left = years == 1 ? strat_text(TEXT_ONE_YEAR) : text_with_number(TEXT_YEARS, years);
  UNISTRING out(" ");
  out.append(left);
  return out;
}

UNISTRING with_time_left(UNISTRING text) {
  text.append(time_left_text());
  return text;
}

UNISTRING won_text() {
  UNISTRING text = strat_text(TEXT_WON);
  text.append_text(" (");
  if (winning_faction >= 0 && winning_faction < 21 && faction_db().is_loaded() &&
      static_cast<uint32_t>(winning_faction) < faction_db().count()) {
    if (const UNISTRING* name = faction_db().localised_name(winning_faction)) text.append(*name);
  }
  text.append_text(")");
  return text;
}

void append_faction_names(UNISTRING& text, const FACTION_SET& factions, int32_t except) {
  bool first = true;
  for (int32_t i = 0; i < 21; ++i) {
    if (i == except || !factions.contains(i)) continue;
    if (!faction_db().is_loaded() || static_cast<uint32_t>(i) >= faction_db().count()) continue;
    const UNISTRING* name = faction_db().localised_name(i);
    if (name == nullptr) continue;
    text.append_text(first ? " " : ", ");
    text.append(*name);
    first = false;
  }
}

void append_region_names(UNISTRING& text, const std::vector<HASHED_STRING>& regions) {
  for (size_t i = 0; i < regions.size(); ++i) {
    text.append_text(i == 0 ? " " : ", ");
    const UNISTRING* shown = regions_db().localised_text(regions[i]);
    if (shown != nullptr) {
      text.append(*shown);
    } else {
      text.append_text(regions[i].text_or_empty());
    }
  }
}

bool write_region_indices(OUTPUT_FILE& file, const std::vector<HASHED_STRING>& regions) {
  // Only the names the map knows have an index to save.
  std::vector<int32_t> indices;
  for (const HASHED_STRING& name : regions) {
    const int32_t index = region_index_of(name);
    if (index >= 0) indices.push_back(index);
  }
  bool ok = write_u32(file, static_cast<uint32_t>(indices.size()));
  for (int32_t index : indices) ok = write_u32(file, static_cast<uint32_t>(index)) && ok;
  return ok;
}

bool read_region_names(INPUT_STREAM& stream, std::vector<HASHED_STRING>& out) {
  uint32_t count = 0;
  if (!read_u32(stream, count)) return false;
  if (count > stream.bytes_left() / 4) return false;
  WORLD_MAP* map = get_world_map();
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t index = 0;
    if (!read_u32(stream, index)) return false;
    const MAP_REGION* region = map != nullptr ? map->region(static_cast<int32_t>(index)) : nullptr;
    if (region == nullptr || index > 0x7FFFFFFFu) return false;
    out.push_back(region->name);
  }
  return true;
}

// Region names of the rest of the line, each a word; names the regions
// database does not know are reported and left out.
void read_region_list(SCRIPT_READER& reader, std::vector<HASHED_STRING>& out) {
  reader.next_token();
  while (!reader.at_line_end() && reader.cursor() < reader.end()) {
    const char* name = reader.read_word_and_advance();
    if (name[0] == 0) break;
    // With the regions database loaded a name must be one of its regions.
    if (regions_db().count() > 0 && !regions_db().check_region_name(HASHED_STRING(name))) continue;
    out.emplace_back(name);
  }
}

// The regions of the condition's line, then an optional "take_regions"
// line with the number of regions needed.
void read_regions_and_count(SCRIPT_READER& reader, std::vector<HASHED_STRING>& regions, uint32_t& needed) {
  read_region_list(reader, regions);
  reader.next_line();
  if (reader.is_keyword("take_regions")) {
    reader.next_token();
    needed = reader.read_card32();
    reader.next_line();
  }
}

// Faction names of the rest of the line; false when one is no faction.
bool read_faction_list(SCRIPT_READER& reader, FACTION_SET& out) {
  while (!reader.at_line_end() && reader.cursor() < reader.end()) {
    const char* name = reader.read_word_and_advance();
    if (name[0] == 0) break;
    const int32_t index = faction_index_from_name(name);
    if (index == 21) return false;
    out.add(index);
  }
  return true;
}

// Sight circles of radius 2 at the listed regions' settlements.
void reveal_region_settlements(const FACTION& faction, const std::vector<int32_t>& indices) {
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (map == nullptr || strategy_map == nullptr) return;
  for (int32_t index : indices) {
    const MAP_REGION* region = map->region(index);
    if (region == nullptr || region->settlement == nullptr) continue;
    strategy_map->add_sight(faction.index, region->settlement_x, region->settlement_y, 2);
  }
}

// The ending script of an ostmere condition, loaded from its file.
SCRIPT* load_win_condition_script(const HASHED_STRING& file) {
  SCRIPT_READER reader{UNISTRING(file.text_or_empty())};
  return create_win_condition_script(reader);
}

// The ending script's owner: when the monitor finishes, the campaign goes
// to the front end.
class OSTMERE_FINISH : public SCRIPT_MONITOR_OWNER {
 public:
  void release() override {
    if (campaign_end_service != nullptr) campaign_end_service();
  }
};
OSTMERE_FINISH ostmere_finish;

}  // namespace

void set_campaign_end_service(void (*service)()) { campaign_end_service = service; }

void win_conditions_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("IMPERATOR", 1);
  registry.register_version("TAKE_KESH", 2);
  registry.register_version("OUTLIVE_FACTIONS", 1);
  registry.register_version("WIN_CONDITION", 3);
}

WIN_CONDITION::WIN_CONDITION(int32_t kind_number, int32_t title) : kind(kind_number), title_id(title) {
  result_notice_pending = 0;
}

void WIN_CONDITION::reveal_targets(FACTION& faction) { (void)faction; }
void WIN_CONDITION::evaluate(FACTION& faction) { (void)faction; }
void WIN_CONDITION::evaluate_income(FACTION& faction) { (void)faction; }

void WIN_CONDITION::check_time_limit() {
  const WORLD* world = get_world();
  if (campaign_won != 0 || world == nullptr) return;
  if (world->calendar.current_date.equals(world->calendar.end_date)) notify_time_up();
}

bool WIN_CONDITION::target_regions(std::vector<int32_t>& out) const {
  (void)out;
  return false;
}

bool WIN_CONDITION::write_kind(OUTPUT_FILE& file) const { return write_u32(file, static_cast<uint32_t>(kind)); }

// IMPERATOR: a keshan faction (not a superfaction, not the rebels) takes
// Kesh and 50 settlements while the first superfaction holds none.
void IMPERATOR::evaluate(FACTION& faction) {
  const WORLD* world = get_world();
  if (campaign_won != 0 || world == nullptr) return;
  if (faction.subfactions != 0 || faction.descriptor == nullptr) return;
  if (!faction_db().is_keshan_culture(faction.index) || faction_db().is_slave_faction(faction.index)) return;
  const FACTION* superfaction = first_superfaction(*world);
  const int32_t super_held = superfaction != nullptr ? own(*superfaction) : 0;
  const int32_t remaining = super_held + std::max(0, IMPERATOR_SETTLEMENTS - held(faction));
  warn_rivals(faction, remaining < 5, remaining > 10, warned);
  const SETTLEMENT* kesh = world->kesh_settlement();
  if (kesh != nullptr && kesh->owner == faction.index && held(faction) >= IMPERATOR_SETTLEMENTS && super_held == 0) {
    victory(faction, 0);
  }
}

UNISTRING IMPERATOR::progress_text(const FACTION& faction) const {
  if (campaign_won != 0) return won_text();
  const WORLD* world = get_world();
  const SETTLEMENT* kesh = world != nullptr ? world->kesh_settlement() : nullptr;
  if (kesh != nullptr && kesh->owner != faction.index) return with_time_left(strat_text(TEXT_TAKE_KESH));
  const FACTION* superfaction = world != nullptr ? first_superfaction(*world) : nullptr;
  if (superfaction != nullptr && own(*superfaction) > 0) return with_time_left(strat_text(TEXT_SUPERFACTION_HOLDS));
  const int32_t missing = IMPERATOR_SETTLEMENTS - held(faction);
  return with_time_left(missing == 1 ? strat_text(TEXT_ONE_SETTLEMENT) : text_with_number(TEXT_SETTLEMENTS, missing));
}

UNISTRING IMPERATOR::goal_text() const { return strat_text(TEXT_TAKE_KESH); }

bool IMPERATOR::write(OUTPUT_FILE& file) const {
  return write_kind(file) && write_u8(file, reserved[0]) && write_u8(file, reserved[1]) && write_u8(file, warned);
}

void SETTLEMENT_COUNT_CONDITION::evaluate(FACTION& faction) {
  if (campaign_won != 0) return;
  if (held(faction) >= static_cast<int32_t>(target)) victory(faction, 1);
}

UNISTRING SETTLEMENT_COUNT_CONDITION::progress_text(const FACTION& faction) const {
  if (campaign_won != 0) return won_text();
  return with_time_left(text_with_number(TEXT_SETTLEMENTS, static_cast<int32_t>(target) - held(faction)));
}

UNISTRING SETTLEMENT_COUNT_CONDITION::goal_text() const {
  return text_with_number(TEXT_SETTLEMENTS, static_cast<int32_t>(target));
}

bool SETTLEMENT_COUNT_CONDITION::write(OUTPUT_FILE& file) const { return write_kind(file) && write_u32(file, target); }

void INCOME_CONDITION::evaluate_income(FACTION& faction) {
  if (campaign_won != 0) return;
  int32_t income = 0;
  for (int32_t category : faction.economics.income) income += category;
  if (income >= static_cast<int32_t>(target)) victory(faction, 1);
}

UNISTRING INCOME_CONDITION::progress_text(const FACTION& faction) const {
  (void)faction;
  if (campaign_won != 0) return won_text();
  return with_time_left(goal_text());
}

UNISTRING INCOME_CONDITION::goal_text() const { return text_with_number(TEXT_INCOME, static_cast<int32_t>(target)); }

bool INCOME_CONDITION::write(OUTPUT_FILE& file) const { return write_kind(file) && write_u32(file, target); }

void TURN_LIMIT_CONDITION::check_time_limit() {
  const WORLD* world = get_world();
  if (world == nullptr || world->turn_number != turn) return;
  FACTION* best = nullptr;
  for (int32_t i = 0; i < world->faction_count; ++i) {
    FACTION* faction = world->turn_order[i];
    if (faction->index == world->slave_faction || faction->ranking_score <= 0.0f) continue;
    if (best == nullptr || faction->ranking_score > best->ranking_score) best = faction;
  }
  if (best != nullptr) victory(*best, 1);
}

UNISTRING TURN_LIMIT_CONDITION::progress_text(const FACTION& faction) const {
  (void)faction;
  if (campaign_won != 0) return won_text();
  const WORLD* world = get_world();
  const int32_t now = world != nullptr ? static_cast<int32_t>(world->turn_number) : 0;
  return text_with_number(TEXT_TURNS, static_cast<int32_t>(turn) - now);
}

UNISTRING TURN_LIMIT_CONDITION::goal_text() const { return text_with_number(TEXT_TURNS, static_cast<int32_t>(turn)); }

bool TURN_LIMIT_CONDITION::write(OUTPUT_FILE& file) const { return write_kind(file) && write_u32(file, turn); }

void OUTLIVE_FACTIONS::evaluate(FACTION& faction) {
  const WORLD* world = get_world();
  if (campaign_won != 0 || world == nullptr) return;
  const int32_t need = settlements_needed - held(faction);
  int32_t others = 0;
  for (int32_t i = 0; i < world->faction_count; ++i) {
    const FACTION* other = world->turn_order[i];
    if (other != &faction && factions.contains(other->index)) others += held(*other);
  }
  if (need <= 0 && others == 0) victory(faction, 1);
  warn_rivals(faction, others < 5 && need < 5, others > 10, warned);
}

UNISTRING OUTLIVE_FACTIONS::progress_text(const FACTION& faction) const {
  if (campaign_won != 0) return won_text();
  const WORLD* world = get_world();
  FACTION_SET holding;
  if (world != nullptr) {
    for (int32_t i = 0; i < world->faction_count; ++i) {
      const FACTION* other = world->turn_order[i];
      if (other != &faction && factions.contains(other->index) && held(*other) > 0) holding.add(other->index);
    }
  }
  if (!holding.is_empty()) {
    UNISTRING text = text_with_number(TEXT_OUTLIVE, settlements_needed);
    append_faction_names(text, holding, faction.index);
    return text;
  }
  return with_time_left(text_with_number(TEXT_SETTLEMENTS, settlements_needed - held(faction)));
}

UNISTRING OUTLIVE_FACTIONS::goal_text() const {
  if (factions.is_empty()) return text_with_number(TEXT_SETTLEMENTS, settlements_needed);
  UNISTRING text = text_with_number(TEXT_OUTLIVE, settlements_needed);
  append_faction_names(text, factions, 21);
  return text;
}

bool OUTLIVE_FACTIONS::write(OUTPUT_FILE& file) const {
  return write_kind(file) && write_u32(file, static_cast<uint32_t>(settlements_needed)) &&
         write_u32(file, factions.bits) && write_u8(file, warned);
}

// TAKE_KESH: factions outside the keshan culture (and the rebels) hold the
// target, and Kesh when the map has it.
void TAKE_KESH::evaluate(FACTION& faction) {
  const WORLD* world = get_world();
  if (campaign_won != 0 || world == nullptr) return;
  if (faction.descriptor != nullptr && faction_db().is_keshan_culture(faction.index) &&
      !faction_db().is_slave_faction(faction.index)) {
    return;
  }
  const SETTLEMENT* kesh = world->kesh_settlement();
  if (held(faction) >= static_cast<int32_t>(target) && (kesh == nullptr || kesh->owner == faction.index)) {
    victory(faction, 0);
  }
  // A negative difference counts as very large, as the unsigned count has it.
  const uint32_t remaining = target - static_cast<uint32_t>(held(faction));
  warn_rivals(faction, remaining < 5, remaining > 10, warned);
}

UNISTRING TAKE_KESH::progress_text(const FACTION& faction) const {
  if (campaign_won != 0) return won_text();
  const WORLD* world = get_world();
  const SETTLEMENT* kesh = world != nullptr ? world->kesh_settlement() : nullptr;
  if (kesh != nullptr && kesh->owner != faction.index) return with_time_left(strat_text(TEXT_TAKE_KESH));
  const int32_t missing = static_cast<int32_t>(target) - held(faction);
  return with_time_left(missing == 1 ? strat_text(TEXT_ONE_SETTLEMENT) : text_with_number(TEXT_SETTLEMENTS, missing));
}

UNISTRING TAKE_KESH::goal_text() const { return strat_text(TEXT_TAKE_KESH); }

bool TAKE_KESH::write(OUTPUT_FILE& file) const {
  return write_kind(file) && write_u32(file, target) && write_u8(file, warned);
}

void HOLD_REGIONS::reveal_targets(FACTION& faction) {
  std::vector<int32_t> indices;
  target_regions(indices);
  reveal_region_settlements(faction, indices);
}

void HOLD_REGIONS::evaluate(FACTION& faction) {
  const WORLD* world = get_world();
  if (campaign_won != 0 || world == nullptr) return;
  if (own(faction) < static_cast<int32_t>(regions_needed) || !holds_all(faction, regions)) return;
  for (int32_t i = 0; i < world->faction_count; ++i) {
    const FACTION* other = world->turn_order[i];
    if (other != &faction && factions.contains(other->index) && other->state == 0) return;
  }
  victory(faction, 0);
}

UNISTRING HOLD_REGIONS::progress_text(const FACTION& faction) const {
  (void)faction;
  if (campaign_won != 0) return won_text();
  return goal_text();
}

UNISTRING HOLD_REGIONS::goal_text() const {
  UNISTRING text = text_with_number(TEXT_HOLD_REGIONS, static_cast<int32_t>(regions_needed));
  append_region_names(text, regions);
  text.append_text(" ");
  text.append(strat_text(TEXT_OUTLIVE_LIST));
  append_faction_names(text, factions, 21);
  return text;
}

bool HOLD_REGIONS::write(OUTPUT_FILE& file) const {
  return write_kind(file) && write_region_indices(file, regions) && write_u32(file, factions.bits) &&
         write_u32(file, regions_needed) && write_u8(file, spare);
}

bool HOLD_REGIONS::target_regions(std::vector<int32_t>& out) const {
  for (const HASHED_STRING& name : regions) out.push_back(region_index_of(name));
  return true;
}

OSTMERE_CONDITION::~OSTMERE_CONDITION() { HF_DELETE(script); }

void OSTMERE_CONDITION::reveal_targets(FACTION& faction) {
  std::vector<int32_t> indices;
  target_regions(indices);
  reveal_region_settlements(faction, indices);
}

void OSTMERE_CONDITION::evaluate(FACTION& faction) {
  WORLD* world = get_world();
  if (campaign_won != 0 || done != 0 || world == nullptr) return;
  const TRAIT* immortal = traits_db().find_trait("Immortal");
  if (faction.leader == nullptr || immortal == nullptr || !faction.leader->has_trait(immortal)) {
    notify_defeat();
    done = 1;
    result_notice_pending = 1;
    return;
  }
  if (own(faction) >= static_cast<int32_t>(regions_needed) && holds_all(faction, regions)) {
    if (script != nullptr) {
      world->add_script_monitor(script, &ostmere_finish);
      // The world runs the script now; it is no longer this condition's.
      script = nullptr;
    }
    done = 1;
  }
}

void OSTMERE_CONDITION::check_time_limit() {
  const WORLD* world = get_world();
  if (campaign_won != 0 || world == nullptr) return;
  if (world->calendar.end_date.not_after(world->calendar.current_date)) notify_time_up();
}

UNISTRING OSTMERE_CONDITION::progress_text(const FACTION& faction) const {
  (void)faction;
  if (campaign_won != 0) return won_text();
  return goal_text();
}

UNISTRING OSTMERE_CONDITION::goal_text() const {
  UNISTRING text = text_with_number(TEXT_HOLD_REGIONS, static_cast<int32_t>(regions_needed));
  append_region_names(text, regions);
  return text;
}

bool OSTMERE_CONDITION::write(OUTPUT_FILE& file) const {
  return write_kind(file) && write_region_indices(file, regions) && write_u32(file, regions_needed) &&
         survivor.write(file) && script_file.write(file);
}

bool OSTMERE_CONDITION::target_regions(std::vector<int32_t>& out) const {
  for (const HASHED_STRING& name : regions) out.push_back(region_index_of(name));
  return true;
}

WIN_CONDITION* read_win_condition(SCRIPT_READER& reader) {
  if (reader.is_keyword("hold_regions")) {
    HOLD_REGIONS* condition = HF_NEW(HOLD_REGIONS);
    read_regions_and_count(reader, condition->regions, condition->regions_needed);
    if (reader.is_keyword("outlive")) {
      reader.next_token();
      if (!read_faction_list(reader, condition->factions)) {
        HF_DELETE(condition);
        return nullptr;
      }
      reader.next_line();
    }
    return condition;
  }
  if (reader.is_keyword("imperator")) {
    reader.next_line();
    return HF_NEW(IMPERATOR);
  }
  if (reader.is_keyword("take_kesh")) {
    reader.next_line();
    return HF_NEW(TAKE_KESH, static_cast<uint32_t>(IMPERATOR_SETTLEMENTS));
  }
  if (reader.is_keyword("outlive_factions")) {
    reader.next_line();
    FACTION_SET factions;
    if (!read_faction_list(reader, factions)) return nullptr;
    reader.next_line();
    return HF_NEW(OUTLIVE_FACTIONS, factions.bits, OUTLIVE_SETTLEMENTS);
  }
  if (reader.is_keyword("ostmere")) {
    OSTMERE_CONDITION* condition = HF_NEW(OSTMERE_CONDITION);
    read_regions_and_count(reader, condition->regions, condition->regions_needed);
    if (reader.is_keyword("survivor")) {
      reader.next_token();
      condition->survivor = HASHED_STRING(reader.read_word());
      reader.next_line();
    }
    if (reader.is_keyword("script")) {
      reader.next_token();
      condition->script_file = HASHED_STRING(resolve_data_file_path(reader.read_field()));
      reader.next_line();
      condition->script = load_win_condition_script(condition->script_file);
    }
    return condition;
  }
  return nullptr;
}

WIN_CONDITION_SAVED_FORM saved_win_condition_form() {
  const VERSION_REGISTRY& versions = VERSION_REGISTRY::instance();
  WIN_CONDITION_SAVED_FORM form;
  form.win_condition = versions.saved_version("WIN_CONDITION");
  form.imperator = versions.saved_version("IMPERATOR");
  form.take_kesh = versions.saved_version("TAKE_KESH");
  form.outlive_factions = versions.saved_version("OUTLIVE_FACTIONS");
  form.load_mode = save_load_mode;
  return form;
}

WIN_CONDITION* read_saved_win_condition(INPUT_STREAM& stream) {
  return read_saved_win_condition(stream, saved_win_condition_form());
}

namespace {

// The base part older saves put before the kind's fields.
bool skip_base_part(INPUT_STREAM& stream, const WIN_CONDITION_SAVED_FORM& form) {
  if (form.load_mode == 1) return true;
  if (form.win_condition == 1) {
    uint8_t skipped;
    return read_u8(stream, skipped);
  }
  if (form.win_condition == 2) {
    uint32_t skipped;
    for (int i = 0; i < 3; ++i) {
      if (!read_u32(stream, skipped)) return false;
    }
    if (form.load_mode == 2) return stream.seek(stream.position() - 3);
  }
  return true;
}

WIN_CONDITION* read_kind_fields(INPUT_STREAM& stream, uint32_t kind, const WIN_CONDITION_SAVED_FORM& form) {
  uint32_t a = 0, b = 0;
  switch (kind) {
    case WIN_IMPERATOR: {
      IMPERATOR condition_fields;
      uint8_t reserved[2];
      if (!read_u8(stream, reserved[0]) || !read_u8(stream, reserved[1])) return nullptr;
      uint8_t warned = 0;
      if (form.imperator >= 1 && !read_u8(stream, warned)) return nullptr;
      IMPERATOR* condition = HF_NEW(IMPERATOR);
      condition->reserved[0] = reserved[0];
      condition->reserved[1] = reserved[1];
      condition->warned = warned;
      return condition;
    }
    case WIN_SETTLEMENT_COUNT:
      return read_u32(stream, a) ? HF_NEW(SETTLEMENT_COUNT_CONDITION, a) : nullptr;
    case WIN_INCOME:
      return read_u32(stream, a) ? HF_NEW(INCOME_CONDITION, a) : nullptr;
    case WIN_TURN_LIMIT:
      return read_u32(stream, a) ? HF_NEW(TURN_LIMIT_CONDITION, a) : nullptr;
    case WIN_OUTLIVE_FACTIONS: {
      uint8_t warned = 0;
      if (!read_u32(stream, a) || !read_u32(stream, b)) return nullptr;
      if (form.outlive_factions >= 1 && !read_u8(stream, warned)) return nullptr;
      OUTLIVE_FACTIONS* condition = HF_NEW(OUTLIVE_FACTIONS, b, static_cast<int32_t>(a));
      condition->warned = warned;
      return condition;
    }
    case WIN_TAKE_KESH: {
      uint8_t warned = 0;
      a = SAVED_TAKE_KESH_WITHOUT_KEY;
      if (form.take_kesh >= 0 && !read_u32(stream, a)) return nullptr;
      if (form.take_kesh >= 2 && !read_u8(stream, warned)) return nullptr;
      TAKE_KESH* condition = HF_NEW(TAKE_KESH, a);
      condition->warned = warned;
      return condition;
    }
    case WIN_HOLD_REGIONS: {
      HOLD_REGIONS* condition = HF_NEW(HOLD_REGIONS);
      if (!read_region_names(stream, condition->regions) || !read_u32(stream, condition->factions.bits) ||
          !read_u32(stream, condition->regions_needed) || !read_u8(stream, condition->spare)) {
        HF_DELETE(condition);
        return nullptr;
      }
      return condition;
    }
    case WIN_OSTMERE: {
      OSTMERE_CONDITION* condition = HF_NEW(OSTMERE_CONDITION);
      if (!read_region_names(stream, condition->regions) || !read_u32(stream, condition->regions_needed) ||
          !condition->survivor.read(stream) || !condition->script_file.read(stream)) {
        HF_DELETE(condition);
        return nullptr;
      }
      condition->script = load_win_condition_script(condition->script_file);
      return condition;
    }
    default:
      return nullptr;
  }
}

}  // namespace

WIN_CONDITION* read_saved_win_condition(INPUT_STREAM& stream, const WIN_CONDITION_SAVED_FORM& form) {
  uint32_t kind = 0;
  if (!read_u32(stream, kind) || kind > WIN_OSTMERE) return nullptr;
  if (!skip_base_part(stream, form)) return nullptr;
  return read_kind_fields(stream, kind, form);
}

void reset_victory_state() {
  campaign_won = 0;
  winning_faction = 21;
  winning_turn = -1;
  result_notice_pending = 0;
}

uint8_t victory_notice_pending() { return result_notice_pending; }

bool write_victory_state(OUTPUT_FILE& file) {
  return write_u8(file, campaign_won) && write_u32(file, static_cast<uint32_t>(winning_faction)) &&
         write_u32(file, static_cast<uint32_t>(winning_turn));
}

bool read_victory_state(INPUT_STREAM& stream) {
  uint8_t won = 0;
  uint32_t faction = 0, turn = 0;
  if (!read_u8(stream, won) || !read_u32(stream, faction) || !read_u32(stream, turn)) return false;
  campaign_won = won;
  winning_faction = static_cast<int32_t>(faction);
  winning_turn = static_cast<int32_t>(turn);
  return true;
}

bool read_unlocked_factions(const UNISTRING& campaign_file, FACTION_SET& out) {
  const char16_t* text = campaign_file.chars();
  int cut = -1;
  for (int i = 0; i < campaign_file.length(); ++i) {
    if (text[i] == u'/') cut = i;
  }
  if (cut < 0) {
    for (int i = 0; i < campaign_file.length(); ++i) {
      if (text[i] == u'\\') cut = i;
    }
  }
  // A bare file name has its unlock file in the current folder.
  UNISTRING path = cut >= 0 ? campaign_file.substring(0, cut + 1) : UNISTRING();
  path.append_text("unlocked.txt");
  uint32_t bits = 0;
  if (!read_faction_set_file(path, bits)) return false;
  out.bits = bits;
  return true;
}

void add_unlocked_faction(const FACTION& faction) {
  const WORLD* world = get_world();
  if (world == nullptr || world->prologue_active != 0) return;
  const UNISTRING path = unlocked_path_of_map(*world);
  uint32_t bits = 0;
  if (!read_faction_set_file(path, bits)) bits = 0;
  bits |= 1u << (static_cast<uint32_t>(faction.index) % 32);
  write_faction_set_file(path, bits);
}
