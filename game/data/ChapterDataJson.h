#pragma once

#include <string>
#include <vector>

#include "game/online/json/WireMapping.h"

// A chapter as the title data's "chapters" table gives it: images by name.
struct ChapterDataJson {
  struct StagesJson {
    std::vector<std::string> options;  // alternative image names of one mob level

    bool operator==(const StagesJson&) const = default;
  };

  std::vector<StagesJson> mobs;
  std::vector<std::string> boss;
  Ferrovane::Json::NullableText finalBoss;  // none or empty: keep the editor's final boss
  std::string chapterName;

  bool operator==(const ChapterDataJson&) const = default;
};
FERROVANE_JSON_RECORD(ChapterDataJson::StagesJson, options)
FERROVANE_JSON_RECORD(ChapterDataJson, mobs, boss, finalBoss, chapterName)
