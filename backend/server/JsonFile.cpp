/*
 * Loads JSON content from disk and reports an unreadable file, bad JSON or an unreadable folder
 * through `error` with an empty result.
 */
#include "backend/server/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace backend::server {

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& file, std::string& error) {
  // Binary mode leaves line ends alone, so the byte offset in the parse error matches the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    error = file.string() + " is not valid JSON (byte " + std::to_string(e.byte) + ")";
    return std::nullopt;
  }
}

std::vector<std::filesystem::path> JsonFile::List(const std::filesystem::path& folder, std::string& error) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code forms end the loop on a failure; the paths gathered so far are then dropped.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
  }
  if (ec) {
    error = "cannot read the folder " + folder.string();
    return {};
  }
  // Directory order is unspecified; sorting makes it repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace backend::server
