// Texture replacement on mesh nodes from raw images of the packed game, and the scene node records.
#include <gmock/gmock.h>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "resources/cache/resource_manager.h"
#include "resources/scene/scene_node_data.h"
#include "resources/scene/verify_map_replace.h"
#include "tests/resources/resource_test_game.h"

namespace ormo::resources {
namespace {

using engine::MeshRenderer;
using engine::SceneObject;

// GameSources makes this picture 3 by 5. The width of 3 checked below therefore comes from the
// image, not from the 8 and 8 given to Add.
constexpr const char* kPicture = "rawres/loading/pic.png";

class MapReplaceTest : public ResourceTest {
 protected:
  // A node below `parent` with a renderer showing its own material.
  static MeshRenderer* Node(SceneObject& parent, const std::string& name) {
    SceneObject* node = SceneObject::Create(name);
    node->transform().SetParent(&parent.transform(), false);
    auto* renderer = node->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(engine::Asset::Make<engine::Material>(name + "Material"));
    // The value marks the material, so that a copy made from it can be told from a newly built
    // one.
    renderer->sharedMaterial()->SetFloat("_Glow", 2);
    return renderer;
  }
};

TEST_F(MapReplaceTest, RegisteredNodesShareOneMaterialMadeForTheirImageOnceTheComponentStarts) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* body = SceneObject::Create("Body");
  body->transform().SetParent(&root->transform(), false);
  MeshRenderer* first = Node(*body, "Mesh");
  MeshRenderer* second = Node(*root, "Other");
  MeshRenderer* missing = Node(*root, "Missing");
  // These pointers are taken before any replacement, since afterwards the renderer of a replaced
  // node leads only to the new material.
  engine::Material* original = first->sharedMaterial();
  engine::Material* untouched = missing->sharedMaterial();
  // This node has no renderer, and "No/Such" below names no node at all. Both registrations must
  // pass without harm and still leave the pending list.
  SceneObject::Create("Plain")->transform().SetParent(&root->transform(), false);

  // Node paths are given from the object that carries the component, so "Body/Mesh" means Root,
  // then Body, then Mesh.
  auto* replace = root->AddComponent<VerifyMapReplace>();
  replace->Add("Body/Mesh", kPicture, 8, 8);
  replace->Add("Body/Mesh", "rawres/none.png", 8, 8);  // the first registration wins
  replace->Add("Other", kPicture, 8, 8);
  replace->Add("Missing", "rawres/none.png", 8, 8);
  replace->Add("Plain", kPicture, 8, 8);
  replace->Add("No/Such", kPicture, 8, 8);
  // The component has not started yet, so this call changes no material; the frame below starts it
  // and brings the replacement about.
  replace->Replace();
  EXPECT_EQ(first->sharedMaterial(), original) << "nothing before the component starts";

