#include "game/ui/framework/ui_requests_stand_in.h"

#include <utility>

void UI_REQUEST_MANAGER::post(std::unique_ptr<UI_REQUEST> request, int32_t priority) {
  if (request != nullptr) ui_posted_requests().push_back({std::move(request), priority});
}

std::vector<POSTED_UI_REQUEST>& ui_posted_requests() {
  static std::vector<POSTED_UI_REQUEST> posted;
  return posted;
}
