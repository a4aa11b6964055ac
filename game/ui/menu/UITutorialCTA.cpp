/*
 * Decides from the profile whether a first-time marker is still needed and hides it when its
 * button is clicked. OnEnable only ever sets clicked, so a dismissed marker stays dismissed for
 * this object's lifetime.
 */
#include "game/ui/menu/UITutorialCTA.h"

#include "engine/core/GameObject.h"
#include "game/data/PlayerProfile.h"

void UITutorialCTA::Awake() {
  if (!relatedBtn) return;
  engine::Ref<UITutorialCTA> self(this);
  relatedBtn->onClick().AddListener([self] {
    if (self) self->OnButtonClick();
  });
}

void UITutorialCTA::OnEnable() {
  if (type == CTAType::upgrade) {
    if (PlayerProfile::loaded && PlayerProfile::GetTotalSkills() > 0) clicked = true;
  } else {
    const int keys = type == CTAType::golden_crate ? PlayerProfile::goldenKey : PlayerProfile::silverKey;
    if (!PlayerProfile::items.empty() || keys <= 0) clicked = true;
  }
  ShowContainer();
}

void UITutorialCTA::OnButtonClick() {
  clicked = true;
  ShowContainer();
}

void UITutorialCTA::ShowContainer() {
  // Acts only when the container's state contradicts clicked, which avoids needless SetActive
  // calls.
  if (container && container->activeSelf() == clicked) container->SetActive(!clicked);
}
