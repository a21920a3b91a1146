// Menu components of the engine's menu toolkit: a tree of components drawn
// and hit-tested in screen pixels. The front end derives its widgets from
// these classes and supplies the graphics (MENU_DRAWABLE); the toolkit never
// draws a pixel itself.
//
// MENU_POINT: two signed 16-bit numbers; sums wrap at 16 bits.
//
// MENU_COMPONENT fields, in order:
//   parent    the containing component, null for a top-level one
//   id        the front end's command or control number
//   position  relative to the parent
//   size      width and height; the rectangle is [position, position + size)
//   flags     MENU_FLAG_* below
// Points given to drop target, mouse move, mouse wheel, button down and
// button up are in the parent's coordinates. Containers forward them to their
// children made relative to themselves, child 0 first, and answer the first
// non-null answer.
//
// MENU_BUTTON adds its state (0 normal, 1 focused, 2 pointer over it, 3
// pressed, 4 checked, 5 inactive) and one graphic per state; it changes state
// only while active, and an inactive button rests in state 5. Kind 1.
// MENU_TOGGLE_BUTTON adds checked; kind 2. MENU_PICTURE adds one graphic;
// kind 0.
// Main thread only.
#pragma once

#include <cstdint>

struct MENU_POINT {
  int16_t x = 0;
  int16_t y = 0;
};

MENU_POINT menu_point_add(MENU_POINT a, MENU_POINT b);
MENU_POINT menu_point_subtract(MENU_POINT a, MENU_POINT b);
// Each float rounded to the nearest integer (halves away from zero).
MENU_POINT menu_point_round(float x, float y);

enum : uint8_t {
  MENU_FLAG_EXCLUDED = 0x01,
  MENU_FLAG_ACTIVE = 0x02,
  MENU_FLAG_DRAGGABLE = 0x04,
  MENU_FLAG_HIDDEN = 0x08,
  MENU_FLAG_FOCUSABLE = 0x10,
  MENU_FLAG_FOCUSED = 0x20,
  MENU_FLAG_PASSIVE = 0x40,
  MENU_FLAG_TAKES_FOCUS = 0x80,
};

// Anything built in a menu's in-place storage (menu.h), destroyed there
// through its virtual destructor.
class MENU_PLACED {
 public:
  virtual ~MENU_PLACED() = default;
};

// A graphic of the front end.
class MENU_DRAWABLE {
 public:
  virtual ~MENU_DRAWABLE() = default;
  virtual bool animated() = 0;
  virtual void update(float seconds) = 0;
  virtual void draw(MENU_POINT position, MENU_POINT size) = 0;
};

class MENU_COMPONENT : public MENU_PLACED {
 public:
  MENU_COMPONENT(MENU_POINT position, int32_t id);
  MENU_COMPONENT(const MENU_COMPONENT&) = delete;
  MENU_COMPONENT& operator=(const MENU_COMPONENT&) = delete;

  virtual MENU_COMPONENT* child(int32_t index);
  virtual int32_t child_count();
  virtual void remove_child(MENU_COMPONENT* component);
  virtual void activate();
  virtual void deactivate();
  virtual void focus_gained();
  virtual void focus_lost();
  virtual int32_t query();
  virtual MENU_COMPONENT* drop_target(MENU_COMPONENT* dragged, MENU_POINT point);
  virtual void drop_target_left();
  virtual bool accept_drop(MENU_COMPONENT* dragged);
  virtual void hide();
  virtual void show();
  virtual int32_t kind() = 0;
  virtual int32_t value();
  virtual void notification();
  virtual void hover_notification(MENU_COMPONENT* under_pointer, MENU_POINT point);
  virtual MENU_COMPONENT* mouse_move(MENU_POINT point, bool held);
  virtual int32_t mouse_wheel(MENU_POINT point, int32_t delta);
  virtual MENU_COMPONENT* button_down(MENU_POINT point, bool button, bool double_click);
  virtual MENU_COMPONENT* button_up(MENU_POINT point, bool button, bool double_click);
  virtual void update(float seconds);
  virtual void key_event(int32_t kind, int32_t key);
  virtual void character_event(int32_t kind, int32_t character);
  virtual void draw(MENU_POINT origin);
  virtual void hover_entered();
  virtual void released();
  virtual void pressed();
  virtual void after_mouse_wheel();
  virtual void after_key_event();

  // Keeps the absolute position when the component had a parent already (the
  // old parent's remove_child is called); a new component keeps its position.
  void set_parent(MENU_COMPONENT* new_parent);
  MENU_POINT absolute_position() const;
  // 0 <= point - position < size for x and y.
  bool contains(MENU_POINT point) const;
  bool has_flag(uint8_t flag) const { return (flags & flag) != 0; }
  void set_flag(uint8_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }

  MENU_COMPONENT* parent = nullptr;
  int32_t id = 0;
  MENU_POINT position;
  MENU_POINT size;
  uint8_t flags = MENU_FLAG_ACTIVE;
};

class MENU_BUTTON : public MENU_COMPONENT {
 public:
  // Graphics for states 0, 1, 2, 3 and 5; no checked graphic.
  MENU_BUTTON(MENU_POINT position, MENU_DRAWABLE* normal, MENU_DRAWABLE* focused, MENU_DRAWABLE* over,
              MENU_DRAWABLE* pressed_graphic, MENU_DRAWABLE* inactive, int32_t id);

  void activate() override;
  void deactivate() override;
  int32_t kind() override { return 1; }
  MENU_COMPONENT* mouse_move(MENU_POINT point, bool held) override;
  MENU_COMPONENT* button_down(MENU_POINT point, bool button, bool double_click) override;
  MENU_COMPONENT* button_up(MENU_POINT point, bool button, bool double_click) override;
  void update(float seconds) override;
  void draw(MENU_POINT origin) override;
  // The front end's reaction to a click.
  virtual void click(bool button);

  // Only while active and only to another state; 1 sets 0.
  void set_state(int32_t new_state);
  int32_t state = 0;
  MENU_DRAWABLE* graphics[6] = {};

 protected:
  bool active() const { return has_flag(MENU_FLAG_ACTIVE); }
  MENU_DRAWABLE* current_graphic() const;
};

class MENU_TOGGLE_BUTTON : public MENU_BUTTON {
 public:
  // Graphics for states 0, 2, 3, 4 and 5, and optionally a focused one.
  MENU_TOGGLE_BUTTON(MENU_POINT position, MENU_DRAWABLE* normal, MENU_DRAWABLE* over,
                     MENU_DRAWABLE* pressed_graphic, MENU_DRAWABLE* checked_graphic, MENU_DRAWABLE* inactive,
                     int32_t id, MENU_DRAWABLE* focused = nullptr);

  int32_t kind() override { return 2; }
  MENU_COMPONENT* mouse_move(MENU_POINT point, bool held) override;
  MENU_COMPONENT* button_down(MENU_POINT point, bool button, bool double_click) override;
  MENU_COMPONENT* button_up(MENU_POINT point, bool button, bool double_click) override;
  // checked = b; state 4 when b, else 0 (while active).
  virtual void set_checked(bool b);
  // The front end's reaction to a change.
  virtual void toggled(bool now_checked);

  bool checked = false;
};

class MENU_PICTURE : public MENU_COMPONENT {
 public:
  MENU_PICTURE(MENU_POINT position, MENU_DRAWABLE* graphic);
  int32_t kind() override { return 0; }
  void update(float seconds) override;
  void draw(MENU_POINT origin) override;

  MENU_DRAWABLE* graphic = nullptr;
};
