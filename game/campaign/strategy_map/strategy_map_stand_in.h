// The strategy map's singletons, in their least form: each notes its
// construction and destruction in the block trace (game/util/block_trace.h)
// and holds only what the static blocks give it. The real classes replace
// them here, under the same names.
//   SUNDRY_MANAGER    selection and highlight markers (campaign block)
//   SUNDRY_HANDLE     the address of the campaign block's SUNDRY_MANAGER
//   STRATEGY_MAP      objects on the map; holds the capture decision below
//   STRATEGY_MAP_OBJECT  what stands on a tile (tile_x, tile_y; -1 until
//                     placed; visible, 1 unless the object hides itself)
//   FORT, PORT, WATCHTOWER  map objects of an owner or a settlement, with
//                     the model slots the culture database fills (pointers
//                     to the culture's CULTURE_MODEL records, null when none);
//                     a PORT also has its level, blockade flag, paired object
//                     and the tile of the first port of its pair (tests set
//                     them)
//   ROAD              the road joining two regions, never blocked here
//   path searches     region_path_cost and find_sea_path, breadth-first
//                     floods whose tiles stay in path_buffer
//
// STRATEGY_MAP records what the campaign description reader asks of it:
// placed objects with their tiles, tiles flagged occupied, settlements
// registered with the display, road levels by region, refreshes of the
// sundry markers and of character tiles. Its site tests allow everything
// (the settlement site test answers 12) except on the tiles tests refuse
// with refuse_tile, which are also blocked for landmarks, forts,
// watchtowers and characters. Objects placed on the map are linked at the
// head of the world map's TILE::objects list of their tile (one list per
// tile, walked by every query on a tile) and, characters but, join their
// region's object list; an object destroyed leaves the game's strategy map.
//
// GARRISON_OBJECT: a settlement or a fort, which holds a garrison; here it
// records its garrison initialisations and its rebel garrison value.
// FOG_OF_WAR_TABLE: the fog of war of one faction or of a superfaction
// group, here the sight circles added to it.
//
// The turn state the world reads is idle in the least form (nothing busy,
// pending or moving; tests set the fields): the world records the turn phase
// (3 a faction's turn, 4 its end, 5 the end of a campaign turn) and the
// turn-end notices; the movement-extent cache's clears are counted.
//
// SETTLEMENT_CAPTURE_DECISION settles a captured settlement once the player
// (or the AI) has chosen. Fields, in order:
//   settlement  the captured settlement
//   stored_a    first word handed on to the outcome
//   stored_b    second word handed on to the outcome
//   answered    1 once decided
//   stored_c    third word handed on to the outcome
//   conversion  1: choice 1 becomes 3
//   further     a further byte, unused so far
//   multiplier  handed on to the outcome, 1.0
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/strategy_map/extents_stand_in.h"
#include "game/util/block_trace.h"
#include "game/util/save_id.h"

class ARMY;
class UNIT;
class INPUT_STREAM;
class OUTPUT_FILE;
class CHARACTER;
class SETTLEMENT;
struct CULTURE_MODEL;
struct DISASTER_REPORT;
struct TILE;

// An object standing on a tile of the campaign map, on its tile's list.
class STRATEGY_MAP_OBJECT {
 public:
  STRATEGY_MAP_OBJECT() = default;
  STRATEGY_MAP_OBJECT(const STRATEGY_MAP_OBJECT&) = delete;
  STRATEGY_MAP_OBJECT& operator=(const STRATEGY_MAP_OBJECT&) = delete;
  // Leaves the tile and region lists of the game's strategy map.
  virtual ~STRATEGY_MAP_OBJECT();
  // The object's type id; -1 for kinds the least form does not number yet.
  virtual int32_t type_id() const { return -1; }
  // The settlement this object is, or null.
  virtual SETTLEMENT* as_settlement() { return nullptr; }
  // The character this object is, or null.
  virtual CHARACTER* as_character() { return nullptr; }

  int32_t tile_x = -1;
  int32_t tile_y = -1;
  STRATEGY_MAP_OBJECT* next = nullptr;  // the next object on the same tile
  uint8_t visible = 1;                  // drawn while 1

  // What a faction knew of the object is forgotten when that
  // faction's turn starts (counted in the least form).
  void clear_info_level(int32_t faction) {
    (void)faction;
    ++info_clears;
  }
  uint32_t info_clears = 0;

