/*
 * Finds or makes the overlay on first use and caches it, so later calls skip the scene search.
 * Callers switch it on through Instance() and ask IsShown() before switching it off.
 */
#include "game/ui/popups/UINetworkWait.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

UINetworkWait* UINetworkWait::Instance() {
  if (_instance) return _instance.get();
  UINetworkWait* found = engine::FindObjectOfType<UINetworkWait>(true);
  if (!found) {
    engine::GameObject* made = engine::Instantiate(engine::Resources::LoadTemplate(kResource));
    found = made ? made->GetComponentInChildren<UINetworkWait>(true) : nullptr;
    if (!found) {
      engine::Debug::LogError(std::string("UINetworkWait: the resource '") + kResource + "' holds no overlay");
      // A copy without the component is removed, so repeated calls leave no strays behind.
      if (made) engine::DestroyImmediate(made);
      return nullptr;
    }
  }
  // The root is kept, so the overlay's parents survive the load with it.
  engine::DontDestroyOnLoad(found->transform().root()->gameObject());
  _instance = found;
  return found;
}

bool UINetworkWait::IsShown() { return _instance && _instance->gameObject().activeInHierarchy(); }

void UINetworkWait::Toggle(bool active) {
  if (gameObject().activeSelf() != active) gameObject().SetActive(active);
}
