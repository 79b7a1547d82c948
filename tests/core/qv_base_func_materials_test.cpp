// QvBaseFunc's material and shader chores, the merge table and static combining; the character tint from
// Lua.
#include <gmock/gmock.h>

#include "core/logger.h"
#include "core/utility/gc_opt.h"
#include "core/utility/qv_base_func.h"
#include "core/world/common_tool.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/base/log.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "tests/support/lua_test.h"

namespace ormo::core {
namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::SceneObject;
using testing::Contains;
using testing::HasSubstr;

// Builds small scenes below one root object and collects what is logged, because several of the
// functions tested report a missing shader or mesh by a log line instead of an exception.
class MaterialChoresTest : public test::LuaTest {
 protected:
  void SetUp() override {
    Logger::SetShowLog(true, false);
    // Comes after SetShowLog, which sets this switch as well. The listener hears the records even
    // with the engine log off.
    engine::Log::SetEnabled(false);
    listener_ =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
    root = SceneObject::Create("Root");
  }
  void TearDown() override {
    // The listener writes into this object's log, so it is removed before anything else is taken
    // down.
    engine::Log::RemoveListener(listener_);
    engine::Log::SetEnabled(true);
    LuaTest::TearDown();
  }
  // Gives the material a shader name only, without a shader object. Tests therefore compare
  // shader_name for materials that must stay as they were and the shader pointer for replaced
  // ones. Calling it twice with the same name makes two distinct materials, which the merging
  // tests depend on.
  static Material* Made(const char* name, const char* shader) {
    auto* material = engine::Asset::Make<Material>(name);
    material->shader_name = shader;
    return material;
  }
  // Adds an object with a renderer of type R below the given parent, or below root if there is
  // none. Only a MeshRenderer gets a mesh, a single triangle; a skinned renderer is left without
  // one, as the tint test needs just its materials.
  template <class R = MeshRenderer>
  R* Shown(const char* name, std::vector<Material*> materials, SceneObject* parent = nullptr) {
    SceneObject* object = SceneObject::Create(name);
    object->transform().SetParent(&(parent ? parent : root)->transform(), false);
    if constexpr (std::is_same_v<R, MeshRenderer>) {
      auto* mesh = engine::Asset::Make<engine::Mesh>("Quad");
      mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
      mesh->indices = {0, 1, 2};
      object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    }
    auto* renderer = object->AddComponent<R>();
    renderer->SetSharedMaterials(materials);
    return renderer;
  }

  SceneObject* root = nullptr;
  std::vector<std::string> log;

