#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/ChapterDataJson.h"
#include "game/data/DataAsset.h"
#include "game/data/Stages.h"
#include "game/stage/StageImage.h"

// One chapter of stage images (resources folder "Chapters", and the resource "tutorial"). As a
// data asset it has the form of ChapterDataJson, its names being PNG files of StageImageFile.
class ChapterData : public DataAsset {
 public:
  std::string chapterName;
  std::vector<Stages> mobs;  // one entry per group of ordinary stages
  std::vector<std::shared_ptr<const StageImage>> boss;  // boss-stage layouts
  std::shared_ptr<const StageImage> finalBoss;  // may be none

  // Rebuilds the chapter from its title-data form, the names looked up in `textures`. A final boss
  // that is none or empty keeps the current one. When a name is not in `textures` the chapter
  // stays as it was, the miss is logged as an error, and the result is false.
  bool FromJson(const StageImageMap& textures, const ChapterDataJson& data);
  // The title-data form: images as their names, a missing final boss as none.
  ChapterDataJson ToJson() const;

  // The editor's asset; an image that can't be loaded throws (the asset is not loaded).
  void FromJson(const nlohmann::json& json) override;
};
