#include "render/hooks/qv_camera_render_hooker.h"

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
  if (s.stage == next) return;
  s.stage = next;
  if (event) event->Raise();
}

engine::Routine MarkEndsOfFrames() {
  for (;;) {
    co_await engine::EndOfFrame();
    Enter(EStage::EndOfFrame, nullptr);
  }
}

}  // namespace

void StageEventList::Add(Handler handler) {
  std::shared_ptr<const List> current = handlers_.load();
  for (;;) {
    auto next = std::make_shared<List>(*current);
    next->push_back(handler);
    if (handlers_.compare_exchange_weak(current, std::move(next))) return;
  }
}

void StageEventList::Remove(const Handler& handler) {
  std::shared_ptr<const List> current = handlers_.load();
  for (;;) {
    auto found = std::find(current->begin(), current->end(), handler);
    if (found == current->end()) return;
    auto next = std::make_shared<List>(*current);
    next->erase(next->begin() + (found - current->begin()));
    if (handlers_.compare_exchange_weak(current, std::move(next))) return;
  }
}

bool StageEventList::Raise() const {
  const std::shared_ptr<const List> list = handlers_.load();
  for (const Handler& handler : *list) handler();
  return !list->empty();
}

StageEventList& QvCameraRenderHooker::fixedEvent() { return stages->fixed; }
StageEventList& QvCameraRenderHooker::cullEvent() { return stages->cull; }
StageEventList& QvCameraRenderHooker::frameEndEvent() { return stages->frame_end; }
QvCameraRenderHooker::EStage QvCameraRenderHooker::stage() { return stages->stage; }

void QvCameraRenderHooker::Start() { StartRoutine(MarkEndsOfFrames()); }
void QvCameraRenderHooker::FixedUpdate() { Enter(EStage::FixedStep, &stages->fixed); }
void QvCameraRenderHooker::OnPreCull(engine::Camera&) { Enter(EStage::Cull, nullptr); }
void QvCameraRenderHooker::OnPreRender(engine::Camera&) { Enter(EStage::PreRender, &stages->cull); }
void QvCameraRenderHooker::OnPostRender(engine::Camera&) { Enter(EStage::PostRender, &stages->frame_end); }

}  // namespace ormo::render
