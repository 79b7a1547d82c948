/*
 * Fills a grid content with enough lines to cover the view, then keeps it covered by moving
 * children between its ends and binding them to other data. The held items are itemTypeStart + 1
 * to itemTypeEnd, counted from 1, and a child's sibling place is its index minus itemTypeStart
 * minus 1. RefillCells sets up that range; afterwards LateUpdate computes a position, lets
 * UpdateItems recycle lines, corrects the edges and reports changes. The input handlers only store
 * events for that step. When recycling shifts the content by a line, content_start_position_
 * shifts too, so a running drag stays continuous.
 */
#include "ui/list/loop_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/time/time.h"

namespace ormo::ui {
namespace {

constexpr float kEdge = 0.01f;     // how far the content may stand past a line before it moves
constexpr float kStill = 0.001f;   // offsets and steps below this count as none
constexpr float kPending = 0.01f;  // a normalised position closer than this to the shown one is ignored

Global<int> version{2};

}  // namespace

// The reference is writable and the number is shared by all lists; the script property sets it
// through here.
int& LoopScrollRect::Version() { return *version; }

// Replaces all three operations on the current templateSource, which must not be null. CanFill
// refuses to fill until that source reports ready.
void LoopScrollRect::SetObjectSource(LoopScrollTemplateSource::InitSceneObjectPoolEvent init,
                                     LoopScrollTemplateSource::GetSceneObjectEvent get,
                                     LoopScrollTemplateSource::ReturnSceneObjectEvent back) {
  templateSource->mInitSceneObjectPoolEvent = std::move(init);
  templateSource->mGetSceneObjectEvent = std::move(get);
  templateSource->mReturnSceneObjectEvent = std::move(back);
}

// The content is pinned to the top edge for a vertical list and to the left edge for a horizontal
// one, stretching across the other axis. TargetDistance measures from those edges.
void LoopScrollRect::ReflectAxis(const char* error) {
  const bool vertical_list = axis_ == ListAxis::Vertical;
  directionSign = vertical_list ? -1 : 1;
  vertical = vertical_list;
  horizontal = !vertical_list;
  if (engine::RectTransform* rect = content.get()) {
    rect->SetAnchorMin(vertical_list ? Vector2(0, 1) : Vector2(0, 0));
    rect->SetAnchorMax(vertical_list ? Vector2(1, 1) : Vector2(0, 1));
  }
  CheckGridConstraint(content.get(), axis_, error);
}

int LoopScrollRect::contentConstraintCount() {
  measure_.Measure(content.get(), axis_, false, "[LoopScrollRect] Flexible not supported yet");
  return measure_.constraintCount;
}

float LoopScrollRect::contentSpacing() {
  measure_.Measure(content.get(), axis_, false, "[LoopScrollRect] Flexible not supported yet");
  return measure_.spacing;
}

float LoopScrollRect::GetSize(engine::SceneObject* item) {
  // Called only to refresh measure_ before LineSize reads it; the returned spacing is dropped.
  contentSpacing();
  return measure_.LineSize(content.get(), axis_, false, item);
}

Rect LoopScrollRect::ViewRect() const { return viewRect().rect(); }
Rect LoopScrollRect::ContentRect() const { return content ? content->rect() : Rect{}; }

// Measures first, since the grid test reads measure_.grid. Only the first missing part is named,
// and the flag it sets is shared with InstantiateNextItem, so a list logs one fill error in all,
// whichever comes first.
bool LoopScrollRect::CanFill() {
  contentSpacing();
  const char* missing = !templateSource || templateSource->templateName.empty() ? "a template path"
                        : !templateSource->ready()                              ? "the pool operations"
                        : !content                                              ? "a content"
                        : !measure_.grid ? "a grid layout on the content"
                                         : nullptr;
  if (!missing) return true;
  if (!fill_error_logged_)
    core::Logger::LogError(fmt::format("[LoopScrollRect] cannot fill without {}", missing));
  fill_error_logged_ = true;
  return false;
}

// Reserving lines: indices go to changeItemList, items are placed after.

float LoopScrollRect::NewItemAtEnd() {
  if (totalCount <= 0 || itemTypeEnd >= totalCount) return 0;
  const int count = contentConstraintCount();
  // With 3 per line, an end of 6 gives n = 3 and an end of 7 gives n = 2, which closes the line
  // already begun.
  const int n = count - itemTypeEnd % count;
  int recorded = 0;
  do {
    ++itemTypeEnd;
    changeItemList.push_back(itemTypeEnd);
    ++recorded;
  } while ((m_lineMaxCount || itemTypeEnd < totalCount) && recorded < n);
  return GetSize(nullptr);
}

// Walks backwards, so indices arrive in falling order: a start of 6 with 3 per line appends 6, 5,
// 4 and leaves 3. RefillCells sorts them afterwards.
float LoopScrollRect::NewItemAtStart() {
  if (totalCount <= 0 || itemTypeStart <= 0) return 0;
  const int count = contentConstraintCount();
  int n = itemTypeStart % count;
  if (n == 0) n = count;
  for (int k = 0; k < n; ++k) changeItemList.push_back(itemTypeStart--);
  return GetSize(nullptr);
}

// Places one reserved index, where `first` is the lowest index of the batch and so takes sibling
// place 0. Children already under the content are reused before the pool is asked. Returns null if
// the pool gives nothing on two requests.
engine::SceneObject* LoopScrollRect::InstantiateNextItem(int index, int first) {
  engine::RectTransform* rect = content.get();
  const int position = index - first;
  engine::SceneObject* item = nullptr;
  if (rect->childCount() > position) {
    item = &rect->GetChild(position)->sceneObject();
  } else {
    item = templateSource->GetObject(m_ReturnPool);
    if (!item) item = templateSource->GetObject(m_ReturnPool);
    if (!item) {
      if (!fill_error_logged_) core::Logger::LogError("[LoopScrollRect] the pool gave no item");
      fill_error_logged_ = true;
      return nullptr;
    }
    item->transform().SetParent(rect, false);
  }
  if (!item->activeFlag()) item->SetActive(true);
  item->transform().SetSiblingIndex(position);
  return item;
}

// Leaves an empty range, for which MoveItemToStart and MoveItemToEnd both return 0. The children
// stay under the content and are reused by the next fill.
void LoopScrollRect::ClearCells() {
  itemTypeStart = itemTypeEnd = 0;
  m_scrollIndex = 0;
  velocity_ = Vector2(0);
}

// Reserves lines from the offset towards the end, then towards the start if the view is still not
// covered, and only then places and binds the items. The position is cleared even when CanFill
// refuses.
void LoopScrollRect::RefillCells(int offset) {
  if (!templateSource) return;
  ClearCells();
  if (!CanFill()) return;
  const int count = contentConstraintCount();
  offset = std::clamp(offset, 0, std::max(totalCount, 1) - 1);
  // Rounds down to the start of a line so that items keep their columns: offset 7 with 3 per line
  // becomes 6.
  itemTypeStart = itemTypeEnd = offset / count * count;
  changeItemList.clear();

  const float size = GetDimension(ViewRect().size());
  int spare = m_lineFreeCount;
  float sum = 0, start_sum = 0;
  // Both calls share sum and spare, so lines are added at the start only for what the end could
  // not supply.
  const auto reserve = [&](float (LoopScrollRect::*line)(), float* also) {
    while (spare > 0 || sum < size) {
      const float added = (this->*line)();
      if (added <= 0) break;
      // A line counts as spare only if the view was already more than covered before it. With a
      // view of 250, lines of 100 and one spare, the sum goes 100, 200, 300, and the fourth line
      // uses up the spare.
      if (sum > size) --spare;
      sum += added;
      if (also) *also += added;
    }
  };
  reserve(&LoopScrollRect::NewItemAtEnd, nullptr);
  reserve(&LoopScrollRect::NewItemAtStart, &start_sum);

  if (!changeItemList.empty()) {
    std::sort(changeItemList.begin(), changeItemList.end());
    const int first = changeItemList.front();
    // Loops over a copy, because changeItemList is public and a change to it during ProvideData
    // would otherwise break the iteration.
    for (int index : std::vector<int>(changeItemList))
      dataSource->ProvideData(InstantiateNextItem(index, first), index);
  }
  dataSource->ProvideDatasRefresh();

  Vector2 position = content->anchoredPosition();
  // Lines added before the offset are scrolled out of view, but no further than the content's end.
  // Starting at the last line with a view of 250 and lines of 100, sum is 400 and start_sum 300,
  // so the shift is 150. With no lines added at the start it is 0.
  const float shift = std::min(std::max(0.f, sum - size), start_sum);
  if (axis_ == ListAxis::Vertical)
    position.y = shift;
  else
    position.x = -shift;
  content->SetAnchoredPosition(position);
}

// Recycling: lines move from one end to the other as the content passes them.

float LoopScrollRect::MoveItemToStart() {
  if (totalCount <= 0 || itemTypeStart <= 0) return 0;
  engine::RectTransform* rect = content.get();
  const int count = contentConstraintCount();
  for (int k = 0; k < count && itemTypeStart > 0; ++k) {
    // Taken anew in each pass, but constant while both indices fall together. With 3 to 12 as
    // start and end it is 8 each time, and the children are bound to 3, 2, 1; putting each one
    // first leaves them in rising order.
    const int last = itemTypeEnd - itemTypeStart - 1;
    if (last < 0 || last >= rect->childCount()) break;
    --itemTypeStart;
    --itemTypeEnd;
    engine::Transform* child = rect->GetChild(last);
    child->SetAsFirstSibling();
    dataSource->ProvideData(&child->sceneObject(), itemTypeStart + 1);
    // The index that left the range is reported with a null item.
    dataSource->ProvideData(nullptr, itemTypeEnd + 1);
  }
  const float size = GetSize(nullptr);
  // Offsets the content by the line just added in front, so the items in view do not jump. The
  // drag's start moves equally, or the next drag event would undo the shift.
  rect->SetAnchoredPosition(rect->anchoredPosition() + GetVector(size));
  content_start_position_ += GetVector(size);
  return size;
}

float LoopScrollRect::MoveItemToEnd() {
  // An end of 0 means nothing has been filled yet, so there is no line to carry.
  if (!(itemTypeEnd > 0 && itemTypeEnd < totalCount)) return 0;
  engine::RectTransform* rect = content.get();
  // Always a whole line, so that items keep their columns.
  const int count = contentConstraintCount();
  for (int k = 0; k < count && rect->childCount() > 0; ++k) {
    ++itemTypeStart;
    ++itemTypeEnd;
    engine::Transform* child = rect->GetChild(0);
    // The place is the last one held: going from 0 and 12 to 1 and 13, it is 11. The end may pass
    // totalCount here: with 13 items and 3 per line, 13, 14 and 15 are bound, whatever
    // m_lineMaxCount says.
    child->SetSiblingIndex(itemTypeEnd - 1 - itemTypeStart);
    dataSource->ProvideData(&child->sceneObject(), itemTypeEnd);
    dataSource->ProvideData(nullptr, itemTypeStart);
  }
  const float size = GetSize(nullptr);
  rect->SetAnchoredPosition(rect->anchoredPosition() - GetVector(size));
  content_start_position_ -= GetVector(size);
  return size;
}

float LoopScrollRect::SkipLines(float distance, bool towardEnd) {
  engine::RectTransform* rect = content.get();
  const int count = contentConstraintCount();
  const float size = GetSize(nullptr);
  // Written as a negated comparison so that a NaN size is refused along with zero and negative
  // ones, before it is used as a divisor.
  if (!rect || count <= 0 || !(size > 0)) return 0;
  const long long held = (rect->childCount() + count - 1) / count;
  // With a distance of 2050, lines of 100 and 4 lines held, 21 - 4 = 17 lines are skipped. The 350
  // left over makes UpdateItems recycle 4 times, once for each held line.
  const long long wanted = (long long)std::ceil(distance / size) - held;
  const long long room = towardEnd ? (totalCount - itemTypeEnd) / count : itemTypeStart / count;
  const long long lines = std::min(wanted, room);
  if (lines <= 0) return 0;
  // Fits an int, since lines is capped by room and the product cannot exceed the items left on
  // that side.
  const int by = int(lines * count) * (towardEnd ? 1 : -1);
  itemTypeStart += by;
  itemTypeEnd += by;
  const Vector2 shift = GetVector(float(lines) * size) * (towardEnd ? -1.f : 1.f);
  rect->SetAnchoredPosition(rect->anchoredPosition() + shift);
  content_start_position_ += shift;
  return float(lines) * size;
}

// Restores cover at whichever end has opened up and sends one batch refresh if a line was
// recycled. Answers whether one was.
bool LoopScrollRect::UpdateItems() {
  engine::RectTransform* rect = content.get();
  if (!rect || totalCount <= 0) return false;
  // Along the list: positive when the content has moved towards its end.
  float along = axis_ == ListAxis::Vertical ? rect->anchoredPosition().y : -rect->anchoredPosition().x;
  const float hidden = GetDimension(ContentRect().size()) - GetDimension(ViewRect().size());
  bool moved = false;
  // A move past more lines than the content holds (a far normalised position) recycles each held line
  // once, into the lines it ends on: those in between are skipped, never made.
  if (along < -kEdge) {
    along += SkipLines(-along, false);
    while (along < -kEdge) {
      const float size = MoveItemToStart();
      if (size <= 0) break;
      along += size;
      moved = true;
    }
  } else if (along > kEdge) {
    // What matters here is how far the content's end has come inside the view. With content 400,
    // view 250 and along 180, hidden is 150 and past is 30, so one line of 100 moves and past
    // becomes -70.
    float past = hidden >= 0 ? along - hidden : along;
    past -= SkipLines(past, true);
    while (past > kEdge) {
      const float size = MoveItemToEnd();
      if (size <= 0) break;
      past -= size;
      moved = true;
    }
  }
  if (moved) dataSource->ProvideDatasRefresh();
  return moved;
}

// Motion.

Vector2 LoopScrollRect::CalculateOffset(const Vector2& p) const {
  const Vector2 view = ViewRect().size(), size = ContentRect().size();
  const bool along_y = !horizontal && vertical;
  if (itemTypeStart == 0 && itemTypeEnd >= 1) {
    if (horizontal && p.x > 0) return -p;
    if (along_y && p.y < 0) return -p;
  }
  if (itemTypeEnd >= totalCount || itemTypeEnd == itemTypeStart) {
    if (horizontal && p.x < 0) {
      const float d = view.x - size.x;
      if (d > 0) return -p;
      if (p.x < d) return {d - p.x, 0};
    } else if (along_y && p.y > 0) {
      // With content 400 and view 250, d is 150, so a p.y of 180 gives -30. Content shorter than
      // the view goes back to the origin instead.
      const float d = size.y - view.y;
      if (d < 0) return -p;
      if (d < p.y) return {0, d - p.y};
    }
  }
  return Vector2(0);
}

// Fails, leaving `distance` untouched, while the target is not among the held items.
bool LoopScrollRect::TargetDistance(Vector2& distance) {
  engine::RectTransform* rect = content.get();
  if (!rect || m_scrollIndex <= itemTypeStart || m_scrollIndex > itemTypeEnd) return false;
  const int position = m_scrollIndex - itemTypeStart - 1;  // within the range checked above
  if (position >= rect->childCount()) return false;
  auto& child = static_cast<engine::RectTransform&>(*rect->GetChild(position));
  const Rect r = child.rect();
  const Vector3 scale = child.localScale();
  const float left = child.anchoredPosition().x - r.width * scale.x * child.pivot().x;
  // Anchored positions refer to the pivot, so the top edge is worked out from it. A child at y
  // -250, height 100 and pivot 0.5 has its top at -200; with the content at 150 the distance is
  // 50.
  const float top = child.anchoredPosition().y + (1 - child.pivot().y) * r.height * scale.y;
  distance = {-left - rect->anchoredPosition().x, -top - rect->anchoredPosition().y};
  return true;
}

void LoopScrollRect::SrollToCell(int index, float speed) {
  // Set before TargetDistance, which reads the target from this member.
  m_scrollIndex = index;
  velocity_ = Vector2(0);
  Vector2 distance(0);
  const bool bound = TargetDistance(distance);
  if (horizontal) {
    // Towards the start the content moves right or down, towards the end left or up, hence the
    // opposite signs on the two axes. If the target already leads the view the velocity stays 0
    // and the next late step ends the scroll.
    if (index <= itemTypeStart)
      velocity_.x = speed;
    else if (index > itemTypeEnd)
      velocity_.x = -speed;
    else if (bound && std::abs(distance.x) > kStill)
      velocity_.x = distance.x > 0 ? speed : -speed;
  }
  if (vertical) {
    if (index <= itemTypeStart)
      velocity_.y = -speed;
    else if (index > itemTypeEnd)
      velocity_.y = speed;
    else if (bound && std::abs(distance.y) > kStill)
      velocity_.y = distance.y > 0 ? speed : -speed;
  }
}

// Answers false when the scroll must end: the speed is negligible or the content stands past an
// edge.
bool LoopScrollRect::CalcScrollToIndex(const Vector2& speed, float dt, Vector2& step) {
  if (std::abs(speed.x) < 0.01f && std::abs(speed.y) < 0.01f) return false;
  const Vector2 offset = CalculateOffset(content->anchoredPosition());
  if (std::abs(offset.x) > kStill || std::abs(offset.y) > kStill) return false;
  step = speed * dt;
  Vector2 distance;
  if (TargetDistance(distance)) {
    // Shortens the last step to land exactly: at speed 600 and dt 1/60 the step is 10, but with 7
    // left it becomes 7. The following step is then 0, which the caller takes as arrival.
    if (horizontal && std::abs(distance.x) <= std::abs(step.x)) step.x = distance.x;
    if (vertical && std::abs(distance.y) <= std::abs(step.y)) step.y = distance.y;
  }
  return true;
}

CountTrack LoopScrollRect::Track(int axis) const {
  const int shown = itemTypeEnd - itemTypeStart;
  const float size = axis == 0 ? ContentRect().width : ContentRect().height;
  const Vector2 at = content ? content->anchoredPosition() : Vector2(0);
  // Sizes are per item, not per line: 12 items in a content of 400 give about 33.3 each. The lead
  // grows towards the data's end on both axes.
  return {.extent = shown > 0 ? size / float(shown) : 0,
          .first = itemTypeStart,
          .total = totalCount,
          .view = axis == 0 ? ViewRect().width : ViewRect().height,
          .lead = axis == 0 ? -at.x : at.y};
}

float LoopScrollRect::horizontalNormalizedPosition() const {
  if (!CountTrack::Valid(totalCount, itemTypeEnd - itemTypeStart)) return 0.5f;
  return Track(0).Normalized(true);
}

float LoopScrollRect::verticalNormalizedPosition() const {
  if (!CountTrack::Valid(totalCount, itemTypeEnd - itemTypeStart)) return 0.5f;
  return Track(1).Normalized();
}

// Only records the request; the next late step without a drag or wheel event applies it. A
// negative value counts as no request.
void LoopScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!CountTrack::Valid(totalCount, itemTypeEnd - itemTypeStart)) return;
  if (std::abs(value - normalizedPos[axis]) <= kPending) return;
  updateNormalizedPos[axis] = value;
}

