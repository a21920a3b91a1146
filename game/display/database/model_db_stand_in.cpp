#include "game/display/database/model_db_stand_in.h"

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<MODEL>>& created_models() {
  static std::vector<std::unique_ptr<MODEL>> models;
  return models;
}

}  // namespace

MODEL* model_db_create_model(const char* file_name, const int32_t options[5]) {
  auto model = std::make_unique<MODEL>();
  model->file_name.assign(file_name);
  for (int i = 0; i < 5; ++i) model->options[i] = options[i];
  created_models().push_back(std::move(model));
  return created_models().back().get();
}

void model_db_release_all() { created_models().clear(); }

uint32_t model_db_created_count() { return static_cast<uint32_t>(created_models().size()); }

const MODEL* model_db_created(uint32_t index) {
  return index < created_models().size() ? created_models()[index].get() : nullptr;
}
