/*
 * Turns resource paths into ScriptableObjects parsed from JSON files, and keeps a second map of
 * templates registered in code. The root folder and both maps sit in one process-wide State, which
 * the static methods share without locking. LoadAsset checks the path, then the cache, then reads
 * the file; an asset enters the cache only once FromJson has succeeded, so a failed load is tried
 * afresh on the next call. Changing the root drops the assets but leaves the templates.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/Debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
  std::optional<fs::path> root;
  // std::less<> lets find() take a string_view without building a std::string.
  std::map<std::string, std::unique_ptr<ScriptableObject>, std::less<>> assets;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
};

State& state() {
  // Allocated on first use and never deleted, so code running during program exit can still reach
  // it.
  static State* s = new State;
  return *s;
}

fs::path DefaultRoot() {
  const char* content = std::getenv("VANTORRA_CONTENT");
  fs::path dir = content && *content ? fs::path(content) : fs::path(VANTORRA_CONTENT_DIR);
  return dir / "resources";
}

// Resource paths are relative, '/'-separated and stay inside the resources folder.
bool ValidPath(std::string_view path, bool allowEmpty) {
  if (path.empty()) return allowEmpty;
  if (path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  // Compared part by part: "a/../b" is refused, while "a..b" passes.
  for (const auto& part : fs::path(path))
    if (part == ".." || part == ".") return false;
  return true;
}

std::string StemOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<nlohmann::json> ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogError("Resources: can't read '" + file.string() + "'");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {
    Debug::LogError("Resources: '" + file.string() + "' is not valid JSON: " + e.what());
    return std::nullopt;
  }
}

}  // namespace

void Resources::SetRoot(fs::path root) {
  // An empty path leaves the root unset, so the next root() call reads the environment variable
  // again.
  state().root = root.empty() ? std::optional<fs::path>() : std::optional<fs::path>(std::move(root));
  UnloadAll();
}

const fs::path& Resources::root() {
  if (!state().root) state().root = DefaultRoot();
  return *state().root;
}

// `make` fixes the type only on the first load. A cache hit returns the existing object whatever
// its type, and Cast in the header then checks it.
ScriptableObject* Resources::LoadAsset(std::string_view path, Factory make) {
  if (!ValidPath(path, false)) {
    Debug::LogError("Resources: invalid resource path '" + std::string(path) + "'");
    return nullptr;
  }
  auto& assets = state().assets;
  if (auto it = assets.find(path); it != assets.end()) return it->second.get();

  fs::path file = root() / (std::string(path) + ".json");
  // With an error code the check doesn't throw; a file system error counts as no asset.
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    Debug::LogError("Resources: no asset '" + std::string(path) + "' (" + file.string() + ")");
    return nullptr;
  }
  std::optional<nlohmann::json> json = ReadJson(file);
  if (!json) return nullptr;
  if (!json->is_object()) {
    Debug::LogError("Resources: '" + file.string() + "' does not hold a JSON object");
    return nullptr;
  }
  std::unique_ptr<ScriptableObject> asset = make();
  asset->set_name(StemOf(path));
  try {
    asset->FromJson(*json);
  } catch (const std::exception& e) {
    Debug::LogError("Resources: '" + file.string() + "' has a bad value: " + e.what());
    // Leaving here destroys the half-filled asset, which was never cached.
    return nullptr;
  }
  ScriptableObject* raw = asset.get();
  assets.emplace(std::string(path), std::move(asset));
  return raw;
}

std::vector<std::string> Resources::AssetPaths(std::string_view folder) {
  std::vector<std::string> paths;
  if (!ValidPath(folder, true)) {
    Debug::LogError("Resources: invalid resource folder '" + std::string(folder) + "'");
    return paths;
  }
  fs::path dir = root() / std::string(folder);
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    Debug::LogWarning("Resources: no folder '" + std::string(folder) + "' (" + dir.string() + ")");
    return paths;
  }
  std::vector<std::string> stems;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (entry.is_regular_file(error) && entry.path().extension() == ".json")
      stems.push_back(entry.path().stem().string());
  // Directory iteration has no set order. The sort compares characters, so "Walker10" comes before
  // "Walker2".
  std::sort(stems.begin(), stems.end());
  // "Enemies" and "Enemies/" both give "Enemies/Walker", hence the same cache key as a direct
  // Load; an empty folder adds no prefix.
  std::string prefix = folder.empty() || folder.back() == '/' ? std::string(folder) : std::string(folder) + "/";
  for (const auto& stem : stems) paths.push_back(prefix + stem);
  return paths;
}

void Resources::LogWrongType(std::string_view path) {
  Debug::LogError("Resources: '" + std::string(path) + "' was loaded before as another type");
}

void Resources::RegisterTemplate(std::string path, Template::Builder builder) {
  auto& templates = state().templates;
  if (auto it = templates.find(path); it != templates.end()) {
    // Only the builder is swapped; the Template object keeps its address.
    it->second->builder_ = std::move(builder);  // handles to the template stay valid
    return;
  }
  std::string name = StemOf(path);
  templates.emplace(path, std::make_unique<Template>(std::move(name), path, std::move(builder)));
}

Template* Resources::LoadTemplate(std::string_view path) {
  auto& templates = state().templates;
  if (auto it = templates.find(path); it != templates.end()) return it->second.get();
  Debug::LogError("Resources: no template '" + std::string(path) + "' is registered");
  return nullptr;
}

// Destroys the assets, so plain pointers from earlier Load calls dangle; the next Load builds a
// new object from disk.
void Resources::UnloadAll() { state().assets.clear(); }

}  // namespace engine
