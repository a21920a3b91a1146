// The model tool's text description: one statement a line, '#' starts a
// comment, numbers are plain decimals. Statements (nodes and materials are
// referred to by their index, in the order they were declared):
//
//   version <v>                       the file's version (3.23 when absent)
//   scene <start> <end>               scene times
//   keys <t0> <t1> ...                the animation's key times
//   node <name> <parent> <x y z>      an animation node and its offset
//   rotation <node> <x y z w>         appends a rotation key to a node
//   position <node> <x y z>           appends a position key to a node
//   material <texture> [stored <tga>] a material group of one frame: a texture
//                                     beside the model, or a TGA file (relative
//                                     to the description) stored in the model
//   box <name> <node> <material> <cx cy cz> <sx sy sz>       a rigid box
//   tube <name> <node> <material> <radius> <y0> <y1> <sides> a rigid tube
//   flexi <name> <node0> <node1> <material> <radius> <y0> <y1> <sides>
//                                     a tube whose lower ring follows node0
//                                     and upper ring node1
//   weighted <name> <node0> <node1> <material> <radius> <y0> <y1> <sides>
//                                     a tube whose lower ring follows node0
//                                     and upper ring blends node0 and node1
//   bezier <name> <node> <material> <cx cy cz> <sx sy sz>    a box with one flat patch
//   camera <name> <near> <far>        a camera; then its keys:
//   camera_key <t> <fov> <px py pz> <qx qy qz qw> <distance>
//   light point|spot|directional <r g b> <range> <px py pz> <dx dy dz>
//   curve <name> <degree ...> / <x y z ...>   degrees, a '/', then the points
//   piece <name> <node> <material> <cx cy cz> <size>   a square piece of two triangles
//   info <text ...>                   the info text
#pragma once

#include <string>

#include "tools/hfm_gen/hfm_gen_model.h"

// Parses a description; folder resolves stored TGA files. False with a
// message naming the line for a statement it does not understand.
bool hfm_gen_parse(const std::string& text, const std::string& folder, HFM_GEN_MODEL& model, std::string& error);
// Reads the description file and writes the model file; false with a message.
bool hfm_gen_build(const std::string& description_path, const std::string& output_path, std::string& error);
