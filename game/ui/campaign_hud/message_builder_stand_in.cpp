#include "game/ui/campaign_hud/message_builder_stand_in.h"

#include "game/campaign/world/disaster_report.h"
#include "game/campaign/world/world.h"

#include "game/util/text/script_reader.h"

UI_MESSAGE_BUILDER::UI_MESSAGE_BUILDER(SCRIPT_READER& reader, int32_t event, int32_t heading, int32_t footer,
                                       int32_t importance_value)
    : event_index(event), heading_items(heading), footer_items(footer), importance(importance_value) {
  if (!reader.at_line_end()) {
    struct WORD {
      const char* word;
      int32_t value;
    };
    const WORD words[] = {{"center", 3}, {"left", 0}, {"right", 1}, {"ends", 2}};
    for (const WORD& word : words) {
      if (reader.is_keyword(word.word)) justification = word.value;
    }
  }
  // Past the "format" line and the "{" line.
  reader.next_line();
  reader.next_line();
  while (reader.cursor() < reader.end() && !reader.is_keyword("}")) {
    objects.emplace_back(reader.read_word());
    if (!reader.next_line()) break;
  }
}

void UI_MESSAGE_BUILDER::set_body(const UNISTRING& text, int32_t faction_index) {
  body = text;
  faction = faction_index;
}

void post_campaign_message(const CAMPAIGN_MESSAGE_NOTE& note) { posted_campaign_messages().push_back(note); }

std::vector<CAMPAIGN_MESSAGE_NOTE>& posted_campaign_messages() {
  static std::vector<CAMPAIGN_MESSAGE_NOTE> notes;
  return notes;
}

std::vector<EVENT_MESSAGE_NOTE>& posted_event_messages() {
  static std::vector<EVENT_MESSAGE_NOTE> notes;
  return notes;
}

namespace {

void post_disaster_message(int32_t kind, int32_t x, int32_t y, int32_t report_kind, int32_t strength,
                           int32_t display) {
  EVENT_MESSAGE_NOTE note;
  note.kind = kind;
  note.x = x;
  note.y = y;
  note.report_kind = report_kind;
  note.strength = strength;
  note.display = display;
  posted_event_messages().push_back(note);
}

}  // namespace

void post_earthquake_message(int32_t x, int32_t y, int32_t report_kind, int32_t strength, int32_t display) {
  post_disaster_message(EVENT_MESSAGE_EARTHQUAKE, x, y, report_kind, strength, display);
}

void post_flood_message(int32_t x, int32_t y, int32_t report_kind, int32_t strength) {
  post_disaster_message(EVENT_MESSAGE_FLOOD, x, y, report_kind, strength, -1);
}

void post_storm_message(int32_t x, int32_t y, int32_t report_kind, int32_t strength) {
  post_disaster_message(EVENT_MESSAGE_STORM, x, y, report_kind, strength, -1);
}

void post_volcano_message(int32_t x, int32_t y, int32_t report_kind, int32_t strength, int32_t display) {
  post_disaster_message(EVENT_MESSAGE_VOLCANO, x, y, report_kind, strength, display);
}

void post_historic_message(const UNISTRING* title, const UNISTRING* body, const char* picture) {
  EVENT_MESSAGE_NOTE note;
  note.kind = EVENT_MESSAGE_HISTORIC;
  if (title != nullptr) note.title = *title;
  if (body != nullptr) note.body = *body;
  note.picture = HASHED_STRING(picture);
  posted_event_messages().push_back(note);
}

void post_rival_near_victory_message(int32_t faction) {
  EVENT_MESSAGE_NOTE note;
  note.kind = EVENT_MESSAGE_RIVAL_NEAR_VICTORY;
  note.faction = faction;
  posted_event_messages().push_back(note);
}

std::vector<STANDINGS_RAISE_NOTE>& raised_standings_messages() {
  static std::vector<STANDINGS_RAISE_NOTE> notes;
  return notes;
}

std::vector<STANDINGS_MESSAGE_NOTE>& sent_standings_messages() {
  static std::vector<STANDINGS_MESSAGE_NOTE> notes;
  return notes;
}

void EVENT_MESSAGES::standings_changed(int32_t category, int32_t leader, int32_t former) {
  static constexpr int32_t LEADER_KIND[4] = {105, 102, 103, 104};
  static constexpr int32_t FORMER_KIND[4] = {10, 9, 11, 12};
  raised_standings_messages().push_back({category, leader, former});
  if (category < 0 || category > 3 || leader == WORLD_NO_FACTION) return;
  const WORLD* world = get_world();
  if (world == nullptr) return;
  if (leader >= 0 && leader < WORLD_FACTION_SLOTS && world->faction_is_alive(leader)) {
    sent_standings_messages().push_back({LEADER_KIND[category], leader, leader});
  }
  if (former >= 0 && former < WORLD_FACTION_SLOTS && world->faction_is_alive(former)) {
    sent_standings_messages().push_back({FORMER_KIND[category], former, leader});
  }
}

void EVENT_MESSAGES::raise(int32_t kind, int32_t faction, const CHARACTER_RECORD* first,
                           const CHARACTER_RECORD* second) {
  raised_event_messages().push_back({kind, faction, first, second});
}

std::vector<EVENT_KIND_NOTE>& raised_event_messages() {
  static std::vector<EVENT_KIND_NOTE> notes;
  return notes;
}

void post_plague_message(int32_t faction, const DISASTER_REPORT& report) {
  EVENT_MESSAGE_NOTE note;
  note.kind = EVENT_MESSAGE_PLAGUE;
  note.report_kind = report.kind;
  note.strength = report.total_losses;
  note.display = static_cast<int32_t>(report.settlements.size());
  note.faction = faction;
  posted_event_messages().push_back(note);
}

void post_family_message(const FAMILY_MESSAGE_NOTE& note) { posted_family_messages().push_back(note); }

std::vector<FAMILY_MESSAGE_NOTE>& posted_family_messages() {
  static std::vector<FAMILY_MESSAGE_NOTE> notes;
  return notes;
}
