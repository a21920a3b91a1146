// The fixed-function pipeline of the GL backend in GLSL 330: one program
// pair whose uniforms carry the device's state (transforms, lights,
// material and colour sources, texture-coordinate sources and transforms,
// fog, the eight-stage combiner chain, alpha test, specular). Facade
// conventions are applied here: row-vector matrices, clip depth 0..1
// (z' = 2z - w), top-left origin with the device's pixel-centre rule,
// pre-transformed vertices in target pixels.
#pragma once

extern const char GFX_GL_VERTEX_SHADER[];
extern const char GFX_GL_FRAGMENT_SHADER[];
