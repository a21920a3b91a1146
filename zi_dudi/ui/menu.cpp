#include "zi_dudi/ui/menu.h"

#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"

namespace {

int32_t screen_width = 640;
int32_t screen_height = 480;
int32_t drag_threshold = 25;

template <class T>
T* make_array(int32_t count) {
  return count > 0 ? static_cast<T*>(HF_ALLOC(sizeof(T) * static_cast<size_t>(count))) : nullptr;
}

template <class T>
void free_array(T*& array) {
  if (array != nullptr) HF_FREE(array);
  array = nullptr;
}

}  // namespace

void menu_set_screen(int32_t width, int32_t height, int32_t threshold) {
  screen_width = width;
  screen_height = height;
  drag_threshold = threshold;
}

int32_t menu_screen_width() { return screen_width; }
int32_t menu_screen_height() { return screen_height; }
int32_t menu_drag_threshold() { return drag_threshold; }

void MENU_STORAGE::setup(uint32_t bytes) {
  release();
  capacity = (bytes / 8) * 2;
  words = capacity > 0 ? static_cast<uint32_t*>(HF_ALLOC(capacity * 4u)) : nullptr;
  if (words == nullptr) capacity = 0;
}

void* MENU_STORAGE::allocate(uint32_t bytes) {
  uint32_t needed = bytes % 4 == 0 ? bytes / 4 + 1 : bytes / 4 + 2;
  needed += needed % 2;
  if (words == nullptr || needed > capacity - used) {
    log_write("Menu storage full: %u bytes asked, %u of %u words used\n", bytes, used, capacity);
    return nullptr;
  }
  void* place = words + used;
  used += needed;
  words[used - 1] = needed;
  return place;
}

void MENU_STORAGE::destroy_all() {
  while (used > 0) {
    const uint32_t count = words[used - 1];
    used -= count;
    static_cast<MENU_PLACED*>(static_cast<void*>(words + used))->~MENU_PLACED();
  }
}

void MENU_STORAGE::release() {
  destroy_all();
  free_array(words);
  capacity = 0;
}

int32_t menu_pointer_kind(const MENU_COMPONENT* c) {
  if (!c->has_flag(MENU_FLAG_ACTIVE) || c->has_flag(MENU_FLAG_PASSIVE)) return MENU_POINTER_INACTIVE;
  if (c->has_flag(MENU_FLAG_DRAGGABLE) && c->parent != nullptr) return MENU_POINTER_DRAGGABLE;
  return MENU_POINTER_ACTIVE;
}

MENU::~MENU() {
  storage.release();
  free_arrays();
}

void MENU::free_arrays() {
  free_array(pages);
  free_array(components);
  free_array(focusables);
  page_count = component_count = focusable_count = 0;
  page_capacity = component_capacity = focusable_capacity = 0;
}

void MENU::setup(uint32_t storage_bytes, int32_t component_cap, int32_t focusable_cap, int32_t page_cap) {
  reset();
  storage.setup(storage_bytes);
  free_arrays();
  components = make_array<MENU_COMPONENT*>(component_cap);
  component_capacity = components != nullptr ? component_cap : 0;
  focusables = make_array<MENU_COMPONENT*>(focusable_cap);
  focusable_capacity = focusables != nullptr ? focusable_cap : 0;
  pages = make_array<MENU_PAGE*>(page_cap);
  page_capacity = pages != nullptr ? page_cap : 0;
}

bool MENU::add_component(MENU_COMPONENT* component) {
  if (component == nullptr) return false;
  if (component_count >= component_capacity) {
    log_write("Menu: component %d refused, %d components is the limit\n", component->id, component_capacity);
    return false;
  }
  components[component_count++] = component;
  return true;
}

bool MENU::add_focusable(MENU_COMPONENT* component) {
  if (component == nullptr) return false;
  if (focusable_count >= focusable_capacity) {
    log_write("Menu: focusable %d refused, %d focusables is the limit\n", component->id, focusable_capacity);
    return false;
  }
  focusables[focusable_count++] = component;
  if (component->has_flag(MENU_FLAG_TAKES_FOCUS)) {
    if (focus != nullptr) focus->focus_lost();
    focus = component;
    focus->focus_gained();
    focus_index = focusable_count - 1;
  }
  return true;
}

