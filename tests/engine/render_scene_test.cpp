// Cameras drawing the scene's renderers offscreen: queue order, depth, blending, culling masks, lights,
// property blocks, replacement shaders, and what stands in for broken or missing pieces.
#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/base/global.h"
#include "engine/device/window.h"
#include "engine/effects/trail_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batching.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr ByteColor kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
// kBackground equals the camera's clear colour, so it stands for a pixel that nothing covered.
// kMagenta is what a material without a working shader draws.
constexpr ByteColor kMagenta{255, 0, 255, 255}, kBackground{0, 0, 0, 255};

// The window is 64 x 64 pixels; the camera looks along +z from z = -5 at the square x, y in [-1, 1].
class RenderSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    Camera::SetWindow(&OffscreenWindow());
    SceneObject* object = SceneObject::Create("MainCamera");
    object->transform().SetPosition({0, 0, -5});
    camera = object->AddComponent<Camera>();
    // Without perspective a point keeps its pixel at every depth, so the tests can move squares
    // along z and still read them at the same x and y.
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    Camera::SetWindow(nullptr);
    World::Clear();
    ResetGlobals();
  }

  // A square of side 2 * half around (x, y) at depth z, facing the camera.
  static Mesh* Square(float x, float y, float z, float half) {
    auto* mesh = Asset::Make<Mesh>("Square");
    // The corners run clockwise from the upper left as the camera sees them. Tests that set bone
    // weights or sub-meshes rely on this order.
    mesh->positions = {
        {x - half, y + half, z}, {x + half, y + half, z}, {x + half, y - half, z}, {x - half, y - half, z}};
    mesh->normals.assign(4, Vector3(0, 0, -1));
    mesh->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // The first triangle is the upper right half and the second the lower left half, split along
    // the diagonal from upper left to lower right.
    mesh->indices = {0, 1, 2, 2, 3, 0};
    mesh->RecalculateBounds();
    return mesh;
  }
  static Material* Colored(std::string_view shader, Color color) {
    auto* material = Asset::Make<Material>("Colored");
    material->shader = Shader::Find(shader);
    material->SetColor("_Color", color);
    return material;
  }
  // Null is accepted for the mesh and the material alike; the test of missing pieces uses both.
  static MeshRenderer* Show(Mesh* mesh, Material* material, const char* name = "Shown") {
    SceneObject* object = SceneObject::Create(name);
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return renderer;
  }
  // The pixel over world point (x, y) after a frame.
  static ByteColor At(float x, float y) {
    // One world unit is 32 pixels, counted from the lower left: x = -0.5 gives (-0.5 + 1) * 32 =
    // 16. Both coordinates must stay below 1, since 1 would give 64, one past the last pixel.
    Window& window = OffscreenWindow();
    GpuDevice& gpu = *window.gpu();
    // Bound anew before each read, so the result does not depend on the target the last draw left
    // behind.
    gpu.SetTarget(window.frame());
    return gpu.ReadPixels({int((x + 1) * 32), int((y + 1) * 32), 1, 1})[0];
  }
  // Runs one step of 0.02 seconds. The picture is for a person to look at; the tests themselves
  // read pixels straight from the device.
  static void Frame(const char* picture = nullptr) {
    World::RunFrame(0.02);
    if (picture) Camera::SaveScreenshot(ArtifactPath(picture));
  }

  Camera* camera = nullptr;
};

TEST_F(RenderSceneTest, OpaqueDepthWinsOverDrawOrderAndTransparentBlendsFarToNear) {
  // The far green square comes first in the list, the near red one later: depth decides, not order.
  Show(Square(-0.5f, 0, 2, 0.4f), Colored(kShaderUnlitColor, {0, 1, 0, 1}));
  // This square reaches only to y = 0.25 while the green one reaches 0.4, so the point at y = 0.35
  // shows green and the middle shows red.
  Show(Square(-0.5f, 0, 1, 0.25f), Colored(kShaderUnlitColor, {1, 0, 0, 1}));
  // Two half-transparent squares on the right, the near blue one listed first: drawn last, it shows most.
  Show(Square(0.5f, 0, 0, 0.3f), Colored(kShaderUnlitTransparent, {0, 0, 1, 0.5f}));
  Show(Square(0.5f, 0, 1, 0.3f), Colored(kShaderUnlitTransparent, {1, 0, 0, 0.5f}));
  Frame("scene_order.png");
  EXPECT_EQ(At(-0.5f, 0), kRed);
  EXPECT_EQ(At(-0.5f, 0.35f), kGreen);
  // Far red goes first: half of 255 over black is about 128. Near blue then halves that to 64 and
  // adds its own 128. Blended the other way round, the two channels would swap.
  const ByteColor mixed = At(0.5f, 0);
  EXPECT_NEAR(mixed.b, 128, 2);
  EXPECT_NEAR(mixed.r, 64, 2);
  EXPECT_EQ(At(0.95f, 0.95f), kBackground);
}

