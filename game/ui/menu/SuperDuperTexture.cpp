/*
 * Switches the preview's cameras with this component and, once after the start, connects one of
 * them to the raw image through a render texture. OnEnable and OnDisable only toggle the
 * container, while Start launches the routine that makes the texture. The size is measured that
 * one time, so a later change of layout does not resize it.
 */
#include "game/ui/menu/SuperDuperTexture.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "engine/render/Camera.h"

void SuperDuperTexture::OnEnable() {
  if (cameraContainer) cameraContainer->SetActive(true);
}

void SuperDuperTexture::OnDisable() {
  if (cameraContainer) cameraContainer->SetActive(false);
}

void SuperDuperTexture::Start() { StartRoutine(MakeTexture()); }

// After the first frame, when the layout has given the raw image its size.
engine::Routine SuperDuperTexture::MakeTexture() {
  co_await engine::WaitForEndOfFrame{};
  if (!rawImg || !cameraContainer) co_return;
  const engine::Rect rect = rawImg->rectTransform().rect();
  const engine::Vector3 scale = transform().lossyScale();
  // The rect is in local units, so the scale converts it: 400 wide at scale 0.5 gives 200. The
  // cast truncates, so anything below 1 becomes 0 and is refused below.
  const int width = static_cast<int>(rect.width * scale.x);
  const int height = static_cast<int>(rect.height * scale.y);
  if (width < 1 || height < 1) {
    engine::Debug::LogWarning("SuperDuperTexture: '" + gameObject().name() + "' is " + std::to_string(width) + "x" +
                              std::to_string(height) + " on screen; no preview texture made");
    co_return;
  }
  auto* camera = cameraContainer->GetComponentInChildren<engine::Camera>(true);
  if (!camera) co_return;
  // Made only once a camera is found, so an early exit leaves the raw image's texture as it was.
  texture_ = std::make_shared<engine::RenderTexture>(width, height, 24);
  camera->set_targetTexture(texture_);
  rawImg->set_texture(texture_);
}
