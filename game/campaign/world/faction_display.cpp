// The faction's objects on the campaign map display: every frame the world
// runs one pass per object kind over every faction, and each pass queues
// the models of the faction's visible objects (settlements, forts, ports,
// watchtowers) or puts its visible characters on the character draw list.
// Nothing here changes the game but the characters' pending fades.
#include <cmath>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/battle/battle_display_stand_in.h"
#include "game/display/campaign_map/aerial_map_stand_in.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/display/models/map_animation_stand_in.h"
#include "game/script/commands/player_table.h"
#include "game/ui/campaign_hud/strat_ui_stand_in.h"
#include "game/ui/framework/ui_manager_stand_in.h"
#include "zi_dudi/display/display_transforms.h"

namespace {

// Objects stand this far into their tile: settlements, forts and ports at
// its middle, watchtowers near its corner.
constexpr float TILE_OBJECT_OFFSET = 0.5f;
constexpr float WATCHTOWER_OFFSET = 0.2f;
// Radius of the sphere an object is culled by.
constexpr float CULL_RADIUS = 2.0f;
// One unit of a 16-bit heading in radians (65536 per turn).
constexpr float HEADING_UNIT = 9.58738e-05f;
constexpr uint16_t QUARTER_TURN = 16384;

const GFX_MATRIX& identity() {
  static const GFX_MATRIX matrix = display_identity_matrix();
  return matrix;
}

GFX_VECTOR tile_position(int32_t x, int32_t y, float offset) {
  return aerial_map_ground_height(static_cast<float>(x) + offset, static_cast<float>(y) + offset);
}

// The common culling rule, cheapest test first: the renderer's detailed
// area, the view, then (with the fog of war on) the local player's sight.
bool passes_culling(int32_t x, int32_t y, const GFX_VECTOR& at) {
  if (!aerial_map().tile_in_detail_area(x, y)) return false;
  if (campaign_view_sphere_outside(at, CULL_RADIUS)) return false;
  const WORLD* world = get_world();
  if (world == nullptr || !world->fog_of_war_enabled()) return true;
  const STRATEGY_MAP* map = get_strategy_map();
  return map != nullptr && map->get_player_visibility(x, y) >= 2;
}

// No rotation, at the position.
GFX_MATRIX placed_at(const GFX_VECTOR& at) {
  GFX_MATRIX transform = identity();
  transform.m[3][0] = at.x;
  transform.m[3][1] = at.y;
  transform.m[3][2] = at.z;
  return transform;
}

// Turned about the vertical axis by a 16-bit heading, at the position: the
// model's forward axis (+z) points along the heading's bearing.
GFX_MATRIX turned_at(const GFX_VECTOR& at, uint16_t heading) {
  const float angle = static_cast<float>(heading) * HEADING_UNIT;
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  GFX_MATRIX rotation = identity();
  rotation.m[0][0] = c;
  rotation.m[0][2] = -s;
  rotation.m[2][0] = s;
  rotation.m[2][2] = c;
  GFX_MATRIX transform = placed_at(at);
  matrix4_multiply(transform, transform, rotation);
  return transform;
}

void queue(const MODEL* model, const GFX_MATRIX& transform) {
  if (model != nullptr) queue_model_instance(model, &transform.m[0][0]);
}

// Per level of detail when the object says so, else whole.
void queue_maybe_lod(const MODEL* model, const GFX_MATRIX& transform, bool lod) {
  if (model == nullptr) return;
  if (lod) {
    queue_model_instance_lod(model, &transform.m[0][0], model_detail_setting());
  } else {
    queue_model_instance(model, &transform.m[0][0]);
  }
}

const MODEL* model_of(const CULTURE_MODEL* model) { return model != nullptr ? model->model : nullptr; }

// A faction's first (or second) flag model; null for no faction.
const MODEL* flag_model(int32_t faction, bool second) {
  if (faction < 0 || faction >= static_cast<int32_t>(faction_db().count())) return nullptr;
  const FACTION_DESCRIPTOR* descriptor = faction_db().descriptor(faction);
  return second ? descriptor->rebel_symbol_model : descriptor->symbol_model;
}

// The flag flown over a place without a garrison army: at its tile, raised
// by the base model's flag height.
void queue_flag(const MODEL* model, const GFX_VECTOR& at) {
  GFX_VECTOR raised = at;
  raised.y += aerial_map().base_flag_height;
  queue(model, placed_at(raised));
}

// The faction this machine plays: the player table's local faction, else
// the first human player's.
int32_t local_faction(const WORLD& world) {
  if (const PLAYER_TABLE* table = get_player_table()) {
    if (table->get_local_faction() != WORLD_NO_FACTION) return table->get_local_faction();
  }
  return world.human_player_faction(0);
}

bool fog_of_war_on() {
  const WORLD* world = get_world();
  return world != nullptr && world->fog_of_war_enabled();
}

// The standard over an army, made when it has none yet. Without a general
// it stands on the army's place (base); with one it follows the general's
// figure: the bone it hangs from plus the kind's own offset (and a little
// further for a land army), turned by the general's heading. Under the fog
// of war a stranger's standard shrinks with its tile's fade and a standard
// without general fades with its place.
void refresh_army_standard(const ARMY& army, const GFX_VECTOR& base) {
  // A land army's standard sits a little to the left, up and ahead of the
  // bone.
  constexpr GFX_VECTOR LAND_STANDARD_SHIFT = {-0.01f, 0.2f, 0.09f};
  ARMY_STANDARD* standard = army_standards().find(&army);
  if (standard == nullptr) standard = &army_standards().create(&army);
  const bool fog = fog_of_war_on();
  standard->position = base;
  standard->heading = 0;
  standard->scale = 1.0f;
  standard->opacity = 1.0f;
  if (const CHARACTER* general = army.general) {
    GFX_VECTOR offset = standard->offset;
    if (general->map_animation != nullptr) {
      offset.x += general->map_animation->standard_bone.x;
      offset.y += general->map_animation->standard_bone.y;
      offset.z += general->map_animation->standard_bone.z;
    }
    if (army.is_fleet == 0) {
      offset.x += LAND_STANDARD_SHIFT.x;
      offset.y += LAND_STANDARD_SHIFT.y;
      offset.z += LAND_STANDARD_SHIFT.z;
    }
    const GFX_VECTOR turned = map_figure_turned(offset, general->heading);
    const GFX_VECTOR at = tile_position(general->tile_x, general->tile_y, TILE_OBJECT_OFFSET);
    standard->position = {at.x + turned.x, at.y + turned.y, at.z + turned.z};
    standard->heading = general->heading;
    if (general->model_scale > 0.0f) standard->scale = general->model_scale;
    if (fog && general->get_faction() != local_faction(*get_world()))
      standard->scale *= aerial_map().tile_fade_factor(general->tile_x, general->tile_y);
  } else if (fog) {
    const float fade = aerial_map().position_fade_factor(base.x, base.z);
    standard->opacity = fade * fade;
  }
  ++standard->refreshes;
}

}  // namespace

