/*
 * Resets process-wide state so that a second start in the same process behaves like the first.
 * With ConnectionStatus::connected false again, the next MyProfile waits for a new connection
 * check before it logs in.
 */
#include "game/online/FreshStart.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/SystemInfo.h"
#include "game/data/Catalog.h"
#include "game/data/Const.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/TimeScale.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/MyProfile.h"
#include "services/AnalyticsService.h"

void ResetToFreshStart(const std::filesystem::path& dataFolder) {
  engine::PlayerPrefs::ResetForTests(dataFolder);
  engine::SystemInfo::ResetForTests();
  TimeScale::Reset();
  MyProfile::ResetForTests();
  // Set after MyProfile::ResetForTests(), which leaves the title id alone; MyProfile::Awake hands
  // this value to the backend client.
  MyProfile::titleId = "vantorra";
  PlayerProfile::ResetForTests();
  TitleData::ResetForTests();
  ProfileSession::Reset();
  Catalog::loaded = false;
  ConnectionStatus::connected = false;
  ConnectionStatus::paused = false;
  Const::forceUpdateVersion = 1;
  services::AnalyticsService::ResetForTests();
}
