/*
 * Writes the player's id and the application's version into their labels whenever the screen is
 * enabled.
 */
#include "game/ui/menu/UIScreenSettings.h"

#include "engine/core/Application.h"
#include "game/data/PlayerProfile.h"

void UIScreenSettings::OnEnable() {
  if (userId) userId->set_text("User ID: " + PlayerProfile::id);
  if (version) version->set_text("VERSION: v" + engine::Application::version());
}
