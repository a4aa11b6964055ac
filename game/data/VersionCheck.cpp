/*
 * Decides whether an update is forced; an app exactly at the required version may still run.
 */
#include "game/data/VersionCheck.h"

#include "game/data/Const.h"

bool VersionCheck::CheckNewVersion(const BackendVersion& version) {
  return checkNewVersion ? checkNewVersion(version) : UpdateRequired(version);
}

bool VersionCheck::UpdateRequired(const BackendVersion& version) {
  return Const::forceUpdateVersion < version.android;
}