TEST_F(RenderSceneTest, StillMeshesJoinedByMaterialDrawTheSamePixelsInOneDrawAMaterial) {
  Material* lit = Colored(kShaderLit, {0.9f, 0.6f, 0.3f, 1});
  Material* plain = Colored(kShaderUnlitColor, {0, 0, 1, 1});
  SceneObject* root = SceneObject::Create("Town");
  std::vector<SceneObject*> parts;
  // Neighbours are 0.3 apart but 0.4 wide and differ in depth, so they overlap at the corners. The
  // joined mesh has to get the depth right there as well, not just the outlines.
  for (int i = 0; i < 6; ++i) {
    MeshRenderer* shown =
        Show(Square(-0.75f + 0.3f * float(i), 0.3f * float(i % 2), float(i % 3), 0.2f), i == 4 ? plain : lit);
    shown->transform().SetParent(&root->transform(), false);
    parts.push_back(&shown->sceneObject());
  }
  GpuDevice& gpu = *OffscreenWindow().gpu();
  const auto frame = [&] {
    // The counters are reset just before the frame and read just after it, so the number covers
    // that frame's draws alone.
    gpu.ResetCounters();
    Frame();
    const int draws = gpu.counters().draw_calls;
    gpu.SetTarget(OffscreenWindow().frame());
    return std::pair(draws, gpu.ReadPixels({0, 0, 64, 64}));
  };
  // The picture of the separate parts must be taken first, because Combine turns their renderers
  // off.
  const auto [apart_draws, apart] = frame();
  ASSERT_NE(StaticBatching::Combine(parts, root), nullptr);
  const auto [joined_draws, joined] = frame();
  // Each renderer costs one draw while apart. Joined, the five lit squares share one draw and the
  // plain one takes the other.
  EXPECT_EQ(apart_draws, 6);
  EXPECT_EQ(joined_draws, 2) << "one a material";
  EXPECT_TRUE(apart == joined) << "the joined mesh draws other pixels than its parts did";
  // The fifth square, i = 4, is centred at x = -0.75 + 0.3 * 4 = 0.45 and y = 0. Its neighbours
  // start at y = 0.1, so only the plain material can show here.
  EXPECT_EQ(At(-0.75f + 1.2f, 0), kBlue);
}

TEST_F(RenderSceneTest, QueuesAndSortingOrdersDecideBetweenOverlappingTransparents) {
  Material* late = Colored(kShaderUnlitTransparent, {1, 0, 0, 1});
  // The queue is compared before distance. By distance alone the red square at z = 1 would be
  // drawn first and the green one at z = 0 would hide it.
  late->render_queue = 3100;
  Show(Square(0, 0, 1, 0.5f), late);                                            // far, later queue: on top
  Show(Square(0, 0, 0, 0.5f), Colored(kShaderUnlitTransparent, {0, 1, 0, 1}));  // near, first queue
  // This pair is read at (0.5, 0.5), pixel 48, whose centre lies at about 0.516. The two large
  // squares end at 0.5, so the late red one does not cover it.
  MeshRenderer* ordered = Show(Square(0.5f, 0.5f, 0, 0.2f), Colored(kShaderUnlitTransparent, {0, 0, 1, 1}));
  ordered->sortingOrder = 5;
  Show(Square(0.5f, 0.5f, -1, 0.2f), Colored(kShaderUnlitTransparent, {0, 1, 0, 1}));
  Frame();
  EXPECT_EQ(At(0, 0), kRed);
  // Same queue: the higher sorting order draws last, though it lies farther.
  EXPECT_EQ(At(0.5f, 0.5f), kBlue);
}

