/*
 * Queues the rectangles whose layout is out of date and rebuilds them together. Marking climbs to
 * the outermost enclosing layout group, so that one rebuild covers the nested groups, and
 * RunLayouts later empties the queue. A rebuild measures from the leaves up and places from the
 * root down, first for widths and then for heights. While it runs, a shared flag turns new marks
 * away. LayoutSizes answers the groups' questions about a child by combining the layout elements
 * on that child.
 */
#include "engine/ui/layout/layout_rebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/rebuild_queues.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ormo::engine {
namespace {

struct Layouts {
  std::vector<Handle<RectTransform>> queue;
  // True during a rebuild, when the layout's own changes must not queue more work.
  bool computing = false;
};

Global<Layouts> layouts;

template <class Interface>
bool HasActive(const SceneObject& object) {
  for (Component* component : object.components())
    if (dynamic_cast<Interface*>(component) && component->isActiveAndEnabled()) return true;
  return false;
}

template <class Interface, class Work>
void ForEachActive(const SceneObject& object, Work work) {
  // Walks a copy, because the work may change the object's components.
  for (Component* component : std::vector<Component*>(object.components()))
    if (auto* found = dynamic_cast<Interface*>(component); found && component->isActiveAndEnabled())
      work(*found);
}

// Sizes from the leaves up: a layout group needs its children's sizes before its own.
void Calculate(RectTransform& rect, bool horizontal) {
  const SceneObject& object = rect.sceneObject();
  if (!object.activeInHierarchy()) return;
  // Without an active group, the children's sizes have no bearing on this rectangle, so the
  // descent ends here.
  if (HasActive<ILayoutGroup>(object))
    for (Transform* child : rect.children())
      if (auto* child_rect = dynamic_cast<RectTransform*>(child)) Calculate(*child_rect, horizontal);
  ForEachActive<ILayoutElement>(object, [&](ILayoutElement& element) {
    if (horizontal)
      element.CalculateLayoutInputHorizontal();
    else
      element.CalculateLayoutInputVertical();
  });
}

// Placement from the root down: a rectangle's own size first (fitters), then its children (groups).
void Control(RectTransform& rect, bool horizontal) {
  const SceneObject& object = rect.sceneObject();
  // Also ends the descent: layouts below a rectangle without a controller belong to roots of their
  // own.
  if (!object.activeInHierarchy() || !HasActive<ILayoutController>(object)) return;
  const auto apply = [&](ILayoutController& controller) {
    if (horizontal)
      controller.SetLayoutHorizontal();
    else
      controller.SetLayoutVertical();
  };
  ForEachActive<ISelfSizing>(object, apply);
  ForEachActive<ILayoutController>(object, [&](ILayoutController& controller) {
    // Fitters already ran above; this keeps them from being applied twice.
    if (!dynamic_cast<ISelfSizing*>(&controller)) apply(controller);
  });
  for (Transform* child : std::vector<Transform*>(rect.children()))
    if (auto* child_rect = dynamic_cast<RectTransform*>(child)) Control(*child_rect, horizontal);
}

// Widths are final before heights are measured, because a height can depend on the width, as in a
// flexible grid.
void Rebuild(RectTransform& root) {
  // Restoring the earlier value keeps the flag set when a rebuild runs inside another.
  const bool was = std::exchange(layouts->computing, true);
  Guard("layout", [&] {
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
  });
  layouts->computing = was;
}

int Depth(const Transform& transform) {
  int depth = 0;
  for (const Transform* at = transform.parent(); at; at = at->parent()) ++depth;
  return depth;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  Layouts& state = *layouts;
  if (state.computing || rect.destroyed() || !rect.sceneObject().activeInHierarchy()) return;
  RectTransform* root = &rect;
  // Climbs as long as the parent has an active group: a row inside a column inside a plain panel
  // queues the column.
  while (auto* parent = dynamic_cast<RectTransform*>(root->parent())) {
    if (!HasActive<ILayoutGroup>(parent->sceneObject())) break;
    root = parent;
  }
  // Nothing above arranges this rectangle and nothing on it controls layout, so a rebuild would do
  // nothing.
  if (root == &rect && !HasActive<ILayoutController>(rect.sceneObject())) return;
  for (const Handle<RectTransform>& queued : state.queue)
    if (queued.get() == root) return;
  ui_system::Install();
  state.queue.emplace_back(root);
}

// Runs at once from exactly this rectangle, without climbing or touching the queue.
void LayoutRebuilder::RebuildLayoutNow(RectTransform& layout_root) { Rebuild(layout_root); }

void ui_system::RunLayouts() {
  Layouts& state = *layouts;
  if (state.queue.empty()) return;
  std::vector<Handle<RectTransform>> now;
  // Emptied before the work starts, so anything queued from here on waits for the next run.
  now.swap(state.queue);
  // Outer trees first, so that an inner root sees the size its outer layout gave it.
  std::stable_sort(now.begin(), now.end(),
                   [](const auto& a, const auto& b) { return (a ? Depth(*a) : 0) < (b ? Depth(*b) : 0); });
  // Checked again at its turn, since an earlier rebuild may have destroyed or deactivated it.
  for (const Handle<RectTransform>& root : now)
    if (RectTransform* alive = root.get(); alive && alive->sceneObject().activeInHierarchy()) Rebuild(*alive);
}

// LayoutElement and LayoutSizes.

void LayoutElement::SetDirty() {
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

namespace {

// The highest priority with an opinion wins, and among equals the largest value. Priority 0
// offering 40 and 60 gives 60; adding priority 1 with 30 gives 30, and priority 2 with -1 changes
// nothing.
float LayoutProperty(const RectTransform& rect, float (ILayoutElement::*get)() const, float fallback) {
  float result = fallback;
  int priority = std::numeric_limits<int>::min();
  for (Component* component : rect.sceneObject().components()) {
    auto* element = dynamic_cast<ILayoutElement*>(component);
    if (!element || !component->isActiveAndEnabled()) continue;
    const int p = element->layoutPriority();
    if (p < priority) continue;
    const float value = (element->*get)();
    if (value < 0) continue;  // no opinion
    if (p > priority) {
      result = value;
      priority = p;
    } else if (value > result) {
      result = value;
    }
  }
  return result;
}

}  // namespace

float LayoutSizes::GetMinSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

// Never less than the minimum, even if the components say otherwise.
float LayoutSizes::GetPreferredSize(const RectTransform& rect, int axis) {
  const float min = GetMinSize(rect, axis);
  return std::max(
      min, LayoutProperty(rect,
                          axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0));
}

float LayoutSizes::GetFlexibleSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight,
                        0);
}

// Keeps queue order; an entry is null if its rectangle is gone.
std::vector<RectTransform*> PendingLayoutRebuilds() {
  std::vector<RectTransform*> pending;
  for (const Handle<RectTransform>& rect : layouts->queue) pending.push_back(rect.get());
  return pending;
}

}  // namespace ormo::engine
