// MyProfile's server calls, its server clock and the "gameOver" request hash.
#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/Catalog.h"
#include "game/data/Const.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/actors/RunHooks.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/KeptRun.h"
#include "game/online/MyAnalytics.h"
#include "game/online/MyProfile.h"
#include "game/online/json/ScriptReplies.h"
#include "game/stage/StageManager.h"
#include "game/ui/menu/UIBottomBar.h"
#include "game/ui/menu/UIHC.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UIScreenStore.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupCrateReward.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

// The server's refusal of a run that is closed already.
constexpr const char* kNoOpenRun = "no run is open";

// Tested after a wait, when the application may have begun to quit and a run must no longer start.
bool Playing() { return !engine::Engine::isQuitting(); }

// Turning the overlay off first asks IsShown, so hiding it when it is not up does nothing. Callers
// pair the two calls around a server call, which is why their cancellation paths hide it before
// rethrowing.
void Overlay(bool on) {
  if (on) {
    if (UINetworkWait* wait = UINetworkWait::Instance()) wait->Toggle(true);
  } else if (UINetworkWait::IsShown()) {
    UINetworkWait::Instance()->Toggle(false);
  }
}

// Does nothing without a top bar, so a reply that arrives while none exists still updates the
// profile data.
void RefreshTopBar(TopBarButtonType type, bool animate) {
  if (UITopBar* bar = UITopBar::Instance()) bar->OnRefreshButton(type, animate);
}

void ShowMenuPopup(PopupType type) {
  if (UIPopupManagerMain* popups = UIPopupManagerMain::Instance()) popups->ShowPopup(type);
}

// The text form of one argument value in the request hash.
std::string HashText(const BackendUtils::Arguments& value) {
  // Strings go in raw, without the quotes that dump would add. Booleans become "True" or "False"
  // rather than JSON's lower case, and everything else uses its JSON text. The server has to build
  // the same text, so a change here makes the hashes differ.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  return value.dump();
}

// Stores the arguments together with the run's security values, so the request and its hash can be
// rebuilt after a restart. There is one key, so keeping another run replaces the one before.
void KeepRun(const BackendUtils::Arguments& args, const GameSecurity& security) {
  engine::PlayerPrefs::SetString(MyProfile::kPendingGameOverKey, KeptRun::Text(args, security));
  engine::PlayerPrefs::Save();
}

void DropKeptRun() {
  // Returns early so that nothing is written when no run is kept.
  if (!engine::PlayerPrefs::HasKey(MyProfile::kPendingGameOverKey)) return;
  engine::PlayerPrefs::DeleteKey(MyProfile::kPendingGameOverKey);
  engine::PlayerPrefs::Save();
}

// Gives nullopt when no run is stored, which SendPendingGameOver takes as nothing to send.
std::optional<KeptRun> ReadKeptRun() {
  if (!engine::PlayerPrefs::HasKey(MyProfile::kPendingGameOverKey)) return std::nullopt;
  return KeptRun::Parse(engine::PlayerPrefs::GetString(MyProfile::kPendingGameOverKey));
}

// A refusal after which the run can never be credited, or already was.
bool IsRefusal(const Ferrovane::Json::GameOverResponse& reply) { return reply.error.has_value(); }

// Both the first send and the later resend end here, after IsRefusal has ruled out an error. The
// reply carries totals, not gains, so the values replace the local ones; adding them would count
// the run twice.
void ApplyGameOver(const Ferrovane::Json::GameOverResponse& reply) {
  PlayerProfile::blueprints = reply.blueprints;
  // Stage, chapter and chapter rewards change only when the run moved the player up; otherwise the
  // local values stand.
  if (reply.stageUp) {
    PlayerProfile::chapterRewards = reply.chapterRewards;
    PlayerProfile::stage = reply.newStats.stage;
    PlayerProfile::chapter = reply.newStats.chapter;
  }
  PlayerProfile::xp = static_cast<std::int64_t>(reply.newStats.xp);
  PlayerProfile::sc = reply.virtualCurrency.SC;
  PlayerProfile::hc = reply.virtualCurrency.HC;
  for (const auto& item : reply.newItems)
    PlayerProfile::UpdateItemData(item.instanceId, item.id, item.type, item.rarity, item.level);
  if (reply.levelUpData.levelUp) MyAnalytics::TrackLevelUp(reply.levelUpData.level);
  if (UITopBar* bar = UITopBar::Instance()) bar->UpdateData(true);
  MyAnalytics::TrackBattle();
}

