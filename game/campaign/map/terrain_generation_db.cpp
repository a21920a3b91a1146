#include "game/campaign/map/terrain_generation_db.h"

#include <cstring>
#include <string>

#include "game/campaign/world/climates.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/block_script.h"
#include "game/util/text/data_error.h"

namespace {

constexpr char TERRAIN_GENERATION_FILE[] = "descr_terrain_generation.txt";

float value_of(const BLOCK_SCRIPT_LINE* line, int32_t n) {
  return static_cast<float>(line->token(n)->as_float());
}

bool fail(const char* message) {
  report_generic_data_error("Generic Error:\n\n%s", message);
  return false;
}

// The three per-ground-type sub-blocks: a first pass checks every line's
// word count and applies the "default" lines to all 14 ground types, a
// second applies the named lines, so named lines win wherever they stand.
// fields are the 14 rows the lines fill.
struct GROUND_LINE_FORM {
  int32_t min_tokens;
  int32_t max_tokens;  // -1 no upper limit
  const char* count_error;
};

template <class APPLY>
bool read_ground_type_block(const BLOCK_SCRIPT_BLOCK* block, const GROUND_LINE_FORM& form, APPLY apply) {
  for (int32_t l = 0; l < block->line_count(); ++l) {
    const BLOCK_SCRIPT_LINE* line = block->line(l);
    const int32_t count = line->token_count();
    if (count < form.min_tokens || (form.max_tokens >= 0 && count > form.max_tokens))
      return fail(form.count_error);
    if (!line->token(0)->is("default")) continue;
    for (int32_t ground = 0; ground < TERRAIN_GROUND_TYPE_COUNT; ++ground) apply(line, ground);
  }
  for (int32_t l = 0; l < block->line_count(); ++l) {
    const BLOCK_SCRIPT_LINE* line = block->line(l);
    if (line->token(0)->is("default")) continue;
    const int32_t ground = strategy_ground_type_from_name(line->token(0)->text());
    if (ground < 0 || ground >= TERRAIN_GROUND_TYPE_COUNT) {
      report_generic_data_error("Generic Error:\n\nUnrecognised strategy ground type '%s'\n",
                                line->token(0)->text());
      return false;
    }
    apply(line, ground);
  }
  return true;
}

bool read_fractal_initial_ranges_block(const BLOCK_SCRIPT_BLOCK* block,
                                       float (&ranges)[TERRAIN_GROUND_TYPE_COUNT][2]) {
  const GROUND_LINE_FORM form{3, 3, "Invalid number of line arguments in fractal_initial_ranges block\n"};
  return read_ground_type_block(block, form, [&](const BLOCK_SCRIPT_LINE* line, int32_t ground) {
    ranges[ground][0] = value_of(line, 1);
    ranges[ground][1] = value_of(line, 2);
  });
}

bool read_fractal_iteration_multipliers_block(
    const BLOCK_SCRIPT_BLOCK* block, DYNAMIC_ARRAY<float> (&multipliers)[TERRAIN_GROUND_TYPE_COUNT]) {
  const GROUND_LINE_FORM form{2, -1,
                              "Invalid number of line arguments in fractal_iteration_multipliers block\n"};
  return read_ground_type_block(block, form, [&](const BLOCK_SCRIPT_LINE* line, int32_t ground) {
    for (int32_t t = 1; t < line->token_count(); ++t) multipliers[ground].append(value_of(line, t));
  });
}

bool read_displacements_block(const BLOCK_SCRIPT_BLOCK* block, float (&rows)[TERRAIN_GROUND_TYPE_COUNT][5]) {
  const GROUND_LINE_FORM form{6, 6, "Invalid number of line arguments in displacements block\n"};
  return read_ground_type_block(block, form, [&](const BLOCK_SCRIPT_LINE* line, int32_t ground) {
    for (int32_t t = 0; t < 5; ++t) rows[ground][t] = value_of(line, t + 1);
  });
}

// One pass, later lines overwriting earlier ones. The messages keep their
// historical spellings ("constrast", "ifor"): data tools match them.
bool read_battlefield_template_block(const BLOCK_SCRIPT_BLOCK* block, TERRAIN_BATTLEFIELD_TEMPLATE& form) {
  for (int32_t l = 0; l < block->line_count(); ++l) {
    const BLOCK_SCRIPT_LINE* line = block->line(l);
    const int32_t count = line->token_count();
    if (count == 0) return fail("Invalid number of line arguments ifor battlefield_template\n");
    const BLOCK_SCRIPT_TOKEN* word = line->token(0);
    if (word->is("hills")) {
      if (count != 6) return fail("Invalid number of line arguments for battlefield_template hills\n");
      for (int32_t t = 0; t < 5; ++t) form.hills[t] = value_of(line, t + 1);
    } else if (word->is("hills_contrast")) {
      if (count != 2)
        return fail("Invalid number of line arguments for battlefield_template hills_constrast\n");
      form.hills_contrast = value_of(line, 1);
    } else if (word->is("forest")) {
      if (count != 2) return fail("Invalid number of line arguments for battlefield_template forest\n");
      form.forest = value_of(line, 1);
    } else if (word->is("forest_contrast")) {
      if (count != 2)
        return fail("Invalid number of line arguments for battlefield_template forest_constrast\n");
      form.forest_contrast = value_of(line, 1);
    } else {
      return fail("Unrecognised field for battlefield_template\n");
    }
  }
  return true;
}

}  // namespace