bool MENU::push_page(MENU_PAGE* page) {
  if (page_count >= page_capacity) {
    log_write("Menu: page refused, %d pages is the limit\n", page_capacity);
    return false;
  }
  pages[page_count++] = page;
  return true;
}

int32_t MENU::page_index(const MENU_PAGE* page) const {
  for (int32_t i = 0; i < page_count; ++i) {
    if (pages[i] == page) return i;
  }
  return -1;
}

void MENU::reset() {
  storage.destroy_all();
  component_count = focusable_count = 0;
  focus = nullptr;
  focus_index = -1;
  dragged = drop = hover = nullptr;
  dragging = false;
  watchers[0] = watchers[1] = nullptr;
  cursor = nullptr;
}

void MENU::set_watcher(int32_t which, MENU_COMPONENT* component) {
  if (which == 1 || which == 2) watchers[which - 1] = component;
}

void MENU::tell_cursor(int32_t kind, MENU_POINT point) {
  if (cursor != nullptr) cursor->pointer_event(kind, point);
}

void MENU::mouse_move(float x, float y, bool held) {
  const MENU_POINT point = menu_point_round(x, y);
  if (dragged != nullptr && !dragging) {
    const int32_t dx = point.x - press_position.x;
    const int32_t dy = point.y - press_position.y;
    if (dx * dx + dy * dy > drag_threshold) {
      dragging = true;
      press_position = point;
      drop = nullptr;
      drag_start = dragged->position;
      dragged->hide();
    }
  }
  MENU_COMPONENT* under = nullptr;
  if (dragging) {
    dragged->position = menu_point_add(drag_start, menu_point_subtract(point, press_position));
    for (int32_t i = 0; i < component_count; ++i) {
      MENU_COMPONENT* c = components[i];
      if (c->has_flag(MENU_FLAG_EXCLUDED) || c->has_flag(MENU_FLAG_HIDDEN)) continue;
      MENU_COMPONENT* target = c->drop_target(dragged, point);
      if (target != drop) {
        if (drop != nullptr) drop->drop_target_left();
        drop = target;
        break;
      }
    }
    under = drop;
  } else {
    for (int32_t i = 0; i < component_count && under == nullptr; ++i) {
      if (!components[i]->has_flag(MENU_FLAG_EXCLUDED)) under = components[i]->mouse_move(point, held);
    }
    if (under != hover) {
      if (under != nullptr && under->has_flag(MENU_FLAG_ACTIVE)) under->hover_entered();
      hover = under;
    }
  }
  for (MENU_COMPONENT* watcher : watchers) {
    if (watcher != nullptr) watcher->hover_notification(under, point);
  }
  tell_cursor(
      dragging ? MENU_POINTER_DRAGGING : (under != nullptr && !dragging ? menu_pointer_kind(under) : 0),
      point);
}

void MENU::mouse_wheel(float x, float y, int32_t delta) {
  if (focus == nullptr) return;
  focus->mouse_wheel(menu_point_round(x, y), delta);
  focus->after_mouse_wheel();
}

void MENU::button_down(float x, float y, bool button, bool double_click) {
  const MENU_POINT point = menu_point_round(x, y);
  for (int32_t i = 0; i < component_count; ++i) {
    MENU_COMPONENT* c = components[i];
    if (c->has_flag(MENU_FLAG_EXCLUDED) || !c->has_flag(MENU_FLAG_ACTIVE)) continue;
    MENU_COMPONENT* hit = c->button_down(point, button, double_click);
    if (hit == nullptr) continue;
    if (button && hit->has_flag(MENU_FLAG_DRAGGABLE) && hit->parent != nullptr) {
      dragged = hit;
      press_position = point;
    }
    hit->pressed();
    break;
  }
  tell_cursor(MENU_POINTER_PRESSED, point);
}