void LoopScrollRect::ApplyPendingNormalized(int axis, Vector2& position) {
  const float pending = updateNormalizedPos[axis];
  // Cleared before the early returns, so a request that needs no move is used up as well.
  updateNormalizedPos[axis] = -1;
  const CountTrack track = Track(axis);
  if (track.length() <= track.view) return;
  // A positive correction goes towards the start, which is +x but -y, as in Track's lead.
  const float back = track.CorrectionFor(pending);
  if (std::abs(back) <= kPending) return;
  if (axis == 0)
    position.x = content->anchoredPosition().x + back;
  else
    position.y = content->anchoredPosition().y - back;
}

// Later sources replace earlier ones: a pending normalised position or wheel event overrides the
// scroll-to-cell step, and a drag event overrides it too. Pending normalised positions wait while
// a wheel event or a drag is being handled.
Vector2 LoopScrollRect::CalcNewContentAnchoredPosition() {
  const float dt = engine::Time::unscaledDeltaTime();
  const Vector2 current = content->anchoredPosition();
  Vector2 p = current;
  bool coasting = inertia;

  if (m_scrollIndex > 0) {
    Vector2 step(0);
    if (!CalcScrollToIndex(velocity_, dt, step)) {
      m_scrollIndex = 0;
    } else if ((vertical && std::abs(step.y) > kStill) || (horizontal && std::abs(step.x) > kStill)) {
      p = current + step;
    } else {
      m_scrollIndex = 0;
      velocity_ = Vector2(0);
    }
  }

  if (!dragging_) {
    if (!pScrollEventData) {
      for (int axis = 0; axis < 2; ++axis)
        if (updateNormalizedPos[axis] >= 0) {
          ApplyPendingNormalized(axis, p);
          velocity_ = Vector2(0);
          coasting = false;
        }
    } else {
      p = current + WheelDelta(pScrollEventData->scrollDelta) * scrollSensitivity;
      pScrollEventData.reset();
    }
  } else if (pDragEventData) {
    velocity_ = Vector2(0);
    Vector2 local;
    if (engine::RectPoints::ScreenToLocal(viewRect(), pDragEventData->position, pDragEventData->pressCamera(),
                                          local))
      p = content_start_position_ + local - pointer_start_local_;
    pDragEventData.reset();
  }

  const Vector2 view = ViewRect().size();
  if (p != current) {
    const Vector2 offset = CalculateOffset(p);
    if (movementType == MovementType::Clamped) {
      p += offset;
    } else if (movementType == MovementType::Elastic) {
      for (int axis = 0; axis < 2; ++axis)
        if (std::abs(offset[axis]) > kStill) p[axis] += RubberDelta(offset[axis], view[axis]) * RubberScale();
    }
    // Uses the position after the edge correction, so the speed reflects the real movement. After
    // a drag event, which zeroed the velocity, 12 units in 0.02 s are 600 per second, of which the
    // blend keeps 0.2, that is 120.
    if (coasting && dt > 0) velocity_ = Lerp(velocity_, (p - current) / dt, Clamp01(dt * 10));
  } else if (!dragging_) {
    const Vector2 offset = CalculateOffset(current);
    if (std::abs(offset.x) <= kStill && std::abs(offset.y) <= kStill) {
      if (std::abs(velocity_.x) > 0.01f || std::abs(velocity_.y) > 0.01f) {
        // The power of dt makes the slowdown independent of frame rate. A scroll ended by
        // StopScrollToCell also coasts to rest here, since that call leaves the velocity.
        velocity_ *= std::pow(decelerationRate, dt);
        p += velocity_ * dt;
      }
    } else {
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Clamped) {
          p[axis] += offset[axis];
          velocity_[axis] = 0;
        } else if (movementType == MovementType::Elastic && dt > 0) {
          float speed = velocity_[axis];
          p[axis] = SmoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity, 1e30f, dt);
          velocity_[axis] = speed;
        }
      }
    }
  }
  if (horizontal)
    p.y = current.y;
  else if (vertical)
    p.x = current.x;
  return p;
}

