/*
 * Lays out a tooltip at an anchor, times it on unscaled time and removes it. Show resets text,
 * colours, arrow and timers before activating the object; Update then counts up to maxTime and
 * either deactivates it or runs the fade. The graphics and colors lists are filled together in
 * Awake and matched by index, so Show and Fade rely on both keeping the same order.
 */
#include "game/ui/popups/UIPopupMini.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace {

// One row of the arrow table: the pair of pivots, the arrow's index.
struct ArrowCase {
  Pivot x, y;
  int arrow;
};
// No row pairs center with middle, so that combination gives index -1 and no arrow.
constexpr ArrowCase kArrows[] = {
    {Pivot::left, Pivot::up, 0},     {Pivot::right, Pivot::up, 1},    {Pivot::left, Pivot::bottom, 2},
    {Pivot::right, Pivot::bottom, 3}, {Pivot::center, Pivot::bottom, 4}, {Pivot::center, Pivot::up, 5},
    {Pivot::left, Pivot::middle, 6}, {Pivot::right, Pivot::middle, 7},
};

}  // namespace

void UIPopupMini::Awake() {
  graphics.clear();
  for (engine::Graphic* graphic : GetComponentsInChildren<engine::Graphic>(true)) graphics.emplace_back(graphic);
  // The tenth graphic in child order gives the rectangle for the screen check, so reordering the
  // bubble's children changes what is measured.
  if (graphics.size() > 9 && graphics[9]) _rtBottomRightCorner = &graphics[9]->rectTransform();
  if (bgHeader) bgHeader->set_color(bgHeaderColor);
  if (bgContent) bgContent->set_color(bgContentColor);
  if (border) border->set_color(borderColor);
  if (textTitle) textTitle->set_color(textTitleColor);
  if (textContent) textContent->set_color(textContentColor);
  colors.clear();
  // Read after the tints above, so these are the full colours that Show restores and Fade starts
  // from; a null graphic still takes a slot to keep the indices aligned.
  for (const auto& graphic : graphics) colors.push_back(graphic ? graphic->color() : engine::Color{});
}

bool UIPopupMini::HasTitle() const { return titleFitter && titleFitter->gameObject().activeSelf(); }

void UIPopupMini::Show(const std::string& text, std::optional<engine::Vector3> snapPoint, float time, Pivot x,
                       Pivot y, bool fadeout, const std::string& titleStr, bool showBorder, bool putOnTop,
                       bool fitInScreen) {
  if (textContent) textContent->set_text(text);
  if (textFitter) textFitter->set_text(text);
  maxTime = time;
  fadeOut = false;
  if (border) border->set_enabled(showBorder);
  if (textTitle && titleFitter) {
    if (!titleStr.empty()) {
      textTitle->set_text(titleStr);
      titleFitter->set_text(titleStr);
    }
    titleFitter->gameObject().SetActive(!titleStr.empty());
  }
  // Undoes an earlier fade, and comes before ChangePivot because that recolours the chosen arrow.
  for (std::size_t i = 0; i < graphics.size() && i < colors.size(); ++i)
    if (graphics[i]) graphics[i]->set_color(colors[i]);

  // HasTitle reads titleFitter's active state, so the title must be switched on or off before
  // this.
  const bool colored = showBorder || HasTitle();
  const engine::Vector2 shift = ChangePivot(x, y, colored);
  if (snapPoint) {
    transform().set_position(*snapPoint + engine::Vector3(shift.x, shift.y, 0.f));
  } else if (textFitter) {
    textFitter->rectTransform().set_anchoredPosition({0.f, 0.f});
  }
  canFade = fadeout;
  fadeTime = 0.f;
  repositionInScreen = fitInScreen;
  timer = 0.f;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (putOnTop)
    transform().SetAsLastSibling();
  else
    transform().SetAsFirstSibling();
}

