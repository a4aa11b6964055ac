#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/Pivot.h"

// The tooltip bubble of the menus: a text (sized by an invisible twin), an optional title, a
// border and one of eight arrow tips, shown for a while at an anchor point, then hidden or faded.
// Its timing runs on real time.
class UIPopupMini : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> textContent, textFitter, textTitle, titleFitter;
  std::array<engine::Ref<engine::GameObject>, 8> arrows;
  engine::Ref<engine::Image> border, bgHeader, bgContent;

  engine::Color borderColor{0.f, 0.f, 0.f, 1.f};
  engine::Color bgHeaderColor{0.f, 1.f, 1.f, 1.f};
  engine::Color bgContentColor{1.f, 1.f, 1.f, 1.f};
  engine::Color textTitleColor{0.f, 0.f, 0.f, 1.f};
  engine::Color textContentColor{0.f, 0.f, 0.f, 1.f};
  engine::Color defaultColor{1.f, 1.f, 1.f, 1.f};  // the arrow's colour without border or title

  bool fadeOut = false;
  float fadeTime = 0.f;
  bool canFade = true;
  float maxTime = 0.f;
  bool repositionInScreen = false;
  float offset = 20.f;  // gap between the anchor and the bubble

  std::vector<engine::Ref<engine::Graphic>> graphics;
  std::vector<engine::Color> colors;
  engine::Ref<engine::RectTransform> _rtBottomRightCorner;

  static inline float timer = 0.f;  // seconds since the last Show

  void Awake() override;
  void Update() override;

  void Show(const std::string& text, std::optional<engine::Vector3> snapPoint, float time, Pivot x, Pivot y,
            bool fadeout, const std::string& titleStr, bool showBorder, bool putOnTop, bool fitInScreen);
  // At once without fading, else the start of a fade.
  void Hide();
  // Chooses the arrow, the text alignment and textFitter's pivot; returns the offset from the anchor.
  engine::Vector2 ChangePivot(Pivot x, Pivot y, bool changeColor);
  // Shows arrow `id` (-1: none) in the border colour or the default one.
  void ShowArrow(int id, bool changeColor);
  // Moves the bubble back inside the screen's width, once per show.
  void RepositionToFitInScreen();

 private:
  bool HasTitle() const;
  void Fade(float dt);
};
