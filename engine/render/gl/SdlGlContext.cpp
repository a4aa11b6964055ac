/*
 * Runs OpenGL on a window through SDL: attributes first, then the caller's window, then `Create`,
 * then a `BeginFrame` and `EndFrame` pair per frame. `Create` leaves the context current on the
 * calling thread with its functions loaded into `gl_`. The window is only borrowed, while the
 * context is deleted with the object.
 */
#include "engine/render/gl/SdlGlContext.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "engine/core/Time.h"

namespace engine {

namespace {

void* Lookup(const char* name) { return SDL_GL_GetProcAddress(name); }

// Under AddressSanitizer the display's OpenGL driver stays loaded to the end of the process:
// unloaded when the window closes, what it keeps would be reported as leaks of an unknown
// library, which no suppression can name.
void KeepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  // RTLD_NOLOAD opens nothing new: it only marks a driver already in memory as RTLD_NODELETE. This
  // is why `Create` calls it after the context exists.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

void SdlGlContext::SetAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

std::unique_ptr<SdlGlContext> SdlGlContext::Create(SDL_Window* window, std::string& error) {
  // Owned from the start, so each early return below also deletes a context already made.
  std::unique_ptr<SdlGlContext> context(new SdlGlContext(window));
  context->context_ = SDL_GL_CreateContext(window);
  if (!context->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(window, context->context_) != 0) {
    error = std::string("the OpenGL context cannot be made current: ") + SDL_GetError();
    return nullptr;
  }
  // Function lookup can depend on the current context, so this follows SDL_GL_MakeCurrent.
  if (!context->gl_.Load(Lookup, error)) return nullptr;
  KeepDriverLoaded();
  return context;
}

SdlGlContext::~SdlGlContext() {
  if (context_) SDL_GL_DeleteContext(context_);
}

bool SdlGlContext::BeginFrame(int, int) {
  UpdateSwapInterval();
  return true;
}

void SdlGlContext::EndFrame() { SDL_GL_SwapWindow(window_); }

void SdlGlContext::UpdateSwapInterval() {
  const int wanted = Time::targetFrameRate > 0 ? 0 : 1;
  // SDL is called only on a change; the initial -2 equals neither 0 nor 1, so the first frame sets
  // the interval.
  if (wanted == swapInterval_) return;
  swapInterval_ = wanted;
  SDL_GL_SetSwapInterval(wanted);
}

}  // namespace engine
