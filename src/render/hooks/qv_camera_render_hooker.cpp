/*
 * Tracks one process-wide render stage, moved on by the component hooks and an end-of-frame
 * routine, all through Enter. Subscribers sit in copy-on-write lists, which lets other threads
 * subscribe while the main thread raises.
 */
#include "render/hooks/qv_camera_render_hooker.h"

#include <algorithm>

#include "engine/base/global.h"

namespace ormo::render {
namespace {

using EStage = QvCameraRenderHooker::EStage;

struct Stages {
  EStage stage = EStage::EndOfFrame;  // so that the first fixed step after start-up raises the fixed event
  StageEventList fixed, cull, frame_end;
};
Global<Stages> stages;

// Enters `next`; raises `event` only on a change of stage.
void Enter(EStage next, const StageEventList* event) {
  Stages& s = *stages;
  // With two hookers, the second one's FixedStep finds the stage already entered and raises
  // nothing.
  if (s.stage == next) return;
  // Set before the raise, so a handler that asks for stage() sees the new one.
  s.stage = next;
  if (event) event->Raise();
}

// Without this mark, a frame in which no hooked camera renders would leave the stage at FixedStep,
// and the next frame's fixed event would be lost.
engine::Routine MarkEndsOfFrames() {
  for (;;) {
    co_await engine::EndOfFrame();
    Enter(EStage::EndOfFrame, nullptr);
  }
}

}  // namespace

std::shared_ptr<const StageEventList::List> StageEventList::Current() const {
  const std::lock_guard lock(mutex_);
  return handlers_;
}

void StageEventList::Add(Handler handler) {
  // Held over both the copy and the swap, so that two simultaneous changes cannot lose one.
  const std::lock_guard lock(mutex_);
  auto next = std::make_shared<List>(*handlers_);
  next->push_back(std::move(handler));
  handlers_ = std::move(next);
}

void StageEventList::Remove(const Handler& handler) {
  const std::lock_guard lock(mutex_);
  auto found = std::find(handlers_->begin(), handlers_->end(), handler);
  if (found == handlers_->end()) return;
  auto next = std::make_shared<List>(*handlers_);
  // The iterator belongs to the old list, so its offset is applied to the copy.
  next->erase(next->begin() + (found - handlers_->begin()));
  handlers_ = std::move(next);
}

bool StageEventList::Raise() const {
  // Holding the pointer keeps this list alive while handlers change the subscription; one removed
  // during the raise is still called this time.
  const std::shared_ptr<const List> list = Current();
  for (const Handler& handler : *list) handler();
  return !list->empty();
}

StageEventList& QvCameraRenderHooker::fixedEvent() { return stages->fixed; }
StageEventList& QvCameraRenderHooker::cullEvent() { return stages->cull; }
StageEventList& QvCameraRenderHooker::frameEndEvent() { return stages->frame_end; }
QvCameraRenderHooker::EStage QvCameraRenderHooker::stage() { return stages->stage; }

void QvCameraRenderHooker::Start() { StartRoutine(MarkEndsOfFrames()); }
void QvCameraRenderHooker::FixedStep() { Enter(EStage::FixedStep, &stages->fixed); }
void QvCameraRenderHooker::OnPreCull(engine::Camera&) { Enter(EStage::Cull, nullptr); }
// The cull event is raised here, on entering PreRender; OnPreCull only moves the stage.
void QvCameraRenderHooker::OnPreRender(engine::Camera&) { Enter(EStage::PreRender, &stages->cull); }
void QvCameraRenderHooker::OnPostRender(engine::Camera&) { Enter(EStage::PostRender, &stages->frame_end); }

}  // namespace ormo::render