  // Unit group orders: the display alpha (0.0 to 1.0) and the fade state
  // (0 none, 1 fading in, 2 fading out, 3 held). set_fade_state changes
  // nothing for the argument 3 or while the state is 3.
  void set_fade_state(int32_t state) {
    if (state == 3 || fade_state == 3) return;
    fade_state = state;
  }
  float alpha = 1.0f;
  int32_t fade_state = 0;
};

constexpr int32_t STRATEGY_MAP_OBJECT_SETTLEMENT = 27;

// A settlement or a fort: holds a garrison and has an owner.
//   garrison_inits   init_garrison calls so far
//   rebel_garrison   the rebel garrison value given (-1 none)
class GARRISON_OBJECT : public STRATEGY_MAP_OBJECT {
 public:
  // The owning faction (21 none).
  virtual int32_t get_faction() const = 0;
  // Whether an army garrisons it.
  virtual bool has_garrison_army() const { return false; }
  void init_garrison() { ++garrison_inits; }
  void set_rebel_garrison(int32_t value) { rebel_garrison = value; }

  int32_t garrison_inits = 0;
  int32_t rebel_garrison = -1;

  // The garrison the load repairs hand over: garrison_army is the army
  // that garrisons it (not owned; a settlement's own garrisons are
  // SETTLEMENT::garrisons). can_admit_units: the army's units fit beside
  // the garrison army's within 20 (an army already its garrison fits).
  // has_room_for_characters: count more characters fit beside those on its
  // tile within character_room (no limit unless a test sets one).
  // set_garrison: the army garrisons it (a settlement also becomes the
  // army's settlement). can_take_as_garrison: a land army whose units it
  // can admit.
  bool can_admit_units(const ARMY& army) const;
  bool has_room_for_characters(int32_t count) const;
  bool can_take_as_garrison(const ARMY& army) const;
  virtual void set_garrison(ARMY* army) { garrison_army = army; }
  ARMY* garrison_army = nullptr;
  int32_t character_room = -1;  // -1 no limit

  // The characters on its tile that could hold it: living
  // characters on the tile's object list (the argument, 1 for the world's
  // set-up check, selects no further kind here).
  int32_t count_free_characters(int32_t kind) const;
  // The fort and settlement turn steps, counted.
  void turn_start_step() { ++turn_start_steps; }
  void late_turn_end_step() { ++late_turn_end_steps; }
  uint32_t turn_start_steps = 0;
  uint32_t late_turn_end_steps = 0;

  // Under siege; sieges are not kept yet, so never.
  bool is_besieged() const { return false; }

  // Senate unit gifts.
  // Whether count more units fit beside the garrison army's within 20.
  bool can_admit_units(int32_t count) const;

  // Defeat and battle aftermath.
  // set_owner: the place goes directly to the faction (an index; nothing
  // for one without a faction in the world): it leaves its old owner's
  // settlement or fort list for the new owner's and takes the owner; the
  // reason (6 defeat, 10 a shadow's lands taken over, 4 and 8 captures
  // after a battle) is kept in owner_reasons. lift_sieges: every army
  // besieging it ends its siege (sieges are not kept yet: counted, with
  // the flag last given). under_attack: set while an enemy attacks it.
  // note_attacked: it records that it was attacked (counted). update_step:
  // the place's per-update step (counted).
  void update_step() { ++update_steps; }
  uint32_t update_steps = 0;
  void set_owner(bool flag, int32_t faction, int32_t reason);
  void lift_sieges(bool flag) {
    ++siege_lifts;
    last_lift_flag = flag ? 1 : 0;
  }
  void note_attacked() { ++attacks_noted; }
  std::vector<int32_t> owner_reasons;
  uint32_t siege_lifts = 0;
  uint8_t last_lift_flag = 0;
  uint8_t under_attack = 0;
  uint32_t attacks_noted = 0;
};

// Built by an army of the owner (owner faction, the army's tile) or for a
// settlement; models: fort, fort wall.
class FORT : public GARRISON_OBJECT {
 public:
  FORT(int32_t owner_faction, const STRATEGY_MAP_OBJECT* place) : owner(owner_faction), site(place) {}
  int32_t get_faction() const override { return owner; }
  // Hands the fort to another faction.
  void change_owner(int32_t faction) { owner = faction; }
  // The world map's region under the fort; -1 off the map.
  int32_t get_region() const;
  int32_t owner;
  const STRATEGY_MAP_OBJECT* site;
  const CULTURE_MODEL* models[2] = {};
  // Saved links: the fort's own id and, from its read to resolve_fort_pointers,
  // the save id of the settlement it was placed for (0 none).
  uint32_t save_id = new_save_id();
  uint32_t saved_site = 0;

