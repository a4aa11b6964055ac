// The saved run in the stored setting "saved_game" through GameProgress::GetSavedGame, then its
// restore and the "gameOver" arguments made from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameContent.h"
#include "game/data/GameProgress.h"
#include "game/data/GameSecurity.h"
#include "game/data/PlayerProfile.h"

namespace {

void Setup() {
  // Runs once per process. No login takes place here, so the security record and the profile's
  // loaded flag are set by hand before the first saved run is read.
  static const bool ready = [] {
    fuzz::LoadGameContent();
    engine::PlayerPrefs::ResetForTests(fuzz::ScratchFolder("saved-run"));
    Ferrovane::Json::GameSecurity security;
    security.key = "run-key";
    PlayerProfile::gameSecurity.emplace(security);
    PlayerProfile::loaded = true;
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  Setup();
  // Each input overwrites the same setting, so the text written back by the previous input cannot
  // be read in its place.
  engine::PlayerPrefs::SetString(GameProgress::kSavedGameKey, fuzz::Text(data, size));
  const std::optional<GameProgress::SavedGame> saved = GameProgress::GetSavedGame();
  if (!saved) return 0;
  fuzz::Require(saved->stage >= 0 && saved->chapter >= 0, "a saved run with a negative stage or chapter was taken");
  // What is taken reads back as itself once written.
  const std::string written = saved->ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The rewritten text replaces the input under the same key, so the second GetSavedGame reads
  // what ToJson made and not the original bytes.
  engine::PlayerPrefs::SetString(GameProgress::kSavedGameKey, written);
  const std::optional<GameProgress::SavedGame> again = GameProgress::GetSavedGame();
  fuzz::Require(again.has_value(), "a written saved run is refused");
  // The round trip is judged by the stage, the abilities with their order, and SC.
  fuzz::Require(again->stage == saved->stage && again->abilities == saved->abilities && again->SC == saved->SC,
                "a written saved run reads back otherwise");
  // The restore must come before ToDictionary, which takes no argument and works from
  // GameProgress's static state.
  GameProgress::RestoreFromSaved(*saved);
  (void)GameProgress::ToDictionary().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return 0;
}
