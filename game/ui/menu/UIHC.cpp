/*
 * Copies PlayerProfile::hc into the label on enable and on Reload; a later change needs another
 * Reload.
 */
#include "game/ui/menu/UIHC.h"

#include <string>

#include "game/data/PlayerProfile.h"

void UIHC::Reload() {
  if (hcText) hcText->set_text(std::to_string(PlayerProfile::hc));
}