  // Objects on the campaign map display: its two models are drawn per level
  // of detail when lod is set; marker: the marker model is drawn over it.
  uint8_t lod = 0;
  uint8_t marker = 0;

  // Unit group orders: the army garrisoning it also records the fort as
  // its holder (ARMY::fort); the army it replaces lets go of it.
  void set_garrison(ARMY* army) override;
};

// A settlement's port; models: fishing village, land ports and sea ports by
// port level.
class PORT : public STRATEGY_MAP_OBJECT {
 public:
  explicit PORT(SETTLEMENT* owner_settlement) : settlement(owner_settlement) {}
  SETTLEMENT* settlement;
  int32_t level = 1;  // 1..3: the sea trade routes its region chooses
  // Blockaded by an enemy fleet (set by tests in the least form).
  bool is_blockaded() const { return blockaded != 0; }
  // The object paired with the port (not owned), null when none.
  STRATEGY_MAP_OBJECT* paired_object() const { return paired; }
  // The tile of the first-kind port of its pair: pair_tile when set, else
  // the port's own tile.
  Point pair_position() const { return pair_tile.x >= 0 ? pair_tile : Point{tile_x, tile_y}; }
  uint8_t blockaded = 0;
  STRATEGY_MAP_OBJECT* paired = nullptr;
  Point pair_tile{-1, -1};  // (-1, -1): the port is the first of its pair
  const CULTURE_MODEL* fishing_village = nullptr;
  const CULTURE_MODEL* land[3] = {};
  const CULTURE_MODEL* sea[3] = {};
  // Saved links: the port's own id and, from its read to
  // resolve_port_pointers, its settlement's save id (0 none).
  uint32_t save_id = new_save_id();
  uint32_t saved_settlement = 0;

  // Senate unit gifts.
  // fleet: the fleet the port keeps (not owned), null none; a port whose
  // fleet is set is usable for gifts. add_ship: the ship (made with HF_NEW)
  // joins that fleet, which then owns it; answers the fleet, or null with
  // the ship left to the caller when there is none or it is full.
  ARMY* fleet = nullptr;
  ARMY* add_ship(UNIT* ship);

  // Objects on the campaign map display.
  // heading: 16-bit angle, 65536 per turn. has_dock: a partner dock or its
  // own dock flag; dock_tile is where the dock model stands.
  uint16_t heading = 0;
  uint8_t has_dock = 0;
  Point dock_tile{-1, -1};

  // Unit group orders: the answer of its kind query; 1 marks the half of a
  // pair whose paired object (a port) a blockade targets.
  int32_t port_kind = 0;
};


class WATCHTOWER : public STRATEGY_MAP_OBJECT {
 public:
  explicit WATCHTOWER(SETTLEMENT* owner_settlement);
  // Hands the watchtower to another faction.
  void change_owner(int32_t faction) { owner = faction; }
  // Brings its sight and model up to date (counted here).
  void refresh() { ++refreshes; }
  SETTLEMENT* settlement;
  const CULTURE_MODEL* model = nullptr;
  int32_t owner;  // the settlement's owner at creation (21 none)
  int32_t refreshes = 0;
  // Saved links: the tower's own id and, from its read to
  // resolve_watchtower_pointers, its settlement's save id (0 none).
  uint32_t save_id = new_save_id();
  uint32_t saved_settlement = 0;
};

