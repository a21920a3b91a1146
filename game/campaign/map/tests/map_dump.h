// Test helper of the map tests: the whole built state of a campaign map as
// text, so that two maps compare field by field with one EXPECT_EQ (floats by
// their bits). Holds the terrain parameters and chokepoint extremes, every
// sub-tile, tile and vertex field the build sets (and the tile owners), the
// river sources, fords and volcanoes, every region with its lists,
// neighbour and sea-connection records and land mass, the land masses and
// the coastal chains.
#pragma once

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

#include "game/campaign/map/world_map.h"

namespace map_dump_detail {

inline void floats(std::ostringstream& out, float value) { out << std::bit_cast<uint32_t>(value) << ' '; }

template <class T>
void list(std::ostringstream& out, const char* name, const DYNAMIC_ARRAY<T>& values) {
  out << name << '[' << values.count() << "]";
  for (const T& value : values) out << ' ' << value;
  out << '\n';
}

}  // namespace map_dump_detail

inline std::string map_dump(const WORLD_MAP& map) {
  using map_dump_detail::floats;
  using map_dump_detail::list;
  std::ostringstream out;
  for (float value : {map.min_roughness, map.max_roughness, map.max_land_height, map.min_sea_height,
                      map.fractal_multiplier, map.min_latitude, map.max_latitude}) {
    floats(out, value);
  }
  out << '\n'
      << map.width << 'x' << map.height << " choke " << map.highest_chokepoint_value << ' '
      << map.lowest_chokepoint_value << '\n';
  if (map.has_grids()) {
    for (int32_t i = 0; i < map.sub_tile_columns() * map.sub_tile_rows(); ++i)
      out << map.sub_tiles[i].seed << ',' << int(map.sub_tiles[i].roughness) << ' ';
    out << '\n';
    for (int32_t i = 0; i < map.width * map.height; ++i) {
      const TILE& t = map.tiles[i];
      out << "tile " << i << ": " << t.ground_type << ' ' << t.region << ' ' << t.model_id << ' '
          << int(t.model_variant) << ' ' << t.chokepoint_value << ' ';
      floats(out, t.movement_cost_factor);
      out << t.blocked_directions << ' ' << t.settlement_tile << t.river_source << t.river << t.ford << ' '
          << t.coast_code << t.volcano << ' ' << t.trade_route << t.region_border << t.coastal_land
          << t.coastal_sea << " owner " << t.owner << " word " << t.word_a
          << (t.road != nullptr ? " road" : "") << '\n';
    }
    for (int32_t i = 0; i < map.vertex_columns() * map.vertex_rows(); ++i) {
      const VERTEX& v = map.vertices[i];
      floats(out, v.height);
      out << int(v.climate) << ',' << int(v.ground_type) << ',' << int(v.shore) << int(v.farm_level) << ' ';
    }
    out << '\n';
  }
  for (const auto* points : {&map.river_sources, &map.fords, &map.volcanoes}) {
    out << "points";
    for (const Point& p : *points) out << " (" << p.x << ',' << p.y << ')';
    out << '\n';
  }
  out << "regions " << map.region_count << '\n';
  for (const MAP_REGION& r : map.used_regions()) {
    out << "region " << r.index << ' ' << r.name_text() << '|' << r.legion_name.text_or_empty() << '|'
        << r.settlement_name_text() << '|' << r.rebels.text_or_empty() << " sea " << int(r.is_sea)
        << " check " << int(r.coast_check) << " mass "
        << (r.land_mass != nullptr ? r.land_mass - map.land_masses : -1) << " creator "
        << r.default_faction_creator << " at " << r.settlement_x << ',' << r.settlement_y << " port "
        << r.port_x << ',' << r.port_y << " colour " << int(r.colour[0]) << ',' << int(r.colour[1]) << ','
        << int(r.colour[2]) << " value " << r.region_value << " bits " << r.resource_class_bits.word_count
        << ':' << r.resource_class_bits.words[0] << ' ' << r.hidden_resource_bits.word_count << ':'
        << r.hidden_resource_bits.words[0] << ',' << r.hidden_resource_bits.words[1] << ','
        << r.hidden_resource_bits.words[2] << " religion";
    for (int32_t share : r.religion_shares.values) out << ' ' << share;
    out << " / " << r.previous_religion.belief << ',' << r.previous_religion.value << " / "
        << r.religion.belief << ',' << r.religion.value << (r.road != nullptr ? " road" : "") << '\n';
    list(out, "tiles", r.tiles);
    list(out, "fertile", r.fertile_tiles);
    list(out, "coast ends", r.coast_end_tiles);
    list(out, "edge", r.edge_tiles);
    out << "coast";
    for (const COAST_TILE& c : r.coast_tiles) {
      out << ' ' << c.tile << ',';
      floats(out, c.cost);
      out << c.sea_tile;
    }
    out << '\n';
    for (const REGION_NEIGHBOUR& n : r.neighbours) {
      out << "neighbour " << n.index << " linked " << (n.region != nullptr ? n.region->index : -1) << ' ';
      floats(out, n.route_cost);
      out << int(n.indirect) << ' ' << n.spare << (n.road != nullptr ? " road" : "") << '\n';
      list(out, " border", n.border_tiles);
      list(out, " cover", n.cover_tiles);
      list(out, " forest", n.cover_forest_tiles);
      list(out, " midpoint", n.midpoint_tiles);
      list(out, " crossing", n.crossing_tiles);
    }
    for (const SEA_CONNECTION& c : r.sea_connections) {
      out << "sea connection " << c.region << ' ';
      floats(out, c.cost);
      floats(out, c.length);
      out << c.income << ' ' << c.partner_income << " tiles";
      for (const COASTAL_TILE_COST& t : c.coastal_tiles) {
        out << ' ' << t.tile << ',';
        floats(out, t.cost);
      }
      out << '\n';
    }
  }
  out << "land masses " << map.land_mass_count << '\n';
  for (uint32_t i = 0; i < map.land_mass_count; ++i) {
    out << map.land_masses[i].id << ' ';
    list(out, "regions", map.land_masses[i].regions);
  }
  for (const COASTAL_CHAIN& chain : map.coastal_chains) {
    out << "chain " << chain.sea_region << ' ';
    list(out, "regions", chain.regions);
  }
  return out.str();
}
