#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ui/menu/UIScreen.h"

// Shows one menu screen at a time and selects its tab on the bottom bar. Shows the maps when it starts.
class UIScreenManager : public engine::Behaviour {
 public:
  static UIScreenManager* Instance() { return instance_.get(); }

  std::vector<engine::Ref<UIScreen>> screensList;

  void Awake() override;
  void Start() override;

  // Hides every screen, then shows the first of that type (logged when none is listed).
  void ShowScreen(ScreenType sType);
  void HideAllScreens();
  // The first listed screen of that type as T, or null.
  template <class T>
  T* GetScreen(ScreenType sType) const {
    for (const auto& screen : screensList)
      if (screen && screen->screenType == sType) return dynamic_cast<T*>(screen.get());
    return nullptr;
  }

 private:
  static inline engine::Ref<UIScreenManager> instance_;
};
