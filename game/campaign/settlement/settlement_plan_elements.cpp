#include "game/campaign/settlement/settlement_plan_elements.h"

#include <cmath>

#include "game/db/campaign/culture_db.h"

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float PI_F = 3.1415927f;

}  // namespace

void SETTLEMENT_PLAN_TRANSFORM::set_rotated(const SETTLEMENT_PLAN_TRANSFORM& other, int32_t code) {
  x = other.x;
  y = other.y;
  z = other.z;
  angle = code == 1 ? HALF_PI : code == 2 ? PI_F : code == 3 ? 3.0f * HALF_PI : 0.0f;
}

void SETTLEMENT_PLAN_TRANSFORM::to_local(float& px, float& pz) const {
  const float dx = px - x;
  const float dz = pz - z;
  const float c = std::cos(-angle);
  const float s = std::sin(-angle);
  px = dx * c + dz * s;
  pz = dz * c - dx * s;
}

void SETTLEMENT_PLAN_TRANSFORM::to_world(float& px, float& pz) const {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float wx = px * c + pz * s + x;
  const float wz = pz * c - px * s + z;
  px = wx;
  pz = wz;
}

void SETTLEMENT_PLAN_TRANSFORM::apply_to_template(const float points[3][2], float out[3][2]) const {
  for (int32_t i = 0; i < 3; ++i) {
    out[i][0] = points[i][0];
    out[i][1] = points[i][1];
    to_world(out[i][0], out[i][1]);
  }
}

void SETTLEMENT_PLAN_TRANSFORM::compose(const SETTLEMENT_PLAN_TRANSFORM& other) {
  angle += other.angle;
  float px = x;
  float pz = z;
  const float c = std::cos(other.angle);
  const float s = std::sin(other.angle);
  x = px * c + pz * s + other.x;
  z = pz * c - px * s + other.z;
  y += other.y;
}

void SETTLEMENT_PLAN_GROUP::set_children(uint32_t count, const SETTLEMENT_PLAN_ELEMENT* const* elements,
                                         const SETTLEMENT_PLAN_TRANSFORM* given) {
  children.assign(elements, elements + count);
  transforms.assign(given, given + count);
}

bool SETTLEMENT_PLAN_GROUP::is_primary() const {
  for (const SETTLEMENT_PLAN_ELEMENT* child : children) {
    if (child && child->is_primary()) return true;
  }
  return false;
}

void SETTLEMENT_PLAN_CULTURE_CHOICE::set(const SETTLEMENT_PLAN_ELEMENT* default_element,
                                         const SETTLEMENT_PLAN_ELEMENT* const elements[7]) {
  fallback = default_element;
  for (int32_t i = 0; i < SETTLEMENT_PLAN_CULTURES; ++i) cultures[i] = elements[i] ? elements[i] : default_element;
}

const SETTLEMENT_PLAN_ELEMENT* SETTLEMENT_PLAN_CULTURE_CHOICE::choose(int32_t culture) const {
  if (culture < 0 || culture >= SETTLEMENT_PLAN_CULTURES) return fallback;
  return cultures[culture];
}

bool SETTLEMENT_PLAN_CULTURE_CHOICE::is_primary() const {
  if (!fallback || !fallback->is_primary()) return false;
  for (const SETTLEMENT_PLAN_ELEMENT* element : cultures) {
    if (!element || !element->is_primary()) return false;
  }
  return true;
}

void SETTLEMENT_PLAN_VARIANT_CHOICE::set(const SETTLEMENT_PLAN_ELEMENT* default_element,
                                         const SETTLEMENT_PLAN_VARIANT_ENTRY* given, uint32_t count) {
  fallback = default_element;
  entries.assign(given, given + count);
}

const SETTLEMENT_PLAN_ELEMENT* SETTLEMENT_PLAN_VARIANT_CHOICE::choose(int32_t climate, int32_t season) const {
  for (const SETTLEMENT_PLAN_VARIANT_ENTRY& entry : entries) {
    if (entry.climate == climate && (entry.season == season || entry.season == SETTLEMENT_PLAN_SEASON_ANY)) {
      return entry.element;
    }
  }
  return fallback;
}

bool SETTLEMENT_PLAN_VARIANT_CHOICE::is_primary() const {
  if (!fallback || !fallback->is_primary()) return false;
  for (const SETTLEMENT_PLAN_VARIANT_ENTRY& entry : entries) {
    if (!entry.element || !entry.element->is_primary()) return false;
  }
  return true;
}

bool SETTLEMENT_PLAN_GUARD::add_building(const BUILDING_TYPE* type, int32_t level, bool exact_type) {
  if (count >= SETTLEMENT_PLAN_GUARD_ENTRIES) return false;
  types[count] = type;
  levels[count] = static_cast<uint8_t>(level);
  exact[count] = exact_type ? 1 : 0;
  ++count;
  return true;
}

void SETTLEMENT_PLAN_GUARD::add_culture(int32_t culture) {
  if (culture >= 0 && culture < 32) cultures |= 1u << culture;
}

void SETTLEMENT_PLAN_GUARD::add_all_cultures() {
  const uint32_t table = culture_db().count();
  for (uint32_t i = 0; i < table && i < 32; ++i) cultures |= 1u << i;
}

void SETTLEMENT_PLAN_GUARD::reset() { *this = SETTLEMENT_PLAN_GUARD(); }

void SETTLEMENT_PLAN_SLOT::clear() {
  guard.reset();
  group.set_children(0, nullptr, nullptr);
  group.floor_underlay.clear();
  group.floor_overlay.clear();
  variants.clear();
}

void SETTLEMENT_PLAN_AMBIENT::clear() {
  group.set_children(0, nullptr, nullptr);
  group.floor_underlay.clear();
  group.floor_overlay.clear();
  entries.clear();
}

int32_t SETTLEMENT_PLAN_KEY::score(const SETTLEMENT_PLAN_KEY& wanted) const {
  const bool climate_fits = climate == SETTLEMENT_PLAN_KEY_ANY || climate == wanted.climate;
  const bool terrain_fits = terrain == SETTLEMENT_PLAN_KEY_ANY || terrain == wanted.terrain;
  return climate_fits && terrain_fits ? 2 : 0;
}

const PLAN_LEVELS* SETTLEMENT_PLAN_SET::plan_list(int32_t culture) const {
  if (culture >= 0 && culture < SETTLEMENT_PLAN_CULTURES && lists[culture]) return lists[culture];
  return lists[SETTLEMENT_PLAN_CULTURES];
}
