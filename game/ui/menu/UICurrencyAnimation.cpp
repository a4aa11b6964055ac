/*
 * Plays the coin animations for the top bar's counters. Show sends a fall straight to ShowInternal
 * or drops it, while a rise first goes through a routine that waits for popups to close.
 * ShowInternal finds or builds the animation for that currency and direction and starts it. From
 * then on Update steps the running ones each frame until they stop themselves. Built animations
 * and their coins are kept and reused, so stopping only hides them.
 */
#include "game/ui/menu/UICurrencyAnimation.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineWaits.h"
#include "engine/ui/Image.h"
#include "game/data/AssetManager.h"
#include "game/foundation/utils/Utils.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

// Without a popup manager nothing counts as open, so rises are not held back.
bool MenuPopupOpen() {
  const UIPopupManagerMain* popups = UIPopupManagerMain::Instance();
  return popups && popups->IsShowing();
}

void SetShown(engine::RectTransform* rt, bool shown) {
  if (rt && rt->gameObject().activeSelf() != shown) rt->gameObject().SetActive(shown);
}

}  // namespace

// --- rise ---

UICurrencyAnimation::AddAnimation::AddAnimation(TopBarButtonType currency,
                                                std::array<engine::Ref<engine::RectTransform>, kCoins> coins,
                                                float lerp, float show, float radius)
    : AnimationBase(AnimationType::add, currency), items(std::move(coins)), lerpTime(lerp), showTime(show),
      spawnRadius(radius) {}

// Calling this during a run restarts it: the coins scatter again and the earlier callback is
// replaced without being called.
void UICurrencyAnimation::AddAnimation::Show(engine::Vector3 to, std::function<void()> done, int) {
  target = to;
  callback = std::move(done);
  for (const auto& coin : items) {
    if (!coin) continue;
    // The spot is relative to the coin's anchor under the manager's transform, not to the target,
    // which is a world position.
    const engine::Vector2 spot = engine::Random::insideUnitCircle() * spawnRadius;
    coin->set_anchoredPosition3D({spot.x, spot.y, 0.f});
    SetShown(coin.get(), true);
  }
  flying_ = false;
  time_ = 0.f;
  running = true;
}

// Two phases share one clock: the coins first sink slowly for showTime, then fly for lerpTime.
// With the defaults of 1 and 2 seconds, they sink about 10 units and the callback comes after
// about 3 seconds.
void UICurrencyAnimation::AddAnimation::Step(float dt) {
  if (!flying_) {
    if (time_ < showTime) {
      time_ += dt;
      for (const auto& coin : items)
        if (coin) coin->set_anchoredPosition(coin->anchoredPosition() - engine::Vector2(0.f, kSinkSpeed * dt));
      return;
    }
    // Start points are taken after the sinking, in world space like the target, so the flight
    // begins where each coin is seen. The zero for a missing coin is never used, as the flight
    // skips it.
    for (int i = 0; i < kCoins; ++i) from_[i] = items[i] ? items[i]->position() : engine::Vector3{};
    time_ = 0.f;
    flying_ = true;
  }
  if (time_ < lerpTime) {
    time_ += dt;
    // Clamped so that a long frame cannot carry the coins past the target: at 2.1 of 2 seconds t
    // is 1. The run ends on the following step, so the coins are placed on the target first.
    const float t = lerpTime > 0.f ? std::min(time_ / lerpTime, 1.f) : 1.f;
    for (int i = 0; i < kCoins; ++i)
      if (items[i]) items[i]->set_position(engine::Vector3::Lerp(from_[i], target, t));
    return;
  }
  // Moved out first because Stop clears the callback. It is called last so that a Show made from
  // inside it is not undone by Stop.
  auto done = std::move(callback);
  Stop();
  if (done) done();
}

// Ending early drops the callback without calling it.
void UICurrencyAnimation::AddAnimation::Stop() {
  for (const auto& coin : items) SetShown(coin.get(), false);
  callback = nullptr;
  running = false;
}

// --- fall ---

UICurrencyAnimation::SubstractAnimation::SubstractAnimation(TopBarButtonType currency,
                                                            engine::Ref<engine::RectTransform> image, float lerp)
    : AnimationBase(AnimationType::substract, currency), item(std::move(image)), lerpTime(lerp) {
  if (item) text = item->gameObject().GetComponentInChildren<engine::Text>(true);
}

// The callback is ignored. The amount is formatted as given and no sign is added here, so the
// caller must pass a negative number to show a minus.
void UICurrencyAnimation::SubstractAnimation::Show(engine::Vector3 target, std::function<void()>, int amount) {
  if (!item) return;
  item->set_position(target);
  SetShown(item.get(), true);
  if (text) text->set_text(Ferrovane::Utils::Utils::GetFormattedNumber(amount));
  dropped_ = false;
  time_ = 0.f;
  running = true;
}

void UICurrencyAnimation::SubstractAnimation::Step(float dt) {
  if (!item) return Stop();
  if (!dropped_) {
    // One jump clears the icon before the steady fall. With lerpTime 2 the label travels about 20
    // + 50 * 2 = 120 units.
    item->set_anchoredPosition(item->anchoredPosition() - engine::Vector2(0.f, kFirstDrop));
    dropped_ = true;
  }
  if (time_ < lerpTime) {
    time_ += dt;
    item->set_anchoredPosition(item->anchoredPosition() - engine::Vector2(0.f, kFallSpeed * dt));
    return;
  }
  Stop();
}