// The "gameOver" request of a run: its arguments with the channel's keys, then the hash.
backend::ExecuteScriptRequest GameOverRequest(const BackendUtils::Arguments& args, const GameSecurity& security) {
  // The request is built first because AddHash must cover the keys that NewScriptRequest puts
  // beside the run's arguments. Hashing args directly would leave them out.
  backend::ExecuteScriptRequest request = BackendUtils::NewScriptRequest("gameOver", args);
  MyProfile::AddHash(request.functionParameter, security);
  return request;
}

// The stage the run reached, as "gameOver" reports it: the one before the stage being played (-1
// for a death on the first stage, down to -5 in the tutorial; the server credits such a run's loot
// with no stage progress).
int ReportedStage() {
  // With currentStage 5 the run reports 4, and with currentStage 0 it reports -1. Without a stage
  // manager the stage already held in GameProgress is used.
  if (StageManager* stages = StageManager::Instance()) return stages->currentStage - 1;
  return GameProgress::stage;
}

}  // namespace

// ---- the server clock and the energy countdown

std::int64_t MyProfile::backendTimestamp() { return ProfileSession::backendTimestamp(); }

void MyProfile::set_backendTimestamp(std::int64_t value) { ProfileSession::set_backendTimestamp(value); }

std::int64_t MyProfile::GetTimeStamp() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The time left is energyTime + rechargeDuration - server clock. For example, 1000000 + 600000 -
// 1450000 leaves 150000 ms. A negative result means the point is already due, which Update takes
// as the signal to refresh. Before the profile loads there is no record to count from, so a fixed
// positive value keeps the countdown from looking finished.
std::int32_t MyProfile::energyTimer() {
  if (!PlayerProfile::loaded) return 10000;
  const auto& energy = PlayerProfile::energyData;
  // A bad record (a time far off, a huge duration) must not wrap: the difference in 64 bits, clamped.
  const auto add = [](std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit to return.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<std::int64_t>::max()
                                                         : std::numeric_limits<std::int64_t>::min();
    return sum;
  };
  const std::int64_t due = add(energy.energyTime, energy.rechargeDuration);
  const std::int64_t left = add(due, -backendTimestamp());
  // Clamping comes before the narrowing cast. A wait of 30 days is 2592000000 ms, more than 32
  // bits can hold, and becomes 2147483647 instead of wrapping to a negative number that would look
  // due.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void MyProfile::OnEnable() {
  // Only the singleton's own instance installs the hook, so a second copy of the component cannot
  // take it over. The lambda looks the instance up when it runs instead of capturing this, so it
  // does not hold a pointer to an object that may be gone by then.
  if (Instance() == this) RunHooks::gameOverCall = [] {
    if (MyProfile* profile = Instance()) profile->GameOverCall();
  };
}

void MyProfile::OnDisable() {
  // The same test as in OnEnable: a duplicate being disabled must not clear the hook of the live
  // instance.
  if (Instance() == this) RunHooks::gameOverCall = nullptr;
}

void MyProfile::Update() {
  // Runs each frame, so the cheap exits come first. updatingEnergy holds back further requests
  // while one is outstanding, and full energy has no next point to wait for.
  if (!PlayerProfile::loaded || updatingEnergy || PlayerProfile::energyData.IsFull()) return;
  if (energyTimer() <= 0) UpdateEnergy();
}

void MyProfile::OnApplicationPause(bool paused) {
  // On return to the foreground the pull loop restarts and asks for the server time at once
  // instead of after a full interval.
  if (!paused) StartPullInfo(true);
}

