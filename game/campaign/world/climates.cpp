#include "game/campaign/world/climates.h"


#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/util/text/block_script.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/unistring.h"

namespace {

void climate_error(const char* message) { report_generic_data_error("Generic Error:\n\n%s", message); }

std::vector<CLIMATE_MODEL>* model_list(CLIMATE_SEASON_MODELS& models, const BLOCK_SCRIPT_TOKEN* kind) {
  if (kind->is("sparse_tree")) return &models.sparse_tree;
  if (kind->is("dense_tree")) return &models.dense_tree;
  if (kind->is("canopy")) return &models.canopy;
  return nullptr;
}

}  // namespace

CLIMATE_DB::~CLIMATE_DB() { unload(); }

bool CLIMATE_DB::load() {
  unload();
  display_names = create_keyed_string_table(
      UNISTRING("climates.txt"), UNISTRING(resolve_data_file_path("descr_climates_lookup.txt")), true, false);
  loaded = 1;
  BLOCK_SCRIPT script;
  if (script.open(resolve_data_file_path("descr_climates.txt")) && script.parse()) read(script.root());
  return true;
}

bool CLIMATE_DB::load_text(const void* bytes, uint32_t size) {
  unload();
  loaded = 1;
  BLOCK_SCRIPT script;
  if (script.open_text("descr_climates.txt", bytes, size) && script.parse()) read(script.root());
  return true;
}

void CLIMATE_DB::unload() {
  climates.clear();
  if (display_names) destroy_keyed_string_table(display_names);
  display_names = nullptr;
  loaded = 0;
}

void CLIMATE_DB::read(const BLOCK_SCRIPT_BLOCK* root) {
  for (int32_t b = 0; b < root->child_count(); ++b) {
    const BLOCK_SCRIPT_BLOCK* block = root->child(b);
    const BLOCK_SCRIPT_TOKEN* title = block->title_token(0);
    if (title->is("climates")) {
      for (int32_t l = 0; l < block->line_count(); ++l) {
        const char* id = block->line(l)->token(0)->text();
        if (find_climate(id) >= 0) continue;
        CLIMATE climate;
        climate.name = id;
        if (display_names) climate.display_name = display_names->find_by_key(UNISTRING(id));
        climates.push_back(std::move(climate));
      }
    } else if (title->is("climate")) {
      const int32_t index = find_climate(block->title_token(1)->text());
      if (index >= 0) read_climate(climates[static_cast<size_t>(index)], block);
    }
  }
}

void CLIMATE_DB::read_climate(CLIMATE& climate, const BLOCK_SCRIPT_BLOCK* block) {
  for (int32_t l = 0; l < block->line_count(); ++l) {
    const BLOCK_SCRIPT_LINE* line = block->line(l);
    const BLOCK_SCRIPT_TOKEN* first = line->token(0);
    const int32_t tokens = line->token_count();
    if (first->is("colour")) {
      if (tokens != 4) continue;
      climate.colour[2] = static_cast<uint8_t>(line->token(1)->as_int());
      climate.colour[1] = static_cast<uint8_t>(line->token(2)->as_int());
      climate.colour[0] = static_cast<uint8_t>(line->token(3)->as_int());
    } else if (first->is("heat")) {
      climate.heat = line->token(1)->as_int();
    } else if (first->is("winter")) {
      climate.has_winter = 1;
    } else if (first->is("strategy")) {
      if (tokens < 4) {
        climate_error("Syntax error reading climates file\n");
        continue;
      }
      const BLOCK_SCRIPT_TOKEN* season = line->token(1);
      CLIMATE_SEASON_MODELS* models = season->is("summer")   ? &climate.summer_models
                                      : season->is("winter") ? &climate.winter_models
                                                             : nullptr;
      if (!models) {
        climate_error("Unrecognised strategy season\n");
        continue;
      }
      std::vector<CLIMATE_MODEL>* list = model_list(*models, line->token(2));
      if (!list) {
        climate_error("Unrecognised strategy type\n");
        continue;
      }
      list->push_back({line->token(3)->text(), tokens == 5 ? line->token(4)->as_int() : 0});
    } else if (first->is("battle_vegetation") || first->is("battle_winter_vegetation")) {
      CLIMATE_VEGETATION vegetation;
      HASHED_STRING* names[2] = {&vegetation.first, &vegetation.second};
      for (int32_t k = 0; k < 2; ++k) {
        const BLOCK_SCRIPT_TOKEN* set = block->line(l + 1 + k)->token(1);
        if (!set->is("none")) names[k]->assign(set->text());
      }
      (first->is("battle_vegetation") ? climate.battle_vegetation : climate.battle_winter_vegetation) =
          std::move(vegetation);
      l += 2;
    } else if (first->is("env_map")) {
      climate.env_map = line->token(1)->text();
    }
  }
  if (climate.env_map.empty()) climate.env_map = CLIMATE_DEFAULT_ENV_MAP;
}

int32_t CLIMATE_DB::find_climate(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < climates.size(); ++i) {
    if (climates[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

const CLIMATE& CLIMATE_DB::climate_at(int32_t index) const {
  static const CLIMATE none;
  const size_t at = static_cast<uint16_t>(index);
  return at < climates.size() ? climates[at] : none;
}

CLIMATE_DB& climate_db() {
  static CLIMATE_DB database;
  return database;
}
