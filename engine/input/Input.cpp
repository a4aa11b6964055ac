/*
 * Turns a stream of input events into state the game can poll for the length of a frame. Install
 * hooks Update into the engine's Input phase; each Update ages the touches, replays the events put
 * off last time ahead of the new ones from the source, then publishes the held, down and up key
 * sets. The getters read that one shared State. A key or finger makes at most one transition per
 * frame, so a tap that begins and ends between two frames still shows as down in one and up in the
 * next.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using KeySet = std::bitset<kKeyCodeCount>;

// The source and the installed flag outlive a reset; ClearFrameState wipes the rest.
struct State {
  InputSource* source = nullptr;
  bool installed = false;

  std::vector<Touch> touches;
  std::vector<InputEvent> deferred;  // transitions waiting for the next frame
  bool touchHeld = false;            // a finger was down at the end of the previous frame

  // Kept apart from `held`, so that a finger acting as the primary button never marks the real
  // button as pressed.
  KeySet rawHeld;  // from key and mouse events
  KeySet held, down, up;
  Vector2 mousePosition;
  std::set<std::string, std::less<>> unknownNames;  // already reported
};

State& state() {
  // Built on first use, so callers don't depend on the order in which static objects are
  // initialized.
  static State s;
  return s;
}

std::size_t Bit(KeyCode key) { return static_cast<std::size_t>(key); }

// Relies on the mouse buttons having consecutive key codes starting at Mouse0.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

bool ValidButton(int button) {
  if (button >= 0 && button < kMouseButtonCount) return true;
  Debug::LogError("Input: mouse button " + std::to_string(button) + " does not exist");
  return false;
}

bool Active(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// Applies the events of one frame. Keys and fingers that had a transition stay locked for the
// rest of the frame; their later events are deferred in order.
class FrameApplier {
 public:
  explicit FrameApplier(State& s) : s_(s) {}

  void Apply(const InputEvent& e) {
    switch (e.type) {
      case InputEvent::Type::KeyDown: KeyTransition(e, e.key, true); break;
      case InputEvent::Type::KeyUp: KeyTransition(e, e.key, false); break;
      case InputEvent::Type::MouseDown:
      case InputEvent::Type::MouseUp:
        // Checked before MouseKey, whose plain addition would turn a bad button number into some
        // other key code.
        if (!ValidButton(e.id)) return;
        KeyTransition(e, MouseKey(e.id), e.type == InputEvent::Type::MouseDown);
        break;
      case InputEvent::Type::MouseMove: s_.mousePosition = e.position; break;
      case InputEvent::Type::FingerDown: FingerDown(e); break;
      case InputEvent::Type::FingerMove: FingerMove(e); break;
      case InputEvent::Type::FingerUp: FingerEnd(e, TouchPhase::Ended); break;
      case InputEvent::Type::FingerCancel: FingerEnd(e, TouchPhase::Canceled); break;
    }
  }

  const KeySet& rawDown() const { return rawDown_; }
  const KeySet& rawUp() const { return rawUp_; }

 private:
  // For down, up, down of one key within a single frame, the first down applies and the other two
  // are deferred. The next frame applies the up and defers the last down again, which lands in the
  // third frame.
  void KeyTransition(const InputEvent& e, KeyCode key, bool pressed) {
    if (key == KeyCode::None) return;
    const std::size_t bit = Bit(key);
    if (lockedKeys_[bit]) {
      s_.deferred.push_back(e);
      return;
    }
    // Returns without locking the key, so a real change later in the same frame still gets
    // through.
    if (s_.rawHeld[bit] == pressed) return;  // a repeat, or a release of a key that is not held
    s_.rawHeld[bit] = pressed;
    (pressed ? rawDown_ : rawUp_)[bit] = true;
    lockedKeys_[bit] = true;
  }

  Touch* Find(int fingerId) {
    auto it = std::find_if(s_.touches.begin(), s_.touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == s_.touches.end() ? nullptr : &*it;
  }

  // True means the event was queued for the next frame and the caller must stop. Moves are put off
  // as well, so a touch that has just begun or ended keeps that phase for the whole frame.
  bool Defer(const InputEvent& e) {
    if (!lockedFingers_.contains(e.id)) return false;
    s_.deferred.push_back(e);
    return true;
  }

  void FingerDown(const InputEvent& e) {
    // A finger that lifts and lands again in one frame stops here: its ended touch is still in the
    // list, and Update removes it before the landing is replayed.
    if (Defer(e)) return;
    if (Find(e.id)) {
      Debug::LogWarning("Input: finger " + std::to_string(e.id) + " went down twice; taken as a move");
      FingerMove(e);
      return;
    }
    s_.touches.push_back(Touch{e.id, e.position, Vector2::zero(), TouchPhase::Began});
    lockedFingers_.insert(e.id);
  }

  void FingerMove(const InputEvent& e) {
    if (Defer(e)) return;
    Touch* t = Find(e.id);
    if (!t) {
      Debug::LogWarning("Input: finger " + std::to_string(e.id) + " moved without going down; ignored");
      return;
    }
    // Steps add up over the frame: moves from 10 to 13 to 18 leave a delta of 8. Moves don't lock
    // the finger, so a lift can still follow in the same frame.
    const Vector2 step = e.position - t->position;
    t->position = e.position;
    t->deltaPosition += step;
    if (t->deltaPosition.x != 0.f || t->deltaPosition.y != 0.f) t->phase = TouchPhase::Moved;
  }

  void FingerEnd(const InputEvent& e, TouchPhase phase) {
    if (Defer(e)) return;
    Touch* t = Find(e.id);
    if (!t) {
      Debug::LogWarning("Input: finger " + std::to_string(e.id) + " lifted without going down; ignored");
      return;
    }
    // The touch stays listed with its last step and position, so the game can see the Ended or
    // Canceled phase until the next Update.
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    t->phase = phase;
    lockedFingers_.insert(e.id);
  }

  State& s_;
  // The locks last as long as this object, which Update makes anew for each frame.
  KeySet lockedKeys_, rawDown_, rawUp_;
  std::set<int> lockedFingers_;
};

struct NamedButton {
  std::string_view name;
  std::array<KeyCode, 2> keys;
};

// KeyCode::None fills the second slot of buttons with a single key, and ButtonIn skips it.
constexpr std::array<NamedButton, 6> kButtons{{
    {"Fire1", {KeyCode::Mouse0, KeyCode::LeftControl}},
    {"Fire2", {KeyCode::Mouse1, KeyCode::LeftAlt}},
    {"Fire3", {KeyCode::Mouse2, KeyCode::LeftShift}},
    {"Jump", {KeyCode::Space, KeyCode::None}},
    {"Submit", {KeyCode::Return, KeyCode::KeypadEnter}},
    {"Cancel", {KeyCode::Escape, KeyCode::None}},
}};

void ReportUnknown(std::string_view kind, std::string_view name) {
  State& s = state();
  // Each name is reported once until a reset, so polling a misspelled name every frame doesn't
  // flood the log. Buttons and axes share the set.
  if (s.unknownNames.contains(name)) return;
  s.unknownNames.emplace(name);
  Debug::LogError("Input: " + std::string(kind) + " '" + std::string(name) + "' is not defined");
}

// Whether any key of the named button is set in `keys`.
bool ButtonIn(std::string_view name, const KeySet& keys) {
  for (const NamedButton& b : kButtons) {
    if (b.name != name) continue;
    return std::any_of(b.keys.begin(), b.keys.end(), [&](KeyCode k) { return k != KeyCode::None && keys[Bit(k)]; });
  }
  ReportUnknown("button", name);
  return false;
}

void ClearFrameState() {
  State& s = state();
  s.touches.clear();
  s.deferred.clear();
  s.touchHeld = false;
  s.rawHeld.reset();
  s.held.reset();
  s.down.reset();
  s.up.reset();
  s.mousePosition = Vector2::zero();
  s.unknownNames.clear();
}

}  // namespace

void Input::Install() {
  State& s = state();
  // Many entry points call Install; the flag limits registration to the first call.
  if (s.installed) return;
  s.installed = true;
  Engine::AddSystem(FramePhase::Input, &Input::Update, 0);
  Engine::AddResetHook(&ClearFrameState);
}

// Holds a plain pointer without taking ownership, so the source must stay alive while it is set.
// With null, Update still runs but polls nothing new.
void Input::SetSource(InputSource* source) {
  Install();
  state().source = source;
}

InputSource* Input::source() { return state().source; }

void Input::Update() {
  Install();
  State& s = state();
  // Touches that ended last frame have been visible for that frame and go now, before new events,
  // which frees their finger ids for reuse.
  std::erase_if(s.touches, [](const Touch& t) { return !Active(t); });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }

  // Deferred events are older, so they come first. Moving them into a local list lets the applier
  // push to s.deferred while this one is being walked.
  std::vector<InputEvent> events = std::move(s.deferred);
  s.deferred.clear();
  if (s.source) s.source->Poll(events);
  FrameApplier applier(s);
  for (const InputEvent& e : events) applier.Apply(e);

  // The fingers drive the primary mouse button.
  const bool touchHeld = std::any_of(s.touches.begin(), s.touches.end(), Active);
  const std::size_t primary = Bit(KeyCode::Mouse0);
  s.held = s.rawHeld;
  s.down = applier.rawDown();
  s.up = applier.rawUp();
  if (touchHeld) s.held[primary] = true;
  // Only the change between no finger and some finger makes an edge: two fingers that overlap in
  // time give one press, at the first landing, and one release, at the last lift.
  if (touchHeld && !s.touchHeld) s.down[primary] = true;
  if (!touchHeld && s.touchHeld) s.up[primary] = true;
  s.touchHeld = touchHeld;
  // The oldest listed touch overrides mouse moves of the same frame. A finger lifted in this frame
  // still counts, so the release is reported where it happened.
  if (!s.touches.empty()) s.mousePosition = s.touches.front().position;
}

int Input::touchCount() {
  Install();
  return static_cast<int>(state().touches.size());
}

Touch Input::GetTouch(int index) {
  const auto& list = touches();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Debug::LogError("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                    std::to_string(list.size()) + " touches)");
    return Touch{};
  }
  return list[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
  Install();
  return state().touches;
}

bool Input::GetKey(KeyCode key) { return state().held[Bit(key)]; }
bool Input::GetKeyDown(KeyCode key) { return state().down[Bit(key)]; }
bool Input::GetKeyUp(KeyCode key) { return state().up[Bit(key)]; }
bool Input::anyKey() { return state().held.any(); }
bool Input::anyKeyDown() { return state().down.any(); }

// ValidButton comes first, so a bad number logs an error and gives false without a key lookup.
bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && GetKeyUp(MouseKey(button)); }

Vector3 Input::mousePosition() {
  const Vector2 p = state().mousePosition;
  return {p.x, p.y, 0.f};
}

bool Input::GetButton(std::string_view name) { return ButtonIn(name, state().held); }
bool Input::GetButtonDown(std::string_view name) { return ButtonIn(name, state().down); }
bool Input::GetButtonUp(std::string_view name) { return ButtonIn(name, state().up); }

// Opposite directions cancel: A and D together give 0, while D with the right arrow still gives 1.
// An unknown axis is reported and gives 0.
float Input::GetAxisRaw(std::string_view name) {
  const auto pressed = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
  float positive = 0.f, negative = 0.f;
  if (name == "Horizontal") {
    positive = pressed(KeyCode::RightArrow, KeyCode::D) ? 1.f : 0.f;
    negative = pressed(KeyCode::LeftArrow, KeyCode::A) ? 1.f : 0.f;
  } else if (name == "Vertical") {
    positive = pressed(KeyCode::UpArrow, KeyCode::W) ? 1.f : 0.f;
    negative = pressed(KeyCode::DownArrow, KeyCode::S) ? 1.f : 0.f;
  } else {
    ReportUnknown("axis", name);
  }
  return positive - negative;
}

}  // namespace engine
