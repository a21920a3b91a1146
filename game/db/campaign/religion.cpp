#include "game/db/campaign/religion.h"

#include <climits>

#include "game/db/campaign/belief_db.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

RELIGION_TALLY tally;
int32_t announcements = 0;

int32_t used_beliefs() {
  uint32_t count = belief_count();
  return static_cast<int32_t>(count > 10 ? 10 : count);
}

bool tally_index(int32_t belief) { return belief >= 0 && belief < 10; }

// Reads one belief word and its integer; -1 for an empty word, belief_count
// for an unknown one (reported).
int32_t read_belief_word(SCRIPT_READER& reader, int32_t* value) {
  const char* word = reader.read_word();
  if (!word[0]) return -1;
  HASHED_STRING name(word);
  int32_t index = find_belief(name);
  if (index >= used_beliefs()) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nBelief %s is unavailable.  Is it spelt "
                        "correctly?\n",
                        name.text_or_empty());
  }
  reader.next_token();
  *value = reader.read_int();
  reader.next_token();
  return index;
}

}  // namespace

BELIEF_PAIR BELIEF_PAIR::init_majority() { return BELIEF_PAIR{tally.majority, 0}; }

void belief_vector_add(BELIEF_VECTOR& a, const BELIEF_VECTOR& b) {
  for (int32_t i = 0; i < used_beliefs(); ++i) a.values[i] += b.values[i];
}

BELIEF_PAIR belief_vector_dominant(const BELIEF_VECTOR& vector) {
  BELIEF_PAIR best{BELIEF_NONE, INT32_MIN};
  for (int32_t i = 0; i < used_beliefs(); ++i) {
    if (best.belief == BELIEF_NONE || vector.values[i] > best.value) best = BELIEF_PAIR{i, vector.values[i]};
  }
  return best;
}

void belief_vector_validate_shares(BELIEF_VECTOR& shares) {
  const int32_t n = used_beliefs();
  int64_t sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += shares.values[i];
  if (sum == 20) {
    for (int32_t i = 0; i < n; ++i) shares.values[i] *= 5;
    sum = 100;
  }
  bool negative = false;
  for (int32_t i = 0; i < n; ++i) negative |= shares.values[i] < 0;
  if (sum == 100 && !negative && n > 0) return;
  shares = BELIEF_VECTOR{};
  shares.values[0] = 100;
}