void FACTION::draw_settlements() {
  const AERIAL_MAP& renderer = aerial_map();
  for (const SETTLEMENT* settlement : settlements) {
    const GFX_VECTOR at = tile_position(settlement->tile_x, settlement->tile_y, TILE_OBJECT_OFFSET);
    if (!passes_culling(settlement->tile_x, settlement->tile_y, at)) continue;
    // 1, 2
    const GFX_MATRIX transform = placed_at(at);
    queue_maybe_lod(settlement->campaign_model, transform, settlement->lod != 0);
    // 3
    if (settlement->marker != 0) queue(renderer.marker_model, transform);
    queue(renderer.base_model, transform);
    // 4
    if (settlement->get_fortification_level() >= 0)
      queue_maybe_lod(settlement->walls_model, transform, settlement->lod != 0);
    // 5
    campaign_hud_note_settlement(settlement);
    // 6: a garrisoned settlement shows its army's standard instead.
    if (settlement->garrison_army != nullptr) {
      refresh_army_standard(*settlement->garrison_army, at);
      continue;
    }
    const bool recorded = settlement->recorded_faction != WORLD_NO_FACTION;
    queue_flag(flag_model(recorded ? settlement->recorded_faction : settlement->get_faction(), recorded), at);
  }
}

void FACTION::draw_forts() {
  const AERIAL_MAP& renderer = aerial_map();
  for (const FORT* fort : forts) {
    const GFX_VECTOR at = tile_position(fort->tile_x, fort->tile_y, TILE_OBJECT_OFFSET);
    if (!passes_culling(fort->tile_x, fort->tile_y, at)) continue;
    const GFX_MATRIX transform = placed_at(at);
    queue_maybe_lod(model_of(fort->models[0]), transform, fort->lod != 0);
    queue_maybe_lod(model_of(fort->models[1]), transform, fort->lod != 0);
    if (fort->marker != 0) queue(renderer.marker_model, transform);
    if (fort->garrison_army != nullptr) {
      refresh_army_standard(*fort->garrison_army, at);
      continue;
    }
    queue_flag(flag_model(fort->get_faction(), false), at);
  }
}

