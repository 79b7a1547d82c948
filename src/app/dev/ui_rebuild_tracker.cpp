#include "app/dev/ui_rebuild_tracker.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rebuild_queues.h"
#include "engine/ui/rect_transform.h"

namespace ormo::app {

void UIRebuildTracker::Update() {
  // Layouts are only looked at: a layout that rebuilds does so through the graphics it touches.
  for (engine::RectTransform* layout : engine::PendingLayoutRebuilds()) (void)layout;
  for (engine::Graphic* graphic : engine::PendingGraphicRebuilds()) {
    if (!graphic) continue;
    const std::string& node = graphic->sceneObject().name();
    if (engine::Canvas* canvas = graphic->canvas())
      engine::Log::Info("{}引起{}网格重建", node, canvas->sceneObject().name());
    else
      engine::Log::Info("{}引起网格重建, grahpic or canvas is null", node);
  }
}

}  // namespace ormo::app
