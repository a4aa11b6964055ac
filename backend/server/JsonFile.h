#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace backend::server {

// Reading the server's content files.
class JsonFile {
 public:
  // The parsed file; null with `error` naming the file (and the parser's byte offset) on failure.
  static std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string& error);
  // The *.json files directly in `folder`, sorted by name; empty with `error` set when the folder
  // cannot be read.
  static std::vector<std::filesystem::path> List(const std::filesystem::path& folder, std::string& error);
};

}  // namespace backend::server
