#include "zi_dudi/ui/menu_component.h"

#include <cmath>

MENU_POINT menu_point_add(MENU_POINT a, MENU_POINT b) {
  return MENU_POINT{static_cast<int16_t>(static_cast<uint16_t>(a.x) + static_cast<uint16_t>(b.x)),
                    static_cast<int16_t>(static_cast<uint16_t>(a.y) + static_cast<uint16_t>(b.y))};
}

MENU_POINT menu_point_subtract(MENU_POINT a, MENU_POINT b) {
  return MENU_POINT{static_cast<int16_t>(static_cast<uint16_t>(a.x) - static_cast<uint16_t>(b.x)),
                    static_cast<int16_t>(static_cast<uint16_t>(a.y) - static_cast<uint16_t>(b.y))};
}

MENU_POINT menu_point_round(float x, float y) {
  return MENU_POINT{static_cast<int16_t>(std::lround(x)), static_cast<int16_t>(std::lround(y))};
}

MENU_COMPONENT::MENU_COMPONENT(MENU_POINT at, int32_t component_id) : id(component_id), position(at) {}

MENU_COMPONENT* MENU_COMPONENT::child(int32_t) { return nullptr; }
int32_t MENU_COMPONENT::child_count() { return 0; }
void MENU_COMPONENT::remove_child(MENU_COMPONENT*) {}
void MENU_COMPONENT::activate() { set_flag(MENU_FLAG_ACTIVE, true); }
void MENU_COMPONENT::deactivate() { set_flag(MENU_FLAG_ACTIVE, false); }
void MENU_COMPONENT::focus_gained() { set_flag(MENU_FLAG_FOCUSED, true); }
void MENU_COMPONENT::focus_lost() { set_flag(MENU_FLAG_FOCUSED, false); }
int32_t MENU_COMPONENT::query() { return 0; }

MENU_COMPONENT* MENU_COMPONENT::drop_target(MENU_COMPONENT* dragged, MENU_POINT point) {
  const MENU_POINT relative = menu_point_subtract(point, position);
  for (int32_t i = 0; i < child_count(); ++i) {
    if (MENU_COMPONENT* found = child(i)->drop_target(dragged, relative)) return found;
  }
  return nullptr;
}

void MENU_COMPONENT::drop_target_left() {}
bool MENU_COMPONENT::accept_drop(MENU_COMPONENT*) { return false; }

void MENU_COMPONENT::hide() {
  for (int32_t i = 0; i < child_count(); ++i) child(i)->hide();
  set_flag(MENU_FLAG_HIDDEN, true);
}

void MENU_COMPONENT::show() {
  for (int32_t i = 0; i < child_count(); ++i) child(i)->show();
  set_flag(MENU_FLAG_HIDDEN, false);
}

int32_t MENU_COMPONENT::value() { return -1; }
void MENU_COMPONENT::notification() {}
void MENU_COMPONENT::hover_notification(MENU_COMPONENT*, MENU_POINT) {}

MENU_COMPONENT* MENU_COMPONENT::mouse_move(MENU_POINT point, bool held) {
  const MENU_POINT relative = menu_point_subtract(point, position);
  for (int32_t i = 0; i < child_count(); ++i) {
    if (MENU_COMPONENT* found = child(i)->mouse_move(relative, held)) return found;
  }
  return nullptr;
}

int32_t MENU_COMPONENT::mouse_wheel(MENU_POINT point, int32_t delta) {
  const MENU_POINT relative = menu_point_subtract(point, position);
  for (int32_t i = 0; i < child_count(); ++i) {
    if (const int32_t answer = child(i)->mouse_wheel(relative, delta)) return answer;
  }
  return 0;
}

MENU_COMPONENT* MENU_COMPONENT::button_down(MENU_POINT point, bool button, bool double_click) {
  const MENU_POINT relative = menu_point_subtract(point, position);
  for (int32_t i = 0; i < child_count(); ++i) {
    if (MENU_COMPONENT* found = child(i)->button_down(relative, button, double_click)) return found;
  }
  return nullptr;
}

MENU_COMPONENT* MENU_COMPONENT::button_up(MENU_POINT point, bool button, bool double_click) {
  const MENU_POINT relative = menu_point_subtract(point, position);
  for (int32_t i = 0; i < child_count(); ++i) {
    if (MENU_COMPONENT* found = child(i)->button_up(relative, button, double_click)) return found;
  }
  return nullptr;
}

void MENU_COMPONENT::update(float seconds) {
  for (int32_t i = 0; i < child_count(); ++i) child(i)->update(seconds);
}

void MENU_COMPONENT::key_event(int32_t, int32_t) {}
void MENU_COMPONENT::character_event(int32_t, int32_t) {}

void MENU_COMPONENT::draw(MENU_POINT origin) {
  const MENU_POINT children_origin = menu_point_add(origin, position);
  const bool hidden = has_flag(MENU_FLAG_HIDDEN);
  for (int32_t i = 0; i < child_count(); ++i) {
    MENU_COMPONENT* c = child(i);
    // A hidden container drawn on purpose (a dragged one) draws its hidden
    // children.
    if (c->has_flag(MENU_FLAG_EXCLUDED) || (c->has_flag(MENU_FLAG_HIDDEN) && !hidden)) continue;
    c->draw(children_origin);
  }
}

void MENU_COMPONENT::hover_entered() {}
void MENU_COMPONENT::released() {}
void MENU_COMPONENT::pressed() {}
void MENU_COMPONENT::after_mouse_wheel() {}
void MENU_COMPONENT::after_key_event() {}

