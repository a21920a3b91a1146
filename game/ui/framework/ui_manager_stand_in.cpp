#include "game/ui/framework/ui_manager_stand_in.h"

#include "game/util/step_trace.h"

namespace {

SHORTCUT_HANDLER the_shortcut_handler;
UI_TEXTURE_HANDLER the_texture_handler;
UI_KEY_BINDING_TARGET the_key_binding_target;

}  // namespace

bool ui_text_input_active = false;

const void* UI_CARD_MANAGER::selected = nullptr;
const void* UI_CARD_MANAGER::alt_selected = nullptr;

void UI_MANAGER::enter_mode(const char* root_name, int32_t flag) {
  step_trace_note("UI_MANAGER::enter_mode");
  root = root_name != nullptr ? root_name : "";
  mode_flag = flag;
}

void UI_MANAGER::leave_mode() {
  step_trace_note("UI_MANAGER::leave_mode");
  root.clear();
}

void UI_MANAGER::update() {
  step_trace_note("UI_MANAGER::update");
  ++updates;
}

bool UI_MANAGER::create_display_objects() {
  step_trace_note("UI_MANAGER::create_display_objects");
  display_objects = true;
  return true;
}

void UI_MANAGER::release_display_objects() {
  step_trace_note("UI_MANAGER::release_display_objects");
  display_objects = false;
}

void UI_MANAGER::mouse_input(uint32_t) { ++mouse_events; }

void UI_MESSAGE_HANDLER::set_mode(int32_t new_mode) {
  step_trace_note("UI_MESSAGE_HANDLER::set_mode");
  mode = new_mode;
}

void UI_MESSAGE_HANDLER::reset() {
  step_trace_note("UI_MESSAGE_HANDLER::reset");
  ++resets;
}

void UI_MESSAGE_HANDLER::update() {
  step_trace_note("UI_MESSAGE_HANDLER::update");
  ++updates;
}

void SHORTCUT_HANDLER::set_shortcut_set(int32_t set) {
  step_trace_note("SHORTCUT_HANDLER::set_shortcut_set");
  shortcut_set = set;
}

void SHORTCUT_HANDLER::switch_on(bool switch_to) { on = switch_to; }

void SHORTCUT_HANDLER::update() {
  step_trace_note("SHORTCUT_HANDLER::update");
  ++updates;
}

void SHORTCUT_HANDLER::handle_input(int32_t event, int32_t key) { keys.emplace_back(event, key); }

void SHORTCUT_HANDLER::handle_character(int32_t, int32_t character) { characters.push_back(character); }

void SHORTCUT_HANDLER::clear_pressed_states() {
  step_trace_note("SHORTCUT_HANDLER::clear_pressed_states");
  ++clears;
}

void UI_TEXTURE_HANDLER::set_mode(int32_t new_mode) {
  step_trace_note("UI_TEXTURE_HANDLER::set_mode");
  mode = new_mode;
}

bool UI_TEXTURE_HANDLER::load_pages() {
  step_trace_note("UI_TEXTURE_HANDLER::load_pages");
  if (refuse_pages) return false;
  pages_loaded = true;
  return true;
}

void UI_TEXTURE_HANDLER::unload_pages() {
  step_trace_note("UI_TEXTURE_HANDLER::unload_pages");
  pages_loaded = false;
}

void UI_KEY_BINDING_TARGET::enter_mode() {
  step_trace_note("UI_KEY_BINDING_TARGET::enter_mode");
  mode = 1;
}

void UI_KEY_BINDING_TARGET::exit_mode() {
  step_trace_note("UI_KEY_BINDING_TARGET::exit_mode");
  mode = 0;
}

SHORTCUT_HANDLER& shortcut_handler() { return the_shortcut_handler; }
UI_TEXTURE_HANDLER& ui_texture_handler() { return the_texture_handler; }
UI_KEY_BINDING_TARGET& ui_key_binding_target() { return the_key_binding_target; }

void ui_framework_reset() {
  the_shortcut_handler = SHORTCUT_HANDLER{};
  the_texture_handler = UI_TEXTURE_HANDLER{};
  the_key_binding_target = UI_KEY_BINDING_TARGET{};
  ui_text_input_active = false;
}