void MENU::button_up(float x, float y, bool button, bool third) {
  const MENU_POINT point = menu_point_round(x, y);
  MENU_COMPONENT* hit = nullptr;
  if (button && dragged != nullptr) {
    if (dragging && (drop == nullptr || !drop->accept_drop(dragged))) dragged->position = drag_start;
    dragged->show();
    dragged = nullptr;
    dragging = false;
  } else {
    if (focus != nullptr) hit = focus->button_up(point, button, third);
    for (int32_t i = 0; i < component_count && hit == nullptr; ++i) {
      MENU_COMPONENT* c = components[i];
      if (c->has_flag(MENU_FLAG_EXCLUDED) || !c->has_flag(MENU_FLAG_ACTIVE)) continue;
      hit = c->button_up(point, button, third);
    }
    if (hit != nullptr) hit->released();
    if (hit != focus) {
      if (focus != nullptr) focus->focus_lost();
      focus = nullptr;
      focus_index = -1;
      if (hit != nullptr && hit->has_flag(MENU_FLAG_FOCUSABLE)) {
        focus = hit;
        hit->focus_gained();
        for (int32_t i = 0; i < focusable_count; ++i) {
          if (focusables[i] == hit) focus_index = i;
        }
      }
    }
  }
  tell_cursor(MENU_POINTER_RELEASED, point);
  if (hit != nullptr) tell_cursor(menu_pointer_kind(hit), point);
}

void MENU::update(float seconds) {
  for (int32_t i = 0; i < component_count; ++i) components[i]->update(seconds);
}

void MENU::focus_next() {
  if (focusable_count == 0) return;
  const int32_t start = focus_index < 0 ? 0 : focus_index + 1;
  for (int32_t step = 0; step < focusable_count; ++step) {
    MENU_COMPONENT* candidate = focusables[(start + step) % focusable_count];
    if (!candidate->has_flag(MENU_FLAG_ACTIVE)) continue;
    if (focus != nullptr) focus->focus_lost();
    focus = candidate;
    focus_index = (start + step) % focusable_count;
    focus->focus_gained();
    return;
  }
}

void MENU::clear_focus() {
  if (focus != nullptr) focus->focus_lost();
  focus = nullptr;
  focus_index = -1;
}

void MENU::key_event(int32_t kind, int32_t key) {
  if (focus == nullptr) return;
  focus->key_event(kind, key);
  focus->after_key_event();
}

void MENU::character_event(int32_t kind, int32_t character) {
  if (focus == nullptr) return;
  focus->character_event(kind, character);
  focus->after_key_event();
}

void MENU::draw() {
  const MENU_POINT origin;
  for (int32_t i = 0; i < component_count; ++i) {
    MENU_COMPONENT* c = components[i];
    if (!c->has_flag(MENU_FLAG_EXCLUDED) && c != focus) c->draw(origin);
  }
  if (focus != nullptr) focus->draw(origin);
  if (dragged != nullptr) {
    dragged->draw(dragged->parent != nullptr ? dragged->parent->absolute_position() : origin);
  }
}

void MENU_NARRATOR::setup(int32_t capacity, uint32_t first_bytes, uint32_t second_bytes) {
  clear();
  first.setup(first_bytes);
  second.setup(second_bytes);
  menus = make_array<MENU*>(capacity);
  menu_capacity = menus != nullptr ? capacity : 0;
}

void MENU_NARRATOR::clear() {
  second.release();
  first.release();
  free_array(menus);
  menu_capacity = menu_count = 0;
  closing = opening = nullptr;
  transition_starting = false;
  double_click_enabled = false;
  double_click_time = 0.0f;
  waiting_for_second_click = false;
  since_first_click = 0.0f;
  button_held = false;
  cursor = nullptr;
}

void MENU_NARRATOR::set_double_click(bool enabled, float time) {
  double_click_enabled = enabled;
  double_click_time = time;
}

bool MENU_NARRATOR::push_menu(MENU* menu) {
  if (menu == nullptr) return false;
  if (menu_count >= menu_capacity) {
    log_write("Menu narrator: menu refused, %d menus is the limit\n", menu_capacity);
    return false;
  }
  menus[menu_count++] = menu;
  waiting_for_second_click = false;
  return true;
}

MENU* MENU_NARRATOR::pop_menu() {
  closing = opening = nullptr;
  transition_starting = false;
  waiting_for_second_click = false;
  if (menu_count == 0) return nullptr;
  MENU* menu = menus[--menu_count];
  menu->reset();
  return menu;
}

void MENU_NARRATOR::open_page(MENU_PAGE* page) {
  MENU* menu = top_menu();
  if (menu == nullptr || page == nullptr || is_changing_page()) return;
  closing = menu->top_page();
  opening = page;
  transition_starting = true;
  menu->clear_focus();
}

