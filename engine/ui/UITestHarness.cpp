/*
 * Plays input into the engine and reads the UI back by path. Click checks that the object can be
 * touched, then hands its centre to Tap; Tap and Drag queue input through the injector and step
 * the engine after each change, so a call returns with its frames already run. The queries step
 * nothing, though TopmostAt brings the canvases up to date first.
 */
#include "engine/ui/UITestHarness.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

UITestHarness::UITestHarness(float frameSeconds) : frameSeconds_(frameSeconds) {}

GameObject* UITestHarness::Find(std::string_view path) {
  GameObject* go = UIHierarchy::Find(path);
  if (!go) Debug::LogError("UI test: no object at '" + std::string(path) + "'");
  return go;
}

GameObject* UITestHarness::Find(const Transform& root, std::string_view path) {
  GameObject* go = UIHierarchy::FindUnder(root, path);
  if (!go) Debug::LogError("UI test: no object at '" + std::string(path) + "' under '" + root.name() + "'");
  return go;
}

Vector2 UITestHarness::ScreenCentre(const GameObject& object) {
  const auto* rect = dynamic_cast<const RectTransform*>(&object.transform());
  // A plain Transform has no rectangle, so its position stands in for the centre.
  if (!rect) return object.transform().position().xy();
  const auto corners = rect->GetWorldCorners();
  // The midpoint of a diagonal stays the centre when the rectangle is rotated. World x and y are
  // used as screen pixels, without a camera projection.
  return ((corners[0] + corners[2]) * 0.5f).xy();
}

GameObject* UITestHarness::TopmostAt(Vector2 screenPoint) {
  // The raycast runs outside a frame step, so pending canvas changes must be applied first or it
  // would test old geometry.
  CanvasUpdate::PerformUpdate();
  const auto hits = EventSystem::RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

void UITestHarness::EnsureEventSystem() {
  if (EventSystem::current()) return;
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

bool UITestHarness::Click(std::string_view path) {
  GameObject* go = Find(path);
  return go && Click(*go);
}

bool UITestHarness::Click(const GameObject& object) {
  if (!object.activeInHierarchy()) {
    Debug::LogError("UI test: '" + UIHierarchy::PathOf(object) + "' is not shown; not clicked");
    return false;
  }
  CanvasUpdate::PerformUpdate();
  // Its centre must be a raycast target of it or of its children (shown: no disabled canvas
  // above it, not clipped by a mask, not in a group that lets touches through).
  const Vector2 centre = ScreenCentre(object);
  const auto hits = EventSystem::RaycastAll(centre);
  // Searches the whole hit list, not just its front, so an object covered by another still counts
  // as reachable.
  const bool reachable = std::any_of(hits.begin(), hits.end(), [&](const RaycastResult& hit) {
    const GameObject* target = hit.gameObject.get();
    return target && target->transform().IsChildOf(object.transform());
  });
  if (!reachable) {
    Debug::LogError("UI test: '" + UIHierarchy::PathOf(object) + "' cannot be touched at its centre; not clicked");
    return false;
  }
  Tap(centre);
  return true;
}

void UITestHarness::Tap(Vector2 screenPoint) {
  EnsureEventSystem();
  // Press and release each get their own frame; with a single step after both, the engine would
  // never run a frame with the pointer held.
  input_.Press(screenPoint);
  Step();
  input_.Release(screenPoint);
  Step();
}

void UITestHarness::Drag(Vector2 from, Vector2 to, int steps) {
  EnsureEventSystem();
  // At least one move, so the pointer reaches `to` before the release, and no division by zero
  // below.
  steps = std::max(steps, 1);
  input_.Press(from);
  Step();
  // Starts at 1 because the press already covered `from`. Five steps move to 0.2, 0.4, 0.6, 0.8
  // and 1 of the way, seven frames in all with press and release.
  for (int i = 1; i <= steps; ++i) {
    input_.Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  input_.Release(to);
  Step();
}

void UITestHarness::PressBackKey() {
  input_.PressKey(KeyCode::Escape);
  Step(2);
}

void UITestHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) Engine::Step(frameSeconds_);
}

// An empty label and a failed lookup both give ""; the logged error tells them apart.
std::string UITestHarness::TextOf(std::string_view path) {
  GameObject* go = Find(path);
  if (!go) return {};
  const Text* label = go->GetComponentInChildren<Text>(true);
  if (!label) {
    Debug::LogError("UI test: no label at or under '" + std::string(path) + "'");
    return {};
  }
  return label->text();
}

float UITestHarness::FillOf(std::string_view path) {
  GameObject* go = Find(path);
  if (!go) return -1.f;
  const Image* image = go->GetComponent<Image>();
  if (!image) {
    Debug::LogError("UI test: no image at '" + std::string(path) + "'");
    return -1.f;
  }
  return image->fillAmount();
}

bool UITestHarness::IsShown(std::string_view path) {
  // Asks UIHierarchy directly, not Find, so a missing object is a plain false with no error
  // logged.
  GameObject* go = UIHierarchy::Find(path);
  return go && go->activeInHierarchy();
}

}  // namespace engine