TEST_F(RenderSceneTest, CullingMasksAndCullDistancesLeaveObjectsOut) {
  MeshRenderer* hidden = Show(Square(-0.5f, 0, 0, 0.3f), Colored(kShaderUnlitColor, {1, 0, 0, 1}));
  hidden->sceneObject().SetLayer(5);
  // The camera stands at z = -5, so this square is 25 away, beyond the limit of 10 that its layer
  // gets below.
  MeshRenderer* far = Show(Square(0.5f, 0, 20, 0.3f), Colored(kShaderUnlitColor, {0, 1, 0, 1}));
  far->sceneObject().SetLayer(6);
  // Each bit stands for a layer; this clears bit 5 and keeps the rest.
  camera->cullingMask = ~(1 << 5);
  auto distances = camera->layerCullDistances();
  distances[6] = 10;
  camera->SetLayerCullDistances(distances);
  Frame();
  EXPECT_EQ(At(-0.5f, 0), kBackground);
  EXPECT_EQ(At(0.5f, 0), kBackground);
  // A renderer that no camera drew in the last frame reports itself as not visible.
  EXPECT_FALSE(hidden->isVisible());
  // Zero lifts the layer's own limit, and a mask of -1 has every bit set, so both squares come
  // back with nothing else changed.
  distances[6] = 0;
  camera->SetLayerCullDistances(distances);
  camera->cullingMask = -1;
  Frame();
  EXPECT_EQ(At(-0.5f, 0), kRed);
  EXPECT_EQ(At(0.5f, 0), kGreen);
}

TEST_F(RenderSceneTest, PropertyBlocksOverrideMaterialsAndSlotsDrawTheirSubMeshes) {
  Mesh* mesh = Square(0, 0, 0, 0.8f);
  // Two sub-meshes: the upper-right triangle and the lower-left one.
  mesh->sub_meshes = {{0, 3}, {3, 3}};
  MeshRenderer* renderer = Show(mesh, Colored(kShaderUnlitColor, {1, 0, 0, 1}));
  Material* shared = renderer->sharedMaterial();
  // Material slot i draws sub-mesh i, so red belongs to the upper right triangle and blue to the
  // lower left one.
  renderer->SetSharedMaterials({shared, Colored(kShaderUnlitColor, {0, 0, 1, 1})});
  MaterialPropertyBlock block;
  block.SetColorNamed("_Color", {0, 1, 0, 1});
  // The block is tied to slot 0, so it turns that triangle green while slot 1 keeps its blue.
  renderer->SetPropertyBlock(block, 0);
  Frame();
  EXPECT_EQ(At(0.5f, 0.5f), kGreen);
  EXPECT_EQ(At(-0.5f, -0.5f), kBlue);
  EXPECT_EQ(shared->GetColor("_Color"), (Color{1, 0, 0, 1}));  // the block left the material alone
}

TEST_F(RenderSceneTest, LitSurfacesTakeTheSunThePointLightsAndTheAmbient) {
  Material* lit = Colored(kShaderLit, {1, 1, 1, 1});
  Show(Square(-0.5f, 0, 0, 0.3f), lit);
  MeshRenderer* other = Show(Square(0.5f, 0, 0, 0.3f), lit);
  other->sceneObject().SetLayer(3);
  // On a white surface this ambient gives 0.1 * 255, about 26, in each channel. That is the value
  // expected wherever no light adds to it.
  LightingSettings::SetAmbientLight({0.1f, 0.1f, 0.1f, 1});
  SceneObject* sun = SceneObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->color = {1, 0, 0, 1};
  // A light's mask picks the objects it lights, not the cameras that see it: the right square is
  // still drawn, with ambient light only.
  light->cullingMask = ~(1 << 3);  // the right square is not lit by the sun
  Frame();
  const ByteColor left = At(-0.5f, 0), right = At(0.5f, 0);
  EXPECT_GE(left.r, 250);  // the sun looks along +z, straight at the square's face
  EXPECT_NEAR(left.g, 26, 2);
  EXPECT_NEAR(right.r, 26, 2);

  SceneObject* lamp = SceneObject::Create("Lamp");
  // Half a unit in front of the right square and well within the range of 2. The lamp has no mask
  // set, so it reaches layer 3, and only its blue can lift that channel above the ambient 26.
  lamp->transform().SetPosition({0.5f, 0, -0.5f});
  auto* point = lamp->AddComponent<Light>();
  point->type = LightType::Point;
  point->color = {0, 0, 1, 1};
  point->range = 2;
  Frame();
  EXPECT_GT(At(0.5f, 0).b, 100);
}

