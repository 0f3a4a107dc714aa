#pragma once
// An OpenGL shader program built from its two sources; a source that does
// not compile or link throws WindowError with the driver's log.
// Sources are written once, without a #version line: the program puts
// kShaderPrefix before them, GLSL 3.30 on the desktop and GLSL ES 3.00 (with
// high precision) for a browser's WebGL2, chosen when the program is built.
// So sources keep to what both know (in/out, texture(), no geometry
// shaders).

#include <string>

namespace window {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrefix =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderPrefix = "#version 330 core\n";
#endif

class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  unsigned id() const { return program_; }
  int Uniform(const char* name) const;

 private:
  unsigned program_ = 0;
};

// Column-major 4x4 matrices, as OpenGL reads them.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace window