void LoopScrollRect::SetContentAnchoredPosition(Vector2 position) {
  engine::RectTransform* rect = content.get();
  if (!rect) return;
  if (!horizontal) position.x = rect->anchoredPosition().x;
  if (!vertical) position.y = rect->anchoredPosition().y;
  if (position != rect->anchoredPosition()) rect->SetAnchoredPosition(position);
}

void LoopScrollRect::UpdateScrollbars(const Vector2& offset) {
  engine::Scrollbar* bars[2] = {horizontalScrollbar(), verticalScrollbar()};
  for (int axis = 0; axis < 2; ++axis) {
    engine::Scrollbar* bar = bars[axis];
    if (!bar) continue;
    bar->SetSize(CountTrack::ScrollbarSize(axis == 0 ? ViewRect().width : ViewRect().height, offset[axis],
                                           axis == 0 ? ContentRect().width : ContentRect().height,
                                           itemTypeEnd - itemTypeStart, totalCount));
    // Clamped because an elastic stretch can carry the position outside 0 to 1.
    const float value = Clamp01(axis == 0 ? horizontalNormalizedPosition() : verticalNormalizedPosition());
    // SetNormalizedPosition compares with this, so a bar handing back the value it shows does not
    // move the list. Without a bar it stays at -1 and requests from 0 to 1 are taken.
    normalizedPos[axis] = value;
    bar->SetValueQuietly(value);
  }
}