TEST_F(RenderSceneTest, ReplacementShadersDrawOnlyTheObjectsWithTheirTag) {
  Show(Square(-0.5f, 0, 0, 0.3f), Colored(kShaderUnlitColor, {1, 0, 0, 1}));       // RenderType Opaque
  Show(Square(0.5f, 0, 0, 0.3f), Colored(kShaderUnlitTransparent, {0, 1, 0, 1}));  // Transparent
  auto* white = Asset::Make<Shader>("Silhouette");
  // The replacement carries RenderType Opaque. An object is drawn with it when the tag of its own
  // shader has the same value, which leaves the transparent square out.
  white->source = R"(#pragma name Silhouette
#pragma tag RenderType Opaque
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
#ifdef VERTEX
void main() { gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() { o_color = vec4(1.0); }
#endif
)";
  // Switched off so that no ordinary frame draws; the pixels below come from the explicit calls
  // alone.
  camera->SetEnabled(false);
  camera->RenderWithShader(white, "RenderType");
  EXPECT_EQ(At(-0.5f, 0), (ByteColor{255, 255, 255, 255}));
  EXPECT_EQ(At(0.5f, 0), kBackground);
  camera->RenderWithShader(white, "");
  EXPECT_EQ(At(0.5f, 0), (ByteColor{255, 255, 255, 255}));
}

TEST_F(RenderSceneTest, SkinnedMeshesFollowTheirBones) {
  // A strip whose left half follows one bone and right half another; the right bone then moves up.
  Mesh* mesh = Square(0, 0, 0, 0.4f);
  // Each entry holds bone indices, then weights. Corners 1 and 2, the right edge, follow bone 1 in
  // full and the left edge follows bone 0. Weights not written are zero.
  mesh->bone_weights = {{{0}, {1}}, {{1}, {1}}, {{1}, {1}}, {{0}, {1}}};  // corners clockwise from upper left
  mesh->bind_poses = {Matrix4x4(1), Matrix4x4(1)};
  SceneObject* body = SceneObject::Create("Body");
  SceneObject* left = SceneObject::Create("Left");
  SceneObject* right = SceneObject::Create("Right");
  auto* skin = body->AddComponent<SkinnedMeshRenderer>();
  skin->SetSharedMesh(mesh);
  skin->SetBones({&left->transform(), &right->transform()});
  skin->SetSharedMaterial(Colored(kShaderUnlitColor, {1, 0, 0, 1}));
  Frame();
  EXPECT_EQ(At(0.3f, 0.3f), kRed);
  EXPECT_EQ(At(0.3f, 0.6f), kBackground);
  // The right edge now spans y from 0.1 to 0.9 while the left keeps -0.4 to 0.4. Points between
  // are interpolated: at x = 0.35 the strip runs from about 0.07 to 0.87, so y = 0.6 is inside it.
  right->transform().SetPosition({0, 0.5f, 0});
  Frame("scene_skinned.png");
  EXPECT_EQ(At(0.35f, 0.6f), kRed) << "the right edge went up with its bone";
  EXPECT_EQ(At(-0.35f, 0.6f), kBackground);
  EXPECT_EQ(At(-0.35f, -0.3f), kRed) << "the left edge stayed";
  Mesh baked;
  skin->BakeMesh(baked);
  // Corner 1 rose from 0.4 by the bone's 0.5, and corner 0 kept its height. The bake holds posed
  // positions, not those of the shared mesh.
  EXPECT_NEAR(baked.positions[1].y, 0.9f, 1e-5f);
  EXPECT_NEAR(baked.positions[0].y, 0.4f, 1e-5f);
}

