/*
 * Turns a folder of JSON files into the entry list that TitleData consumes. Load lists the folder
 * through JsonFiles, converts each file with EntryText and pairs the text with the file's stem as
 * key. One unreadable or malformed file fails the whole load, so a caller gets the complete set or
 * nullopt. The result is ordered last, once all entries are in.
 */
#include "game/data/TitleDataFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace {

// The *.json files directly in `folder`; nullopt when the folder can't be listed.
std::optional<std::vector<fs::path>> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  // An error while advancing ends the loop, and the check after it discards the partial list. The
  // separate `kind` keeps a file whose type can't be queried from ending the walk: that file is
  // just skipped.
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->path().extension() == ".json" && it->is_regular_file(kind)) files.push_back(it->path());
  }
  if (error) return std::nullopt;
  return files;
}

// The entry text of one file; nullopt (logged) when it can't be read or is not JSON.
std::optional<std::string> EntryText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Debug::LogError("TitleDataFiles: can't read '" + file.string() + "'");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const nlohmann::json value = nlohmann::json::parse(text.str());
    // A file holding "abc" in quotes gives abc without them; { "a": 1 } gives {"a":1}.
    return value.is_string() ? value.get<std::string>() : value.dump();
  } catch (const nlohmann::json::exception& e) {  // also out_of_range: a number beyond a double's range
    engine::Debug::LogError("TitleDataFiles: '" + file.string() + "' is not valid JSON (" + e.what() + ")");
    return std::nullopt;
  }
}

}  // namespace

fs::path TitleDataFiles::folder() {
  const char* content = std::getenv("VANTORRA_CONTENT");
  // A variable set to an empty string counts as unset.
  const fs::path dir = content && *content ? fs::path(content) : fs::path(VANTORRA_CONTENT_DIR);
  return dir / "backend" / "titledata";
}

std::optional<TitleData::Entries> TitleDataFiles::Load(const fs::path& folder) {
  const auto files = JsonFiles(folder);
  if (!files) {
    engine::Debug::LogError("TitleDataFiles: can't read the folder '" + folder.string() + "'");
    return std::nullopt;
  }
  TitleData::Entries entries;
  entries.reserve(files->size());
  for (const fs::path& file : *files) {
    auto text = EntryText(file);
    if (!text) return std::nullopt;
    entries.emplace_back(file.stem().string(), std::move(*text));
  }
  // Directory iteration has no defined order, so sorting makes the result repeatable.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Stable, so the other keys stay sorted: a, forceUpdate, z becomes forceUpdate, a, z.
  std::stable_partition(entries.begin(), entries.end(), [](const auto& entry) { return entry.first == kFirstKey; });
  return entries;
}
