#pragma once
// An OpenGL shader program built from its two sources; a source that does
// not compile or link throws WindowError with the driver's log.

namespace window {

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