void MENU_COMPONENT::set_parent(MENU_COMPONENT* new_parent) {
  if (parent != nullptr) {
    const MENU_POINT absolute = absolute_position();
    const MENU_POINT base = new_parent != nullptr ? new_parent->absolute_position() : MENU_POINT{};
    position = menu_point_subtract(absolute, base);
    parent->remove_child(this);
  }
  parent = new_parent;
}

MENU_POINT MENU_COMPONENT::absolute_position() const {
  MENU_POINT at = position;
  for (const MENU_COMPONENT* p = parent; p != nullptr; p = p->parent) at = menu_point_add(at, p->position);
  return at;
}

bool MENU_COMPONENT::contains(MENU_POINT point) const {
  const int32_t dx = point.x - position.x;
  const int32_t dy = point.y - position.y;
  return dx >= 0 && dy >= 0 && dx < size.x && dy < size.y;
}

MENU_BUTTON::MENU_BUTTON(MENU_POINT at, MENU_DRAWABLE* normal, MENU_DRAWABLE* focused, MENU_DRAWABLE* over,
                         MENU_DRAWABLE* pressed_graphic, MENU_DRAWABLE* inactive, int32_t component_id)
    : MENU_COMPONENT(at, component_id) {
  graphics[0] = normal;
  graphics[1] = focused;
  graphics[2] = over;
  graphics[3] = pressed_graphic;
  graphics[5] = inactive;
}

void MENU_BUTTON::set_state(int32_t new_state) {
  if (!active() || new_state == state) return;
  state = new_state == 1 ? 0 : new_state;
}

void MENU_BUTTON::activate() {
  set_flag(MENU_FLAG_ACTIVE, true);
  if (state == 5) state = 0;
}

void MENU_BUTTON::deactivate() {
  set_flag(MENU_FLAG_ACTIVE, false);
  state = 5;
}

MENU_COMPONENT* MENU_BUTTON::mouse_move(MENU_POINT point, bool held) {
  if (contains(point)) {
    set_state(2);
    return this;
  }
  if (state != 0) set_state(0);
  return MENU_COMPONENT::mouse_move(point, held);
}

MENU_COMPONENT* MENU_BUTTON::button_down(MENU_POINT point, bool button, bool double_click) {
  if (button && contains(point)) {
    set_state(3);
    return this;
  }
  return MENU_COMPONENT::button_down(point, button, double_click);
}

MENU_COMPONENT* MENU_BUTTON::button_up(MENU_POINT point, bool button, bool double_click) {
  if (button && contains(point)) {
    click(button);
    set_state(2);
    return this;
  }
  return MENU_COMPONENT::button_up(point, button, double_click);
}

void MENU_BUTTON::click(bool) {}

MENU_DRAWABLE* MENU_BUTTON::current_graphic() const {
  if (has_flag(MENU_FLAG_FOCUSED) && state == 0 && graphics[1] != nullptr) return graphics[1];
  return state >= 0 && state < 6 ? graphics[state] : nullptr;
}

void MENU_BUTTON::update(float seconds) {
  MENU_DRAWABLE* graphic = state >= 0 && state < 6 ? graphics[state] : nullptr;
  if (graphic != nullptr && graphic->animated()) graphic->update(seconds);
}

void MENU_BUTTON::draw(MENU_POINT origin) {
  MENU_DRAWABLE* graphic = current_graphic();
  if (graphic != nullptr) graphic->draw(menu_point_add(origin, position), size);
}

MENU_TOGGLE_BUTTON::MENU_TOGGLE_BUTTON(MENU_POINT at, MENU_DRAWABLE* normal, MENU_DRAWABLE* over,
                                       MENU_DRAWABLE* pressed_graphic, MENU_DRAWABLE* checked_graphic,
                                       MENU_DRAWABLE* inactive, int32_t component_id, MENU_DRAWABLE* focused)
    : MENU_BUTTON(at, normal, focused, over, pressed_graphic, inactive, component_id) {
  graphics[4] = checked_graphic;
}

MENU_COMPONENT* MENU_TOGGLE_BUTTON::mouse_move(MENU_POINT point, bool held) {
  if (contains(point)) {
    set_state(checked ? 3 : 2);
    return this;
  }
  set_state(checked ? 4 : 0);
  return MENU_COMPONENT::mouse_move(point, held);
}

MENU_COMPONENT* MENU_TOGGLE_BUTTON::button_down(MENU_POINT point, bool button, bool double_click) {
  if (button && contains(point)) return this;
  return MENU_COMPONENT::button_down(point, button, double_click);
}

MENU_COMPONENT* MENU_TOGGLE_BUTTON::button_up(MENU_POINT point, bool button, bool double_click) {
  if (button && contains(point)) {
    set_checked(!checked);
    toggled(checked);
    return this;
  }
  return MENU_COMPONENT::button_up(point, button, double_click);
}

void MENU_TOGGLE_BUTTON::set_checked(bool b) {
  checked = b;
  if (b) {
    set_state(4);
  } else if (state != 0) {
    set_state(0);
  }
}

void MENU_TOGGLE_BUTTON::toggled(bool) {}

MENU_PICTURE::MENU_PICTURE(MENU_POINT at, MENU_DRAWABLE* picture) : MENU_COMPONENT(at, 0), graphic(picture) {
  set_flag(MENU_FLAG_ACTIVE | MENU_FLAG_DRAGGABLE | MENU_FLAG_FOCUSABLE, false);
}

void MENU_PICTURE::update(float seconds) {
  if (graphic != nullptr && graphic->animated()) graphic->update(seconds);
}

void MENU_PICTURE::draw(MENU_POINT origin) {
  if (graphic != nullptr) graphic->draw(menu_point_add(origin, position), size);
}
