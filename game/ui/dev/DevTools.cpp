/*
 * The command-line flag wins; otherwise only a stored 1 enables the tools.
 */
#include "game/ui/dev/DevTools.h"

#include "engine/core/PlayerPrefs.h"

bool DevTools::Enabled() { return commandLine || engine::PlayerPrefs::GetInt(kSettingKey, 0) == 1; }