void TERRAIN_GENERATION_CLIMATE::assign(const TERRAIN_GENERATION_CLIMATE& source) {
  if (this == &source) return;
  defined = source.defined;
  from_default = source.from_default;
  max_height_diff = source.max_height_diff;
  max_river_height_diff = source.max_river_height_diff;
  std::memcpy(fractal_initial_ranges, source.fractal_initial_ranges, sizeof fractal_initial_ranges);
  for (int32_t ground = 0; ground < TERRAIN_GROUND_TYPE_COUNT; ++ground) {
    fractal_iteration_multipliers[ground] = source.fractal_iteration_multipliers[ground];
  }
  std::memcpy(displacements, source.displacements, sizeof displacements);
  battlefield_template = source.battlefield_template;
}

TERRAIN_GENERATION_DB& terrain_generation_db() {
  static TERRAIN_GENERATION_DB table(climate_db());
  return table;
}

const TERRAIN_GENERATION_CLIMATE* TERRAIN_GENERATION_DB::climate_record(int32_t climate) const {
  if (climate < 0 || static_cast<uint32_t>(climate) >= record_count()) return nullptr;
  return &records_[static_cast<size_t>(climate)];
}

void TERRAIN_GENERATION_DB::make_records() {
  unload();
  const int32_t count = climates_.climate_count();
  if (count > 0) records_.resize(static_cast<size_t>(count));
}

bool TERRAIN_GENERATION_DB::load() {
  make_records();
  const char* path = resolve_data_file_path(TERRAIN_GENERATION_FILE);
  // The path lives in a shared buffer: keep a copy for the messages.
  const std::string kept(path);
  BLOCK_SCRIPT script;
  const bool opened = script.open(kept.c_str());
  return read_file(script, opened, kept.c_str());
}

bool TERRAIN_GENERATION_DB::load_text(const char* file_name, const void* bytes, uint32_t size) {
  make_records();
  BLOCK_SCRIPT script;
  const bool opened = script.open_text(file_name, bytes, size);
  return read_file(script, opened, file_name);
}

void TERRAIN_GENERATION_DB::unload() {
  records_.clear();
  records_.shrink_to_fit();
}