TEST_F(RenderSceneTest, ATurnedBoneBendsWhatItWeighsOnTheGpuAndOnTheProcessorAlike) {
  // Two bars from y = -0.8 to 0.8, the upper half of each on an elbow at its middle. The right one has more
  // bones than the device reads, so it is posed on the processor.
  const auto bar = [](float x, size_t bones) {
    auto* mesh = Asset::Make<Mesh>("Bar");
    // Gives vertices in pairs from the bottom up: 0 and 1 at the foot, 2 and 3 at the elbow's
    // height, 4 and 5 at the top.
    for (const float y : {-0.8f, 0.f, 0.8f})
      for (const float dx : {-0.05f, 0.05f}) mesh->positions.push_back({x + dx, y, 0});
    mesh->indices = {0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3};
    mesh->RecalculateBounds();
    mesh->bind_poses.assign(bones, Matrix4x4(1));
    // Takes vertices into the elbow's own space, whose origin is at (x, 0, 0). At rest the elbow's
    // position cancels it, so the bar stands undeformed until the bone turns.
    mesh->bind_poses[1] = glm::translate(Matrix4x4(1), Vector3(-x, 0, 0));
    // Only vertices 4 and 5 follow bone 1. Further bones weigh nothing and merely raise the count
    // past the device's limit.
    for (int i = 0; i < 6; ++i) mesh->bone_weights.push_back({{i < 4 ? 0 : 1}, {1, 0, 0, 0}});
    return mesh;
  };
  const int limit = OffscreenGpu().facts().skin_bones;
  // The left bar has two bones and must fit within the limit, or both bars would be posed on the
  // processor and nothing would be compared.
  ASSERT_GT(limit, 2) << "the offscreen context skins on the GPU";
  std::vector<SkinnedMeshRenderer*> skins;
  std::vector<Transform*> elbows;
  for (const float x : {-0.5f, 0.5f}) {
    SceneObject* elbow = SceneObject::Create("Elbow");
    elbow->transform().SetPosition({x, 0, 0});
    auto* skin = SceneObject::Create("Bar")->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(bar(x, x < 0 ? 2 : size_t(limit) + 1));
    // The first bone is left empty on purpose: the vertices bound to it stay where the mesh has
    // them.
    skin->SetBones({nullptr, &elbow->transform()});
    skin->SetSharedMaterial(Colored(kShaderUnlitColor, {1, 0, 0, 1}));
    skins.push_back(skin);
    elbows.push_back(&elbow->transform());
  }
  Frame();
  // Getting the shared mesh's own buffers back means the shader does the bending; a different mesh
  // means the vertices were posed beforehand and uploaded.
  EXPECT_EQ(skins[0]->Build(*camera).mesh, GpuResources::MeshOf(*skins[0]->sharedMesh())) << "shared buffers";
  EXPECT_NE(skins[1]->Build(*camera).mesh, GpuResources::MeshOf(*skins[1]->sharedMesh())) << "posed here";
  for (const float x : {-0.5f, 0.5f}) {
    EXPECT_EQ(At(x, 0.5f), kRed);
    EXPECT_EQ(At(x - 0.4f, 0), kBackground);
  }
  // A quarter turn about z takes the upper halves to the left, round their elbows.
  for (Transform* elbow : elbows) elbow->SetLocalRotation(Euler(0, 0, 90));
  Frame("scene_bent.png");
  // The top of each bar swings from (x, 0.8) to (x - 0.8, 0), so x - 0.4 at height 0 lies in the
  // middle of the turned half.
  for (const float x : {-0.5f, 0.5f}) {
    EXPECT_EQ(At(x, 0.5f), kBackground) << x;
    EXPECT_EQ(At(x - 0.4f, 0), kRed) << x;
    EXPECT_EQ(At(x, -0.5f), kRed) << x << ": the lower half follows no bone and stays";
  }
  Mesh baked;
  skins[0]->BakeMesh(baked);
  // Vertex 4 lies at (-0.05, 0.8) from its elbow. A quarter turn maps (a, b) to (-b, a), giving
  // (-0.8, -0.05), and the elbow's x of -0.5 is added to that.
  EXPECT_NEAR(baked.positions[4].x, -0.5f - 0.8f, 1e-5f) << "a bake takes the same pose";
  EXPECT_NEAR(baked.positions[4].y, -0.05f, 1e-5f);
}