void MyProfile::OnProfileLoaded() {
  // Until this is cleared, Update and UpdateEnergy both return early, so no energy request goes
  // out before the first profile load. The resend flag below stops a reload from sending the same
  // kept run a second time.
  updatingEnergy = false;
  if (HasPendingGameOver() && !resendingGameOver_) SendPendingGameOver().Forget();
}

void MyProfile::UpdateEnergy() {
  if (updatingEnergy) return;
  // Set before the call starts, so the next frame's Update cannot start another. RunUpdateEnergy
  // clears it on success and on failure; if it stayed set, energy would stop refreshing until the
  // next profile load.
  updatingEnergy = true;
  const engine::OwnerScope scope(life());
  RunUpdateEnergy().Forget();
}

engine::Task<void> MyProfile::RunUpdateEnergy() {
  try {
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::GetEnergyResponse>("getEnergy");
    // The energy record and the server clock are both renewed before the flag is cleared, because
    // energyTimer computes from the pair. A new record against an old clock would give a wrong
    // countdown.
    PlayerProfile::energyData.Update(reply.energyData);
    set_backendTimestamp(reply.time);
    updatingEnergy = false;
    RefreshTopBar(TopBarButtonType::Energy, false);
  } catch (const std::exception& e) {
    updatingEnergy = false;
    engine::Debug::LogWarning(std::string("MyProfile: the energy does not refresh: ") + e.what());
  }
}

// ---- the pull loop

void MyProfile::StartPullInfo(bool poolNow) {
  // The old loop is cancelled before its source is replaced, otherwise two loops would go on
  // polling side by side. PullInfo looks at the token only between rounds, so a cancelled loop can
  // still finish the request or the wait it is in.
  if (pullInfoCancelToken) pullInfoCancelToken->Cancel();
  pullInfoCancelToken.emplace();
  const engine::OwnerScope scope(life());
  PullInfo(pullInfoCancelToken->token(), poolNow).Forget();
}

engine::Task<void> MyProfile::PullInfo(engine::CancellationToken token, bool poolNow) {
  // pullFrequency is in seconds: 30 gives a wait of 30000 ms. It is read once per loop, so a
  // changed value takes effect at the next StartPullInfo.
  const int interval = static_cast<int>(TitleData::pullFrequency * 1000.f);
  if (!poolNow) co_await engine::Delay(interval);
  while (!token.IsCancellationRequested()) {
    try {
      const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::PulledInfo>("pullInfo");
      set_backendTimestamp(reply.playfabTime);
    } catch (const std::exception&) {
      // the clock runs on from its last setting
    }
    // Outside the try, so a failed call waits the full interval too and does not retry in a tight
    // loop.
    co_await engine::Delay(interval);
  }
}

// ---- the run

void MyProfile::EnterGame(bool loadGame) {
  // A local check that saves a request and offers energy straight away. The balance after the
  // start comes from the server's reply, not from a subtraction here.
  if (PlayerProfile::energyData.energy < Const::ENERGY_PLAY_COST) {
    ShowMenuPopup(PopupType::BuyEnergy);
    return;
  }
  const engine::OwnerScope scope(life());
  RunEnterGame(loadGame).Forget();
}

engine::Task<void> MyProfile::RunEnterGame(bool loadGame) {
  if (loadGame) Overlay(true);
  try {
    // A kept run goes first: the new run's start closes the one it belongs to.
    if (HasPendingGameOver() && !resendingGameOver_) co_await SendPendingGameOver();
    while (resendingGameOver_) co_await engine::Delay(100);
    // Reached only when no resend is in progress, whether it was started here or by
    // OnProfileLoaded. The energy in the reply is taken over even if the start is refused.
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::EnterGameResponse>("enterGame");
    PlayerProfile::energyData.Update(reply.energyData);
    RefreshTopBar(TopBarButtonType::Energy, true);
    if (reply.success) {
      GameProgress::Reset();
      if (RunHooks::hideStageBanners) RunHooks::hideStageBanners();
      // These values belong to this one run: RunGameOver needs them for the request hash and
      // refuses to send without them. Progress is reset just before, so nothing of the previous
      // run is reported under the new key.
      PlayerProfile::gameSecurity.emplace(reply.security);
      if (loadGame) {
        co_await engine::Delay(500);
        // Asked again after the half-second wait, since the application may have started to quit
        // meanwhile.
        if (Playing()) StartRun();
      }
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("MyProfile: the run does not start: ") + e.what());
  }
  if (loadGame) Overlay(false);
}

