// The GL backend's shader programs, written once and compiled as GLSL 330
// core or GLSL ES 300 by the version prefix. Not a public header.
//
// Every scene program shares the per-camera uniform block "Frame" (see
// FrameBlock in GlRendererState.h, which mirrors it field for field) and
// bends world positions in the vertex stage with the world-bending formula:
//     d  = max(0, p.z - camera.z)
//     x' = p.x + horizontal * curvature * d^2
//     y' = p.y - vertical   * curvature * d^2
// the same curve WorldBendController::BendPoint computes on the CPU.
#pragma once

#include <string>

#include "engine/render_gl/GlApi.h"

namespace eng::gl {

#include <cstdint>

enum class ProgramKind { ShadowDepth, Sky, Overlay };

// One compiled form of the mesh shader. Features a frame or material does
// not use are compiled out rather than branched over: a software
// rasteriser pays for every instruction, and a shader that may discard
// loses the early depth test.
struct LitVariant {
    bool shadows = false;
    bool unlit = false;
    bool alphaTest = false;
    bool vertexLights = false;
    bool specular = false;  // the sun's highlight, for materials with a smoothness
    // The sun (and ambient and vertex lights) worked out per vertex: exact
    // on the flat faces most meshes are made of, and it spares every pixel
    // the work. Only without shadows, highlight or two-sided faces, which
    // need the sun per pixel.
    bool vertexSun = false;
    int pixelLights = 0;  // 0..8
    int pixelSpots = 0;   // of those, the first ones that are spot lights
    int fogMode = 0;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
    uint32_t Key() const;
    std::string Describe() const;
};

// Each compiles and links one program; 0 (with the compiler's log in
// `error`) on failure. Attribute locations are fixed in the sources.
GLuint BuildLitProgram(const LitVariant& variant, bool gles, std::string& error);
GLuint BuildEffectsProgram(int fogMode, bool gles, std::string& error);
GLuint BuildProgram(ProgramKind kind, bool gles, std::string& error);

const char* ProgramName(ProgramKind kind);

}  // namespace eng::gl
