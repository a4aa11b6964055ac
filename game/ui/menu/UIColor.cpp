/*
 * Tints the object's graphic once, on waking, with the colour its role has in the shared table. A
 * later change of colorType has no effect on the graphic until GetColor is applied again.
 */
#include "game/ui/menu/UIColor.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/AssetManager.h"
#include "game/foundation/EnumText.h"

void UIColor::Awake() {
  gfx = GetComponent<engine::Graphic>();
  if (gfx) gfx->set_color(GetColor());
}

engine::Color UIColor::GetColor() const {
  if (colorType == ColorType::None || !EnumText::IsMember(colorType)) {
    engine::Debug::LogError("invalid colorType " + EnumText::Name(colorType));
    return engine::Color::white();
  }
  AssetManager* assets = AssetManager::Instance();
  // A missing table is reported apart from a bad role, but both fall back to white so the caller
  // still gets a usable colour.
  if (!assets || !assets->colors) {
    engine::Debug::LogError("UIColor: no colour table for " + EnumText::Name(colorType));
    return engine::Color::white();
  }
  return assets->colors->GetColor(colorType);
}
