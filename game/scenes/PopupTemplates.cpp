/*
 * Builds the network-wait overlay and the tooltip bubble. The overlay is only registered here as a
 * builder function under the key that UINetworkWait defines, while the bubble is built at once
 * under a given parent and returned hidden. The bubble's parts hang from invisible texts that give
 * it its size, and the order in which its graphics are made matters to the code that reads them.
 */
#include "game/scenes/PopupTemplates.h"

#include "engine/core/Resources.h"
#include "engine/ui/ContentSizeFitter.h"
#include "game/ui/popups/UINetworkWait.h"

namespace game {

namespace {

constexpr int kBlockerSortingOrder = 1000;

engine::GameObject* BuildBlocker() {
  engine::Canvas* canvas = UIKit::Canvas("Canvas_Blocker", kBlockerSortingOrder);
  engine::RectTransform* panel = UIKit::Panel("Blocker", canvas->transform(), {0.f, 0.f, 0.f, 0.45f});
  engine::Image* spinner = UIKit::Image("Spinner", *panel, "ui/spinner");
  UIKit::Place(spinner->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {160.f, 160.f});
  // Touches pass the spinner and are taken by the dark panel behind it, which covers the screen.
  spinner->set_raycastTarget(false);
  canvas->gameObject().AddComponent<UINetworkWait>();
  canvas->gameObject().SetActive(false);
  return &canvas->gameObject();
}

// An arrow tip at `anchor` of the bubble's text rectangle.
void AddArrow(UIPopupMini& mini, engine::Transform& fitter, int index, engine::Vector2 anchor, engine::Vector2 shift) {
  engine::Image* arrow = UIKit::Image("Arrow" + std::to_string(index), fitter, "ui/arrow");
  UIKit::Place(arrow->rectTransform(), anchor, shift, {40.f, 40.f});
  arrow->set_raycastTarget(false);
  mini.arrows[index] = &arrow->gameObject();
  arrow->gameObject().SetActive(false);
}

// A text with zero alpha: it takes part in layout and carries children, while a separate label
// shows the visible words. The font size should match that label's, or the measured size won't fit
// it.
engine::Text* Twin(const std::string& name, engine::Transform& parent, int fontSize) {
  engine::Text* twin = UIKit::Label(name, parent, "", fontSize, engine::TextAnchor::UpperLeft);
  twin->set_color({1.f, 1.f, 1.f, 0.f});
  return twin;
}

}  // namespace

void RegisterPopupTemplates() { engine::Resources::RegisterTemplate(UINetworkWait::kResource, BuildBlocker); }

UIPopupMini* BuildPopupMini(engine::Transform& parent) {
  engine::RectTransform* root = engine::RectTransform::Create("PopupMini", &parent);
  UIKit::Place(*root, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  root->gameObject().SetActive(false);  // wakes (and captures its colours) when first shown
  auto* mini = root->gameObject().AddComponent<UIPopupMini>();

  // Creation order sets the graphic indices: the shadow is 1, border 2, content back 3, text 4,
  // title twin 5, header 6, title 7, divider 8 and bounds 9. A graphic inserted before the bounds
  // would shift that last index.
  engine::Text* fitter = Twin("TextFitter", *root, 36);  // graphic 0: sizes the bubble
  UIKit::Place(fitter->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 120.f});
  auto* fit = fitter->gameObject().AddComponent<engine::ContentSizeFitter>();
  // Only the height follows the text; the width stays at 600, so longer texts make the bubble
  // taller.
  fit->set_verticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  engine::Image* shadow = UIKit::Image("Shadow", fitter->transform(), {}, {0.f, 0.f, 0.f, 0.35f});
  // A negative margin reaches outwards: the shadow extends 14 units past the text on each side and
  // the border 6.
  UIKit::Stretch(shadow->rectTransform(), -14.f);
  engine::Image* border = UIKit::Image("Border", fitter->transform());
  UIKit::Stretch(border->rectTransform(), -6.f);
  engine::Image* content = UIKit::Image("BgContent", fitter->transform());
  engine::Text* text = UIKit::Label("TextContent", fitter->transform(), "", 36, engine::TextAnchor::UpperLeft);
  engine::Text* titleTwin = Twin("TitleFitter", fitter->transform(), 40);  // shown and hidden with the title
  UIKit::Place(titleTwin->rectTransform(), {0.5f, 1.f}, {0.f, 40.f}, {600.f, 80.f});
  engine::Image* header = UIKit::Image("BgHeader", titleTwin->transform());
  engine::Text* title = UIKit::Label("TextTitle", titleTwin->transform(), "", 40);
  engine::Image* divider = UIKit::Image("Divider", titleTwin->transform(), {}, {0.f, 0.f, 0.f, 0.3f});
  UIKit::Place(divider->rectTransform(), {0.5f, 0.f}, {0.f, 0.f}, {600.f, 4.f});
  // Graphic 9: the bubble's outline, whose bottom corners the screen fit reads.
  UIKit::Image("Bounds", fitter->transform(), {}, {1.f, 1.f, 1.f, 0.f});
  for (engine::Graphic* g : root->gameObject().GetComponentsInChildren<engine::Graphic>(true)) g->set_raycastTarget(false);

  // Both tables are read with the same index, and each shift points away from the edge its anchor
  // lies on. Arrow 2, for example, is anchored at {0.1, 0} and moved by {0, -20}: near the lower
  // left corner, pointing out below the bubble.
  const engine::Vector2 anchors[8] = {{0.1f, 1.f}, {0.9f, 1.f}, {0.1f, 0.f}, {0.9f, 0.f},
                                      {0.5f, 0.f}, {0.5f, 1.f}, {0.f, 0.5f}, {1.f, 0.5f}};
  const engine::Vector2 shifts[8] = {{0, 20}, {0, 20}, {0, -20}, {0, -20}, {0, -20}, {0, 20}, {-20, 0}, {20, 0}};
  // Made after the bounds so that graphic 9 stays in place, and after the raycast loop, which is
  // why AddArrow clears that flag itself.
  for (int i = 0; i < 8; ++i) AddArrow(*mini, fitter->transform(), i, anchors[i], shifts[i]);

  mini->textFitter = fitter;
  mini->textContent = text;
  mini->titleFitter = titleTwin;
  mini->textTitle = title;
  mini->border = border;
  mini->bgContent = content;
  mini->bgHeader = header;
  return mini;
}

}  // namespace game