 private:
  int listener_ = 0;
};

TEST_F(MaterialChoresTest, ShadersAreReplacedOnOwnCopiesOnly) {
  auto* shader = engine::Asset::Make<engine::Shader>("Game/New");
  Material* stone = Made("Stone", "Game/Old");
  Material* glass = Made("Glass", "Game/Other");
  MeshRenderer* renderer = Shown("Wall", {stone, glass});
  Shown("Hidden", {Made("Stone", "Game/Old")})->sceneObject().SetActive(false);

  QvBaseFunc::ReplaceShader(root, "Game/Old", "Game/New");
  // materials() hands out the renderer's own copies while sharedMaterials() gives the originals.
  // The replacement goes into the copies, so other users of the stone material would not change.
  const std::vector<Material*> copies = renderer->materials();
  EXPECT_EQ(copies[0]->shader.get(), shader);
  EXPECT_EQ(copies[1]->shader_name, "Game/Other") << "another shader is left";
  EXPECT_EQ(stone->shader_name, "Game/Old") << "the shared material is untouched";
  EXPECT_EQ(
      root->transform().Find("Hidden")->sceneObject().GetComponent<MeshRenderer>()->material()->shader.get(),
      shader)
      << "inactive ones too";

  // An empty old name matches any shader. The missing new one is logged rather than thrown, and
  // the repeat below with an existing shader then reaches the second slot, which the first call
  // had left alone.
  QvBaseFunc::ReplaceShader(root, "", "Game/Missing");
  EXPECT_THAT(log, Contains(HasSubstr("Can not find shader: Game/Missing")));
  QvBaseFunc::ReplaceShader(root, "", "Game/New");
  EXPECT_EQ(renderer->materials()[1]->shader.get(), shader) << "no old name: every copy";
}

TEST_F(MaterialChoresTest, AlphaCutOffShadersBecomeTransparentWhereOneExists) {
  auto* transparent = engine::Asset::Make<engine::Shader>("Fx/Transparent/Leaf");
  // The wanted name is made by exchanging the middle part: "Fx/AlphaCutOff/Leaf" becomes
  // "Fx/Transparent/Leaf", which exists. For Bark there is no such shader, so it is logged and
  // keeps its own. Rock's shader name lacks that part and is not considered.
  MeshRenderer* renderer = Shown("Tree", {Made("Leaf", "Fx/AlphaCutOff/Leaf"),
                                          Made("Bark", "Fx/AlphaCutOff/Bark"), Made("Rock", "Lit")});
  QvBaseFunc::ReplaceAllAlphaCutOffShader(root);
  const std::vector<Material*> copies = renderer->materials();
  EXPECT_EQ(copies[0]->shader.get(), transparent);
  EXPECT_EQ(copies[1]->shader_name, "Fx/AlphaCutOff/Bark");
  EXPECT_THAT(log, Contains(HasSubstr("Can not find shader: Fx/Transparent/Bark")));
  EXPECT_EQ(copies[2]->shader_name, "Lit");
  // A null root is accepted and does nothing.
  QvBaseFunc::ReplaceAllAlphaCutOffShader(nullptr);
}

// Materials count as equal when their names agree apart from the " (Instance)" ending, and their
// shader and the object's shadow tag agree too. Renderer A comes first below root, so its
// materials are kept: in B, same becomes first and longTwin becomes longName, while other stays
// because its shader is Unlit.
TEST_F(MaterialChoresTest, EqualMaterialsAreSharedAndTheSurplusDestroyed) {
  Material* first = Made("Rock", "Lit");
  Material* same = Made("Rock (Instance)", "Lit");
  Material* shadowed = Made("Rock", "Lit");
  Material* other = Made("Rock", "Unlit");
  Material* skipped = Made("Rock", "Lit");
  // The two names of 600 characters are equal throughout, so they must merge like short ones.
  Material* longName = Made(std::string(600, 'n').c_str(), "Lit");
  Material* longTwin = Made(std::string(600, 'n').c_str(), "Lit");
  MeshRenderer* a = Shown("A", {first, longName});
  MeshRenderer* b = Shown("B", {same, other, longTwin});
  MeshRenderer* c = Shown("C", {shadowed});
  c->sceneObject().SetTag("ReceiveProjectShadow");
  MeshRenderer* d = Shown("D", {skipped});
  d->SetEnabled(false);

  QvBaseFunc::MegerMaterial(root);
  EXPECT_THAT(b->sharedMaterials(), testing::ElementsAre(first, other, longName)) << "keys of any length";
  // A handle to a destroyed object tests false, which shows that the replaced material was
  // destroyed and not just dropped from the renderer. Other code must not keep plain pointers to
  // materials across a merge.
  EXPECT_FALSE(engine::Handle<Material>(same));
  EXPECT_FALSE(engine::Handle<Material>(longTwin));
  EXPECT_EQ(c->sharedMaterial(), shadowed) << "the shadow tag makes its own key";
  EXPECT_EQ(d->sharedMaterial(), skipped) << "disabled renderers are skipped";
  EXPECT_THAT(a->sharedMaterials(), testing::ElementsAre(first, longName));
  QvBaseFunc::MegerMaterial(nullptr);
}

TEST_F(MaterialChoresTest, TheMergeTableAnswersTheFirstMaterialOfAName) {
  Material* rock = Made("Rock", "Lit");
  Material* instance = Made("Rock (Instance)", "Lit");
  // Starts as true so that the first check proves the function writes false. The same holds for
  // the null case, which follows a true result.
  bool merged = true;
  // The first material of a name enters the table and is returned itself. The instance has the
  // same name once its ending is ignored, so it is answered with rock and reported as merged.
  EXPECT_EQ(GC_OPT::GetMergedMaterial(rock, merged), rock);
  EXPECT_FALSE(merged);
  EXPECT_EQ(GC_OPT::GetMergedMaterial(instance, merged), rock);
  EXPECT_TRUE(merged);
  EXPECT_EQ(GC_OPT::GetMergedMaterial(nullptr, merged), nullptr);
  EXPECT_FALSE(merged);
  GC_OPT::EndMaterialMerge();
  EXPECT_TRUE(GC_OPT::ms_mapForMaterialMerge().empty());
  // With the table emptied, the instance is now the first of its name and comes back unchanged.
  // Entries thus last until EndMaterialMerge, across any number of calls.
  EXPECT_EQ(GC_OPT::GetMergedMaterial(instance, merged), instance);
  GC_OPT::Initialize();
  EXPECT_NE(GC_OPT::ms_kMPB(), nullptr);
}

// Below the tagged house there are two usable groups: Rock with wall and roof, and Wood with the
// door. The object without a shader and the one without a mesh are logged by name and left out, so
// two joined meshes are expected.
TEST_F(MaterialChoresTest, CombiningGroupsByMaterialBelowTaggedNodes) {
  SceneObject* house = SceneObject::Create("House");
  house->transform().SetParent(&root->transform(), false);
  house->SetTag("Combine");
  Material* rock = Made("Rock", "Lit");
  MeshRenderer* wall = Shown("Wall", {rock}, house);
  MeshRenderer* roof = Shown("Roof", {rock}, house);
  MeshRenderer* door = Shown("Door", {Made("Wood", "Lit")}, house);
  MeshRenderer* outside = Shown("Outside", {rock});
  Shown("NoShader", {Made("Plain", "")}, house);
  // The filter is added but never given a mesh, which is the case the "Null mesh" message is for.
  SceneObject::Create("NoMesh")->AddComponent<engine::MeshFilter>()->transform().SetParent(
      &house->transform(), false);

  QvBaseFunc::StaticCombineMesh(root, "NoSuchTag");
  EXPECT_TRUE(wall->enabled()) << "no node carries the tag: nothing is combined";

  QvBaseFunc::StaticCombineMesh(root, "Combine");
  EXPECT_THAT(log, Contains(HasSubstr("Null mesh on: NoMesh")));
  EXPECT_THAT(log, Contains(HasSubstr("Null shader on: NoShader")));
  EXPECT_EQ(roof->sharedMaterial(), wall->sharedMaterial()) << "the group's shared copy";
  // The originals are disabled, as the joined mesh is now drawn in their place.
  EXPECT_FALSE(wall->enabled());
  EXPECT_FALSE(door->enabled());
  EXPECT_TRUE(outside->enabled()) << "outside the tagged node";
  // The joined objects are recognised by the start of their name and have to be direct children of
  // the tagged node.
  int joined = 0;
  for (int i = 0; i < house->transform().childCount(); ++i)
    joined += house->transform().GetChild(i)->sceneObject().name().starts_with("Combined Mesh") ? 1 : 0;
  EXPECT_EQ(joined, 2) << "one per material";
}

TEST_F(MaterialChoresTest, TheCharacterTintGoesIntoPropertyBlocks) {
  Material* character = Made("Body", "Velk/Character/Character");
  // The character material sits in the second slot, so looking at a renderer's first material
  // alone would miss it. The plain renderer has no character shader and must get no property
  // block.
  auto* body = Shown<engine::SkinnedMeshRenderer>("Body", {Made("Cloth", "Lit"), character});
  auto* plain = Shown<engine::SkinnedMeshRenderer>("Plain", {Made("Cloth", "Lit")});
  auto* hidden =
      Shown<engine::SkinnedMeshRenderer>("Hidden", {Made("Head", "Velk/Character/Character_Lighting")});
  hidden->sceneObject().SetActive(false);
  // Fails returns the script's error text, so an empty string means that both calls ran, including
  // the one with nil. The check is fatal because the property block means nothing if the script
  // stopped.
  ASSERT_EQ(Fails(R"(
    CommonTool.ChangeGoColor(Engine.SceneObject.Find("Root"), 0.25, 0.5, 0.75)
    CommonTool.ChangeGoColor(nil, 1, 1, 1)
  )"),
            "");
  engine::MaterialPropertyBlock block;
  body->GetPropertyBlock(block);
  // 0.25 and 0.75 are exact in binary, so passing them through Lua's doubles to floats loses
  // nothing and plain equality is enough.
  EXPECT_EQ(block.GetFloatNamed("_ColorR"), 0.25f);
  EXPECT_EQ(block.GetFloatNamed("_ColorB"), 0.75f);
  EXPECT_EQ(character->floats.count("_ColorR"), 0u) << "shared materials stay";
  EXPECT_FALSE(plain->HasPropertyBlock());
  EXPECT_FALSE(hidden->HasPropertyBlock()) << "inactive renderers are left";
}

}  // namespace
}  // namespace ormo::core
