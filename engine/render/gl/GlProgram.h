#pragma once

#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine {

// A linked vertex and fragment shader pair. Compile and link errors are returned with the
// driver's log; the program is deleted with the object.
class GlProgram {
 public:
  explicit GlProgram(const GlApi& gl) : gl_(gl) {}
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint id() const { return program_; }
  // -1 for a uniform the program does not use (setting -1 is ignored by OpenGL).
  GLint Uniform(const char* name) const;
  void Use() const { gl_.UseProgram(program_); }

 private:
  GLuint Compile(GLenum stage, const char* source, std::string& log) const;

  const GlApi& gl_;
  GLuint program_ = 0;
};

}  // namespace engine