void LoopScrollRect::LateUpdate() {
  engine::RectTransform* rect = content.get();
  if (!rect || !templateSource || templateSource->templateName.empty()) return;
  SetContentAnchoredPosition(CalcNewContentAnchoredPosition());
  UpdateItems();
  if (movementType == MovementType::Clamped) {
    // Checked again after recycling: until UpdateItems has bound the last line, CalculateOffset
    // sees no edge there and lets the position run past it.
    const Vector2 offset = CalculateOffset(rect->anchoredPosition());
    if (std::abs(offset.x) > kStill || std::abs(offset.y) > kStill)
      SetContentAnchoredPosition(rect->anchoredPosition() + offset);
  }
  UpdateBounds();
  UpdateScrollbarVisibility();
  const Rect content_rect = ContentRect(), view_rect = ViewRect();
  if (rect->anchoredPosition() == prev_position_ && content_rect == prev_content_rect_ &&
      view_rect == prev_view_rect_)
    return;
  if (horizontalScrollbar() || verticalScrollbar())
    UpdateScrollbars(CalculateOffset(rect->anchoredPosition()));
  onValueChanged.Invoke(normalizedPosition());
  // The local copy keeps the event alive if a listener replaces it during the call.
  if (std::shared_ptr<ScrollRectEvent> event = m_OnValueChanged) event->Invoke(normalizedPosition());
  // Read after the events, so a position set by a listener counts as already reported.
  prev_position_ = rect->anchoredPosition();
  prev_content_rect_ = content_rect;
  prev_view_rect_ = view_rect;
}