engine::Vector2 UIPopupMini::ChangePivot(Pivot x, Pivot y, bool changeColor) {
  int arrow = -1;
  for (const ArrowCase& row : kArrows)
    if (row.x == x && row.y == y) arrow = row.arrow;
  ShowArrow(arrow, changeColor);

  std::optional<engine::TextAnchor> alignment;
  std::optional<float> pivotX;
  if (x == Pivot::left) alignment = engine::TextAnchor::UpperLeft, pivotX = 0.f;
  if (x == Pivot::center) alignment = engine::TextAnchor::UpperCenter, pivotX = 0.5f;
  if (x == Pivot::right) alignment = engine::TextAnchor::UpperRight, pivotX = 1.f;
  if (alignment) {
    if (textContent) textContent->set_alignment(*alignment);
    if (textFitter) textFitter->set_alignment(*alignment);
  }

  std::optional<float> pivotY;
  engine::Vector2 shift{0.f, 0.f};
  // With offset 20, up puts the pivot on the top edge and shifts by -20, so the text hangs 20
  // units below the anchor; bottom mirrors this upwards.
  if (y == Pivot::up) pivotY = 1.f, shift = {0.f, -offset};
  if (y == Pivot::middle) pivotY = 0.5f;
  if (y == Pivot::bottom) pivotY = 0.f, shift = {0.f, offset};
  if (textFitter) {
    engine::RectTransform& rt = textFitter->rectTransform();
    rt.set_pivot({pivotX.value_or(rt.pivot().x), pivotY.value_or(rt.pivot().y)});
  }
  return shift;
}

void UIPopupMini::ShowArrow(int id, bool changeColor) {
  for (int i = 0; i < static_cast<int>(arrows.size()); ++i) {
    engine::GameObject* arrow = arrows[i].get();
    if (!arrow) continue;
    if (i == id) {
      if (!arrow->activeSelf()) arrow->SetActive(true);
      if (auto* graphic = arrow->GetComponent<engine::Graphic>())
        graphic->set_color(changeColor ? borderColor : defaultColor);
    } else if (arrow->activeSelf()) {
      arrow->SetActive(false);
    }
  }
}

void UIPopupMini::Hide() {
  if (!canFade)
    gameObject().SetActive(false);
  else
    fadeOut = true;
}

void UIPopupMini::Fade(float dt) {
  fadeTime += 2.f * dt;
  for (std::size_t i = 0; i < graphics.size() && i < colors.size(); ++i) {
    if (!graphics[i]) continue;
    engine::Color c = colors[i];
    // Blends from the stored alpha, not the current one, so frames do not compound: a stored 0.8
    // at fadeTime 0.5 gives 0.4. fadeTime advances at double rate, so a fade takes about half a
    // second.
    c.a = c.a + (0.f - c.a) * std::min(fadeTime, 1.f);
    graphics[i]->set_color(c);
  }
  if (fadeTime > 1.f) gameObject().SetActive(false);
}

void UIPopupMini::Update() {
  const float dt = engine::Time::unscaledDeltaTime;
  if (fadeOut) {
    Fade(dt);
    return;
  }
  timer += dt;
  if (timer > maxTime) Hide();
  if (repositionInScreen) RepositionToFitInScreen();
  // A press hides at once even when canFade is set; during a fade Update has returned before this
  // check.
  if (engine::Input::GetButton("Fire1") || engine::Input::touchCount() > 0) gameObject().SetActive(false);
}

void UIPopupMini::RepositionToFitInScreen() {
  if (!_rtBottomRightCorner) return;
  const auto corners = _rtBottomRightCorner->GetWorldCorners();
  // On a screen 1080 wide, a right corner at 1100 gives 1120 and a move of -40, which leaves a
  // margin of 20.
  const int right = static_cast<int>(corners[3].x + 20.f);
  const int left = static_cast<int>(corners[0].x - 20.f);
  const int width = engine::Screen::width();
  float move = 0.f;
  if (right > width)
    move = static_cast<float>(width - right);
  else if (left < 0)
    move = static_cast<float>(-left);
  else
    return;
  transform().set_position(transform().position() + engine::Vector3(move, 0.f, 0.f));
  // Cleared only after a move; a bubble that fits is measured again on the next frame.
  repositionInScreen = false;
}