BELIEF_VECTOR compute_belief_shares(const BELIEF_VECTOR& shares, const BELIEF_VECTOR& influences) {
  const int32_t n = used_beliefs();
  BELIEF_VECTOR result;
  for (int32_t i = 0; i < n; ++i) result.values[i] = shares.values[i];
  if (n < 2) return result;
  // Ascending influence; of equal influences the higher belief comes first.
  int32_t order[10];
  for (int32_t i = 0; i < n; ++i) order[i] = i;
  for (int32_t i = 1; i < n; ++i) {
    for (int32_t j = i; j > 0; --j) {
      int32_t a = order[j - 1], b = order[j];
      bool swap = influences.values[a] > influences.values[b] ||
                  (influences.values[a] == influences.values[b] && a < b);
      if (!swap) break;
      order[j - 1] = b;
      order[j] = a;
    }
  }
  const int32_t winner = order[n - 1];
  const int64_t top = influences.values[winner];
  if (influences.values[order[n - 2]] == top) return result;
  int64_t transfer[10] = {};
  for (int32_t k = 0; k < n - 1; ++k) {
    const int32_t b = order[k];
    if (shares.values[b] == 0) continue;
    const int64_t amount = (5 * (top - influences.values[b]) * shares.values[b]) / 100;
    if (amount > 0) {
      transfer[b] -= amount;
      transfer[winner] += amount;
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t b = order[k];
    int64_t value = shares.values[b] + transfer[b];
    if (value < 0) {
      transfer[winner] += value;
      value = 0;
    }
    result.values[b] = static_cast<int32_t>(value);
  }
  return result;
}

void add_religious_unrest(const BELIEF_VECTOR& shares, const BELIEF_VECTOR& levels, const BELIEF_PAIR& settlement,
                          bool flag_a, bool flag_b, int32_t* unrest) {
  for (int32_t i = 0; i < used_beliefs(); ++i) {
    if (i == settlement.belief) continue;
    const int64_t excess = static_cast<int64_t>(shares.values[i]) - 5 * static_cast<int64_t>(levels.values[i]);
    if (excess > 0) unrest[i] += static_cast<int32_t>(excess);
  }
  if (flag_a) unrest[10] = 5;
  if (flag_b) unrest[11] = 10;
}

BELIEF_PAIR read_belief_value(SCRIPT_READER& reader, bool* found) {
  *found = false;
  if (used_beliefs() == 0) return BELIEF_PAIR{};
  int32_t value = 0;
  int32_t index = read_belief_word(reader, &value);
  if (index < 0) return BELIEF_PAIR{};
  *found = true;
  return BELIEF_PAIR{index, value};
}

BELIEF_VECTOR read_belief_vector(SCRIPT_READER& reader, bool* found) {
  *found = false;
  BELIEF_VECTOR vector;
  if (used_beliefs() == 0) return vector;
  for (;;) {
    int32_t value = 0;
    int32_t index = read_belief_word(reader, &value);
    if (index < 0) break;
    if (index >= used_beliefs()) continue;
    vector.values[index] = value;
    *found = true;
  }
  if (!*found) vector = BELIEF_VECTOR{};
  return vector;
}

RELIGION_TALLY& religion_tally() { return tally; }

void religion_tally_reset() {
  for (int32_t& count : tally.counts) count = 0;
}

void religion_tally_count(const BELIEF_PAIR& pair) {
  if (tally_index(pair.belief)) ++tally.counts[pair.belief];
}

void religion_tally_recompute() {
  int64_t total = 0;
  int32_t best = -1;
  for (int32_t i = 0; i < 10; ++i) {
    total += tally.counts[i];
    if (tally.counts[i] > 0 && (best < 0 || tally.counts[i] > tally.counts[best])) best = i;
  }
  tally.total = static_cast<int32_t>(total);
  if (best >= 0) tally.majority = best;
  tally.threshold = tally.total / 2;
}

void religion_tally_change(int32_t old_belief, int32_t new_belief) {
  if (tally_index(old_belief)) --tally.counts[old_belief];
  if (!tally_index(new_belief)) return;
  ++tally.counts[new_belief];
  if (tally.counts[new_belief] > tally.threshold && new_belief != tally.majority) tally.majority = new_belief;
}

bool religion_tally_announce(int32_t turns_started) {
  if (belief_count() == 0) return false;
  if (turns_started != 0 && tally.majority == tally.announced) return false;
  // The campaign message itself belongs to the event messages; until they
  // exist the announcement is logged.
  const HASHED_STRING& name = belief_at(tally_index(tally.majority) ? tally.majority : 0).name;
  log_write("Religion: %s is now the majority belief\n", name.text_or_empty());
  ++announcements;
  tally.announced = tally.majority;
  return true;
}

int32_t religion_announcement_count() { return announcements; }

bool religion_tally_write(OUTPUT_FILE& file) {
  bool ok = true;
  for (int32_t count : tally.counts) ok &= write_u32(file, static_cast<uint32_t>(count));
  ok &= write_u32(file, static_cast<uint32_t>(tally.total));
  ok &= write_u32(file, static_cast<uint32_t>(tally.threshold));
  ok &= write_u32(file, static_cast<uint32_t>(tally.majority));
  ok &= write_u32(file, static_cast<uint32_t>(tally.announced));
  return ok;
}

bool religion_tally_read(INPUT_STREAM& file, int32_t version) {
  RELIGION_TALLY read = tally;
  uint32_t fields[14] = {};
  const uint32_t field_count = version == 1 ? 14 : 13;
  for (uint32_t i = 0; i < field_count; ++i) {
    if (!read_u32(file, fields[i])) return false;
  }
  for (int32_t i = 0; i < 10; ++i) read.counts[i] = static_cast<int32_t>(fields[i]);
  read.total = static_cast<int32_t>(fields[10]);
  read.threshold = static_cast<int32_t>(fields[11]);
  read.majority = static_cast<int32_t>(fields[12]);
  if (version == 1) read.announced = static_cast<int32_t>(fields[13]);
  tally = read;
  return true;
}

namespace {
uint32_t cycle_steps_run = 0;
}  // namespace

void religion_cycle_step() { ++cycle_steps_run; }
uint32_t religion_cycle_steps() { return cycle_steps_run; }
