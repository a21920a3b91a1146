// Menus and the menu narrator of the menu toolkit.
//
// In-place storage (MENU_STORAGE): a tracked block of 32-bit words holding
// objects one after another. An object of n bytes takes n / 4 + 1 words when
// n is a multiple of 4, else n / 4 + 2, rounded up to an even count so every
// object stays 8-byte aligned on x86-64; the last of its words holds the
// count. Objects are placed at the top and destroyed last first through
// their virtual destructors, reading the count word below the top. A request
// the block has no room for answers null and is logged.
//
// MENU fields, in order: component storage; page stack and count; top-level
// components and count; focusables and count; focus index (-1 none) and
// focus; drop target and dragged component; the dragged component's starting
// position and the press position; dragging; two watchers (told through
// their hover notification what is under the pointer); hover; cursor.
// Components, focusables and pages past their capacities are refused with a
// log line.
//
// Screen settings shared by all menus: width 640, height 480 and the drag
// threshold 25 (a squared distance in pixels) until menu_set_screen.
//
// MENU_NARRATOR fields, in order: two storages where the front end builds
// its menus and pages; the menu stack, capacity, count; closing and opening
// page and the transition-starting flag; double click enabled, its time, the
// waiting flag and the time since the first click; button held; cursor.
// Page changes run in two phases (closing, then opening), each begun once and
// stepped every update until it reports completion; while they run, key and
// character events reach no menu and pointer events only the cursor.
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/ui/menu_component.h"

class MENU;

class MENU_STORAGE {
 public:
  MENU_STORAGE() = default;
  MENU_STORAGE(const MENU_STORAGE&) = delete;
  MENU_STORAGE& operator=(const MENU_STORAGE&) = delete;
  ~MENU_STORAGE() { release(); }
  // Destroys what is built and takes a new block of bytes (rounded down to
  // a multiple of 8).
  void setup(uint32_t bytes);
  // Room for an object of bytes; null when full.
  void* allocate(uint32_t bytes);
  // Destroys every object, last first; the block stays.
  void destroy_all();
  // Destroys every object and frees the block.
  void release();
  uint32_t words_used() const { return used; }
  uint32_t capacity_words() const { return capacity; }

 private:
  uint32_t* words = nullptr;
  uint32_t capacity = 0;
  uint32_t used = 0;
};

// Builds T in storage; null when it has no room.
template <class T, class... ARGS>
T* menu_place(MENU_STORAGE& storage, ARGS&&... args) {
  void* place = storage.allocate(sizeof(T));
  return place != nullptr ? ::new (place) T(static_cast<ARGS&&>(args)...) : nullptr;
}

class MENU_PAGE : public MENU_PLACED {
 public:
  virtual void build(MENU& menu) = 0;
  virtual void begin_closing(MENU& menu) = 0;
  virtual bool step_closing(float seconds, MENU& menu) = 0;
  virtual void begin_opening(MENU& menu) = 0;
  virtual bool step_opening(float seconds, MENU& menu) = 0;
};

// Pointer-feedback kinds.
enum : int32_t {
  MENU_POINTER_NOTHING = 0,
  MENU_POINTER_RELEASED = 1,
  MENU_POINTER_PRESSED = 2,
  MENU_POINTER_ACTIVE = 3,
  MENU_POINTER_DRAGGABLE = 4,
  MENU_POINTER_DRAGGING = 5,
  MENU_POINTER_INACTIVE = 6,
};

class MENU_CURSOR {
 public:
  virtual ~MENU_CURSOR() = default;
  virtual void pointer_event(int32_t kind, MENU_POINT point) = 0;
  virtual void update(float seconds) = 0;
  virtual void draw() = 0;
};

void menu_set_screen(int32_t width, int32_t height, int32_t drag_threshold);
int32_t menu_screen_width();
int32_t menu_screen_height();
int32_t menu_drag_threshold();

class MENU : public MENU_PLACED {
 public:
  MENU() = default;
  ~MENU() override;

  virtual void key_event(int32_t kind, int32_t key);
  virtual void character_event(int32_t kind, int32_t character);
  virtual void draw();

