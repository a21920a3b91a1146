// The map painter: a campaign map folder's parameter file and images, made
// from a small text source with one character per tile per layer (the rule
// that turns tiles into vertex and sub-tile pixels is in this folder's
// README).
//
// Source lines (";" starts a comment): "width N", "height N" (1-2048);
// "min_sea_height", "max_land_height", "min_roughness", "max_roughness",
// "fractal_multiplier", "min_latitude", "max_latitude" (degrees) with a
// number; "hgt" (also write the height file); "climate C r g b" and
// "region C r g b" (a layer character's colour, red green blue 0-255);
// "layer NAME", exactly height rows of width characters, "end". Alphabets:
//   heights       "0"-"9" land of grey n x 255 / 9 ("9" white, the highest);
//                 sea "~" blue 255 (shallowest), "-" blue 160, "=" blue 64
//   roughness     "0"-"9" grey n x 255 / 9 (left out: grey 128)
//   ground_types  "L M H W ^ n h F f S O D s B": fertile low, medium, high,
//                 wilderness, high and low mountains, hills, dense and
//                 sparse forest, swamp, ocean, deep and shallow sea, beach
//   climates, regions   the characters of the climate and region lines
//   features      "." none, "S" river source, "r" river, "F" ford,
//                 "C" cliff, "V" volcano
//   trade_routes  "." none, "#" route
//   dots          over the regions: "." none, "S" settlement (white),
//                 "P" port (black)
// heights and ground_types are required; other layers left out paint black.
//
// MAP_PAINTING fields, in order:
//   width, height          map size in tiles, 1 to 2048 each
//   min_sea_height ... max_latitude   the parameter file's numbers, the
//                          latitudes in degrees as the file writes them
//   write_hgt              also write "map_heights.hgt"
//   climate_colours        climate layer character -> colour
//   region_colours         regions layer character -> colour
//   layers                 one per MAP_LAYER; rows top (y = height - 1)
//                          first, as the pictures show them; an empty
//                          layer was not given
//
// Files written (24-bit bottom-up TGAs through the display library's
// writer): "descr_terrain.txt", "map_heights.tga", "map_roughness.tga",
// "map_climates.tga", "map_ground_types.tga", "map_features.tga",
// "map_trade_routes.tga"; "map_regions.tga" when a regions layer is given;
// "map_heights.hgt" when asked for. Owns no state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zi_dudi/display/pixel_format.h"

enum MAP_LAYER : int32_t {
  MAP_LAYER_HEIGHTS = 0,
  MAP_LAYER_ROUGHNESS,
  MAP_LAYER_GROUND_TYPES,
  MAP_LAYER_CLIMATES,
  MAP_LAYER_FEATURES,
  MAP_LAYER_TRADE_ROUTES,
  MAP_LAYER_REGIONS,
  MAP_LAYER_DOTS,
  MAP_LAYER_COUNT
};

struct MAP_PAINT_COLOUR {
  char key;      // the layer character
  COLOUR colour;  // blue, green, red, 255
};

struct MAP_PAINTING {
  int32_t width = 0;
  int32_t height = 0;
  float min_sea_height = -200.0f;
  float max_land_height = 3500.0f;
  float min_roughness = 50.0f;
  float max_roughness = 150.0f;
  float fractal_multiplier = 0.55f;
  float min_latitude = 30.0f;
  float max_latitude = 60.0f;
  bool write_hgt = false;
  std::vector<MAP_PAINT_COLOUR> climate_colours;
  std::vector<MAP_PAINT_COLOUR> region_colours;
  std::vector<std::string> layers[MAP_LAYER_COUNT];
};

// Reads a painting's source text. False with "line N: what is wrong" in
// error for an unknown line, a bad number, a size outside 1..2048, a row of
// the wrong length or count, a character outside the layer's alphabet (or
// without a colour line), a missing heights or ground types layer, or dots
// without regions.
bool map_painting_parse(const std::string& text, MAP_PAINTING& painting, std::string& error);