void MyProfile::StartRun() {
  // Looked up before the menu is hidden: without a stage manager the method returns with the menu
  // still on screen.
  StageManager* stages = StageManager::Instance();
  if (!stages) return;  // no game scene behind the menu
  if (UIMainMenu* menu = UIMainMenu::Instance()) menu->gameObject().SetActive(false);
  stages->OnStartGame(false);
}

void MyProfile::AddHash(BackendUtils::Arguments& args, const GameSecurity& security) {
  std::string s;
  // Only the values are hashed, not their names, so their order and text form matter. Values 7 and
  // true with key "k" and time 5 give "7Truek5", followed by the salt. Each round hashes the hex
  // text of the round before.
  for (const auto& [key, value] : args.items()) s += HashText(value);
  s += security.key;
  s += std::to_string(security.time);
  s += Const::securitySalt();
  for (int i = 0; i < security.iterations; ++i) s = Ferrovane::Utils::Utils::SHA512(s);
  // Written after the loop over the values, so the hash does not cover itself. KeepRun stores the
  // arguments without it, and a resend computes it afresh.
  args["hash"] = s;
}

bool MyProfile::HasPendingGameOver() { return engine::PlayerPrefs::HasKey(kPendingGameOverKey); }

void MyProfile::GameOverCall() {
  // The progress fields are filled in before RunGameOver turns them into the request. The xp is
  // the table's first entry: {120, 200} gives 120, and an empty table gives 0 with an error in the
  // log.
  const auto& xpTable = TitleData::xpPerChapter;
  if (xpTable.empty()) engine::Debug::LogError("MyProfile: the title data has no xpPerChapter; the run reports 0 xp");
  GameProgress::xp = xpTable.empty() ? 0 : xpTable.front();
  GameProgress::stage = ReportedStage();
  GameProgress::chapter = 0;
  // Stays true until RunGameOver ends; each of its exits sets it back to false.
  GameProgress::saving = true;
  const engine::OwnerScope scope(life());
  RunGameOver().Forget();
}

engine::Task<void> MyProfile::RunGameOver() {
  try {
    // Thrown into this method's own handler, so a run without security values is logged and
    // neither kept nor sent.
    if (!PlayerProfile::gameSecurity) throw std::runtime_error("no run was started");
    const BackendUtils::Arguments args = GameProgress::ToDictionary();
    // Kept until answered, so a call that fails does not lose the run's loot.
    KeepRun(args, *PlayerProfile::gameSecurity);
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::GameOverResponse>(
        GameOverRequest(args, *PlayerProfile::gameSecurity));
    // Any answer settles the run, a refusal included, so the kept copy goes. Only a call that
    // throws leaves it stored, for OnProfileLoaded or the next RunEnterGame to send.
    DropKeptRun();
    if (!IsRefusal(reply)) ApplyGameOver(reply);
    else engine::Debug::LogWarning("MyProfile: the run was refused: " + *reply.error);
  } catch (const engine::OperationCanceledException&) {
    GameProgress::saving = false;
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("MyProfile: the run's result is not sent yet: ") + e.what());
  }
  GameProgress::saving = false;
}