  Frame();
  ASSERT_TRUE(replace->started());
  engine::Material* made = first->sharedMaterial();
  ASSERT_NE(made, original);
  // Sharing goes by image: two nodes in different branches registered for the same picture end up
  // with the same material object, not with equal copies.
  EXPECT_EQ(second->sharedMaterial(), made);
  EXPECT_EQ(made->GetFloat("_Glow"), 2.f) << "a copy of the first node's material";
  ASSERT_NE(made->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(made->GetTexture("_MainTex")->width, 3);
  // The texture goes on the copy alone. Were it set on the original, whatever else shows that
  // material would change too.
  EXPECT_EQ(original->GetTexture("_MainTex"), nullptr);
  // An image that cannot be found leaves the node with the material it had.
  EXPECT_EQ(missing->sharedMaterial(), untouched);
  EXPECT_EQ(replace->PendingCount(), 0u) << "every registration is applied once";

  // Later registrations wait for the next Replace, and reuse the image's material.
  MeshRenderer* late = Node(*root, "Late");
  replace->Add("Late", kPicture, 8, 8);
  Frame();
  EXPECT_NE(late->sharedMaterial(), made);
  // No frame is stepped between this call and the check, so for an image that already has a
  // material Replace must finish the work itself.
  replace->Replace();
  EXPECT_EQ(late->sharedMaterial(), made);
}

// The dictionary is stored as two lists, Keys and Values, so the key "tree" and its list of
// records are both read at index 0. The sample gives neighbouring fields different numbers, such
// as lPos and wPos, so that mixing them up would show.
TEST(SceneNodeRecordsTest, ReadTheStoredFormAndNameWhatIsWrong) {
  const SceneNodeDataScriptable& data = *SceneNodeDataScriptable::FromText(R"({
    "sceneResDic": {
      "Keys": ["tree"],
      "Values": [{"list": [{
        "parent": "Root", "fileName": "pine", "fullPath": "Scene/Trees/pine.template",
        "lPos": [1, 2, 3], "wPos": [4, 5, 6], "scale": [1, 1, 1], "rotation": [0, 90, 0],
        "nodeType": 3, "dis": 12.5, "lightmapScaleOffset": [1, 1, 0, 0], "lightmapIndex": 2,
        "materialName": "bark", "materialPath": "Scene/Trees/bark.mat",
        "childLigthMapInfo": [{"path": "Leaves", "lightmapIndex": 1, "hasTintColor": true,
                               "color": [0.5, 1, 0, 1]}],
        "color": [1, 1, 1, 1], "hasTintColor": false
      }]}]
    }
  })");
  ASSERT_EQ(data.sceneResDic.Keys, std::vector<std::string>{"tree"});
  ASSERT_EQ(data.sceneResDic.Values.size(), 1u);
  // Only the outer list has had its size checked; at() turns an empty inner list into an exception
  // instead of a read past its end.
  const SceneResInfo& pine = data.sceneResDic.Values[0].list.at(0);
  EXPECT_EQ(pine.fullPath, "Scene/Trees/pine.template");
  EXPECT_EQ(pine.wPos, Vector3(4, 5, 6));
  EXPECT_EQ(pine.nodeType, 3);
  // 12.5 has an exact float form, as has the 0.5 in the colour below, so plain equality holds
  // without a tolerance.
  EXPECT_EQ(pine.dis, 12.5f);
  EXPECT_EQ(pine.lightmapScaleOffset, Vector4(1, 1, 0, 0));
  ASSERT_EQ(pine.childLigthMapInfo.size(), 1u);
  EXPECT_EQ(pine.childLigthMapInfo[0].path, "Leaves");
  EXPECT_TRUE(pine.childLigthMapInfo[0].hasTintColor);
  EXPECT_EQ(pine.childLigthMapInfo[0].color, Color(0.5f, 1, 0, 1));
  // The outer object may lack every field; the dictionary is then empty and no error is raised.
  EXPECT_TRUE(SceneNodeDataScriptable::FromText("{}")->sceneResDic.Keys.empty());

  // A message has to lead to the faulty place, indexes included, as in Values[0].list[0].lPos for
  // a vector with two numbers. The nodeType 300 is above 255, the largest value of a byte, and
  // must be refused, not wrapped to 44.
  const struct {
    const char* json;
    const char* message;
  } broken[] = {
      {"[1]", "no object"},
      {R"({"sceneResDic": {"Keys": [1]}})", "Keys holds something that is not text"},
      {R"({"sceneResDic": {"Values": [{"list": [{"lPos": [1, 2]}]}]}})",
       "sceneResDic.Values[0].list[0].lPos is not a list of 3 numbers"},
      {R"({"sceneResDic": {"Values": [{"list": [{"nodeType": 300}]}]}})", "does not fit a byte"},
      {R"({"sceneResDic": {"Values": [{"list": [{"parent": 7}]}]}})", "parent is not text"},
  };
  for (const auto& c : broken) {
    try {
      SceneNodeDataScriptable::FromText(c.json);
      ADD_FAILURE() << c.json << " was read";
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(c.message)) << c.json;
    }
  }
}

}  // namespace
}  // namespace ormo::resources
