/*
 * Owns a vertex array with one vertex and one index buffer for geometry that is replaced often.
 * The constructor records the attribute layout once; Upload then swaps in new data and leaves the
 * array bound for the draw that follows.
 */
#include "engine/render/gl/GlStreamBuffer.h"

namespace engine {

GlStreamBuffer::GlStreamBuffer(const GlApi& gl, GLsizei stride, const std::vector<Attribute>& attributes) : gl_(gl) {
  gl_.GenVertexArrays(1, &vao_);
  gl_.GenBuffers(1, &vbo_);
  gl_.GenBuffers(1, &ebo_);
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding, so Upload can fill the index buffer without binding
  // it again.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  for (const Attribute& a : attributes) {
    gl_.EnableVertexAttribArray(a.location);
    gl_.VertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(a.offset));
  }
  gl_.BindVertexArray(0);
}

GlStreamBuffer::~GlStreamBuffer() {
  gl_.DeleteVertexArrays(1, &vao_);
  gl_.DeleteBuffers(1, &vbo_);
  gl_.DeleteBuffers(1, &ebo_);
}

void GlStreamBuffer::Upload(const void* vertices, std::size_t bytes, const std::vector<std::uint32_t>& indices) {
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STREAM_DRAW);
  // Without indices the index data of the previous upload stays in place.
  if (!indices.empty())
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STREAM_DRAW);
}

}  // namespace engine
