/*
 * Lends the pooled life bars to enemies and takes them back through the run's hooks. The binding
 * is kept in the bars themselves, so Find scans the items and asks each bar instead of keeping a
 * map.
 */
#include "game/ui/hud/UILifeBarPool.h"

#include "engine/core/Debug.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/Enemy.h"
#include "game/ui/hud/UILifeBar.h"

void UILifeBarPool::Awake() {
  instance_ = this;
  UIPoolBase::Awake();
  RunHooks::lifebarAttach = [](IEnemy* enemy) {
    auto* body = dynamic_cast<Enemy*>(enemy);
    // The hook's result tells the caller whether the enemy really got a bar.
    return Instance() && body && Instance()->AttachLifeBar(*body);
  };
  RunHooks::lifebarDetach = [](IEnemy* enemy) {
    // Find returns null for an enemy without a bar, and DetachLifeBar ignores it. Once detached, a
    // bar is no longer found, so repeating the hook does not free it twice.
    if (UILifeBarPool* pool = Instance()) pool->DetachLifeBar(pool->Find(enemy));
  };
  RunHooks::detachAllLifebars = [] {
    if (UILifeBarPool* pool = Instance()) pool->DetachAll();
  };
}

void UILifeBarPool::OnDestroy() {
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::lifebarAttach = nullptr;
  RunHooks::lifebarDetach = nullptr;
  RunHooks::detachAllLifebars = nullptr;
}

UILifeBar* UILifeBarPool::AttachLifeBar(Enemy& enemy) {
  if (unassignedItems.empty()) {
    engine::Debug::LogError("no unassigned lifeabars! please add more.");
    return nullptr;
  }
  auto* bar = dynamic_cast<UILifeBar*>(TakeFree());
  if (bar) bar->RegisterEnemy(enemy);
  return bar;
}

void UILifeBarPool::DetachLifeBar(UILifeBar* bar) {
  if (!bar) return;
  bar->DeregisterEnemy();
  unassignedItems.emplace_back(bar);
}

void UILifeBarPool::DetachAll() {
  for (const auto& item : items)
    if (auto* bar = dynamic_cast<UILifeBar*>(item.get())) bar->DeregisterEnemy();
}

UILifeBar* UILifeBarPool::Find(const IEnemy* enemy) const {
  for (const auto& item : items)
    if (auto* bar = dynamic_cast<UILifeBar*>(item.get()); bar && bar->Shows(enemy)) return bar;
  return nullptr;
}
