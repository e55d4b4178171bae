// The OpenGL entry points, loaded at run time by epoxy (no libGL link).
// Only the GL backend's own sources include this; public headers never do.
#pragma once

#include <epoxy/gl.h>
