/*
 * Registers a builder that assembles the AssetManager object from loaded assets, giving the
 * manager its own copies of the items, sprites and colors.
 */
#include "game/scenes/AssetTemplates.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/data/AssetManager.h"

namespace game {

namespace {

template <class T>
std::shared_ptr<T> CopyOrDefault(std::string_view path) {
  T* asset = engine::Resources::Load<T>(path);
  // A missing asset yields a default-constructed T, so the manager's pointer is never null.
  return asset ? std::make_shared<T>(*asset) : std::make_shared<T>();
}

}  // namespace

void RegisterAssetTemplates() {
  engine::Resources::RegisterTemplate(AssetManager::pathToResources, [] {
    engine::GameObject* root = engine::GameObject::Create("AssetManager");
    AssetManager* manager = root->AddComponent<AssetManager>();
    // Copying keeps the manager's items separate objects from those Resources returned.
    for (AssetData* item : engine::Resources::LoadAll<AssetData>("Items"))
      manager->items.push_back(std::make_shared<AssetData>(*item));
    manager->sprites = CopyOrDefault<SpritesData>("SpritesData");
    manager->colors = CopyOrDefault<ColorsData>("ColorsData");
    return root;
  });
}

}  // namespace game
