/*
 * Answers questions about the running program from process-wide variables, and finds and creates
 * its data folder. The folder is worked out lazily: setting a path only stores it, and the next
 * persistentDataPath call chooses between it and the default, creates it and caches the result.
 * Nothing here locks.
 */
#include "engine/core/Application.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Debug.h"

namespace engine {

namespace {
std::filesystem::path chosenPath;
std::filesystem::path resolvedPath;
bool resolved = false;
std::string currentVersion = "1.0.0";

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // The user database is asked only when HOME is unset or empty.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}
}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
  if (!resolved) {
    resolvedPath = chosenPath.empty() ? DefaultDataPath() : chosenPath;
    CreateFolders(resolvedPath);
    // Set even when CreateFolders failed, so later calls neither retry nor log the error again.
    resolved = true;
  }
  // The reference is to the cached variable, so its content changes when a new path is set and
  // resolved; copy it to keep the old one.
  return resolvedPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
  chosenPath = std::move(path);
  resolved = false;
}

std::filesystem::path Application::DefaultDataPath() {
  // Relative values of XDG_DATA_HOME are to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "vantorra";
  std::filesystem::path home = HomeFolder();
  if (home.empty()) {
    Debug::LogError("Application: no home folder; keeping data in ./vantorra-data");
    return "vantorra-data";
  }
  return home / ".local" / "share" / "vantorra";
}

bool Application::CreateFolders(const std::filesystem::path& path) {
  std::filesystem::path partial;
  // Creates one level at a time, since mkdir does not make parents: /a/b tries /, then /a, then
  // /a/b.
  for (const auto& part : path) {
    partial /= part;
    // EEXIST is the normal result for levels already there. It is also returned for a plain file,
    // hence the check after the loop.
    if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    Debug::LogError("Application: cannot create data folder " + partial.string() + ": " +
                    std::strerror(errno));
    return false;
  }
  struct stat info {};
  // stat follows symbolic links, so a link to a folder is accepted.
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Debug::LogError("Application: data folder " + path.string() + " is not a folder");
    return false;
  }
  return true;
}

const std::string& Application::version() { return currentVersion; }
void Application::set_version(std::string version) { currentVersion = std::move(version); }

const std::string& Application::identifier() {
  static const std::string id = "com.ferrovane.vantorra";
  return id;
}

const std::string& Application::platform() {
  static const std::string name = "Linux";
  return name;
}

}  // namespace engine
