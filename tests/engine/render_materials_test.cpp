// A renderer's own material copies, shaders found by name, and static batching.
#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/base/global.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batching.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace ormo::engine {
namespace {

// These tests set no window: they look at assets, components and joined mesh data, not at pixels.
class RenderMaterialsTest : public testing::Test {
 protected:
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  // A right triangle with legs of length 1 whose right angle sits at offset. The positions are
  // written directly, so the bounds have to be recalculated afterwards.
  static Mesh* Triangle(Vector3 offset) {
    auto* mesh = Asset::Make<Mesh>("Triangle");
    mesh->positions = {offset, offset + Vector3(1, 0, 0), offset + Vector3(0, 1, 0)};
    mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh->indices = {0, 1, 2};
    mesh->RecalculateBounds();
    return mesh;
  }
  // Goes through the shared setters, so the renderer's slot holds the caller's own material until
  // material() is asked for.
  static MeshRenderer* Shown(const char* name, Mesh* mesh, Material* material) {
    SceneObject* object = SceneObject::Create(name);
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return renderer;
  }
};

TEST_F(RenderMaterialsTest, ARenderersOwnMaterialIsAPrivateCopyMadeOnce) {
  auto* rock = Asset::Make<Material>("Rock");
  rock->SetColor("_Color", {1, 0, 0, 1});
  MeshRenderer* renderer = Shown("Stone", Triangle({0, 0, 0}), rock);
  // The first call copies rock and puts the copy into the slot, which is why sharedMaterial()
  // returns the copy from here on too.
  Material* own = renderer->material();
  ASSERT_NE(own, rock);
  EXPECT_EQ(own->name(), "Rock (Instance)");
  EXPECT_EQ(renderer->material(), own) << "made once";
  EXPECT_EQ(renderer->sharedMaterial(), own) << "the copy takes the slot";
  own->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(rock->GetColor("_Color"), (Color{1, 0, 0, 1}));

  renderer->SetSharedMaterial(rock);
  EXPECT_NE(renderer->material(), own) << "a new shared material gets a new copy";
  // materials() hands out the copy that material() made, not a further one.
  EXPECT_THAT(renderer->materials(), testing::ElementsAre(renderer->material()));
}

TEST_F(RenderMaterialsTest, ShadersAreFoundLoadedFirstThenBuiltIn) {
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  Shader* builtin = Shader::Find(kShaderUnlitColor);
  ASSERT_NE(builtin, nullptr);
  EXPECT_EQ(builtin->source, BuiltinShaderCode(kShaderUnlitColor));
  EXPECT_EQ(Shader::Find(kShaderUnlitColor), builtin) << "kept";
  auto* loaded = Asset::Make<Shader>("Game/Rock");
  EXPECT_EQ(Shader::Find("Game/Rock"), loaded);
  // Unloading takes the shader out of the lookup by name; the pointer is not used after this.
  Asset::Unload(loaded);
  EXPECT_EQ(Shader::Find("Game/Rock"), nullptr);
}

TEST_F(RenderMaterialsTest, BatchingJoinsMeshesInTheRootsSpaceBySharedMaterial) {
  SceneObject* root = SceneObject::Create("Town");
  // The offset tells the two spaces apart: joined in world space, C's first corner would come out
  // at (10, 5, 0) instead of (0, 5, 0).
  root->transform().SetPosition({10, 0, 0});
  auto* rock = Asset::Make<Material>("Rock");
  auto* wood = Asset::Make<Material>("Wood");
  MeshRenderer* a = Shown("A", Triangle({0, 0, 0}), rock);
  MeshRenderer* b = Shown("B", Triangle({0, 0, 0}), wood);
  MeshRenderer* c = Shown("C", Triangle({0, 0, 0}), rock);
  // Passing false keeps the local pose, so the parts move along with the root; the default would
  // hold them at their world position.
  for (MeshRenderer* r : {a, b, c}) r->transform().SetParent(&root->transform(), false);
  c->transform().SetLocalPosition({0, 5, 0});
  SceneObject* bare = SceneObject::Create("Bare");

  SceneObject* joined =
      StaticBatching::Combine({&a->sceneObject(), &b->sceneObject(), &c->sceneObject(), bare}, root);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->transform().parent(), &root->transform());
  const Mesh* mesh = joined->GetComponent<MeshFilter>()->sharedMesh();
  // Three triangles of three corners. Positions follow the order of the parts, so C owns 6 to 8
  // although its indices are grouped with A's.
  ASSERT_EQ(mesh->positions.size(), 9u);
  EXPECT_EQ(mesh->positions[6], Vector3(0, 5, 0)) << "C in the root's space";
  ASSERT_EQ(mesh->sub_meshes.size(), 2u);
  // Sub-meshes come in the order their materials are first met: rock with two triangles, 2 * 3 = 6
  // indices, then wood.
  EXPECT_EQ(mesh->sub_meshes[0].count, 6u) << "A and C share the rock";
  EXPECT_THAT(joined->GetComponent<MeshRenderer>()->sharedMaterials(), testing::ElementsAre(rock, wood));
  // The parts stop drawing themselves, or they would appear a second time beneath the joined mesh.
  EXPECT_FALSE(a->enabled());
  EXPECT_FALSE(c->enabled());
  // An object without a mesh and renderer adds nothing, and with nothing to join there is no
  // result object.
  EXPECT_EQ(StaticBatching::Combine({bare}, root), nullptr);
}

}  // namespace
}  // namespace ormo::engine