// Input is only recorded here; the late step applies it.

void LoopScrollRect::OnInitializePotentialDrag(engine::PointerEventData& data) {
  if (data.button != engine::PointerEventData::InputButton::Left) return;
  velocity_ = Vector2(0);
  m_scrollIndex = 0;
}

void LoopScrollRect::OnBeginDrag(engine::PointerEventData& data) {
  if (data.button != engine::PointerEventData::InputButton::Left || !IsActive()) return;
  pointer_start_local_ = Vector2(0);
  engine::RectPoints::ScreenToLocal(viewRect(), data.position, data.pressCamera(), pointer_start_local_);
  // Together with the pointer's start this is the base for each drag position; the recycling
  // functions keep it in step.
  content_start_position_ = content->anchoredPosition();
  dragging_ = true;
  pDragEventData = data;
}

void LoopScrollRect::OnDrag(engine::PointerEventData& data) {
  if (data.button != engine::PointerEventData::InputButton::Left) return;
  // Dropped before the activity test, so an inactive list keeps no stale event. Within a frame the
  // latest event wins.
  pDragEventData.reset();
  if (!IsActive()) return;
  pScrollEventData.reset();
  pDragEventData = data;
}

// The velocity is kept, so the list coasts on from the drag. A drag event not yet applied is
// discarded.
void LoopScrollRect::OnEndDrag(engine::PointerEventData& data) {
  if (data.button != engine::PointerEventData::InputButton::Left) return;
  pDragEventData.reset();
  dragging_ = false;
}

// Several wheel events in one frame are not added up; the last one counts.
void LoopScrollRect::OnScroll(engine::PointerEventData& data) {
  pScrollEventData.reset();
  if (IsActive()) pScrollEventData = data;
}

// Recorded input is dropped so that it is not applied once the list is enabled again.
void LoopScrollRect::OnDisable() {
  pScrollEventData.reset();
  pDragEventData.reset();
  engine::ScrollRect::OnDisable();
}

void InitOnStart::Start() {
  // Does nothing on an object without a list.
  if (auto* list = GetComponent<LoopScrollRect>()) list->RefillCells(0);
}

}  // namespace ormo::ui
