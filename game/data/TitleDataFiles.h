#pragma once

#include <filesystem>
#include <optional>

#include "game/data/TitleData.h"

// The title data kept as files, one entry per file: <folder>/<key>.json, the file's stem being the
// key the backend delivers ("energyData_1", "forceUpdate"). A file holding a JSON string gives that
// string as the entry's text; any other JSON value gives its compact text.
class TitleDataFiles {
 public:
  // The key that must come first: a forced update then stops before any table is read.
  static constexpr const char* kFirstKey = "forceUpdate";

  // <content>/backend/titledata; the content folder is $VANTORRA_CONTENT when set, else the build's.
  static std::filesystem::path folder();

  // The entries of `folder` in the order TitleData::SetTitleData takes them: "forceUpdate" first,
  // then the others by key. Files not ending in ".json" and subfolders are skipped. Nullopt with a
  // logged error naming the folder or file when the folder can't be read or a file is not JSON.
  static std::optional<TitleData::Entries> Load(const std::filesystem::path& folder);
};
