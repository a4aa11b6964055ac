#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Facts about the running program. Main thread only.
class Application {
 public:
  // The folder for saved data: the one set by the program (`--data-dir`), else
  // $XDG_DATA_HOME/vantorra, else ~/.local/share/vantorra. Missing folders are created
  // (mode 0700) on first use; a failure is logged once and the path is returned all the same.
  static const std::filesystem::path& persistentDataPath();
  // An empty path returns to the default folder.
  static void SetPersistentDataPath(std::filesystem::path path);

  static const std::string& version();
  static void set_version(std::string version);
  static const std::string& identifier();
  static const std::string& platform();
  static bool isEditor() { return false; }

 private:
  static std::filesystem::path DefaultDataPath();
  static bool CreateFolders(const std::filesystem::path& path);
};

}  // namespace engine
