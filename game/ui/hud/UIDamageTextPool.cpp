/*
 * Turns requests for a floating text into pooled items. The damageText hook and both public
 * methods end in Show, which takes a free item, activates it and hands it its content; the item
 * later gives itself back through DeactiveItem.
 */
#include "game/ui/hud/UIDamageTextPool.h"

#include "engine/core/GameObject.h"
#include "game/actors/RunHooks.h"
#include "game/ui/hud/UIDamageText.h"

void UIDamageTextPool::Awake() {
  instance_ = this;
  UIPoolBase::Awake();
  RunHooks::damageText = [](engine::Vector3 at, const std::string& text, engine::Color color) {
    if (UIDamageTextPool* pool = Instance()) pool->ShowDamageTextAt(at, text, color);
  };
}

void UIDamageTextPool::OnDestroy() {
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::damageText = nullptr;
}

void UIDamageTextPool::ShowDamageText(engine::Transform* shooterTransform, const std::string& damageText,
                                      engine::Color color) {
  // Without a shooter the text stands at the world origin.
  Show(shooterTransform, shooterTransform ? shooterTransform->position() : engine::Vector3{}, damageText, color);
}

void UIDamageTextPool::ShowDamageTextAt(engine::Vector3 worldPoint, const std::string& damageText, engine::Color color) {
  Show(nullptr, worldPoint, damageText, color);
}

void UIDamageTextPool::Show(engine::Transform* shooter, engine::Vector3 worldPoint, const std::string& damageText,
                            engine::Color color) {
  auto* item = dynamic_cast<UIDamageText*>(TakeFree());
  // An empty pool drops the text silently; texts already on show are not cut short.
  if (!item) return;
  item->gameObject().SetActive(true);
  item->Setup(*this, shooter, worldPoint, damageText, color);
}