// The fog of war of a faction, shared by the factions of a superfaction
// group: the sight circles added (x, y, radius).
class FOG_OF_WAR_TABLE {
 public:
  void add_sight(int32_t x, int32_t y, int32_t radius) { sights.push_back({x, y, radius}); }
  // Saved record ("FOG_OF_WAR_TABLE"): the sight circles. The reader
  // replaces them; false on a damaged record.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  struct SIGHT {
    int32_t x, y, radius;
  };
  std::vector<SIGHT> sights;

  // A character's sight added (adding) or taken away, recorded with the
  // character's tile (the uprising's new army adds its own).
  void apply_sight(const CHARACTER& character, bool adding);
  struct APPLIED_SIGHT {
    const CHARACTER* character;
    int32_t x, y;
    bool adding;
  };
  std::vector<APPLIED_SIGHT> applied;

  // The table's size, viewers and visibility, in their least
  // form. resize: width x height tiles, every tile never seen (0).
  // add_faction: the faction (0..20) joins the viewers. visibility: 0 never
  // seen, 1 seen before, 2 in sight; 0 off the table. apply_sight also
  // marks the character's tile seen (2) when it adds. remember_object: an
  // object kept in the table's remembered objects, in order, once.
  void resize(int32_t table_width, int32_t table_height);
  void add_faction(int32_t faction);
  bool has_viewer(int32_t faction) const {
    return faction >= 0 && faction < 32 && (viewers >> faction & 1u) != 0;
  }
  uint8_t visibility(int32_t x, int32_t y) const;
  void set_visibility(int32_t x, int32_t y, uint8_t value);
  void remember_object(const STRATEGY_MAP_OBJECT* object);
  int32_t width = 0;
  int32_t height = 0;
  uint32_t viewers = 0;  // FACTION_SET bits of the factions that see through it
  std::vector<uint8_t> tiles;
  std::vector<const STRATEGY_MAP_OBJECT*> remembered;
};


BLOCK_MEMBER_STAND_IN(SUNDRY_MANAGER);
BLOCK_MEMBER_HANDLE(SUNDRY_HANDLE, SUNDRY_MANAGER);

class SETTLEMENT_CAPTURE_DECISION {
 public:
  virtual ~SETTLEMENT_CAPTURE_DECISION() = default;
  // Choice 1 with the conversion flag set becomes 3; the outcome is applied
  // (settlement_apply_capture_outcome) and the decision is answered.
  virtual void decide(int32_t choice);

  SETTLEMENT* settlement = nullptr;
  int32_t stored_a = 0;
  int32_t stored_b = 0;
  uint8_t answered = 0;
  int32_t stored_c = 0;
  uint8_t conversion = 0;
  uint8_t further = 0;
  float multiplier = 1.0f;
};

inline constexpr char STRATEGY_MAP_TRACE_NAME[] = "STRATEGY_MAP";
class STRATEGY_MAP : public TRACED_BLOCK_MEMBER<STRATEGY_MAP_TRACE_NAME> {
 public:
  STRATEGY_MAP() = default;
  // No longer the game's map once gone.
  ~STRATEGY_MAP();
  // Back to the start state, as the world is cleared: no objects or
  // characters on the map or in the regions, the resource and landmark
  // lists emptied (the resets are counted).
  void reset();
  // The state of a new campaign: as reset, and no notes, road levels or
  // refreshes kept; the tiles tests refused stay.
  void reset_state();
  // After the factions have their fog of war: the regions' owners and
  // sight (counted here).
  void refresh_regions() { ++region_refreshes; }
  // 12 when a settlement of the faction may stand on the tile, else the
  // refusal code.
  int32_t test_settlement_site(int32_t x, int32_t y, int32_t faction) const;
  // Whether a fort or a watchtower of the faction may be built on the tile.
  bool can_build_fort_at(int32_t x, int32_t y, int32_t faction) const;
  bool can_build_watchtower_at(int32_t x, int32_t y, int32_t faction) const;
  // Whether a tile blocks a mover of movement kind 3 (by sea) or 4 (by
  // land): an impassable tile (blocked_directions 255) blocks everyone; a
  // river or river-source tile without a ford piece (108-111) blocks unless
  // the crossing mode is 3 or the tile has a crossing (passage_bits); then a
  // sea tile blocks land movers and a land tile sea movers. The map build
  // asks with kind 4 and mode 0.
  static bool tile_blocked_for(const TILE& tile, int32_t kind, int32_t crossing);
  // The same for the world map's tile at (x, y) with the current movement
  // kind and crossing mode; also true off a map that has its grids and on
  // the tiles tests refused. Landmarks are placed only where it is false.
  bool tile_blocked_for(int32_t x, int32_t y) const;
  int32_t movement_kind = 4;  // 3 by sea, 4 by land
  int32_t crossing_mode = 0;  // 3: rivers may be crossed anywhere
  // Whether a character of the type (CHARACTER_TYPE_*) may stand on the tile.
  bool tile_allows_character(int32_t character_type, int32_t x, int32_t y) const;
  void refuse_tile(int32_t x, int32_t y, int32_t code) { refused.push_back({x, y, code}); }
  // Puts the object on the tile of the game's world map: the head of the
  // tile's objects list (so the object placed last is found first) and,
  // unless it is a character, the end of its region's objects. An object
  // placed again moves. Off the map, or without a world map, the object
  // only takes the position.
  void place_object(STRATEGY_MAP_OBJECT* object, int32_t x, int32_t y);
  // Takes the object off the map: unlinked from its tile's list, the rest
  // of the list kept in order (nothing when it is not on the map).
  void remove_object(STRATEGY_MAP_OBJECT* object);
  // Before the world map is emptied (WORLD_MAP::reset): every object leaves
  // the tiles and the regions (the objects themselves live on, placed
  // nowhere), the movement extents and path searches of the old map are
  // dropped. Counted in map_state_clears.
  void clear_map_state();
  int32_t map_state_clears = 0;
  // The character's tile is brought up to date (counted here).
  void update_character_tile(CHARACTER* character);
  // The settlement or fort on the tile, or null.
  GARRISON_OBJECT* get_garrison_object_at(int32_t x, int32_t y) const;
  // The first watchtower on the tile, or null (also off the map).
  WATCHTOWER* get_watchtower_at(int32_t x, int32_t y) const;
  // The army of the first character on the tile who commands a fleet, or
  // null.
  ARMY* get_fleet_at(int32_t x, int32_t y) const;
  // Appends the living characters on the tile whose type leads armies
  // (admiral, general, named character), in the tile's list order.
  void collect_army_leaders_at(int32_t x, int32_t y, std::vector<CHARACTER*>& out) const;
  // The road level of the region, 0..4 (0 without one set).
  void set_road_level(int32_t region, int32_t level);
  int32_t road_level(int32_t region) const;
  // The selection and highlight markers are refreshed (counted; the
  // markers live with the sundry manager).
  void refresh_sundry_markers() { ++sundry_refreshes; }
  // The sundry markers of a kind (marker slot) that stand under the
  // character are removed; recorded in order (kind, character).
  void remove_character_markers(int32_t kind, const CHARACTER* character) {
    removed_markers.push_back({kind, character});
  }
  struct MARKER_NOTE {
    int32_t kind;
    const CHARACTER* character;
  };
  std::vector<MARKER_NOTE> removed_markers;
  void flag_occupied(int32_t x, int32_t y) { occupied.push_back({x, y, 0}); }
  void register_settlement_display(SETTLEMENT* settlement) { displayed.push_back(settlement); }
  // The settlement on the tile, or null (also for a tile off the map).
  SETTLEMENT* get_settlement_at(int32_t x, int32_t y) const;