engine::Task<void> MyProfile::SendPendingGameOver() {
  const std::optional<KeptRun> kept = ReadKeptRun();
  if (!kept) co_return;
  // Raised before the first await here. While it is set, RunEnterGame waits and OnProfileLoaded
  // starts no second send. Every way out below clears it; left set, it would keep RunEnterGame
  // waiting forever.
  resendingGameOver_ = true;
  try {
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::GameOverResponse>(
        GameOverRequest(kept->args, kept->security));
    // Dropped before the reply is handled, so the profile reload below does not find the same run
    // and send it again.
    DropKeptRun();
    if (!IsRefusal(reply)) {
      // This reply has new totals to apply. The "no run is open" refusal below is an error
      // instead, so the credited totals are fetched by loading the profile again.
      ApplyGameOver(reply);
    } else if (*reply.error == kNoOpenRun) {
      // The run was closed by an earlier call that got no reply: it was credited.
      ReloadProfile();
    } else {
      engine::Debug::LogWarning("MyProfile: the kept run was refused: " + *reply.error);
    }
  } catch (const engine::OperationCanceledException&) {
    resendingGameOver_ = false;
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("MyProfile: the kept run is not sent yet: ") + e.what());
  }
  resendingGameOver_ = false;
}

void MyProfile::ReloadProfile() {
  const engine::OwnerScope scope(life());
  // Passes the current login count, so the load belongs to the present login and keeps its right
  // to retry.
  GetAllData(loginCount_).Forget();
}

// ---- crates, currencies, videos

void MyProfile::OpenCrate(std::string crateType, int openCount, bool isAd) {
  // Any type other than "silver" uses the golden prices and keys.
  const bool silver = crateType == "silver";
  const std::vector<int>& prices = silver ? TitleData::cratesData.silver.price : TitleData::cratesData.golden.price;
  // openCount is used as an index into the prices. With three prices, 7 becomes 2 and -1 becomes
  // 0; an empty list gives 0, which the check below catches before the list is read. The clamped
  // value is also the one sent to the server.
  openCount = std::clamp(openCount, 0, std::max(static_cast<int>(prices.size()) - 1, 0));
  bool usingkey = true;
  // A key is used before HC, and a video needs neither. The price matters only when both are
  // absent, so an empty price list stops just that case.
  if (!isAd && (silver ? PlayerProfile::silverKey : PlayerProfile::goldenKey) <= 0) {
    if (prices.empty()) {
      engine::Debug::LogError("MyProfile: the " + crateType + " crate has no HC price");
      return;
    }
    if (PlayerProfile::hc < prices[static_cast<std::size_t>(openCount)]) {
      ShowMenuPopup(PopupType::InsufficientHC);
      return;
    }
    usingkey = false;
  }
  if (UIPopupManagerMain* popups = UIPopupManagerMain::Instance()) {
    // The popup opens before the server answers. RunOpenCrate then finds it again and either gives
    // it the item or hides it.
    if (auto* popup = popups->ShowPopup<UIPopupCrateReward>(PopupType::CrateReward)) popup->Init(crateType, usingkey);
  }
  const engine::OwnerScope scope(life());
  RunOpenCrate(std::move(crateType), openCount, isAd).Forget();
}

engine::Task<void> MyProfile::RunOpenCrate(std::string crateType, int openCount, bool isAd) {
  UIPopupManagerMain* popups = UIPopupManagerMain::Instance();
  // Held through an engine reference and tested again after the call, because the popup may be
  // destroyed while the request is under way.
  engine::Ref<UIPopupCrateReward> popup(popups ? popups->GetPopup<UIPopupCrateReward>(PopupType::CrateReward) : nullptr);
  bool opened = false;
  try {
    BackendUtils::Arguments args = {{"crateType", crateType}, {"openCount", openCount}, {"isRewardedVideo", isAd}};
    const auto reply =
        co_await BackendUtils::ExecuteScript<Ferrovane::Json::ItemModifyResponse>("openCrate", std::move(args));
    if (reply.success) {
      PlayerProfile::UpdateItemData(reply.instanceId, reply.itemId, reply.itemClass, reply.rarity, reply.level);
      PlayerProfile::hc = reply.virtualCurrency.HC;
      PlayerProfile::goldenKey = reply.virtualCurrency.GK;
      PlayerProfile::silverKey = reply.virtualCurrency.SK;
      PlayerProfile::rewaredVideoData = PlayerProfile::RewardedVideoData(reply.rewardedVideoData);
      RefreshTopBar(TopBarButtonType::HC, true);
      // Comes after UpdateItemData, which stores the item that is looked up here by its instance
      // id.
      if (popup) popup->SetItem(PlayerProfile::GetItemData(reply.instanceId));
      if (UIScreenManager* screens = UIScreenManager::Instance()) {
        auto* store = screens->GetScreen<UIScreenStore>(ScreenType::Store);
        if (store && store->gameObject().activeInHierarchy()) store->UpdateCrates();
      }
      MyAnalytics::TrackCrateOpen(isAd ? "video" : "buy", crateType);
      if (isAd) MyAnalytics::TrackRewardedVideo("crate");
      if (AlertManager* alerts = AlertManager::Live()) alerts->Publish(AlertType::hasCrate);
      // With a single item in the inventory, the equip button checks its lock again, as this may
      // be the first item owned.
      if (PlayerProfile::items.size() == 1) {
        UIBottomBar* bar = UIBottomBar::Instance();
        if (UIBottomBarButton* equip = bar ? bar->GetButton(ScreenType::Equip) : nullptr) equip->UpdateLockedStatus();
      }
      opened = true;
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("MyProfile: the crate does not open: ") + e.what());
  }
  // A refused or failed opening would otherwise leave the popup waiting for an item that does not
  // come.
  if (!opened && popup) popup->gameObject().SetActive(false);
}

