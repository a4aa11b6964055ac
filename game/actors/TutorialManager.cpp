/*
 * Switches hint objects on and off by their index in tutorialTexts; showing one leaves those
 * already visible as they are, so HideAllTexts has to clear them.
 */
#include "game/actors/TutorialManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void TutorialManager::ShowText(int id, engine::Vector3 pos) {
  engine::Text* text = id >= 0 && id < static_cast<int>(tutorialTexts.size())
                           ? tutorialTexts[static_cast<std::size_t>(id)].get()
                           : nullptr;
  if (!text) {
    engine::Debug::LogError("TutorialManager: no tutorial text " + std::to_string(id));
    return;
  }
  text->gameObject().SetActive(true);
  text->transform().set_position(pos);
}

void TutorialManager::HideAllTexts() {
  // Empty slots are passed over here, while ShowText reports one as an error.
  for (const auto& text : tutorialTexts)
    if (text) text->gameObject().SetActive(false);
}