  struct TILE_NOTE {
    int32_t x, y, code;
  };
  SETTLEMENT_CAPTURE_DECISION capture_decision;
  int32_t resets = 0;
  std::vector<TILE_NOTE> refused;            // tiles refused by the placement test
  std::vector<STRATEGY_MAP_OBJECT*> placed;  // in placement order, not owned
  std::vector<TILE_NOTE> occupied;           // tiles flagged occupied
  std::vector<SETTLEMENT*> displayed;        // settlements registered with the display
  std::vector<CHARACTER*> tile_updates;      // update_character_tile calls, in order
  std::vector<int32_t> road_levels;          // by region index
  int32_t state_resets = 0;
  int32_t region_refreshes = 0;
  int32_t sundry_refreshes = 0;
  // The display mode word (2 while the campaign map shows) and the tile of
  // the battle a battle command leaves for (-1 none).
  int32_t display_mode = 0;
  // The turn state (above).
  bool is_busy() const { return busy != 0; }
  bool character_moving() const { return moving_characters != 0; }
  bool has_pending_engagement() const { return pending_engagement != 0; }
  // Starts the pending engagement (a prologue battle's); counted here.
  void start_pending_engagement() { ++engagement_starts; }
  void notify_turn_end() { ++turn_end_notices; }
  // The cached movement extents are dropped (counted).
  void clear_extents() {
    extents.clear();
    ++extents_clears;
  }
  EXTENTS_MANAGER extents;
  // The path searches the regions build sets up: nothing to make or free
  // until the strategy map's own searches exist.
  void create_searches() {}
  void destroy_searches() {}
  // Whether a mover of movement kind 3 (by sea) or 4 (by land) may stand
  // on the world map's tile at the position: inside a map with grids and
  // not blocked for that kind (tile_blocked_for with crossing mode 0).
  bool tile_passable(Point position, int32_t kind) const;
  // The tile halfway between two tiles: per coordinate the smaller plus
  // half the difference, rounded down.
  static Point midpoint(Point a, Point b);
  // The path searches, in their least form: breadth-first floods over the
  // eight neighbours (in WORLD_MAP::tile_neighbours order), one step costing
  // 1.0, the found path's tiles, start and target included, left in
  // path_buffer. region_path_cost: from the settlement tile of one region
  // to that of another over the tiles a land mover may enter (as the
  // extents flood, inside its 83 x 83 window); 0 when found (cost written),
  // 1 when not (or a region or tile lies off the map). find_sea_path: from
  // one tile across sea tiles to a target tile beside the last of them (the
  // two ends may be land); 0 found within 71 steps (cost written), 1 an end
  // off the map, 2 no path, 3 a path of more than 71 steps. The kinds and
  // mode change nothing here.
  int32_t region_path_cost(float& cost, int32_t from_region, int32_t to_region, int32_t kind);
  int32_t find_sea_path(int32_t kind, float& cost, Point from, Point to, int32_t mode);
  std::vector<Point> path_buffer;
  uint8_t busy = 0;
  int32_t pending_actions = 0;
  uint8_t pending_engagement = 0;
  uint32_t engagement_starts = 0;
  int32_t moving_characters = 0;
  int32_t phase = 0;
  uint32_t turn_end_notices = 0;
  uint32_t extents_clears = 0;
  int32_t battle_x = -1;
  int32_t battle_y = -1;