  void setup(uint32_t storage_bytes, int32_t component_capacity, int32_t focusable_capacity,
             int32_t page_capacity);
  void* allocate(uint32_t bytes) { return storage.allocate(bytes); }
  // Builds T in the component storage (null when full).
  template <class T, class... ARGS>
  T* place(ARGS&&... args) {
    return menu_place<T>(storage, static_cast<ARGS&&>(args)...);
  }
  bool add_component(MENU_COMPONENT* component);
  bool add_focusable(MENU_COMPONENT* component);
  bool push_page(MENU_PAGE* page);
  void reset();
  void clear_pages() { page_count = 0; }
  void set_watcher(int32_t which, MENU_COMPONENT* component);
  void mouse_move(float x, float y, bool held);
  void mouse_wheel(float x, float y, int32_t delta);
  void button_down(float x, float y, bool button, bool double_click);
  void button_up(float x, float y, bool button, bool third);
  void update(float seconds);
  void focus_next();
  void clear_focus();

  MENU_PAGE* top_page() const { return page_count > 0 ? pages[page_count - 1] : nullptr; }
  // The index of page in the stack, -1 when it is not there.
  int32_t page_index(const MENU_PAGE* page) const;

  MENU_STORAGE storage;
  MENU_PAGE** pages = nullptr;
  int32_t page_count = 0;
  int32_t page_capacity = 0;
  MENU_COMPONENT** components = nullptr;
  int32_t component_count = 0;
  int32_t component_capacity = 0;
  MENU_COMPONENT** focusables = nullptr;
  int32_t focusable_count = 0;
  int32_t focusable_capacity = 0;
  int32_t focus_index = -1;
  MENU_COMPONENT* focus = nullptr;
  MENU_COMPONENT* drop = nullptr;
  MENU_COMPONENT* dragged = nullptr;
  MENU_POINT drag_start;
  MENU_POINT press_position;
  bool dragging = false;
  MENU_COMPONENT* watchers[2] = {};
  MENU_COMPONENT* hover = nullptr;
  MENU_CURSOR* cursor = nullptr;

 private:
  void free_arrays();
  void tell_cursor(int32_t kind, MENU_POINT point);
};

// 6 inactive or passive, 4 active, draggable and with a parent, else 3.
int32_t menu_pointer_kind(const MENU_COMPONENT* component);

class MENU_NARRATOR {
 public:
  MENU_NARRATOR() = default;
  MENU_NARRATOR(const MENU_NARRATOR&) = delete;
  MENU_NARRATOR& operator=(const MENU_NARRATOR&) = delete;
  ~MENU_NARRATOR() { clear(); }

  void setup(int32_t menu_capacity, uint32_t first_bytes, uint32_t second_bytes);
  void clear();
  void* allocate(uint32_t bytes) { return second.allocate(bytes); }
  template <class T, class... ARGS>
  T* place(ARGS&&... args) {
    return menu_place<T>(second, static_cast<ARGS&&>(args)...);
  }
  void set_double_click(bool enabled, float time);
  void set_cursor(MENU_CURSOR* new_cursor) { cursor = new_cursor; }
  bool push_menu(MENU* menu);
  MENU* pop_menu();
  MENU* top_menu() const { return menu_count > 0 ? menus[menu_count - 1] : nullptr; }
  void open_page(MENU_PAGE* page);
  void push_page(MENU_PAGE* page);
  void return_to_page(MENU_PAGE* page);
  void back_page();
  bool is_changing_page() const { return closing != nullptr || opening != nullptr; }
  void mouse_move(float x, float y, bool held);
  void mouse_wheel(float x, float y, int32_t delta);
  void button_down(float x, float y, bool button);
  void button_up(float x, float y, bool button);
  void key_event(int32_t kind, int32_t key);
  void character_event(int32_t kind, int32_t character);
  void update(float seconds);
  void draw();

  MENU_STORAGE first;
  MENU_STORAGE second;
  MENU** menus = nullptr;
  int32_t menu_capacity = 0;
  int32_t menu_count = 0;
  MENU_PAGE* closing = nullptr;
  MENU_PAGE* opening = nullptr;
  bool transition_starting = false;
  bool double_click_enabled = false;
  float double_click_time = 0.0f;
  bool waiting_for_second_click = false;
  float since_first_click = 0.0f;
  bool button_held = false;
  MENU_CURSOR* cursor = nullptr;

 private:
  void cursor_event(int32_t kind, float x, float y);
};
