/*
 * Narrows an element once at start; pulling both horizontal anchors to 0.5 makes sizeDelta's x the
 * width itself, not an offset from the parent's.
 */
#include "game/ui/menu/UIWidthLimit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void UIWidthLimit::Start() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt || rt->rect().width <= static_cast<float>(maxWidth)) return;
  rt->set_anchorMin({0.5f, rt->anchorMin().y});
  rt->set_anchorMax({0.5f, rt->anchorMax().y});
  rt->set_sizeDelta({static_cast<float>(maxWidth), rt->sizeDelta().y});
}