  // The turn and cycle steps, counted: the faction turn's
  // start, the cycle step, the deferred moves put back at a turn end, the
  // player's selection restored, the army tiles refreshed at a cycle end.
  // Pending moves and engagement state stay idle (the fields above). The
  // plague step of a settlement or fort answers whether it is still
  // plagued: set_plague_result makes it answer for one object (tests).
  void turn_start_step() { ++turn_start_steps; }
  void cycle_step() { ++cycle_steps; }
  void return_deferred_moves(int32_t faction) {
    (void)faction;
    ++deferred_move_returns;
  }
  void restore_player_selection() { ++selection_restores; }
  void refresh_army_tile(const ARMY* army) {
    (void)army;
    ++army_tile_refreshes;
  }
  bool plague_step(const GARRISON_OBJECT* object) const;
  void set_plague_result(const GARRISON_OBJECT* object, bool plagued);
  uint8_t battle_state = 0;  // nonzero while a battle of the map is set
  uint32_t turn_start_steps = 0;
  uint32_t cycle_steps = 0;
  uint32_t deferred_move_returns = 0;
  uint32_t selection_restores = 0;
  uint32_t army_tile_refreshes = 0;
  std::vector<const GARRISON_OBJECT*> plague_results;

  // What the campaign events and win conditions ask, recorded: the local
  // player's visibility of a tile (2, seen, in the least form), the
  // disasters applied at a position, the plague started in a settlement,
  // sight circles added to a faction's fog of war. The free character of a
  // tile is the first living one on its list, and a character of any
  // movement kind may stand on every tile but the refused ones.
  int32_t get_player_visibility(int32_t x, int32_t y) const;
  void damage_at(int32_t x, int32_t y, DISASTER_REPORT& report);
  CHARACTER* get_free_character_at(int32_t x, int32_t y) const;
  bool can_stand(int32_t x, int32_t y, int32_t movement_kind, int32_t flag) const;
  void start_plague(SETTLEMENT* settlement);
  void add_sight(int32_t faction, int32_t x, int32_t y, int32_t radius) { sights.push_back({faction, x, y, radius}); }
  struct DAMAGE_NOTE {
    int32_t x, y, kind, strength;
  };
  struct SIGHT_NOTE {
    int32_t faction, x, y, radius;
  };
  std::vector<DAMAGE_NOTE> damage_notes;
  std::vector<SETTLEMENT*> plagued;
  std::vector<SIGHT_NOTE> sights;

  // Saved records. write/read ("STRATEGY_MAP"): the turn state words, the
  // occupied tiles and the capture decision, its settlement as a save id
  // that resolve_pointers turns back into the settlement (false when the
  // saved link finds nothing). The objects' tile lists and the display's
  // settlements are not saved: the objects' own readers place and register
  // them again. write_roads/read_roads ("ROAD_MANAGER"): the road levels by
  // region. Readers fail (false) on a damaged record and leave the map
  // usable.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  bool resolve_pointers();
  bool write_roads(OUTPUT_FILE& file) const;
  bool read_roads(INPUT_STREAM& stream);
  // The capture decision's settlement id between read and resolve_pointers.
  uint32_t saved_capture_settlement = 0;

