/*
 * Compiles a vertex and a fragment shader and links them into one program. Build stops at the
 * first stage that fails, deletes what it had created so far and puts the program's name, the
 * stage and the driver's log into error; Uniform and Use have meaning only after it returned true.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine {

GlProgram::~GlProgram() {
  if (program_) gl_.DeleteProgram(program_);
}

GLuint GlProgram::Compile(GLenum stage, const char* source, std::string& log) const {
  const GLuint shader = gl_.CreateShader(stage);
  gl_.ShaderSource(shader, 1, &source, nullptr);
  gl_.CompileShader(shader);
  GLint ok = GL_FALSE, length = 0;
  gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  gl_.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A driver may report a log length of 0; one zero byte still gives a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  gl_.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  log = text.data();
  gl_.DeleteShader(shader);
  return 0;
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  std::string log;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vertex) {
    error = name + " vertex shader: " + log;
    return false;
  }
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fragment) {
    gl_.DeleteShader(vertex);
    error = name + " fragment shader: " + log;
    return false;
  }
  program_ = gl_.CreateProgram();
  gl_.AttachShader(program_, vertex);
  gl_.AttachShader(program_, fragment);
  gl_.LinkProgram(program_);
  // Attached shaders are only marked here and go away with the program, so both results of the
  // link share this clean-up.
  gl_.DeleteShader(vertex);
  gl_.DeleteShader(fragment);
  GLint ok = GL_FALSE, length = 0;
  gl_.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  gl_.GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  gl_.GetProgramInfoLog(program_, static_cast<GLsizei>(text.size()), nullptr, text.data());
  error = name + " link: " + text.data();
  gl_.DeleteProgram(program_);
  // Zero keeps the destructor from deleting it again.
  program_ = 0;
  return false;
}

GLint GlProgram::Uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

}  // namespace engine
