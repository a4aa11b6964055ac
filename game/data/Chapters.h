#pragma once

#include <vector>

#include "game/data/ChapterDataJson.h"
#include "game/online/json/WireMapping.h"

// The title data's "chapters" table: the run's chapters and the tutorial, images by name.
struct Chapters {
  std::vector<ChapterDataJson> chapters;
  ChapterDataJson tutorial;

  bool operator==(const Chapters&) const = default;
};
FERROVANE_JSON_RECORD(Chapters, chapters, tutorial)