void UICurrencyAnimation::SubstractAnimation::Stop() {
  SetShown(item.get(), false);
  running = false;
}

// --- manager ---

void UICurrencyAnimation::Awake() { instance_ = this; }

void UICurrencyAnimation::OnDestroy() {
  // A newer instance may have taken the slot in its own Awake, and must not be cleared by the old
  // one.
  if (instance_.get() == this) instance_ = nullptr;
}

void UICurrencyAnimation::Update() {
  for (const auto& animation : animations) animation->Animate();
}

void UICurrencyAnimation::OnDisable() {
  for (const auto& animation : animations) animation->Stop();
  waitingRoutines.clear();
}

void UICurrencyAnimation::Show(TopBarButtonType currencyType, AnimationType animType, engine::Vector3 target,
                               std::function<void()> callback, int amount) {
  // On an inactive object the request is dropped, and its callback is never called.
  if (!gameObject().activeInHierarchy()) return;
  if (animType == AnimationType::substract) {
    // A fall is never queued, so it is lost while a popup is open.
    if (!MenuPopupOpen()) ShowInternal(currencyType, animType, target, nullptr, amount);
    return;
  }
  // One waiting rise per currency: a newer request stops the older one, whose callback is then
  // lost. Other currencies keep waiting on their own.
  if (auto it = waitingRoutines.find(currencyType); it != waitingRoutines.end()) it->second.Stop();
  waitingRoutines[currencyType] = StartRoutine(WaitForNoPopup(currencyType, target, std::move(callback)));
}

engine::Routine UICurrencyAnimation::WaitForNoPopup(TopBarButtonType currencyType, engine::Vector3 target,
                                                    std::function<void()> callback) {
  while (MenuPopupOpen()) co_await engine::WaitForSecondsRealtime{kWaitPeriod};
  // The amount is 0 because a rise shows no number.
  ShowInternal(currencyType, AnimationType::add, target, std::move(callback), 0);
}

// Ends both directions of the currency and also its waiting rise, which would otherwise start
// later.
void UICurrencyAnimation::Stop(TopBarButtonType type) {
  for (const auto& animation : animations)
    if (animation->currencyType == type) animation->Stop();
  if (auto it = waitingRoutines.find(type); it != waitingRoutines.end()) {
    it->second.Stop();
    waitingRoutines.erase(it);
  }
}

void UICurrencyAnimation::StopAll() {
  for (const auto& animation : animations) animation->Stop();
  for (auto& [type, routine] : waitingRoutines) routine.Stop();
  waitingRoutines.clear();
}

// Builds a hidden coin under this object in the currency's icon and colour. Without the asset
// tables, or for Level, it keeps the template's look. The result is null if no coin could be made.
engine::RectTransform* UICurrencyAnimation::MakeCoin(TopBarButtonType currency, bool withText) {
  engine::GameObject* coin = engine::Instantiate(coinTemplate, &transform());
  if (!coin) return nullptr;
  AssetManager* assets = AssetManager::Instance();
  const SpritesData* sprites = assets ? assets->sprites.get() : nullptr;
  const ColorsData* colors = assets ? assets->colors.get() : nullptr;
  if (auto* image = coin->GetComponent<engine::Image>(); image && sprites && colors) {
    switch (currency) {
      case TopBarButtonType::Energy:
        image->set_sprite(SpriteLibrary::Get(sprites->energyIcon));
        image->set_color(colors->iconEnergy);
        break;
      case TopBarButtonType::SC:
        image->set_sprite(SpriteLibrary::Get(sprites->scIcon));
        image->set_color(colors->iconSC);
        break;
      case TopBarButtonType::HC:
        image->set_sprite(SpriteLibrary::Get(sprites->hcIcon));
        image->set_color(colors->iconHC);
        break;
      case TopBarButtonType::Level:
        break;
    }
  }
  if (auto* label = coin->GetComponentInChildren<engine::Text>(true)) label->gameObject().SetActive(withText);
  coin->SetActive(false);
  return coin->GetComponent<engine::RectTransform>();
}

void UICurrencyAnimation::ShowInternal(TopBarButtonType currencyType, AnimationType animType, engine::Vector3 target,
                                       std::function<void()> callback, int amount) {
  AnimationBase* animation = nullptr;
  // Animations are matched by currency and direction together, so a rise and a fall of the same
  // currency can run side by side.
  for (const auto& listed : animations)
    if (listed->currencyType == currencyType && listed->animType == animType) animation = listed.get();
  if (!animation) {
    if (!coinTemplate) {
      engine::Debug::LogError("UICurrencyAnimation: no coin template");
      return;
    }
    if (animType == AnimationType::add) {
      std::array<engine::Ref<engine::RectTransform>, AddAnimation::kCoins> coins;
      for (auto& coin : coins) coin = MakeCoin(currencyType, false);
      // The times and the radius are copied here, so later changes to the manager's fields do not
      // reach an animation already built.
      animations.push_back(std::make_unique<AddAnimation>(currencyType, coins, lerpTime, showTime, spawnRadius));
    } else {
      animations.push_back(
          std::make_unique<SubstractAnimation>(currencyType, MakeCoin(currencyType, true), lerpTime));
    }
    animation = animations.back().get();
  }
  animation->Show(target, std::move(callback), amount);
}