void MENU_NARRATOR::push_page(MENU_PAGE* page) {
  MENU* menu = top_menu();
  if (menu == nullptr || page == nullptr) return;
  menu->clear_focus();
  menu->reset();
  page->build(*menu);
  menu->push_page(page);
  menu->cursor = cursor;
}

void MENU_NARRATOR::return_to_page(MENU_PAGE* page) {
  MENU* menu = top_menu();
  if (menu == nullptr || is_changing_page()) return;
  const int32_t index = menu->page_index(page);
  if (index < 0 || index >= menu->page_count - 1) return;
  closing = menu->top_page();
  opening = page;
  menu->page_count = index;
  transition_starting = true;
  menu->clear_focus();
}

void MENU_NARRATOR::back_page() {
  MENU* menu = top_menu();
  if (menu == nullptr || menu->page_count < 2 || is_changing_page()) return;
  closing = menu->pages[menu->page_count - 1];
  opening = menu->pages[menu->page_count - 2];
  menu->page_count -= 2;
  transition_starting = true;
  menu->clear_focus();
}

void MENU_NARRATOR::cursor_event(int32_t kind, float x, float y) {
  if (cursor != nullptr) cursor->pointer_event(kind, menu_point_round(x, y));
}

void MENU_NARRATOR::mouse_move(float x, float y, bool held) {
  MENU* menu = top_menu();
  if (menu == nullptr) return;
  if (is_changing_page()) {
    cursor_event(MENU_POINTER_NOTHING, x, y);
  } else {
    menu->mouse_move(x, y, held);
  }
}

void MENU_NARRATOR::mouse_wheel(float x, float y, int32_t delta) {
  MENU* menu = top_menu();
  if (menu == nullptr) return;
  if (is_changing_page()) {
    cursor_event(MENU_POINTER_NOTHING, x, y);
  } else {
    menu->mouse_wheel(x, y, delta);
  }
}

void MENU_NARRATOR::button_down(float x, float y, bool button) {
  MENU* menu = top_menu();
  if (menu == nullptr) return;
  if (button) button_held = true;
  if (is_changing_page()) {
    cursor_event(MENU_POINTER_PRESSED, x, y);
    return;
  }
  bool double_click = false;
  if (double_click_enabled) {
    if (waiting_for_second_click && since_first_click < double_click_time) {
      double_click = true;
      waiting_for_second_click = false;
    } else {
      waiting_for_second_click = true;
      since_first_click = 0.0f;
    }
  }
  menu->button_down(x, y, button, double_click);
}

void MENU_NARRATOR::button_up(float x, float y, bool button) {
  MENU* menu = top_menu();
  if (menu == nullptr) return;
  if (button) button_held = false;
  if (is_changing_page()) {
    cursor_event(MENU_POINTER_RELEASED, x, y);
  } else {
    menu->button_up(x, y, button, false);
  }
}

void MENU_NARRATOR::key_event(int32_t kind, int32_t key) {
  MENU* menu = top_menu();
  if (menu != nullptr && !is_changing_page()) menu->key_event(kind, key);
}

void MENU_NARRATOR::character_event(int32_t kind, int32_t character) {
  MENU* menu = top_menu();
  if (menu != nullptr && !is_changing_page()) menu->character_event(kind, character);
}

void MENU_NARRATOR::update(float seconds) {
  MENU* menu = top_menu();
  if (menu == nullptr) return;
  if (closing != nullptr) {
    if (transition_starting) {
      closing->begin_closing(*menu);
      transition_starting = false;
    }
    if (!closing->step_closing(seconds, *menu)) {
      menu->reset();
      closing = nullptr;
      transition_starting = true;
    }
  } else if (opening != nullptr) {
    if (transition_starting) {
      opening->build(*menu);
      opening->begin_opening(*menu);
      transition_starting = false;
    }
    if (!opening->step_opening(seconds, *menu)) {
      menu->push_page(opening);
      menu->cursor = cursor;
      opening = nullptr;
    }
  }
  if (double_click_enabled && waiting_for_second_click) {
    since_first_click += seconds;
    if (since_first_click > double_click_time) waiting_for_second_click = false;
  }
  for (int32_t i = 0; i < menu_count; ++i) menus[i]->update(seconds);
  if (cursor != nullptr) cursor->update(seconds);
}

void MENU_NARRATOR::draw() {
  for (int32_t i = 0; i < menu_count; ++i) menus[i]->draw();
  if (cursor != nullptr) cursor->draw();
}