TEST_F(RenderSceneTest, BrokenOrMissingPiecesDrawAFallbackOrNothing) {
  auto* broken = Asset::Make<Shader>("Custom/Broken");
  // The undeclared name makes the vertex stage fail to compile, which brings in the magenta
  // fallback.
  broken->source = "#ifdef VERTEX\nvoid main() { gl_Position = nonsense; }\n#endif\n";
  auto* material = Asset::Make<Material>("Broken");
  material->shader = broken;
  Show(Square(-0.5f, 0.5f, 0, 0.3f), material);
  Show(Square(0.5f, 0.5f, 0, 0.3f), Asset::Make<Material>("No shader"));
  Show(nullptr, Colored(kShaderUnlitColor, {1, 0, 0, 1}));  // no mesh
  Mesh* bad = Square(0, 0, 0, 0.3f);
  // The mesh has vertices 0 to 3. One index out of range keeps the whole mesh from being drawn.
  bad->indices = {0, 1, 9};  // past the last vertex
  Show(bad, Colored(kShaderUnlitColor, {1, 0, 0, 1}));
  Material* untextured = Colored(kShaderUnlitTexture, {0, 1, 0, 1});
  untextured->SetTexture("_MainTex", nullptr);
  Show(Square(0.5f, -0.5f, 0, 0.3f), untextured);
  Show(Square(-0.5f, -0.5f, 0, 0.3f), nullptr);  // an empty slot
  // Two frames but a single message: a failed shader is reported once, not every frame, and the
  // other incomplete objects log nothing.
  std::vector<std::string> errors = CaptureLog([] {
    Frame();
    Frame();
  });
  EXPECT_THAT(errors, ElementsAre(HasSubstr("\"Custom/Broken\" does not compile")));
  EXPECT_EQ(At(-0.5f, 0.5f), kMagenta);
  EXPECT_EQ(At(0.5f, 0.5f), kMagenta);
  EXPECT_EQ(At(0, 0), kBackground);
  EXPECT_EQ(At(0.5f, -0.5f), kGreen);  // white stands in for the texture
  EXPECT_EQ(At(-0.5f, -0.5f), kBackground);
}

TEST_F(RenderSceneTest, LinesTrailsAndParticlesDrawWithTheirMaterials) {
  SceneObject* line_object = SceneObject::Create("Line");
  auto* line = line_object->AddComponent<LineRenderer>();
  line->SetPositions({{-0.9f, 0.6f, 0}, {0.9f, 0.6f, 0}});
  // The ribbon reaches 0.1 to each side of y = 0.6, so the point at y = 0.9 stays clear.
  line->startWidth = line->endWidth = 0.2f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  // A white material lets the ribbon's own colours through unchanged, and the same holds for the
  // trail and the particle below.
  line->SetSharedMaterial(Colored(kShaderUnlitTransparent, {1, 1, 1, 1}));

  SceneObject* trail_object = SceneObject::Create("Trail");
  auto* trail = trail_object->AddComponent<TrailRenderer>();
  trail->startWidth = trail->endWidth = 0.2f;
  trail->startColor = trail->endColor = {0, 1, 0, 1};
  trail->SetSharedMaterial(Colored(kShaderUnlitTransparent, {1, 1, 1, 1}));

  SceneObject* sparks = SceneObject::Create("Sparks");
  sparks->transform().SetPosition({0.5f, -0.5f, 0});
  auto* system = sparks->AddComponent<ParticleSystem>();
  // Without speed the particle stays at its emitter, and with a rate of zero the single Emit below
  // is the only source. At size 0.4 it covers x from 0.3 to 0.7, so 0.8 stays clear.
  system->startSpeed = 0;
  system->startSize = 0.4f;
  system->rateOverTime = 0;
  system->startColor = {0, 0, 1, 1};
  sparks->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(
      Colored(kShaderUnlitTransparent, {1, 1, 1, 1}));
  system->Emit(1);

  // A trail grows from where its object has been, so the object has to be moved between frames.
  // These steps lay it from x = -0.8 to 0 along y = -0.5, clear of the particle.
  for (float x : {-0.8f, -0.4f, 0.f}) {
    trail_object->transform().SetPosition({x, -0.5f, 0});
    World::RunFrame(0.02);
  }
  Frame("scene_ribbons.png");
  // At x = -0.85 the line is 0.05 / 1.8, about 3 percent, of the way to blue, which leaves red
  // near 248.
  EXPECT_GE(At(-0.85f, 0.6f).r, 240);  // the line goes from red to blue
  EXPECT_GE(At(0.85f, 0.6f).b, 240);
  EXPECT_EQ(At(0, 0.9f), kBackground);
  EXPECT_EQ(At(-0.6f, -0.5f), kGreen);
  EXPECT_EQ(At(-0.6f, -0.8f), kBackground);
  EXPECT_EQ(At(0.5f, -0.5f), kBlue);
  EXPECT_EQ(At(0.8f, -0.5f), kBackground);
}

}  // namespace
}  // namespace ormo::engine