  // What the load repairs and the uprising ask besides: whether the object
  // is on the list of the tile; the characters queued among the moving ones
  // (each also counts in moving_characters); every can_stand question, in
  // order. A character in movement mode 3 (afloat) may stand only on a sea
  // tile of the world map.
  bool is_placed_at(const STRATEGY_MAP_OBJECT* object, int32_t x, int32_t y) const;
  void queue_moving_character(CHARACTER* character);
  // The head of the objects list of the world map's tile; null off the map.
  STRATEGY_MAP_OBJECT* objects_at(int32_t x, int32_t y) const;
  // Whether the tile holds an object that stays there: anything but a
  // character, a fort, an object of type 33 or a battle-site marker (35).
  bool tile_has_fixed_object(int32_t x, int32_t y) const;
  struct STAND_QUERY {
    int32_t x, y, movement_kind;
  };
  std::vector<CHARACTER*> moving_queue;
  mutable std::vector<STAND_QUERY> stand_queries;

  // Senate services: the movement points of a turn.
  float get_default_movement_points() const { return default_movement_points; }
  float default_movement_points = 10.0f;

  // Objects on the campaign map display.
  // The local player's visibility of a tile is 2 unless a test set another
  // value for it (set_player_visibility); is_visible_to_player: the
  // object's tile is at 2 or more.
  void set_player_visibility(int32_t x, int32_t y, int32_t value) {
    visibility_notes.push_back({x, y, value});
  }
  bool is_visible_to_player(const STRATEGY_MAP_OBJECT& object) const {
    return get_player_visibility(object.tile_x, object.tile_y) >= 2;
  }
  std::vector<TILE_NOTE> visibility_notes;
  // put_selection_marker: the sundry manager's selection marker number
  // slot (0..3; others change nothing) stands at the world position; each
  // slot keeps its place and how often it was put.
  void put_selection_marker(int32_t slot, float x, float y, float z) {
    if (slot < 0 || slot >= 4) return;
    selection_markers[slot] = {x, y, z, selection_markers[slot].placements + 1};
  }
  struct SELECTION_MARKER {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t placements = 0;
  };
  SELECTION_MARKER selection_markers[4];

  // Unit group orders.
  // get_attack_target_at: the first object on the tile that is a character
  // leading an army, a settlement or a fort; null none.
  // get_blockade_port_at: the first port on the tile, when its kind is 1,
  // answers the port paired with it; null otherwise.
  // get_admiral_at: the first living admiral on the tile of the faction
  // (21: of any faction, and then only on a tile with the port mark, where
  // fleets berth); null none.
  // can_group_join_at: whether the group may merge with what stands on
  // the tile; answers group_join_answer (tests set it) and records the ask.
  // find_route: the answer a test set for (kind, from, to) with the
  // faction or 21 (any faction); true and its cost, the path emptied; false
  // when none was set.
  // push_front_moving: the character at the front of moving_queue unless it
  // is in it already (counted in moving_characters).
  // group_proxy: the proxy character the interface lets plan a group's path
  // (tests make it), in_use while it stands for a chosen group, and the
  // commander it stands for.
  // pending_interface: set once an order left work for the interface.
  STRATEGY_MAP_OBJECT* get_attack_target_at(int32_t x, int32_t y) const;
  PORT* get_blockade_port_at(int32_t x, int32_t y) const;
  CHARACTER* get_admiral_at(int32_t x, int32_t y, int32_t faction) const;
  bool can_group_join_at(const std::vector<UNIT*>& units, int32_t x, int32_t y);
  bool find_route(int32_t kind, int32_t from_region, int32_t to_region, std::vector<int32_t>& path,
                  float& cost, int32_t faction) const;
  void push_front_moving(CHARACTER* character);
  struct GROUP_PROXY {
    CHARACTER* character = nullptr;
    uint8_t in_use = 0;
    CHARACTER* stands_for = nullptr;
  };
  struct JOIN_QUERY {
    std::vector<UNIT*> units;
    int32_t x, y;
  };
  struct ROUTE_ANSWER {
    int32_t kind, from_region, to_region, faction;
    float cost;
  };
  GROUP_PROXY group_proxy;
  uint8_t pending_interface = 0;
  bool group_join_answer = true;
  std::vector<JOIN_QUERY> join_queries;
  std::vector<ROUTE_ANSWER> route_answers;

