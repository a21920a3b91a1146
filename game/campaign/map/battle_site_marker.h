// Famous battle sites: the large battles of a campaign, each marked on its
// campaign tile by a crossed-swords model for the rest of the game and kept
// in the saved game.
//
// FAMOUS_BATTLE_DETAIL fields, in order (saved key "FAMOUS_BATTLE_DETAIL" 3):
//   date            campaign date of the battle; {0, 2} until read
//   x, y            the battle's campaign tile
//   first_name      the winning commander's name
//   second_name     the losing commander's name
//   first_faction   the winner's faction's display name
//   second_faction  the loser's faction's display name
//   winner_flag     which of the battle's two sides won (0 or 1)
//   size            the battle's size as the battle counts it
// Detail stream form (little-endian): date (i32 year, i32 season), x, y (i32),
// the four texts (write_unistring), winner flag (u8), size (i32). Versions 1
// and 2 have no size (read as 0), version 1 no winner flag (0); version 0 is
// refused.
//
// BATTLE_SITE_MARKER: a campaign map object of type 35 on the site's tile,
// with a copy of its detail. No faction (21).
//
// FAMOUS_BATTLE_SITE_MANAGER fields, in order (saved key
// "FAMOUS_BATTLE_SITE_MANAGER" 1):
//   markers  owned markers, oldest first; at most 15
//   model    the crossed-swords model while the campaign map holds its display
//            resources (load_model to release_model), else null
// A battle qualifies when its size is at least the integer nearest to
// 400 x the unit scale, and its tile holds nothing fixed (a settlement,
// port, watchtower ...; characters, forts, type 33 objects and other battle
// sites do not count). A site on a marked tile replaces that marker when at
// least as big; with 15 markers the smallest (the first of equals) goes when
// strictly smaller. Record: position marker, u32 count, the details in list
// order, position marker. Loading passes every detail through the same
// admission again, so a save from a larger unit scale may lose sites; it
// stops with false at the first detail that fails to read (sites read
// before it stay).
// Main thread only.
#pragma once

#include <cstdint>

#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/calendar.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/hf_include/dynamic_array.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class VERSION_REGISTRY;
class MODEL;

inline constexpr int32_t BATTLE_SITE_MARKER_TYPE = 35;
inline constexpr uint32_t FAMOUS_BATTLE_SITE_LIMIT = 15;
inline constexpr char BATTLE_SITE_MODEL_FILE[] = "data/models_strat/crossed_swords.hfm";

struct FAMOUS_BATTLE_DETAIL {
  STRATEGY_DATE date{0, 2};
  int32_t x = 0;
  int32_t y = 0;
  UNISTRING first_name;
  UNISTRING second_name;
  UNISTRING first_faction;
  UNISTRING second_faction;
  uint8_t winner_flag = 0;
  int32_t size = 0;

  void write(OUTPUT_FILE& file) const;
  // By the saved version of "FAMOUS_BATTLE_DETAIL"; false on a short record
  // or version 0.
  bool read(INPUT_STREAM& stream);
};

class BATTLE_SITE_MARKER : public STRATEGY_MAP_OBJECT {
 public:
  explicit BATTLE_SITE_MARKER(const FAMOUS_BATTLE_DETAIL& source) : detail(source) {}
  int32_t type_id() const override { return BATTLE_SITE_MARKER_TYPE; }
  int32_t get_faction_id() const { return 21; }

  FAMOUS_BATTLE_DETAIL detail;
};

class FAMOUS_BATTLE_SITE_MANAGER {
 public:
  FAMOUS_BATTLE_SITE_MANAGER() = default;
  ~FAMOUS_BATTLE_SITE_MANAGER() { clear(); }
  FAMOUS_BATTLE_SITE_MANAGER(const FAMOUS_BATTLE_SITE_MANAGER&) = delete;
  FAMOUS_BATTLE_SITE_MANAGER& operator=(const FAMOUS_BATTLE_SITE_MANAGER&) = delete;

  // The admission rule above; the marker goes on the game's strategy map.
  void add_site(const FAMOUS_BATTLE_DETAIL& detail);
  // Destroys every marker (each leaves its tile) and empties the list.
  void clear();
  bool has_site_at(int32_t x, int32_t y) const;
  uint32_t site_count() const { return markers.count(); }
  // The marker at index in list order; null past the end.
  const BATTLE_SITE_MARKER* site(uint32_t index) const {
    return index < markers.count() ? markers[index] : nullptr;
  }
  // The size a battle needs with the current unit scale.
  static int32_t size_threshold();

  // The crossed-swords model through the model database (flag word 2332),
  // made when the campaign map takes its display resources and freed when
  // it gives them back.
  void load_model();
  void release_model();
  const MODEL* marker_model() const { return model; }
  // Queues one model instance per marker seen: on the campaign ground at
  // the tile's centre, scaled by 1.8 and turned by a quarter of pi about x;
  // a marker out of view, or on a tile the local player does not see under
  // fog of war, is skipped.
  void draw() const;

  // Nothing when the file is not open; false on a short write.
  bool write(OUTPUT_FILE& file) const;
  // False when the saved version is not 1, on a wrong position marker or on
  // a detail that does not read.
  bool read(INPUT_STREAM& stream);

 private:
  void remove_at(uint32_t index);

  DYNAMIC_ARRAY<BATTLE_SITE_MARKER*> markers;
  MODEL* model = nullptr;
};

// The campaign's battle-site list (program-wide).
FAMOUS_BATTLE_SITE_MANAGER& famous_battle_sites();

// "FAMOUS_BATTLE_SITE_MANAGER" 1, "FAMOUS_BATTLE_DETAIL" 3.
void famous_battle_sites_register_versions(VERSION_REGISTRY& registry);