void FACTION::draw_watchtowers() {
  for (const WATCHTOWER* watchtower : watchtowers) {
    const GFX_VECTOR at = tile_position(watchtower->tile_x, watchtower->tile_y, WATCHTOWER_OFFSET);
    if (!passes_culling(watchtower->tile_x, watchtower->tile_y, at)) continue;
    queue(model_of(watchtower->model), placed_at(at));
  }
}

void FACTION::draw_ports() {
  const AERIAL_MAP& renderer = aerial_map();
  for (const PORT* port : ports) {
    const GFX_VECTOR at = tile_position(port->tile_x, port->tile_y, TILE_OBJECT_OFFSET);
    if (!passes_culling(port->tile_x, port->tile_y, at)) continue;
    // The sea port of its level, the fishing village before it has one.
    const int32_t level = port->level < 1 ? 1 : port->level > 3 ? 3 : port->level;
    const MODEL* model = model_of(port->sea[level - 1]);
    queue(model != nullptr ? model : model_of(port->fishing_village), turned_at(at, port->heading));
    if (port->has_dock == 0) continue;
    const GFX_VECTOR dock = tile_position(port->dock_tile.x, port->dock_tile.y, TILE_OBJECT_OFFSET);
    if (!passes_culling(port->dock_tile.x, port->dock_tile.y, dock)) continue;
    queue(renderer.dock_model, turned_at(dock, static_cast<uint16_t>(port->heading + QUARTER_TURN)));
  }
}

void FACTION::draw_characters() {
  STRATEGY_MAP* map = get_strategy_map();
  const bool fog = fog_of_war_on();
  // 1: the card strip's second selection, when it is one of ours, carries
  // the second selection marker a little above its figure.
  const void* alt = UI_CARD_MANAGER::get_alt_selected();
  for (const CHARACTER* character : characters) {
    if (alt == nullptr || map == nullptr) break;
    if (character != alt) continue;
    GFX_VECTOR at = tile_position(character->tile_x, character->tile_y, TILE_OBJECT_OFFSET);
    at.y += 1.0f;
    if (character->map_animation != nullptr)
      character->map_animation->add_root_motion(at, character->heading);
    map->put_selection_marker(2, at.x, at.y, at.z);
    break;
  }
  const void* selected = UI_CARD_MANAGER::get_selected();
  for (CHARACTER* character : characters) {
    const GFX_VECTOR at = tile_position(character->tile_x, character->tile_y, TILE_OBJECT_OFFSET);
    const bool drawn = aerial_map().tile_in_detail_area(character->tile_x, character->tile_y) &&
                       !campaign_view_sphere_outside(at, CULL_RADIUS) && character->visible != 0 &&
                       map != nullptr && map->is_visible_to_player(*character);
    if (!drawn) {
      // Out of sight a fade cannot be watched: it ends at once.
      character->settle_visibility();
      continue;
    }
    character_draw_list().add(character);
    // 3: a leader's standard, unless it is tucked inside a settlement or
    // fort (where the place flies it) and not the selected one.
    if (character_draw_list().suppress == 0 && character->get_army() != nullptr &&
        (character == selected || character->residence == nullptr))
      refresh_army_standard(*character->get_army(), at);
    if (fog && map->get_player_visibility(character->tile_x, character->tile_y) < 2) continue;
    campaign_hud_note_character(character);
  }
}

// ---- the world's passes

namespace {

void for_each_faction(const WORLD& world, void (FACTION::*pass)()) {
  for (int32_t i = 0; i < world.faction_count; ++i) (world.turn_order[i]->*pass)();
}

}  // namespace

void WORLD::draw_faction_objects_1() { for_each_faction(*this, &FACTION::draw_settlements); }

void WORLD::draw_faction_objects_2() { for_each_faction(*this, &FACTION::draw_forts); }

void WORLD::draw_faction_objects_3() { for_each_faction(*this, &FACTION::draw_ports); }

void WORLD::draw_faction_objects_4() { for_each_faction(*this, &FACTION::draw_watchtowers); }

void WORLD::draw_faction_objects_5() { for_each_faction(*this, &FACTION::draw_characters); }
