#include "zi_dudi/ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;

std::string point_text(MENU_POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

class RECORDING_DRAWABLE : public MENU_DRAWABLE {
 public:
  explicit RECORDING_DRAWABLE(std::string graphic_name) : name(std::move(graphic_name)) {}
  bool animated() override { return false; }
  void update(float) override {}
  void draw(MENU_POINT position, MENU_POINT size) override {
    journal.push_back("draw " + name + " " + point_text(position) + " " + point_text(size));
  }
  std::string name;
};

class RECORDING_CURSOR : public MENU_CURSOR {
 public:
  void pointer_event(int32_t kind, MENU_POINT point) override { kinds.push_back(kind), (void)point; }
  void update(float) override {}
  void draw() override { journal.push_back("cursor"); }
  std::vector<int32_t> kinds;
};

// A container of up to four children.
class PANEL : public MENU_COMPONENT {
 public:
  PANEL(MENU_POINT at, MENU_POINT extent) : MENU_COMPONENT(at, 0) { size = extent; }
  MENU_COMPONENT* child(int32_t i) override { return children[i]; }
  int32_t child_count() override { return count; }
  void remove_child(MENU_COMPONENT* c) override {
    for (int32_t i = 0; i < count; ++i) {
      if (children[i] == c) {
        children[i] = children[--count];
        return;
      }
    }
  }
  void add(MENU_COMPONENT* c) {
    c->set_parent(this);
    children[count++] = c;
  }
  int32_t kind() override { return 9; }
  MENU_COMPONENT* drop_target(MENU_COMPONENT*, MENU_POINT point) override {
    return contains(point) ? this : nullptr;
  }
  bool accept_drop(MENU_COMPONENT*) override { return accepts; }
  MENU_COMPONENT* children[4] = {};
  int32_t count = 0;
  bool accepts = false;
};

class CLICK_BUTTON : public MENU_BUTTON {
 public:
  CLICK_BUTTON(MENU_POINT at, MENU_DRAWABLE* normal, MENU_DRAWABLE* focused, int32_t id)
      : MENU_BUTTON(at, normal, focused, nullptr, nullptr, nullptr, id) {
    size = MENU_POINT{20, 20};
  }
  void click(bool) override { journal.push_back("click " + std::to_string(id)); }
  MENU_COMPONENT* button_down(MENU_POINT point, bool button, bool double_click) override {
    MENU_COMPONENT* hit = MENU_BUTTON::button_down(point, button, double_click);
    if (hit != nullptr)
      journal.push_back(std::string("down ") + std::to_string(id) + (double_click ? " double" : ""));
    return hit;
  }
};

class TOGGLE : public MENU_TOGGLE_BUTTON {
 public:
  explicit TOGGLE(MENU_POINT at) : MENU_TOGGLE_BUTTON(at, nullptr, nullptr, nullptr, nullptr, nullptr, 5) {
    size = MENU_POINT{10, 10};
  }
  void toggled(bool now) override { journal.push_back(now ? "toggled on" : "toggled off"); }
};

TEST(MenuComponents, RectanglesStatesAndParents) {
  CLICK_BUTTON button(MENU_POINT{10, 10}, nullptr, nullptr, 1);
  EXPECT_TRUE(button.contains(MENU_POINT{29, 29}));
  EXPECT_FALSE(button.contains(MENU_POINT{30, 10}));
  EXPECT_FALSE(button.contains(MENU_POINT{9, 10}));
  EXPECT_EQ(button.mouse_move(MENU_POINT{15, 15}, false), &button);
  EXPECT_EQ(button.state, 2);
  button.deactivate();
  EXPECT_EQ(button.state, 5);
  EXPECT_EQ(button.mouse_move(MENU_POINT{40, 40}, false), nullptr);
  EXPECT_EQ(button.mouse_move(MENU_POINT{15, 15}, false), &button);  // still answers hits
  EXPECT_EQ(button.state, 5);
  button.activate();
  EXPECT_EQ(button.state, 0);
  button.set_state(1);
  EXPECT_EQ(button.state, 0);

  PANEL far(MENU_POINT{100, 0}, MENU_POINT{50, 50});
  PANEL near(MENU_POINT{40, 0}, MENU_POINT{50, 50});
  far.add(&button);
  EXPECT_EQ(button.position.x, 10);  // no parent before: kept
  near.add(&button);
  EXPECT_EQ(button.position.x, 70);
  EXPECT_EQ(far.count, 0);
  EXPECT_EQ(button.absolute_position().x, 110);

  EXPECT_EQ(menu_point_add(MENU_POINT{32767, -32768}, MENU_POINT{1, -1}).x, -32768);
  EXPECT_EQ(menu_point_round(2.5f, -1.4f).x, 3);
  EXPECT_EQ(menu_point_round(2.5f, -1.4f).y, -1);
}

TEST(MenuComponents, TogglesAndFocusedGraphics) {
  TOGGLE toggle(MENU_POINT{0, 0});
  journal.clear();
  toggle.button_up(MENU_POINT{1, 1}, true, false);
  toggle.button_up(MENU_POINT{1, 1}, true, false);
  EXPECT_FALSE(toggle.checked);
  EXPECT_EQ(journal, (std::vector<std::string>{"toggled on", "toggled off"}));

  RECORDING_DRAWABLE normal("normal"), focused("focused");
  CLICK_BUTTON plain(MENU_POINT{1, 2}, &normal, nullptr, 1);
  CLICK_BUTTON with_focus(MENU_POINT{1, 2}, &normal, &focused, 2);
  plain.focus_gained();
  with_focus.focus_gained();
  journal.clear();
  plain.draw(MENU_POINT{10, 10});
  with_focus.draw(MENU_POINT{0, 0});
  EXPECT_EQ(journal, (std::vector<std::string>{"draw normal 11,12 20,20", "draw focused 1,2 20,20"}));
}

struct MENU_FIXTURE {
  MENU menu;
  RECORDING_CURSOR cursor;
  MENU_FIXTURE() {
    menu.setup(4096, 3, 3, 2);
    menu.cursor = &cursor;
    menu_set_screen(640, 480, 7);
  }
};

TEST(Menu, DragThresholdAndRefusedDrops) {
  const struct {
    float dx, dy;
    bool drags;
  } cases[] = {{2, 2, true}, {2, 1, false}, {0, 3, true}, {-2, -1, false}};
  for (const auto& c : cases) {
    MENU_FIXTURE f;
    PANEL* source = f.menu.place<PANEL>(MENU_POINT{0, 0}, MENU_POINT{100, 100});
    PANEL* target = f.menu.place<PANEL>(MENU_POINT{200, 0}, MENU_POINT{100, 100});
    CLICK_BUTTON* item = f.menu.place<CLICK_BUTTON>(MENU_POINT{10, 10}, nullptr, nullptr, 3);
    item->set_flag(MENU_FLAG_DRAGGABLE, true);
    source->add(item);
    f.menu.add_component(source);
    f.menu.add_component(target);
    f.menu.button_down(15, 15, true, false);
    EXPECT_EQ(f.menu.dragged, item);
    f.menu.mouse_move(15 + c.dx, 15 + c.dy, true);
    EXPECT_EQ(f.menu.dragging, c.drags) << c.dx << "," << c.dy;
    if (!c.drags) continue;
    EXPECT_TRUE(item->has_flag(MENU_FLAG_HIDDEN));
    EXPECT_EQ(f.menu.drop, source);  // the drag began over its own panel
    // The first answer that differs from the drop target replaces it: the
    // source's "none" first, the target on the next move.
    f.menu.mouse_move(215, 15, true);
    EXPECT_EQ(f.menu.drop, nullptr);
    f.menu.mouse_move(215, 15, true);
    EXPECT_EQ(f.menu.drop, target);
    EXPECT_EQ(f.cursor.kinds.back(), MENU_POINTER_DRAGGING);
    journal.clear();
    f.menu.button_up(215, 15, true, false);
    EXPECT_EQ(item->position.x, 10);  // refused: back at its start
    EXPECT_FALSE(item->has_flag(MENU_FLAG_HIDDEN));
    EXPECT_TRUE(journal.empty());  // a drag is never a click
  }
}

TEST(Menu, FocusCyclingSkipsInactiveComponents) {
  MENU_FIXTURE f;
  CLICK_BUTTON* a = f.menu.place<CLICK_BUTTON>(MENU_POINT{0, 0}, nullptr, nullptr, 1);
  CLICK_BUTTON* b = f.menu.place<CLICK_BUTTON>(MENU_POINT{0, 30}, nullptr, nullptr, 2);
  CLICK_BUTTON* c = f.menu.place<CLICK_BUTTON>(MENU_POINT{0, 60}, nullptr, nullptr, 3);
  a->deactivate();
  c->set_flag(MENU_FLAG_TAKES_FOCUS, true);
  f.menu.add_focusable(a);
  f.menu.add_focusable(b);
  f.menu.add_focusable(c);
  EXPECT_EQ(f.menu.focus, c);
  EXPECT_EQ(f.menu.focus_index, 2);
  f.menu.focus_next();
  EXPECT_EQ(f.menu.focus, b);
  EXPECT_TRUE(b->has_flag(MENU_FLAG_FOCUSED));
  EXPECT_FALSE(c->has_flag(MENU_FLAG_FOCUSED));
  // Capacities are enforced.
  CLICK_BUTTON* d = f.menu.place<CLICK_BUTTON>(MENU_POINT{0, 90}, nullptr, nullptr, 4);
  EXPECT_FALSE(f.menu.add_focusable(d));
  EXPECT_TRUE(f.menu.add_component(a));
  EXPECT_TRUE(f.menu.add_component(b));
  EXPECT_TRUE(f.menu.add_component(c));
  EXPECT_FALSE(f.menu.add_component(d));
}

struct BLOB16 : MENU_PLACED {
  char pad[8];
};
struct BLOB24 : MENU_PLACED {
  char pad[16];
};

TEST(MenuStorage, ObjectsTakeWordsWithTheirCountLastAndRunOut) {
  static_assert(sizeof(BLOB16) == 16 && sizeof(BLOB24) == 24);
  MENU_STORAGE storage;
  storage.setup(70);
  EXPECT_EQ(storage.capacity_words(), 16u);
  EXPECT_NE(menu_place<BLOB16>(storage), nullptr);  // 16 / 4 + 1 = 5, even: 6
  EXPECT_EQ(storage.words_used(), 6u);
  EXPECT_NE(menu_place<BLOB24>(storage), nullptr);  // 24 / 4 + 1 = 7, even: 8
  EXPECT_EQ(storage.words_used(), 14u);
  EXPECT_EQ(menu_place<BLOB16>(storage), nullptr);  // 6 more do not fit in 2
  EXPECT_EQ(storage.words_used(), 14u);
  storage.destroy_all();
  EXPECT_EQ(storage.words_used(), 0u);
}

// A page that builds one button and takes two updates to open or close.
class TWO_STEP_PAGE : public MENU_PAGE {
 public:
  explicit TWO_STEP_PAGE(std::string page_name) : name(std::move(page_name)) {}
  void build(MENU& menu) override {
    journal.push_back("build " + name);
    CLICK_BUTTON* button = menu.place<CLICK_BUTTON>(MENU_POINT{0, 0}, nullptr, nullptr, 7);
    menu.add_component(button);
  }
  void begin_closing(MENU&) override { journal.push_back("close " + name), steps = 0; }
  bool step_closing(float, MENU&) override { return ++steps < 2; }
  void begin_opening(MENU&) override { journal.push_back("open " + name), steps = 0; }
  bool step_opening(float, MENU&) override { return ++steps < 2; }
  std::string name;
  int steps = 0;
};

TEST(MenuNarrator, AScriptedRunOverTwoPages) {
  MENU_NARRATOR narrator;
  narrator.setup(5, 1024, 1024);
  narrator.set_double_click(true, 0.3f);
  RECORDING_CURSOR cursor;
  narrator.set_cursor(&cursor);
  MENU* menu = narrator.place<MENU>();
  ASSERT_NE(menu, nullptr);
  menu->setup(5120, 100, 50, 10);
  TWO_STEP_PAGE* first = narrator.place<TWO_STEP_PAGE>("first");
  TWO_STEP_PAGE* second = narrator.place<TWO_STEP_PAGE>("second");
  narrator.push_menu(menu);
  journal.clear();
  narrator.push_page(first);
  EXPECT_EQ(menu->page_count, 1);
  narrator.back_page();  // a single page: nothing
  EXPECT_FALSE(narrator.is_changing_page());

  narrator.open_page(second);
  EXPECT_TRUE(narrator.is_changing_page());
  narrator.key_event(0, 1);
  narrator.mouse_move(5, 5, false);
  EXPECT_EQ(cursor.kinds.back(), MENU_POINTER_NOTHING);
  for (int i = 0; i < 4; ++i) narrator.update(0.1f);
  EXPECT_FALSE(narrator.is_changing_page());
  EXPECT_EQ(menu->page_count, 2);
  EXPECT_EQ(menu->top_page(), second);

  // Clicks 0.2 s apart are a double click; 0.4 s apart they are not.
  narrator.button_down(5, 5, true);
  narrator.button_up(5, 5, true);
  narrator.update(0.2f);
  narrator.button_down(5, 5, true);
  narrator.button_up(5, 5, true);
  narrator.button_down(5, 5, true);
  narrator.update(0.4f);
  narrator.button_down(5, 5, true);

  narrator.back_page();
  for (int i = 0; i < 4; ++i) narrator.update(0.1f);
  EXPECT_EQ(menu->page_count, 1);
  EXPECT_EQ(menu->top_page(), first);
  EXPECT_EQ(journal, (std::vector<std::string>{"build first", "close first", "build second", "open second",
                                               "down 7", "click 7", "down 7 double", "click 7", "down 7",
                                               "down 7", "close second", "build first", "open first"}));
  EXPECT_EQ(narrator.pop_menu(), menu);
  EXPECT_EQ(menu->component_count, 0);
  narrator.clear();
}

}  // namespace
