#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class UISignInDialog;

namespace game {

// The settings screen's game-services button under the screen's root.
void BuildGameServicesButton(engine::Transform& settings);
// The game-services service with its sign-in dialog (a canvas above the menus, hidden), placed
// among the start scene's persistent services.
void PlaceGameServices();
// The account-exists dialog on the blocking screen `screen`: its message and the yes and no
// buttons.
void BuildAccountExistDialog(engine::GameObject& screen);

}  // namespace game
