// QvCameraRenderHooker: turns the render stages of the cameras that carry it, and the fixed step, into three
// process-wide events for code that has no camera of its own. The script host hands its collector thread the
// Lua machine at the cull event and takes it back at the frame-end event.
//
// The stage is shared by every instance, so each event is raised once per passage through its stage however
// many hookers there are: per frame, the fixed event once at the first fixed step, then for each hooked
// camera in render order the cull event and the frame-end event, strictly alternating.
//
// Hooks run on the main thread. Subscribing and unsubscribing are safe from any thread; raising allocates
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/callback.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace ormo::render {

// A list of handlers that any thread may change while the main thread raises it: each change swaps in a new
// immutable list, so a raise sees the list as it stood when it began. The lock guards only the swap and the
// raise's copy of the pointer, never a handler's call, so a handler may change the list it is called from.
class StageEventList {
 public:
  using Handler = engine::Callback<void()>;
  void Add(Handler handler);
  // Removes the first handler equal to `handler`; nothing when there is none.
  void Remove(const Handler& handler);
  // Calls the handlers in the order they were added. Answers whether there were any.
  bool Raise() const;

 private:
  using List = std::vector<Handler>;
  std::shared_ptr<const List> Current() const;

  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_ = std::make_shared<const List>();
};

class QvCameraRenderHooker : public engine::Component, public engine::CameraStageListener {
 public:
  enum class EStage : int32_t { FixedStep = 0, Cull = 1, PreRender = 2, PostRender = 3, EndOfFrame = 4 };
  using StageEvent = engine::Callback<void()>;

  static StageEventList& fixedEvent();
  static StageEventList& cullEvent();
  static StageEventList& frameEndEvent();
  static EStage stage();

  void Start() override;
  void FixedStep() override;
  void OnPreCull(engine::Camera& camera) override;
  void OnPreRender(engine::Camera& camera) override;
  void OnPostRender(engine::Camera& camera) override;

  static void Describe(auto& type) {
    type.Named("QvCameraRenderHooker");
    type.Base(engine::of<engine::Component>);
  }
};

}  // namespace ormo::render
