#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gl/GlApi.h"

namespace engine {

// A vertex array over buffers refilled every frame (orphaned on each upload, so the driver
// never waits on the previous frame's draws).
class GlStreamBuffer {
 public:
  struct Attribute {
    GLuint location;
    GLint components;
    std::size_t offset;
  };

  GlStreamBuffer(const GlApi& gl, GLsizei stride, const std::vector<Attribute>& attributes);
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  // Binds the vertex array and fills its buffers (indices may be empty).
  void Upload(const void* vertices, std::size_t bytes, const std::vector<std::uint32_t>& indices);
  void Bind() const { gl_.BindVertexArray(vao_); }

 private:
  const GlApi& gl_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ebo_ = 0;
};

}  // namespace engine
