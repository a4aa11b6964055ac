#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

// A 3D preview inside the menu: the first camera under cameraContainer draws into a render
// texture as large as the raw image on screen, and the raw image shows it. The cameras run only
// while this is enabled.
class SuperDuperTexture : public engine::Behaviour {
 public:
  engine::Ref<engine::RawImage> rawImg;
  engine::Ref<engine::GameObject> cameraContainer;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  const std::shared_ptr<engine::RenderTexture>& texture() const { return texture_; }

 private:
  engine::Routine MakeTexture();

  std::shared_ptr<engine::RenderTexture> texture_;
};
