/*
 * Checks who owns a material and where its values come from. The first tests follow a
 * MeshRenderer: reading material() or materials() gives it private copies, while the shared calls
 * hand out the common asset, so edits either stay with one renderer or reach all that share it.
 * The rest work on Material and Shader directly: copying, defaults taken from the shader,
 * fallbacks for missing properties or shaders, and the registry that hands out one lasting pointer
 * per shader name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

class MaterialTest : public rendertest::RenderTest {
 protected:
  // Makes a new material on each call, so a test that needs two renderers to share one has to keep
  // the pointer and pass it to both.
  std::shared_ptr<Material> Red() {
    auto m = std::make_shared<Material>(Shader::Find("Standard"), "Red");
    m->set_color(Color::red());
    return m;
  }
  MeshRenderer* MakeRenderer(const char* name, std::shared_ptr<Material> material) {
    auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(std::move(material));
    return r;
  }
};

TEST_F(MaterialTest, MaterialGivesTheRendererItsOwnCopyAndLeavesTheSharedOneAlone) {
  auto red = Red();
  MeshRenderer* a = MakeRenderer("A", red);
  MeshRenderer* b = MakeRenderer("B", red);

  // This first access makes the copy and puts it in the renderer's slot. Code that just wants to
  // look at a material should use sharedMaterial(), or it cuts the renderer off from later changes
  // to the asset.
  std::shared_ptr<Material> own = a->material();
  ASSERT_NE(own, red);
  EXPECT_EQ(own->name(), "Red (Instance)");
  EXPECT_EQ(own->color(), Color::red());  // a copy of the values
  own->set_color(Color::green());

  EXPECT_EQ(red->color(), Color::red());
  EXPECT_EQ(b->sharedMaterial(), red);
  EXPECT_EQ(a->material(), own);        // made once
  EXPECT_EQ(a->sharedMaterial(), own);  // the copy is the renderer's material now

  // Assigning a shared material ends the private copy's use here, so the next material() call must
  // copy again and not hand out the shared asset.
  a->set_sharedMaterial(red);  // back to the shared asset
  EXPECT_EQ(a->sharedMaterial(), red);
  EXPECT_NE(a->material(), red);  // and a fresh copy on the next access
}

TEST_F(MaterialTest, MaterialsCopiesEverySlotAndSharedChangesReachEveryUser) {
  auto red = Red();
  auto base = std::make_shared<Material>(Shader::Find("Unlit/Color"), "Base");
  MeshRenderer* gate = GameObject::Create("Gate")->AddComponent<MeshRenderer>();
  MeshRenderer* other = MakeRenderer("Other", base);
  gate->set_sharedMaterials({red, base});

  auto own = gate->materials();
  ASSERT_EQ(own.size(), 2u);
  own[1]->SetColor("_Color", Color::blue());
  // A second call returns the copies made before, so the edit to slot 1 is still there. The base
  // asset keeps its white.
  EXPECT_EQ(gate->materials()[1]->color(), Color::blue());
  EXPECT_EQ(base->color(), Color::white());

  base->set_color(Color::yellow());  // an asset change shows wherever it is shared
  EXPECT_EQ(other->sharedMaterial()->color(), Color::yellow());
}

TEST_F(MaterialTest, SetMaterialTakesTheGivenMaterialAsTheRenderersOwn) {
  auto flash = Red();
  MeshRenderer* r = MakeRenderer("Enemy", nullptr);
  // The material is taken as it is, with no copy made, so material() returns the very same
  // pointer. After set_sharedMaterial it would return a copy.
  r->set_material(flash);
  EXPECT_EQ(r->material(), flash);
  // A renderer with no material has nothing to copy and returns null.
  EXPECT_EQ(GameObject::Create("Empty")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST_F(MaterialTest, CopyConstructorCopiesShaderAndEveryProperty) {
  auto tex = std::make_shared<Texture2D>(2, 2);
  Material original(Shader::Find("Standard"), "Track");
  original.set_mainTexture(tex);
  // The offset is kept under the texture's property name, even though no texture has been set for
  // _BumpMap.
  original.SetTextureOffset("_BumpMap", {0.f, 0.25f});
  original.SetFloat("_Glossiness", 0.9f);
  original.SetVector("_Wind", {1.f, 2.f, 3.f, 4.f});
  original.EnableKeyword("_EMISSION");
  original.set_renderQueue(2100);

  Material copy(original);
  // Switching the shader fills in the properties still missing and leaves the rest alone. That
  // includes the render queue set by hand, which stays at 2100 instead of following the new
  // shader.
  copy.set_shader(Shader::Find("WorldBend/Particles Additive"));  // keeps the values set
  EXPECT_EQ(copy.name(), "Track");
  EXPECT_EQ(copy.mainTexture(), tex);
  EXPECT_EQ(copy.GetTextureOffset("_BumpMap"), Vector2(0.f, 0.25f));
  EXPECT_FLOAT_EQ(copy.GetFloat("_Glossiness"), 0.9f);
  EXPECT_EQ(copy.GetVector("_Wind"), Vector4(1.f, 2.f, 3.f, 4.f));
  EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(copy.renderQueue(), 2100);
  EXPECT_TRUE(copy.HasProperty("_TintColor"));  // the new shader's default joined
  // The shader change was made on the copy and must not reach the original.
  EXPECT_EQ(original.shader()->name(), "Standard");
}

TEST_F(MaterialTest, PropertiesStartAtTheShadersDefaults) {
  Material particles(Shader::Find("Particles/Additive"));
  EXPECT_EQ(particles.GetColor("_TintColor"), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(particles.renderQueue(), RenderQueue::Transparent);
  EXPECT_FALSE(particles.HasProperty("_Color"));
  // The shader has no _Color, so this is a fallback and not a stored value. Missing scales and
  // offsets likewise read as one and zero.
  EXPECT_EQ(particles.color(), Color::white());
  EXPECT_EQ(particles.mainTextureScale(), Vector2::one());
  EXPECT_EQ(particles.GetTextureOffset("_Missing"), Vector2::zero());
  // The mainTexture functions are shorthand for the _MainTex property, so a value set through one
  // is read back through the other.
  particles.set_mainTextureOffset({0.5f, 0.f});
  EXPECT_EQ(particles.GetTextureOffset("_MainTex"), Vector2(0.5f, 0.f));
}

TEST_F(MaterialTest, ShaderFindOfAnUnknownNameIsNullWithAnError) {
  LogCapture capture;
  EXPECT_EQ(Shader::Find("Custom/Missing"), nullptr);
  EXPECT_TRUE(capture.Contains("no shader named \"Custom/Missing\"", LogLevel::Error));

  Material fallback(nullptr, "Broken");
  // A null shader is replaced by the error shader, so a material built from a failed lookup still
  // has a shader to work with.
  EXPECT_EQ(fallback.shader(), Shader::ErrorShader());
  EXPECT_TRUE(capture.Contains("Material 'Broken': no shader", LogLevel::Error));
}

TEST_F(MaterialTest, RegisteredShadersAreFoundByNameAndKeepTheirPointer) {
  Shader* bend = Shader::Find("WorldBend/Lit");
  ASSERT_NE(bend, nullptr);
  EXPECT_TRUE(bend->bendsWorld());
  EXPECT_FALSE(Shader::Find("Standard")->bendsWorld());

  ShaderSettings glow;
  glow.blendMode = BlendMode::Additive;
  Shader* added = Shader::Register("Test/Glow", glow);
  EXPECT_EQ(Shader::Find("Test/Glow"), added);
  glow.renderQueue = RenderQueue::Overlay;
  // Registering a known name again updates the existing shader in place. Pointers obtained earlier
  // stay valid and see the new queue, which matters because shaders are passed around as plain
  // pointers.
  EXPECT_EQ(Shader::Register("Test/Glow", glow), added);
  EXPECT_EQ(added->renderQueue(), RenderQueue::Overlay);
}

}  // namespace
