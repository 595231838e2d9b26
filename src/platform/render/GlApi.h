#pragma once

// The GL the renderer is written against: OpenGL 3.3 core through libepoxy's loader on the desktop,
// OpenGL ES 3.0 (the browser's WebGL2) on the web. The renderer uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
