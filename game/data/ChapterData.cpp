/*
 * Builds a chapter from stage image names and turns it back into names. The title-data overload
 * resolves the names against a given map and changes the chapter only when all are found. The
 * asset overload first loads each named image into a map of its own and then hands over to that
 * same overload, so both follow one final-boss rule.
 */
#include "game/data/ChapterData.h"

#include <optional>

#include "engine/core/Debug.h"
#include "game/data/DataJson.h"
#include "game/stage/StageImageFile.h"

namespace {

// Finds images by name; remembers the first name it could not find.
class ImageLookup {
 public:
  explicit ImageLookup(const StageImageMap& textures) : textures_(textures) {}

  std::shared_ptr<const StageImage> operator()(const std::string& name) {
    auto it = textures_.find(name);
    // An entry that holds a null image counts as missing, just like an absent name.
    if (it != textures_.end() && it->second) return it->second;
    // Later misses also return null but don't replace the first name, which is the one the caller
    // logs.
    if (!missing_) missing_ = name;
    return nullptr;
  }
  const std::optional<std::string>& missing() const { return missing_; }

 private:
  // Held by reference, so the map must outlive the lookup.
  const StageImageMap& textures_;
  std::optional<std::string> missing_;
};

std::string NameOf(const std::shared_ptr<const StageImage>& image) { return image ? image->name : std::string(); }

}  // namespace

bool ChapterData::FromJson(const StageImageMap& textures, const ChapterDataJson& data) {
  ImageLookup lookup(textures);
  std::vector<Stages> newMobs;
  newMobs.reserve(data.mobs.size());
  for (const auto& group : data.mobs) {
    Stages& stages = newMobs.emplace_back();
    for (const auto& name : group.options) stages.options.push_back(lookup(name));
  }
  std::vector<std::shared_ptr<const StageImage>> newBoss;
  for (const auto& name : data.boss) newBoss.push_back(lookup(name));
  // Starts from the current final boss, so a none or empty name carries it through to the
  // assignment below.
  std::shared_ptr<const StageImage> newFinalBoss = finalBoss;
  if (data.finalBoss && !data.finalBoss->empty()) newFinalBoss = lookup(*data.finalBoss);

  // Tested after all lookups and before any member changes; the new lists, which may hold nulls,
  // are simply dropped on failure.
  if (lookup.missing()) {
    engine::Debug::LogError("ChapterData: chapter \"" + data.chapterName + "\" names the stage image \"" +
                            *lookup.missing() + "\", which the title data's stages do not hold");
    return false;
  }
  mobs = std::move(newMobs);
  boss = std::move(newBoss);
  finalBoss = std::move(newFinalBoss);
  chapterName = data.chapterName;
  return true;
}

ChapterDataJson ChapterData::ToJson() const {
  ChapterDataJson json;
  for (const Stages& group : mobs) {
    auto& names = json.mobs.emplace_back().options;
    for (const auto& image : group.options) names.push_back(NameOf(image));
  }
  for (const auto& image : boss) json.boss.push_back(NameOf(image));
  // Left as none without a final boss; reading that form back keeps whatever final boss the target
  // has.
  if (finalBoss) json.finalBoss = finalBoss->name;
  json.chapterName = chapterName;
  return json;
}

void ChapterData::FromJson(const nlohmann::json& json) {
  const auto data = Ferrovane::Json::FromJson<ChapterDataJson>(json);
  StageImageMap images;
  auto load = [&images](const std::string& name) {
    // A name used by several stages is loaded once, and those stages share the image.
    if (images.contains(name)) return;
    auto image = StageImageFile::Load(name);
    if (!image) throw DataJsonError("stage image \"" + name + "\" can't be loaded");
    images.emplace(name, std::move(image));
  };
  for (const auto& group : data.mobs)
    for (const auto& name : group.options) load(name);
  for (const auto& name : data.boss) load(name);
  if (data.finalBoss && !data.finalBoss->empty()) load(*data.finalBoss);
  // The result can be ignored: each name this call looks up was loaded above under the same
  // final-boss test, so none can be missing.
  FromJson(images, data);
}
