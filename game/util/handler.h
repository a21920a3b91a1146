// HANDLER: one top-level mode of the program (front end, campaign map,
// battle, battle-map view, movies, loading screen, editors; the idle handler
// stands for none). The main loop (game/shell/main_loop.h) runs one at a
// time; every area that offers a mode derives its handler from here, so it
// needs nothing of the shell. It has no data of its own; its operations, in
// slot order: destroy (the virtual destructor), open, close,
// acquire_display_resources, release_display_resources, render,
// choose_display_mode, update, mouse_event, key_event, char_event.
// Every operation but the destructor and choose_display_mode must be supplied
// by a derived handler. The base choose_display_mode (defined by the main
// loop) takes the campaign display mode of the player preferences as the
// wanted mode.
//
// Key events: the handler's key event word carries the kind in its low byte
// (KEY_EVENT_DOWN 0, KEY_EVENT_UP 1, KEY_EVENT_DOWN_ALT 2: a key going down
// while Alt is held) and, as separate flags, KEY_EVENT_REPEAT for an
// auto-repeated key-down and KEY_EVENT_ALT whenever Alt was held (also on a
// release).
//
// Main thread only.
#pragma once

#include <cstdint>

enum : int32_t {
  KEY_EVENT_DOWN = 0,
  KEY_EVENT_UP = 1,
  KEY_EVENT_DOWN_ALT = 2,
  KEY_EVENT_KIND_MASK = 0xFF,
  KEY_EVENT_REPEAT = 0x100,
  KEY_EVENT_ALT = 0x200,
};

inline int32_t key_event_kind(int32_t event) { return event & KEY_EVENT_KIND_MASK; }

class HANDLER {
 public:
  HANDLER() = default;
  HANDLER(const HANDLER&) = delete;
  HANDLER& operator=(const HANDLER&) = delete;
  virtual ~HANDLER() = default;

  virtual void open() = 0;
  virtual void close() = 0;
  // False ends the program when it follows open.
  virtual bool acquire_display_resources() = 0;
  virtual void release_display_resources() = 0;
  virtual void render() = 0;
  virtual void choose_display_mode();
  virtual void update() = 0;
  // A mouse message as the window received it (kind, wparam, lparam).
  virtual void mouse_event(uint32_t event, uintptr_t wparam, intptr_t lparam) = 0;
  // event: kind and flags above; key: the library's key number.
  virtual void key_event(int32_t event, int32_t key) = 0;
  // event: 1 when the key was already down; character: one UTF-16 unit.
  virtual void char_event(int32_t event, int32_t character) = 0;
};

// A handler whose every operation does nothing and whose display resources
// are always there: the idle handler and the least forms of modes not built
// yet derive from it and supply only the operations they do something in.
class QUIET_HANDLER : public HANDLER {
 public:
  void open() override {}
  void close() override {}
  bool acquire_display_resources() override { return true; }
  void release_display_resources() override {}
  void render() override {}
  void update() override {}
  void mouse_event(uint32_t, uintptr_t, intptr_t) override {}
  void key_event(int32_t, int32_t) override {}
  void char_event(int32_t, int32_t) override {}
};

// Ends the main loop at its next pass: a handler's way to end the program.
// The main loop (game/shell) supplies it.
void request_quit();
