/*
 * Passes version and quit requests to the engine, only logs links, and keeps the screen-awake
 * request as a flag that is logged when it changes, not when it is repeated.
 */
#include "services/AppInfo.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace services {

std::string AppInfo::version() { return engine::Application::version(); }

void AppInfo::OpenURL(std::string_view url) { engine::Debug::Log("open link: " + std::string(url)); }

void AppInfo::Quit() { engine::Engine::Quit(); }

void AppInfo::SetKeepScreenAwake(bool awake) {
  if (awake != keepScreenAwake_) engine::Debug::Log(awake ? "screen kept awake" : "screen may sleep");
  keepScreenAwake_ = awake;
}

}  // namespace services
