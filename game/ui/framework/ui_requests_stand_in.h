// The interface's requests, in their least form until the UI framework is
// built: a request names its kind; UI_REQUEST_MANAGER::post takes it with a
// priority and keeps it in the order posted (tests read and clear
// ui_posted_requests); nothing acts on them yet.
//
// UI_REQUEST_EXCHANGE (kind 14) opens the exchange panel of two stacks.
// Fields, in order:
//   characters  two character shells: the two sides' leaders
//   settlement  a settlement shell (a garrison side), empty none
//   fort        the fort of a garrison side, null none
//   garrison    1 when the second side is a settlement's or fort's
//               garrison, 0 when it is another army
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/script/commands/ui_shells_stand_in.h"

class FORT;

constexpr int32_t UI_REQUEST_KIND_EXCHANGE = 14;

class UI_REQUEST {
 public:
  explicit UI_REQUEST(int32_t request_kind) : kind(request_kind) {}
  virtual ~UI_REQUEST() = default;
  int32_t kind;
};

class UI_REQUEST_EXCHANGE : public UI_REQUEST {
 public:
  UI_REQUEST_EXCHANGE() : UI_REQUEST(UI_REQUEST_KIND_EXCHANGE) {}
  UISHELL characters[2];
  UISHELL settlement;
  const FORT* fort = nullptr;
  uint8_t garrison = 0;
};

struct POSTED_UI_REQUEST {
  std::unique_ptr<UI_REQUEST> request;
  int32_t priority;
};

class UI_REQUEST_MANAGER {
 public:
  static void post(std::unique_ptr<UI_REQUEST> request, int32_t priority);
};

std::vector<POSTED_UI_REQUEST>& ui_posted_requests();
