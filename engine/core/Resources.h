#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/core/Template.h"

namespace engine {

// Data assets (JSON files under the resources folder) and templates (registered builders).
// Resource paths use '/' and no extension: "GameData", "Enemies/Walker".
class Resources {
 public:
  // The resources folder; by default $VANTORRA_CONTENT/resources when that variable is set,
  // else the build's content folder + "/resources". Changing it forgets loaded assets; an empty
  // path returns to the default.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& root();

  // The asset at <root>/<path>.json, loaded once and cached per path (same pointer each time;
  // Resources owns it). Null with a logged error when the file is missing, does not parse, or
  // the path was loaded before as another type.
  template <class T>
  static T* Load(std::string_view path) {
    static_assert(std::is_base_of_v<ScriptableObject, T>, "Load needs a ScriptableObject type");
    return Cast<T>(LoadAsset(path, [] { return std::unique_ptr<ScriptableObject>(new T()); }), path);
  }
  // Every asset of <root>/<folder>, sorted by file name; files that fail are logged and skipped.
  template <class T>
  static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> assets;
    for (const std::string& path : AssetPaths(folder))
      if (T* asset = Load<T>(path)) assets.push_back(asset);
    return assets;
  }

  // Templates survive Engine::Reset; registering a path again replaces its builder.
  static void RegisterTemplate(std::string path, Template::Builder builder);
  // Null with a logged error when nothing is registered under the path.
  static Template* LoadTemplate(std::string_view path);

  // Forgets every loaded data asset (handles to them read null).
  static void UnloadAll();

 private:
  using Factory = std::unique_ptr<ScriptableObject> (*)();
  static ScriptableObject* LoadAsset(std::string_view path, Factory make);
  static std::vector<std::string> AssetPaths(std::string_view folder);
  static void LogWrongType(std::string_view path);

  template <class T>
  static T* Cast(ScriptableObject* asset, std::string_view path) {
    if (!asset) return nullptr;
    T* typed = dynamic_cast<T*>(asset);
    if (!typed) LogWrongType(path);
    return typed;
  }
};

}  // namespace engine
