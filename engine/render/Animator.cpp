/*
 * Plays a controller's states on a clock and calls methods at the moments their clips name; no
 * pose is computed here. UpdateAll drives each active animator through Advance, which for each
 * layer first tries transitions and then moves the time, firing the events passed on the way.
 * Parameter values and layer states are kept in arrays parallel to the controller's own lists, so
 * a changed controller revision means a Rebind before they are used. Event callbacks may do
 * anything, including Play or destroying the animator, so code after a callback rechecks its
 * footing.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystems.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// A frame that spans more loops of a clip than this fires the events of the first ones only.
constexpr int kMaxLoopsPerFrame = 64;

// One counter serves all animators and does not reset, so entering the same state again or
// rebinding also gives a layer a number it has not had.
std::uint64_t NextGeneration() {
  static std::uint64_t next = 0;
  return ++next;
}

const char* TypeName(Type type) {
  switch (type) {
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

// Accepts the bare state name or the layer-qualified one, such as "Base.Walk" for state Walk in
// layer Base.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  return Animator::StringToHash(stateName) == shortNameHash || Animator::StringToHash(stateName) == fullPathHash;
}

Animator::Animator() {
  RenderSystems::EnsureInstalled();
  RenderRegistry<Animator>::Add(this);
}

Animator::~Animator() { RenderRegistry<Animator>::Remove(this); }

int Animator::StringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  // The upper half of the range comes out negative, so a negative hash is an ordinary value and
  // not an error mark.
  return static_cast<int>(hash);
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller) {
  controller_ = std::move(controller);
  Rebind();
}

// Discards all progress: parameters return to their defaults and layers to their default state. A
// layer without states gets -1, which CurrentState turns into null.
void Animator::Rebind() {
  values_.clear();
  layers_.clear();
  if (!controller_) return;
  boundRevision_ = controller_->revision();
  // Pushed in the controller's order, because FindParameter's index is used directly on values_.
  for (const AnimatorControllerParameter& p : controller_->parameters())
    values_.push_back(Value{p.defaultFloat, p.defaultInt, p.type == Type::Bool && p.defaultBool});
  for (const AnimatorLayer& layer : controller_->layers()) {
    Layer runtime;
    runtime.state = layer.states.empty() ? -1 : layer.defaultState;
    runtime.generation = NextGeneration();
    layers_.push_back(runtime);
  }
}

void Animator::SyncController() {
  if (controller_ && controller_->revision() != boundRevision_) Rebind();
}

void Animator::WarnOnce(const std::string& message) const {
  // insert reports true only for a message not seen before, so a call repeated every frame logs
  // once.
  if (warned_.insert(message).second) Debug::LogWarning(message);
}

bool Animator::Ready(std::string_view what, std::string_view name) const {
  if (controller_) return true;
  WarnOnce("Animator on '" + gameObject().name() + "' has no controller; " + std::string(what) + " '" +
           std::string(name) + "' ignored");
  return false;
}

const Animator::Value* Animator::FindValue(std::string_view name, Type type, std::string_view what) const {
  if (!Ready(what, name)) return nullptr;
  const int index = controller_->FindParameter(name);
  // The getters are const and cannot rebind, so the controller may by now have more parameters
  // than values_ holds.
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) {
    WarnOnce("Animator on '" + gameObject().name() + "': parameter '" + std::string(name) + "' does not exist");
    return nullptr;
  }
  const Type actual = controller_->parameters()[static_cast<std::size_t>(index)].type;
  if (actual != type) {
    WarnOnce("Animator on '" + gameObject().name() + "': parameter '" + std::string(name) + "' is a " +
             TypeName(actual) + ", not a " + TypeName(type));
    return nullptr;
  }
  return &values_[static_cast<std::size_t>(index)];
}

// The setters' route: catch up with the controller first, so the write is not lost in a later
// Rebind, then share the const lookup. The cast is valid because this object is not const here.
Animator::Value* Animator::FindValue(std::string_view name, Type type, std::string_view what) {
  SyncController();
  return const_cast<Value*>(std::as_const(*this).FindValue(name, type, what));
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = FindValue(name, Type::Bool, "SetBool")) v->b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Value* v = FindValue(name, Type::Bool, "GetBool");
  return v && v->b;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = FindValue(name, Type::Float, "SetFloat")) v->f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Value* v = FindValue(name, Type::Float, "GetFloat");
  return v ? v->f : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = FindValue(name, Type::Int, "SetInteger")) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = FindValue(name, Type::Int, "GetInteger");
  return v ? v->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
  // A trigger lives in the bool slot and stays set until a transition that names it fires or
  // ResetTrigger clears it.
  if (Value* v = FindValue(name, Type::Trigger, "SetTrigger")) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = FindValue(name, Type::Trigger, "ResetTrigger")) v->b = false;
}

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers().size()) : 0; }

int Animator::parameterCount() const {
  return controller_ ? static_cast<int>(controller_->parameters().size()) : 0;
}

// Both indices must be valid; the callers have looked them up. Marking the layer fresh lets an
// event exactly at the start time fire, and the new generation tells a running FireEvents that its
// state is gone.
void Animator::Enter(int layer, int state, float normalizedTime) {
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  l.state = state;
  l.loops = 0;
  l.fresh = true;
  l.generation = NextGeneration();
  const float length = controller_->layers()[static_cast<std::size_t>(layer)]
                           .states[static_cast<std::size_t>(state)].clip.length;
  // NaN, infinity and negative values start at 0. On a 2 s clip 0.5 starts at 1 s; 1.5 starts at 3
  // s, which a looping clip wraps on its next advance.
  const float t = std::isfinite(normalizedTime) && normalizedTime > 0.f ? normalizedTime : 0.f;
  l.time = t * length;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // Checked here as well so that the warning shows the name instead of its hash.
  if (!Ready("Play", stateName)) return;
  SyncController();
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  if (!Ready("Play", std::to_string(stateNameHash))) return;
  SyncController();
  const auto& layers = controller_->layers();
  // A negative layer searches them in order and the first match wins. Playing the state already
  // running restarts it.
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? static_cast<int>(layers.size()) - 1 : layer;
  for (int i = first; i <= last && i < static_cast<int>(layers.size()); ++i) {
    const auto& states = layers[static_cast<std::size_t>(i)].states;
    for (std::size_t s = 0; s < states.size(); ++s) {
      if (StringToHash(states[s].name) != stateNameHash) continue;
      Enter(i, static_cast<int>(s), normalizedTime);
      return;
    }
  }
  WarnOnce("Animator on '" + gameObject().name() + "': no state with hash " + std::to_string(stateNameHash) +
           (layer < 0 ? std::string() : " in layer " + std::to_string(layer)) + " to play");
}

const AnimatorState* Animator::CurrentState(int layer) const {
  // Both lists are checked, since the controller can change its layers or states before the next
  // SyncController.
  if (!controller_ || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return nullptr;
  const auto& layers = controller_->layers();
  if (static_cast<std::size_t>(layer) >= layers.size()) return nullptr;
  const int state = layers_[static_cast<std::size_t>(layer)].state;
  const auto& states = layers[static_cast<std::size_t>(layer)].states;
  return state >= 0 && static_cast<std::size_t>(state) < states.size() ? &states[static_cast<std::size_t>(state)]
                                                                       : nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  const AnimatorState* state = CurrentState(layer);
  if (!state) return info;
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  const float length = state->clip.length;
  info.name = state->name;
  info.shortNameHash = StringToHash(state->name);
  info.fullPathHash = StringToHash(controller_->layers()[static_cast<std::size_t>(layer)].name + "." + state->name);
  info.length = length;
  info.loop = state->clip.loop;
  info.speed = state->speed;
  // Whole part loops, fraction progress: 2 loops and 0.5 s into a 2 s clip give 2.25. A clip that
  // does not loop keeps counting past 1. An empty clip has no fraction, so it reads 0 until its
  // first advance and 1 afterwards.
  info.normalizedTime = static_cast<float>(l.loops) + (length > 0.f ? l.time / length : (l.fresh ? 0.f : 1.f));
  return info;
}

bool Animator::HasState(int layer, int stateNameHash) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return false;
  const auto& states = controller_->layers()[static_cast<std::size_t>(layer)].states;
  return std::any_of(states.begin(), states.end(),
                     [&](const AnimatorState& s) { return StringToHash(s.name) == stateNameHash; });
}

// Conditions are joined by "and", so an empty list holds. An unknown parameter blocks the
// transition rather than being ignored.
bool Animator::Holds(const AnimatorTransition& transition, int layer) const {
  for (const AnimatorCondition& c : transition.conditions) {
    const int p = controller_->FindParameter(c.parameter);
    if (p < 0 || static_cast<std::size_t>(p) >= values_.size()) return false;
    const Value& v = values_[static_cast<std::size_t>(p)];
    const bool isInt = controller_->parameters()[static_cast<std::size_t>(p)].type == Type::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case Mode::If: ok = v.b; break;
      case Mode::IfNot: ok = !v.b; break;
      case Mode::Greater: ok = number > c.threshold; break;
      case Mode::Less: ok = number < c.threshold; break;
      // Equality looks at the integer slot only, with the threshold cut to a whole number: 2.7
      // compares as 2.
      case Mode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
      case Mode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  // Loops count in normalizedTime, so once an exit time of 0.75 is reached it stays reached in
  // later loops.
  return !transition.hasExitTime || GetCurrentAnimatorStateInfo(layer).normalizedTime >= transition.exitTime;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
  for (const AnimatorCondition& c : transition.conditions) {
    const int p = controller_->FindParameter(c.parameter);
    if (p >= 0 && controller_->parameters()[static_cast<std::size_t>(p)].type == Type::Trigger)
      values_[static_cast<std::size_t>(p)].b = false;
  }
}

// Fires at most one transition per call. Any-state transitions go first, and within a list the
// earlier one wins.
void Animator::RunTransitions(int layer) {
  const AnimatorLayer& source = controller_->layers()[static_cast<std::size_t>(layer)];
  const int current = layers_[static_cast<std::size_t>(layer)].state;
  auto tryFire = [&](const AnimatorTransition& t, bool anyState) {
    const int destination = controller_->FindState(layer, t.destination);
    // Without canTransitionToSelf, a lasting any-state condition would otherwise restart its own
    // destination on each update.
    if (destination < 0 || (anyState && destination == current && !t.canTransitionToSelf)) return false;
    if (!Holds(t, layer)) return false;
    // Only a transition that really fires uses up its triggers, so one set too early waits for a
    // state that listens to it.
    ConsumeTriggers(t);
    Enter(layer, destination, 0.f);
    return true;
  };
  for (const AnimatorTransition& t : source.anyStateTransitions)
    if (tryFire(t, true)) return;
  if (const AnimatorState* state = CurrentState(layer))
    for (const AnimatorTransition& t : state->transitions)
      if (tryFire(t, false)) return;
}

// Returns false only when a callback destroyed this animator; an event nobody received still
// counts as sent.
bool Animator::SendEvent(const AnimationEvent& event) {
  // Held as Refs because one receiver may destroy the next.
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : GetComponents<Behaviour>()) receivers.emplace_back(b);
  bool received = false;
  for (const Ref<Behaviour>& receiver : receivers) {
    // The call stands before the "or", so the later behaviours are called even after one has
    // answered.
    if (Behaviour* b = receiver.get()) received = b->CallMethod(event.functionName) || received;
    if (destroyed()) return false;
  }
  if (!received) {
    const std::string message = "AnimationEvent '" + event.functionName + "' on '" + gameObject().name() +
                                "' has no receiver (no behaviour registered that method)";
    if (warned_.insert(message).second) Debug::LogError(message);
  }
  return true;
}

// Fires events in (from, to], or [from, to] with inclusiveStart. Neighbouring windows share an
// edge, and leaving out the start keeps an event on it from firing twice. False tells the caller
// to stop touching the layer.
bool Animator::FireEvents(int layer, std::uint64_t generation, float from, float to, bool inclusiveStart) {
  const AnimatorState* state = CurrentState(layer);
  if (!state) return false;
  std::vector<AnimationEvent> due;  // copied: a callback may change the controller
  for (const AnimationEvent& e : state->clip.events)
    if ((inclusiveStart ? e.time >= from : e.time > from) && e.time <= to) due.push_back(e);
  for (const AnimationEvent& e : due) {
    if (!SendEvent(e)) return false;
    // A callback may have disabled the animator, rebound it or entered another state; the
    // remaining events belong to the old one.
    if (!isActiveAndEnabled() || static_cast<std::size_t>(layer) >= layers_.size() ||
        layers_[static_cast<std::size_t>(layer)].generation != generation)
      return false;
  }
  return true;
}

void Animator::AdvanceLayer(int layer, float step) {
  const AnimatorState* state = CurrentState(layer);
  if (!state) return;
  // GetFloat gives 0 for a missing parameter, which holds the state still.
  const float stateSpeed = state->speed * (state->speedParameter.empty() ? 1.f : GetFloat(state->speedParameter));
  const float delta = step * stateSpeed;
  // Written as a negation so that NaN stops here too.
  if (!(delta > 0.f)) return;
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  const std::uint64_t generation = l.generation;
  const float length = state->clip.length;
  bool inclusive = l.fresh;
  l.fresh = false;
  if (!state->clip.loop || length <= 0.f) {
    const float from = l.time;
    // Stored before the events fire: a callback sees the new time, and a Play it makes is not
    // overwritten afterwards.
    l.time = from + delta;
    if (length <= 0.f && !inclusive) return;  // an empty clip fires its events once
    FireEvents(layer, generation, from, l.time, inclusive);
    return;
  }
  float from = l.time;
  float left = delta;
  // With length 1, time 0.8 and delta 0.5, the first pass fires (0.8, 1] and counts a loop; 0.3 is
  // left, so the second fires [0, 0.3] and ends at 0.3. Events at 0 and at the full length both
  // fire.
  for (int loop = 0; loop <= kMaxLoopsPerFrame; ++loop) {
    const float to = from + left;
    if (to < length) {
      l.time = to;
      FireEvents(layer, generation, from, to, inclusive);
      return;
    }
    l.time = 0.f;  // the clip's end is the next loop's start
    ++l.loops;
    // After a false result the reference l may point into a rebuilt layers_, so nothing more is
    // written.
    if (!FireEvents(layer, generation, from, length, inclusive)) return;
    left = to - length;
    from = 0.f;
    inclusive = true;
  }
  const float rest = std::fmod(left, length);  // loops beyond the limit pass without events
  // With 3.25 s left of a 1 s clip, three loops are added and the time becomes 0.25.
  l.loops += static_cast<int>((left - rest) / length);
  l.time = rest;
}

void Animator::Advance(float dt) {
  SyncController();
  if (!controller_) return;
  // A negative speed counts as 0. A stopped animator does not test transitions either.
  const float step = dt * std::max(speed_, 0.f);
  if (!(step > 0.f)) return;
  // The size is read again each round because an event may have rebound the layers.
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    // Transitions come first, so a state entered now already advances in this same update.
    RunTransitions(i);
    AdvanceLayer(i, step);
    if (destroyed() || !isActiveAndEnabled() || !controller_) return;
  }
}

void Animator::UpdateAll() {
  // A snapshot of Refs, as callbacks may create or destroy animators during the walk; a destroyed
  // one then reads as null.
  for (const Ref<Animator>& ref : RenderRegistry<Animator>::Snapshot()) {
    Animator* animator = ref.get();
    if (!animator || !animator->isActiveAndEnabled()) continue;
    const bool unscaled = animator->updateMode_ == AnimatorUpdateMode::UnscaledTime;
    animator->Advance(unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
  }
}

void Animator::OnEnable() {
  if (!resetOnEnable_) return;
  resetOnEnable_ = false;
  Rebind();
}

void Animator::OnDisable() {
  // Only marks the reset, which OnEnable carries out, so the last state can still be read while
  // disabled.
  if (!keepState_) resetOnEnable_ = true;
}

}  // namespace engine
