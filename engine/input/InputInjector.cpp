/*
 * Records synthetic finger, key and mouse events in call order and hands them over in one batch
 * when polled. Construction installs the object as Input's source and remembers the one before it;
 * destruction puts that one back.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/Input.h"

namespace engine {

using Type = InputEvent::Type;

InputInjector::InputInjector() : previous_(Input::source()) { Input::SetSource(this); }

InputInjector::~InputInjector() {
  // Only the source still installed gives way. If another was set in the meantime it stays, so
  // nested injectors must be destroyed in reverse order of construction.
  if (Input::source() == this) Input::SetSource(previous_);
}

void InputInjector::Press(Vector2 position, int fingerId) { Queue(InputEvent::Pointer(Type::FingerDown, fingerId, position)); }
void InputInjector::Move(Vector2 position, int fingerId) { Queue(InputEvent::Pointer(Type::FingerMove, fingerId, position)); }
void InputInjector::Release(Vector2 position, int fingerId) { Queue(InputEvent::Pointer(Type::FingerUp, fingerId, position)); }
void InputInjector::Cancel(Vector2 position, int fingerId) { Queue(InputEvent::Pointer(Type::FingerCancel, fingerId, position)); }

void InputInjector::KeyDown(KeyCode key) { Queue(InputEvent::Key(Type::KeyDown, key)); }
void InputInjector::KeyUp(KeyCode key) { Queue(InputEvent::Key(Type::KeyUp, key)); }
void InputInjector::PressKey(KeyCode key) {
  KeyDown(key);
  KeyUp(key);
}

void InputInjector::MouseDown(int button) { Queue(InputEvent::Pointer(Type::MouseDown, button, {})); }
void InputInjector::MouseUp(int button) { Queue(InputEvent::Pointer(Type::MouseUp, button, {})); }
void InputInjector::MoveMouse(Vector2 position) { Queue(InputEvent::Pointer(Type::MouseMove, 0, position)); }

void InputInjector::Poll(std::vector<InputEvent>& events) {
  // Appends, since the caller's vector may already hold events. Clearing afterwards keeps an event
  // from being delivered twice.
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();
}

}  // namespace engine