// The pixels of one picture, top row first (blue, green, red, 255 each).
struct MAP_PICTURE {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<COLOUR> pixels;
};

// The pictures as the map reader expects them: vertex-sized heights,
// climates and ground types, sub-tile-sized roughness, tile-sized features,
// trade routes and regions (with the dots painted over).
MAP_PICTURE map_painting_heights(const MAP_PAINTING& painting);
MAP_PICTURE map_painting_roughness(const MAP_PAINTING& painting);
MAP_PICTURE map_painting_climates(const MAP_PAINTING& painting);
MAP_PICTURE map_painting_ground_types(const MAP_PAINTING& painting);
MAP_PICTURE map_painting_features(const MAP_PAINTING& painting);
MAP_PICTURE map_painting_trade_routes(const MAP_PAINTING& painting);
MAP_PICTURE map_painting_regions(const MAP_PAINTING& painting);

// Writes the painting's "descr_terrain.txt" through the map's own writer
// (so the bytes are the ones the campaign editor saves); false when the
// file cannot be written.
bool map_painting_write_terrain(const MAP_PAINTING& painting, const std::string& path);
// "map_heights.hgt" for the painting: the heights the heights picture gives.
std::string map_painting_hgt(const MAP_PAINTING& painting);

// Writes every file of the painting into the folder (which must exist).
// False with the file named in error when one cannot be written.
bool map_painting_write(const MAP_PAINTING& painting, const std::string& folder, std::string& error);

// Writes the picture as a 24-bit bottom-up TGA; false when it cannot.
bool map_picture_write(const MAP_PICTURE& picture, const std::string& path);

// A map made from a seed (map_generator.cpp), the same for the same seed and
// size: land from value noise inside two tiles of sea (the six largest
// islands of 9 tiles or more kept), rising with the distance from the coast
// ("1" to "9"), sea deepening away from it; about 0.3 x sqrt(width x
// height) land regions (at most 190, nearest-seed cells) each with a
// settlement dot and, on the coast, a port dot where a tile's four
// neighbours are its own region's plain land (or sea beside a port); seas
// in four quarters of different blue (two halves below 32 tiles a side);
// high and low mountains, hills, forest and swamp; rivers from a source
// straight to the sea; the height file. Regions "Region_001".. with
// settlements "Town_001".., owned by owner with rebels of type rebels.
//
// MAP_GENERATED fields, in order:
//   painting      every layer but the regions, which no layer alphabet can
//                 hold for this many regions
//   regions       the regions picture with its dots, top row first
//   regions_text  "descr_regions.txt"
//   names         the keys of the name table (regions and settlements)
//   owner, rebels the default owner and rebel type every region names
//   land_regions  land regions made
struct MAP_GENERATED {
  MAP_PAINTING painting;
  MAP_PICTURE regions;
  std::string regions_text;
  std::vector<std::string> names;
  std::string owner = "red_house";
  std::string rebels = "brigands";
  int32_t land_regions = 0;
};
// False with error for a side outside 16 to 2048 or a seed that leaves no
// land.
bool map_generate(uint32_t seed, int32_t width, int32_t height, MAP_GENERATED& out, std::string& error);
// Writes the painting's files, "map_regions.tga", "descr_regions.txt",
// "<campaign_name>_regions_and_settlement_names.txt" (UTF-16, key tab
// text) and "descr_regions_and_settlement_name_lookup.txt" into the folder
// (which must exist). False with the file named in error.
bool map_generated_write(const MAP_GENERATED& map, const std::string& folder, const std::string& campaign_name,
                         std::string& error);

// make_map <source.txt> <folder>: parses the source and writes the folder
// (made when missing). make_map --generate SEED WIDTH HEIGHT FOLDER [NAME]:
// the generated map of the seed into the folder, its name table for the
// campaign NAME (the folder's last part when not given). 0 done, 1 bad
// source, bad size or failed write, 2 usage.
int make_map_run(int argc, const char* const* argv);
