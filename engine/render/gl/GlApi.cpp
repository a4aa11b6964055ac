/*
 * Fills the function pointers through the given lookup, gathering absent names instead of stopping
 * at the first, so pointers that were found stay set even on failure.
 */
#include "engine/render/gl/GlApi.h"

namespace engine {

bool GlApi::Load(Lookup lookup, std::string& error) {
  std::string missing;
#define VANTORRA_GL_LOAD(type, name)                 \
  name = reinterpret_cast<type>(lookup("gl" #name)); \
  if (!name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
  VANTORRA_GL_FUNCTIONS(VANTORRA_GL_LOAD)
#undef VANTORRA_GL_LOAD
  if (missing.empty()) return true;
  error = "the OpenGL driver lacks " + missing;
  return false;
}

}  // namespace engine
