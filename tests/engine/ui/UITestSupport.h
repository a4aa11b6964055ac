#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A clean engine around every test, and builders for screen-space UI: a canvas at scale 1 on
// the default 1080 x 1920 screen, and elements placed by their screen rectangle.
class UITest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(1.f / 60.f);
  }

  static engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* rt = engine::RectTransform::Create(name);
    auto* canvas = rt->gameObject().AddComponent<engine::Canvas>();
    canvas->set_sortingOrder(sortingOrder);
    canvas->UpdateRootRect();
    return canvas;
  }

  // An element under `parent` covering `screen` (parents placed the same way, at scale 1).
  static engine::RectTransform* Element(const std::string& name, engine::Transform& parent, engine::Rect screen) {
    auto* rt = engine::RectTransform::Create(name, &parent);
    Place(*rt, screen);
    return rt;
  }

  // Anchors to the parent's bottom-left corner, pivot there, covering `screen` relative to the
  // parent's bottom-left corner.
  static void Place(engine::RectTransform& rt, engine::Rect local) {
    rt.set_anchorMin({0.f, 0.f});
    rt.set_anchorMax({0.f, 0.f});
    rt.set_pivot({0.f, 0.f});
    rt.set_sizeDelta(local.size());
    rt.set_anchoredPosition(local.position());
  }

  template <class T>
  static T* Add(engine::RectTransform* rt) {
    return rt->gameObject().AddComponent<T>();
  }
};

}  // namespace uitest
