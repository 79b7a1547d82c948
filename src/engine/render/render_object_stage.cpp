/*
 * Tells listening components before and after a camera draws their object. Pre-cull picks the
 * members whose renderer the camera sees, tells them and records them as a run; post-render finds
 * that run, removes it and tells the same members again. Runs form a stack, so nested cameras end
 * innermost first. Whatever is still on the stack at the end of the frame is told then.
 */
#include "engine/render/render_object_stage.h"

#include <algorithm>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::engine {
namespace {

struct Member {
  // Guards the raw pointer beside it: the listener may be called only while this handle is alive.
  Handle<Component> owner;
  RenderObjectListener* listener = nullptr;
};

struct Told {
  // Only compared by address, never followed, since the camera may be destroyed before its run
  // ends.
  Camera* camera = nullptr;
  std::vector<Member> members;
};

struct RenderObjectStage {
  std::vector<Member> members;
  std::vector<Told> runs;  // one per camera between its pre-cull and its post-render, innermost last

  RenderObjectStage() {
    Camera::onPreCull().Add([](Camera& camera) { WillRender(camera); });
    Camera::onPostRender().Add([](Camera& camera) { Rendered(camera); });
    World::AddPhaseHandler(Phase::kEndOfFrame, [] { Flush(); });
  }

  static void Tell(const std::vector<Member>& members) {
    for (const Member& member : members)
      if (member.owner) Guard("render object", [&] { member.listener->OnRenderObject(); });
  }
  static void Flush();

  static void WillRender(Camera& camera);
  static void Rendered(Camera& camera);
};

Global<RenderObjectStage> stage;

void RenderObjectStage::Flush() {
  // The runs are taken off the stage before anyone is told, so a listener that renders another
  // camera cannot change the list being walked.
  std::vector<Told> left = std::move(stage->runs);
  stage->runs.clear();
  for (auto run = left.rbegin(); run != left.rend(); ++run) Tell(run->members);
}

bool Drawn(const Component& owner, const Camera& camera) {
  const Renderer* renderer = owner.sceneObject().GetComponent<Renderer>();
  return renderer && renderer->isActiveAndEnabled() && renderer->IsSeenBy(camera);
}

void RenderObjectStage::WillRender(Camera& camera) {
  RenderObjectStage& all = *stage;
  Told told{&camera, {}};
  const std::vector<Member> members = all.members;  // a listener may leave or join while told
  for (const Member& member : members) {
    if (!member.owner || !Drawn(*member.owner, camera)) continue;
    // Recorded before the first call, so that the second follows even if the listener leaves
    // during it.
    told.members.push_back(member);
    Guard("render object", [&] { member.listener->OnBeforeDraw(camera); });
  }
  all.runs.push_back(std::move(told));
}

void RenderObjectStage::Rendered(Camera& camera) {
  RenderObjectStage& all = *stage;
  // The search starts at the back, so a camera that renders within its own run ends its innermost
  // run first.
  const auto run = std::find_if(all.runs.rbegin(), all.runs.rend(),
                                [&](const Told& told) { return told.camera == &camera; });
  if (run == all.runs.rend()) return;
  // Runs nested inside this one that broke off end with it.
  std::vector<Told> ended(std::next(run).base(), all.runs.end());
  all.runs.erase(std::next(run).base(), all.runs.end());
  for (auto inner = ended.rbegin(); inner != ended.rend(); ++inner) Tell(inner->members);
}

}  // namespace

void RenderObjectListener::Join(Component& self, RenderObjectListener& listener) {
  // Leaving first keeps a listener that joins twice from being told twice.
  Leave(listener);
  stage->members.push_back({Handle<Component>(&self), &listener});
}

void RenderObjectListener::Leave(RenderObjectListener& listener) {
  std::erase_if(stage->members, [&](const Member& member) { return member.listener == &listener; });
}

}  // namespace ormo::engine
