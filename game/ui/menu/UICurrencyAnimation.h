/*
 * Declares the money animations and the manager that owns them. The base class holds the running
 * flag and the frame entry point; its two subclasses supply the motion through Show, Step and
 * Stop. The manager keeps one list of animations and one map of waiting rises, and callers use
 * only its Show and Stop methods.
 */
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/TopBarButtonType.h"

// The top bar's money animations, on real time: a rise makes eight coins appear around this
// object, hover, then fly into the counter's icon; a fall drops a minus amount from the icon.
// Rises wait until no menu popup is open; falls while one is open are dropped.
class UICurrencyAnimation : public engine::Behaviour {
 public:
  // A rise is add, a fall is substract.
  enum class AnimationType { add = 0, substract = 1 };

  // One animation of a currency; Animate advances it by one frame.
  class AnimationBase {
   public:
    AnimationBase(AnimationType type, TopBarButtonType currency) : animType(type), currencyType(currency) {}
    virtual ~AnimationBase() = default;
    // Starts or restarts the run. A rise uses the callback and ignores the amount; a fall does the
    // reverse.
    virtual void Show(engine::Vector3 target, std::function<void()> callback, int amount) = 0;
    virtual void Stop() = 0;
    void Animate() {
      if (running) Step(engine::Time::unscaledDeltaTime);
    }

    AnimationType animType;
    TopBarButtonType currencyType;
    // Set by Show and cleared by Stop; while it is false Animate does nothing.
    bool running = false;  // the routine

   protected:
    // Moves the run on by dt seconds. An implementation must call Stop itself at the end, since
    // nothing else times the run.
    virtual void Step(float dt) = 0;
  };

  class AddAnimation : public AnimationBase {
   public:
    static constexpr int kCoins = 8;
    // Units per second during the hover.
    static constexpr float kSinkSpeed = 10.f;

    AddAnimation(TopBarButtonType currency, std::array<engine::Ref<engine::RectTransform>, kCoins> coins,
                 float lerp, float show, float radius);
    void Show(engine::Vector3 target, std::function<void()> callback, int amount) override;
    void Stop() override;

    std::array<engine::Ref<engine::RectTransform>, kCoins> items;
    // World position the coins fly to, fixed when the run starts.
    engine::Vector3 target;
    float lerpTime, showTime, spawnRadius;
    std::function<void()> callback;

   protected:
    void Step(float dt) override;

   private:
    bool flying_ = false;
    // Seconds in the current phase; reset to 0 when the flight begins.
    float time_ = 0.f;
    // World position of each coin at the start of the flight, by the same index as items.
    std::array<engine::Vector3, kCoins> from_{};
  };

  class SubstractAnimation : public AnimationBase {
   public:
    // Units dropped at once on the first step.
    static constexpr float kFirstDrop = 20.f;
    static constexpr float kFallSpeed = 50.f;

    SubstractAnimation(TopBarButtonType currency, engine::Ref<engine::RectTransform> image, float lerp);
    void Show(engine::Vector3 target, std::function<void()> callback, int amount) override;
    void Stop() override;

    engine::Ref<engine::RectTransform> item;
    engine::Ref<engine::Text> text;
    float lerpTime;

   protected:
    void Step(float dt) override;

   private:
    // Whether the first drop of this run has been made.
    bool dropped_ = false;
    float time_ = 0.f;
  };

  static UICurrencyAnimation* Instance() { return instance_.get(); }
  // Seconds between two checks for an open popup.
  static constexpr float kWaitPeriod = 0.2f;

  float spawnRadius = 100.f;
  float lerpTime = 2.f;
  float showTime = 1.f;
  // Grows on first use of each currency and direction. Held by pointer, so an animation's address
  // stays the same as the list grows.
  std::vector<std::unique_ptr<AnimationBase>> animations;
  // The last wait started for each currency; an entry can outlast its routine, as finishing does
  // not erase it.
  std::map<TopBarButtonType, engine::Coroutine> waitingRoutines;
  // Not owned. While it is null a new animation cannot be built, and an error is logged instead.
  const engine::Template* coinTemplate = nullptr;  // an image with a label child

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Show(TopBarButtonType currencyType, AnimationType animType, engine::Vector3 target, std::function<void()> callback,
            int amount);
  void Stop(TopBarButtonType type);
  void StopAll();

 private:
  void ShowInternal(TopBarButtonType currencyType, AnimationType animType, engine::Vector3 target,
                    std::function<void()> callback, int amount);
  engine::Routine WaitForNoPopup(TopBarButtonType currencyType, engine::Vector3 target, std::function<void()> callback);
  engine::RectTransform* MakeCoin(TopBarButtonType currency, bool withText);

  static inline engine::Ref<UICurrencyAnimation> instance_;
};