engine::Task<bool> MyProfile::ConvertHCtoSC(int missingAmount, bool animateGrant) {
  const Catalog* catalog = Catalog::Instance();
  // The cost in HC is worked out locally for the balance check alone; the request carries just the
  // SC amount wanted. Without a catalog or a cost the method returns false before any call.
  const std::optional<int> cost = catalog ? catalog->ConvertSCtoHC(missingAmount) : std::nullopt;
  if (!cost) co_return false;
  if (PlayerProfile::hc < *cost) {
    ShowMenuPopup(PopupType::InsufficientHC);
    co_return false;
  }
  Overlay(true);
  bool success = false;
  try {
    BackendUtils::Arguments args = {{"amount", missingAmount}};
    const auto reply =
        co_await BackendUtils::ExecuteScript<Ferrovane::Json::SimpleCurrencyResponse>("convertSCtoHC", std::move(args));
    PlayerProfile::sc = reply.virtualCurrency.SC;
    PlayerProfile::hc = reply.virtualCurrency.HC;
    RefreshTopBar(TopBarButtonType::HC, true);
    RefreshTopBar(TopBarButtonType::SC, animateGrant);
    success = reply.success;
  } catch (const engine::OperationCanceledException&) {
    // The rethrow skips the line at the end, so the overlay is hidden here as well; otherwise it
    // would stay over the screen.
    Overlay(false);
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("MyProfile: the SC purchase failed: ") + e.what());
  }
  Overlay(false);
  co_return success;
}

void MyProfile::OnRewardedVideo(std::string type) {
  const engine::OwnerScope scope(life());
  RunOnRewardedVideo(std::move(type)).Forget();
}

engine::Task<void> MyProfile::RunOnRewardedVideo(std::string type) {
  Overlay(true);
  try {
    BackendUtils::Arguments args = {{"type", type}};
    const auto reply =
        co_await BackendUtils::ExecuteScript<Ferrovane::Json::RewardedVideoReponse>("onRewaredVideo", std::move(args));
    PlayerProfile::rewaredVideoData = PlayerProfile::RewardedVideoData(reply.rewardedVideoData);
    // The video record above is renewed whatever the type and result. Energy is granted only for a
    // successful "energy" video.
    if (reply.success && type == "energy") {
      PlayerProfile::energyData.Update(reply.energyData);
      RefreshTopBar(TopBarButtonType::Energy, true);
      MyAnalytics::TrackRewardedVideo("energy");
    }
  } catch (const engine::OperationCanceledException&) {
    Overlay(false);
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("MyProfile: the video reward failed: ") + e.what());
  }
  Overlay(false);
}

void MyProfile::UpdateCurrencys(std::string) {
  const engine::OwnerScope scope(life());
  RunUpdateCurrencys().Forget();
}

