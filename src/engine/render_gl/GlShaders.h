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

enum class ProgramKind { Lit, LitShadowed, ShadowDepth, Effects, Sky, Overlay };

// Compiles and links one program; 0 (with the compiler's log in `error`)
// on failure. Attribute locations are fixed in the sources.
GLuint BuildProgram(ProgramKind kind, bool gles, std::string& error);

const char* ProgramName(ProgramKind kind);

}  // namespace eng::gl