  // Engagement being resolved.
  // engagement_state: 0 none, 1 fighting is being settled, 2 withdrawals
  // are being settled, 3 results are being recorded, 4 done; the factions'
  // aftermath moves it on, tests script the rest. The engagement is
  // pending_engagement with its tile battle_x, battle_y; captured_character
  // names a character of the beaten faction to be captured there (null
  // none). clear_engagement: no pending engagement and no capture.
  // remove_moving_character: the character leaves the moving characters
  // (the gap closed). get_port_at: the first port on the tile, null none.
  int32_t engagement_state = 0;
  CHARACTER* captured_character = nullptr;
  void clear_engagement() {
    pending_engagement = 0;
    captured_character = nullptr;
  }
  void remove_moving_character(CHARACTER* character);
  PORT* get_port_at(int32_t x, int32_t y) const;

 private:
  // Every placed object off its tile and region; placed emptied.
  void unlink_all_objects();
  void drop_objects();
};

// The strategy map of the campaign block; null while none exists (set as
// get_world_map's map is).
STRATEGY_MAP* get_strategy_map();
void set_strategy_map(STRATEGY_MAP* map);

// Saved records of the world's map-object lists, in list order: each
// object's save id, links as save ids, owner, levels, the culture its models
// came from, tile and visibility. A reader appends the objects it makes to
// the list (the world owns forts and watchtowers; a port goes to its
// settlement when its link resolves), registers them with SAVE_POINTER_MAP
// and places them on their tiles in saved order; false on a damaged record
// (objects made so far stay in the list). The resolvers turn the saved
// settlement links into settlements and answer ok && every link found; a
// port left without a settlement (none saved, none found, or its settlement
// already has another) would have no owner: it is deleted and leaves the
// list.
bool write_port_list(OUTPUT_FILE& file, const std::vector<PORT*>& ports);
bool read_port_list(INPUT_STREAM& stream, std::vector<PORT*>& ports);
bool resolve_port_pointers(std::vector<PORT*>& ports, bool ok);
bool write_fort_list(OUTPUT_FILE& file, const std::vector<FORT*>& forts);
bool read_fort_list(INPUT_STREAM& stream, std::vector<FORT*>& forts);
bool resolve_fort_pointers(std::vector<FORT*>& forts, bool ok);
bool write_watchtower_list(OUTPUT_FILE& file, const std::vector<WATCHTOWER*>& watchtowers);
bool read_watchtower_list(INPUT_STREAM& stream, std::vector<WATCHTOWER*>& watchtowers);
void resolve_watchtower_pointers(std::vector<WATCHTOWER*>& watchtowers);

class VERSION_REGISTRY;
// The strategy map's record keys: "STRATEGY_MAP" 5, "ROAD_MANAGER" 1,
// "ROAD" 2, "RESOURCE_MANAGER" 1, "RESOURCE_HEADER" 1, "RESOURCE" 2,
// "LANDMARK_MANAGER" 1, "PORT_MANAGER" 1, "PORT" 4, "FORT_MANAGER" 1,
// "FORT" 5, "WATCHTOWER_MANAGER" 1, "WATCHTOWER" 2, "FOG_OF_WAR_TABLE" 1.
void strategy_map_register_versions(VERSION_REGISTRY& registry);

class CHARACTER;

// Unit group orders: the interface's selection of a chosen group.
// select_unit_group puts the game's group proxy (when there is one) on the
// group's army's tile; when that army has a general the general is selected
// (slot 0) and the proxy is not in use; otherwise the proxy is in use and
// stands for the best commander of the units (the faction leader first,
// else the highest battle command, the first of equals). Every call is
// recorded with its units.
class MAP_SELECTION {
 public:
  static void select_unit_group(const std::vector<UNIT*>& units);
  static std::vector<std::vector<UNIT*>>& selections();
};

// The campaign map's selection display, in its least form: the characters
// shown in its slots (tests set them) and a count of refreshes.
class STRATEGY_SELECTION {
 public:
  // The character shown in slot (0..3); null none.
  static CHARACTER* selected_character(int32_t slot);
  static void set_selected_character(int32_t slot, CHARACTER* character);
  // A character leaving play is no longer shown in any slot.
  static void forget_character(const CHARACTER* character);
  // Refreshes the display for character (counted here).
  static void refresh_for_character(CHARACTER* character);
  static int32_t refreshes();
};

