#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "GlTestSupport.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gltest {

// The window's test scene: a camera over a lit red cube that covers the screen's centre, a
// stand-in sphere and capsule, and a canvas with an image, a filled bar over its grey back and
// a label. Sizes follow the screen.
struct TestScene {
  static constexpr engine::Color kBackground{0.1f, 0.1f, 0.3f, 1.f};
  static constexpr engine::Color kCube{0.9f, 0.1f, 0.1f, 1.f};
  static constexpr engine::Color kImage{0.2f, 0.4f, 1.f, 1.f};
  static constexpr engine::Color kBarBack{0.5f, 0.5f, 0.5f, 1.f};
  static constexpr engine::Color kBarFill{1.f, 0.8f, 0.f, 1.f};
  // Used both to set the bar and to work out the sample points, so the two stay in step when it
  // changes.
  static constexpr float kFill = 0.6f;

  // In screen pixels with y counted from the bottom, filled in by Build and read by Check.
  engine::Rect image, bar, label;
  int width = 0, height = 0;

  static TestScene Build(int width, int height) {
    TestScene scene;
    scene.width = width;
    scene.height = height;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Leaves the camera at the origin looking along +z, which is why the shapes below have
    // positive z.
    MakeCamera(kBackground);

    auto* cube = engine::GameObject::Create("Cube");
    cube->transform().set_position({0.f, 0.f, 6.f});
    cube->transform().set_eulerAngles({20.f, 30.f, 0.f});
    // The primitive comes as a pointer to a const mesh while the filter takes a mutable one. The
    // cast only bridges the types; nothing here should write to the mesh through it.
    cube->AddComponent<engine::MeshFilter>()->set_sharedMesh(
        std::const_pointer_cast<engine::Mesh>(engine::PrimitiveMesh::Get(engine::PrimitiveType::Cube)));
    cube->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(MakeMaterial("Standard", kCube));

    auto* sphere = engine::GameObject::Create("Sphere")->AddComponent<engine::ShapeRenderer>();
    sphere->set_shape(engine::PrimitiveType::Sphere);
    // Kept up and to the left, with the capsule down and to the right, so that neither hides the
    // cube at the centre.
    sphere->transform().set_position({-1.5f, 1.5f, 8.f});
    sphere->set_color({0.2f, 0.9f, 0.2f, 1.f});
    auto* capsule = engine::GameObject::Create("Capsule")->AddComponent<engine::ShapeRenderer>();
    capsule->set_shape(engine::PrimitiveType::Capsule);
    capsule->transform().set_position({1.5f, -1.5f, 8.f});
    capsule->set_color({0.9f, 0.9f, 0.2f, 1.f});

    auto* canvas = MakeCanvas("Canvas");
    auto& root = canvas->transform();
    // On a screen of 180 by 320 this is x 9, y 272, width 45 and height 32, so it lies near the
    // top left.
    scene.image = engine::Rect(0.05f * w, 0.85f * h, 0.25f * w, 0.1f * h);
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, engine::Color::white());
    // Pixels written with SetPixel reach the GPU only after Apply.
    texture->Apply();
    auto* image = Element("Image", root, scene.image)->gameObject().AddComponent<engine::Image>();
    image->set_sprite(engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4)));
    // The texture is plain white, so the tint alone decides the colour that Check expects.
    image->set_color(kImage);

    scene.bar = engine::Rect(0.1f * w, 0.08f * h, 0.8f * w, 0.05f * h);
    // Created before the fill over the same rectangle, so that the fill is drawn on top and the
    // grey shows only where the fill ends.
    Element("BarBack", root, scene.bar)->gameObject().AddComponent<engine::Image>()->set_color(kBarBack);
    auto* fill = Element("BarFill", root, scene.bar)->gameObject().AddComponent<engine::Image>();
    fill->set_color(kBarFill);
    fill->set_type(engine::Image::Type::Filled);
    fill->set_fillMethod(engine::Image::FillMethod::Horizontal);
    fill->set_fillAmount(kFill);

    scene.label = engine::Rect(0.05f * w, 0.72f * h, 0.9f * w, 0.1f * h);
    auto* text = Element("Label", root, scene.label)->gameObject().AddComponent<engine::Text>();
    text->set_text("Score <b>42</b>");
    // The size is cut to a whole number: 0.06 * 320 = 19.2 becomes 19.
    text->set_fontSize(static_cast<int>(0.06f * h));
    text->set_color(engine::Color::white());
    text->set_alignment(engine::TextAnchor::MiddleCenter);
    return scene;
  }

  // Coarse checks that hold whatever small differences the renderer makes.
  void Check(const engine::Texture2D& shot) const {
    // A fatal assertion only leaves this method, so the caller carries on after a size mismatch;
    // the sample points below would make no sense then.
    ASSERT_EQ(shot.width(), width);
    ASSERT_EQ(shot.height(), height);
    const engine::Color32 centre = Pixel(shot, width / 2.f, height / 2.f);
    EXPECT_GT(centre.r, 80) << "the cube covers the centre, lit red: " << Describe(centre);
    EXPECT_LT(centre.g, 40) << Describe(centre);
    // The background's blue is about 76 of 255, so this limit also rules out an empty centre.
    EXPECT_LT(centre.b, 40) << Describe(centre);

    // The middles of the filled and the empty part, far from the edge between them. On a screen
    // 180 wide the bar starts at 18 and is 144 wide: the fill ends at 104.4 and the samples lie at
    // 61.2 and 133.2.
    const engine::Vector2 filled{bar.x + bar.width * kFill * 0.5f, bar.center().y};
    const engine::Vector2 empty{bar.x + bar.width * (kFill + 1.f) * 0.5f, bar.center().y};
    EXPECT_TRUE(Near(Pixel(shot, filled.x, filled.y), kBarFill)) << Describe(Pixel(shot, filled.x, filled.y));
    EXPECT_TRUE(Near(Pixel(shot, empty.x, empty.y), kBarBack)) << Describe(Pixel(shot, empty.x, empty.y));

    const engine::Vector2 imageCentre = image.center();
    EXPECT_TRUE(Near(Pixel(shot, imageCentre.x, imageCentre.y), kImage))
        << Describe(Pixel(shot, imageCentre.x, imageCentre.y));

    // Everything that differs from the background counts as ink, so a shape moved behind the label
    // would be counted too. On a screen of 180 by 320 the area is 162 * 32 = 5184 pixels, and the
    // count must lie between 155 and 3110.
    const int inked = CountNot(shot, label, kBackground);
    const float area = label.width * label.height;
    EXPECT_GT(inked, static_cast<int>(area * 0.03f)) << "the label draws its glyphs";
    EXPECT_LT(inked, static_cast<int>(area * 0.6f)) << "glyphs, not a filled box";
  }
};

}  // namespace gltest
