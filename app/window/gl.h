#pragma once
// OpenGL for both builds: OpenGL 3.3 core through libepoxy on the desktop,
// WebGL2 (OpenGL ES 3.0) in the browser. Shaders are written once, without
// a #version line: GlProgram puts kShaderPrefix in front, the language
// version and, for ES, the precision of floats.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace window {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrefix = "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
inline constexpr const char* kShaderPrefix = "#version 330 core\n";
#endif

}  // namespace window