engine::Task<void> MyProfile::RunUpdateCurrencys() {
  try {
    backend::CombinedInfoRequestParams info;
    // Only the currency balances are requested, so no other profile data is fetched or
    // overwritten.
    info.getUserVirtualCurrency = true;
    const auto reply = co_await BackendUtils::GetPlayerCombinedInfo(backend::GetPlayerCombinedInfoRequest(info));
    const auto& balances = reply.infoResultPayload.virtualCurrency;
    // A currency absent from the reply keeps its old value instead of dropping to zero. With {HC:
    // 80} and an old SC of 500, hc becomes 80 and sc stays 500.
    const auto balance = [&balances](const char* code, int old) {
      const auto it = balances.find(code);
      return it == balances.end() ? old : it->second;
    };
    PlayerProfile::hc = balance("HC", PlayerProfile::hc);
    PlayerProfile::sc = balance("SC", PlayerProfile::sc);
    RefreshTopBar(TopBarButtonType::HC, true);
    RefreshTopBar(TopBarButtonType::SC, true);
    // The balance has just been renewed, so the notice about too little HC is taken down. An open
    // revive popup gets its HC label reloaded for the same reason.
    if (UIPopupManagerMain* popups = UIPopupManagerMain::Instance()) popups->HidePopup(PopupType::InsufficientHC);
    if (UIPopupManagerGame* run = UIPopupManagerGame::Instance()) {
      UIPopup* revive = run->GetPopup<UIPopup>(PopupType::Revive);
      if (revive && revive->gameObject().activeInHierarchy()) {
        if (auto* label = revive->GetComponentInChildren<UIHC>(true)) label->Reload();
      }
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    if (ConnectionStatus* monitor = ConnectionStatus::Instance()) monitor->ShowDebugPopup(e.what());
  }
}

// ---- the profile itself

engine::Task<void> MyProfile::RemoveProfile() {
  try {
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::SimpleResponse>("resetProfile");
    // The server resets first. If it refuses, the method leaves before anything on the device is
    // wiped.
    if (!reply.success) co_return;
    StageManager::isTutorial = true;
    // Everything goes but a paid purchase that the backend has not validated yet.
    const bool keep = engine::PlayerPrefs::HasKey(kKeptOnReset);
    // Read before DeleteAll, which would erase it. It is written back only if the key existed,
    // since later checks may go by the key's presence and not its text. A kept finished run is
    // erased with the rest.
    const std::string pending = engine::PlayerPrefs::GetString(kKeptOnReset);
    engine::PlayerPrefs::DeleteAll();
    if (keep) engine::PlayerPrefs::SetString(kKeptOnReset, pending);
    engine::PlayerPrefs::Save();
    // Restarts last, once the wiped settings are saved, so the new start does not read the old
    // ones.
    if (ConnectionStatus* monitor = ConnectionStatus::Instance()) monitor->Restart();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("MyProfile: the profile reset failed: ") + e.what());
  }
}

void MyProfile::SetPlayerName(std::string s, std::string country) {
  const engine::OwnerScope scope(life());
  RunSetPlayerName(std::move(s), std::move(country)).Forget();
}

engine::Task<void> MyProfile::RunSetPlayerName(std::string s, std::string country) {
  try {
    // Name and country travel as one string: "Ana" and "DE" are sent as "AnaDE".
    BackendUtils::Arguments args = {{"name", s + country}};
    const auto reply =
        co_await BackendUtils::ExecuteScript<Ferrovane::Json::NameChangeRequest>("changePlayerName", std::move(args));
    if (!reply.success) co_return;
    // Cuts the last two characters, the country, from the name the server returns: "AnaDE" becomes
    // "Ana". A reply shorter than two characters gives an empty name, as the subtraction would
    // otherwise wrap around. This relies on the country code being exactly two characters long.
    PlayerProfile::name = reply.status.substr(0, reply.status.size() < 2 ? 0 : reply.status.size() - 2);
    PlayerProfile::country = country;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception&) {
    // the old name stays
  }
}