bool TERRAIN_GENERATION_DB::read_file(BLOCK_SCRIPT& script, bool opened, const char* path) {
  if (!opened) {
    report_generic_data_error("Generic Error:\n\nUnable to open file '%s'\n", path);
    return false;
  }
  if (!script.parse()) {
    report_generic_data_error("Generic Error:\n\nUnable to parse file '%s'\n", path);
    return false;
  }
  const BLOCK_SCRIPT_BLOCK* root = script.root();
  for (int32_t b = 0; b < root->child_count(); ++b) {
    const BLOCK_SCRIPT_BLOCK* block = root->child(b);
    if (block->title_token_count() == 0) continue;
    if (!block->title_token(0)->is("climate")) continue;
    if (!read_climate_block(block)) return false;
  }
  return true;
}

bool TERRAIN_GENERATION_DB::read_climate_block(const BLOCK_SCRIPT_BLOCK* block) {
  if (block->title_token_count() != 2) return fail("Syntax error in climate block header\n");
  const std::string name = block->title_token(1)->text();
  const bool is_default = name == "default";
  // The "default" block fills a working record, handed on when it ends.
  TERRAIN_GENERATION_CLIMATE working;
  TERRAIN_GENERATION_CLIMATE* target = &working;
  if (is_default) {
    working.defined = 1;
    working.from_default = 1;
  } else {
    const int32_t index = climates_.find_climate(name.c_str());
    if (index < 0 || static_cast<uint32_t>(index) >= record_count()) {
      report_generic_data_error("Generic Error:\n\nUnrecognised climate name '%s'\n", name.c_str());
      return false;
    }
    target = &records_[static_cast<size_t>(index)];
    if (target->defined != 0 && target->from_default == 0) {
      report_generic_data_error("Generic Error:\n\nRedefinition of climate '%s'\n", name.c_str());
      return false;
    }
    target->defined = 1;
    target->from_default = 0;
  }

  for (int32_t l = 0; l < block->line_count(); ++l) {
    const BLOCK_SCRIPT_LINE* line = block->line(l);
    const std::string field = line->token(0)->text();
    float* value = nullptr;
    if (field == "max_height_diff") value = &target->max_height_diff;
    if (field == "max_river_height_diff") value = &target->max_river_height_diff;
    if (value == nullptr) {
      report_generic_data_error("Generic Error:\n\nUnrecognised field '%s' in climate block '%s'\n",
                                field.c_str(), name.c_str());
      return false;
    }
    if (line->token_count() != 2) {
      report_generic_data_error(
          "Generic Error:\n\nIncorrect number of arguments (2) in field '%s' in climate block '%s'\n",
          field.c_str(), name.c_str());
      return false;
    }
    *value = value_of(line, 1);
  }

  for (int32_t c = 0; c < block->child_count(); ++c) {
    const BLOCK_SCRIPT_BLOCK* sub = block->child(c);
    if (sub->title_token_count() == 0) {
      report_generic_data_error("Generic Error:\n\nSyntax error in climate block '%s'\n", name.c_str());
      return false;
    }
    const BLOCK_SCRIPT_TOKEN* kind = sub->title_token(0);
    bool read = false;
    if (kind->is("fractal_initial_ranges")) {
      read = read_fractal_initial_ranges_block(sub, target->fractal_initial_ranges);
    } else if (kind->is("fractal_iteration_multipliers")) {
      read = read_fractal_iteration_multipliers_block(sub, target->fractal_iteration_multipliers);
    } else if (kind->is("displacements")) {
      read = read_displacements_block(sub, target->displacements);
    } else if (kind->is("battlefield_template")) {
      read = read_battlefield_template_block(sub, target->battlefield_template);
    } else {
      report_generic_data_error("Generic Error:\n\nUnrecognised block type in climate block '%s'\n",
                                name.c_str());
      return false;
    }
    if (!read) return false;
  }

  if (is_default) {
    for (TERRAIN_GENERATION_CLIMATE& record : records_) {
      if (record.defined == 0) record.assign(working);
    }
  }
  return true;
}
