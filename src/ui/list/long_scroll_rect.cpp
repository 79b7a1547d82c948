/*
 * Keeps a window of data indices, [itemTypeStart, itemTypeEnd), placed under the content and moves
 * that window as the content scrolls. Drags, set positions and cell scrolls all end in
 * UpdateBounds(true), which has UpdateItems add or free whole lines at each end and then measures
 * again. The children stand in data order, so child 0 is itemTypeStart; adding, freeing and the
 * item lookup rely on it. A line added or freed on the side that would displace the others is made
 * up for by ShiftPositions. Refills set both indices first and then add lines until the view is
 * covered.
 */
#include "ui/list/long_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/layout_rebuilder.h"

namespace ormo::ui {
namespace {

constexpr float kMarginFactor = 1.5f;     // a line is freed once it stands this many line sizes past an end
constexpr float kApplied = 0.01f;         // normalised moves smaller than this are not applied
constexpr float kSmallestMove = 1;        // scroll-to-cell steps of at most this are dropped
constexpr float kDefaultCellHeight = 80;  // the line height that the scroll to a cell takes without a grid

}  // namespace

LongScrollItemSource& LongScrollRect::source() {
  // Scripts can replace the item source, even with nothing, so a missing one is made here and
  // callers can use the reference without a check.
  if (!itemSource) itemSource = LongScrollItemSource::Make();
  return *itemSource;
}

void LongScrollRect::Awake() {
  ScrollRect::Awake();
  // The base event fires from the scroll view's own step; scripts listen to the list's own event, which
  // they may replace.
  onValueChanged.AddListener(engine::Callback<void(Vector2)>::Owned(this, [this](Vector2 position) {
    // The event is looked up on every call, so a replaced one takes effect at once. The local
    // pointer keeps it alive while its listeners run, even if one of them replaces it.
    if (std::shared_ptr<ScrollRectEvent> event = m_OnValueChanged) event->Invoke(position);
  }));
}

void LongHorizontalScrollRect::Awake() {
  LongScrollRect::Awake();
  CheckGrid("[LongHorizontalScrollRect] unsupported GridLayout constraint");
}

void LongVerticalScrollRect::Awake() {
  LongScrollRect::Awake();
  CheckGrid("[LongVerticalScrollRect] unsupported GridLayout constraint");
}

void LongScrollRect::OnEnable() {
  ScrollRect::OnEnable();
  // Makes the next EnsureLayoutHasRebuilt bring the canvases up to date again, unless
  // LayoutComplete is called before it.
  layout_rebuilt_ = false;
  engine::LayoutRebuilder::Mark(&rectTransform());
}

void LongScrollRect::OnDisable() {
  ScrollRect::OnDisable();
  engine::LayoutRebuilder::Mark(&rectTransform());
}

void LongScrollRect::OnDestroy() {
  ScrollRect::OnDestroy();
  // Tests the member and not source(), which would make a new cache just to tear it down.
  if (!itemSource) return;
  if (itemSource->inited) itemSource->ResetItemSource();
  itemSource->ClearGoCreater();
  itemSource->Destroy();
}

// Measuring, once.

float LongScrollRect::contentSpacing() {
  measure_.Measure(content.get(), axis_, true, "[LongScrollRect] Flexible not supported yet");
  return measure_.spacing;
}

int LongScrollRect::contentConstraintCount() {
  measure_.Measure(content.get(), axis_, true, "[LongScrollRect] Flexible not supported yet");
  return measure_.constraintCount;
}

float LongScrollRect::GetSize(engine::SceneObject* item) {
  // Called for its effect on measure_, which has to be filled before LineSize is asked; the
  // spacing itself is not used.
  contentSpacing();
  return measure_.LineSize(content.get(), axis_, true, item);
}

// Lines.

void LongScrollRect::SetTotalCount(int count) {
  // A negative count becomes 0. The cache's poolSize takes the same number, so GetItemAtIndex
  // accepts the data indices and no others. Lines already placed are not touched here.
  count = std::max(count, 0);
  source().poolSize = count;
  totalCount = count;
}

// The drag and inertia origins take the same shift as the content. Otherwise the correction for an
// added or freed line would count as movement, and a running drag would jump by the size of that
// line.
void LongScrollRect::ShiftPositions(const Vector2& by) {
  if (engine::RectTransform* rect = content.get()) rect->SetAnchoredPosition(rect->anchoredPosition() + by);
  prev_position_ += by;
  content_start_position_ += by;
}

engine::SceneObject* LongScrollRect::InstantiateNextItem(int index) {
  engine::SceneObject* item = source().GetObject(index);
  engine::RectTransform* rect = content.get();
  if (!item || !rect) return nullptr;
  item->transform().SetParent(rect, false);
  // A cached item may come back at any time, so its place among the children is set anew to keep
  // them in data order.
  item->transform().SetAsLastSibling();
  item->SetActive(true);
  return item;
}

float LongScrollRect::NewItemAtEnd() {
  engine::RectTransform* rect = content.get();
  if (!rect || itemTypeEnd >= totalCount) return 0;
  const int per_line = contentConstraintCount();
  // Completes a short last line before starting another. With 3 items a line, 7 children give 3 -
  // 1 = 2 items to add, while 6 children give a full line of 3.
  const int count = per_line - rect->childCount() % per_line;
  float size = 0;
  for (int i = 0; i < count && itemTypeEnd < totalCount; ++i) {
    engine::SceneObject* item = InstantiateNextItem(itemTypeEnd);
    // Without an item the index stays where it is. If nothing was placed the size stays 0, which
    // tells the calling loops to stop.
    if (!item) break;
    ++itemTypeEnd;
    size = std::max(size, GetSize(item));
  }
  // Lines of 40 give a margin of 60, and a line of 100 raises it to 150, where it stays when
  // smaller lines follow. The margin keeps a line near an edge from being freed and added again on
  // small moves.
  threshold = std::max(threshold, size * kMarginFactor);
  if (reverseDirection && size > 0) ShiftPositions(-GetVector(size));
  return size;
}

float LongScrollRect::NewItemAtStart() {
  engine::RectTransform* rect = content.get();
  const int per_line = contentConstraintCount();
  // Only whole lines are added at the start: with 3 items a line and itemTypeStart at 2, nothing
  // is added.
  if (!rect || itemTypeStart - per_line < 0) return 0;
  float size = 0;
  for (int i = 0; i < per_line; ++i) {
    // Walks backwards and puts each item first, so that indices 5, 4, 3 end up in the order 3, 4,
    // 5.
    engine::SceneObject* item = source().GetObject(itemTypeStart - 1);
    if (!item) break;
    --itemTypeStart;
    item->transform().SetParent(rect, false);
    item->transform().SetAsFirstSibling();
    item->SetActive(true);
    size = std::max(size, GetSize(item));
  }
  threshold = std::max(threshold, size * kMarginFactor);
  // A line put in front pushes the later ones along the list; shifting the content by its size
  // keeps those on screen where they were.
  if (!reverseDirection && size > 0) ShiftPositions(GetVector(size));
  return size;
}

float LongScrollRect::DeleteItemAtEnd() {
  engine::RectTransform* rect = content.get();
  const int per_line = contentConstraintCount();
  // While a drag or inertia moves the list and its first line is still held, nothing is freed at
  // the end.
  if ((MovingOrDragged() && itemTypeStart < per_line) || !rect || rect->childCount() == 0) return 0;
  float size = 0;
  for (int i = 0; i < per_line && rect->childCount() > 0; ++i) {
    engine::SceneObject& item = rect->GetChild(rect->childCount() - 1)->sceneObject();
    // Measured before the item is parked, while it still stands in the content.
    size = std::max(size, GetSize(&item));
    source().ReturnObject(&item);
    --itemTypeEnd;
    // Stops at a line boundary, so that a short last line goes alone. With 3 items a line and an
    // end of 8, indices 7 and 6 are freed and the end rests at 6.
    if (itemTypeEnd % per_line == 0) break;
  }
  if (reverseDirection && size > 0) ShiftPositions(GetVector(size));
  return size;
}

float LongScrollRect::DeleteItemAtStart() {
  engine::RectTransform* rect = content.get();
  const int per_line = contentConstraintCount();
  // The counterpart of the guard at the other end: during movement the start is kept once the end
  // is within one item of the data's end, so from 19 on with 20 items.
  if ((MovingOrDragged() && itemTypeEnd >= totalCount - 1) || !rect || rect->childCount() == 0) return 0;
  float size = 0;
  for (int i = 0; i < per_line && rect->childCount() > 0; ++i) {
    engine::SceneObject& item = rect->GetChild(0)->sceneObject();
    size = std::max(size, GetSize(&item));
    source().ReturnObject(&item);
    ++itemTypeStart;
  }
  if (!reverseDirection && size > 0) ShiftPositions(-GetVector(size));
  return size;
}

bool LongScrollRect::JumpTo(const ListSpan& view, ListSpan& held) {
  engine::RectTransform* rect = content.get();
  const int per_line = contentConstraintCount();
  const int shown = itemTypeEnd - itemTypeStart;
  // Works only while SetNormalizedPosition has raised jumping_; drags and inertia walk line by
  // line.
  if (!jumping_ || reverseDirection || !rect || shown <= 0 || per_line <= 0 || totalCount <= 0) return false;
  if (view.start <= held.end + threshold && view.end >= held.start - threshold) return false;
  // The average line size, with a short line counted as a whole one: 8 items at 3 a line make 3
  // lines. The test below also turns away a size that is not a number.
  const float line = (held.end - held.start) / std::ceil(float(shown) / float(per_line));
  if (!(line > 0)) return false;
  const long long first_line = itemTypeStart / per_line;
  const long long last_line = (totalCount - 1) / per_line;
  const long long target =
      std::clamp(first_line + (long long)std::floor((view.start - held.start) / line), 0LL, last_line);
  ReturnContent();
  const float moved = float(target - first_line) * line;
  // The target line now becomes the first in the content, so the content moves by the distance
  // between the two lines to put it where it would have stood.
  ShiftPositions(-GetVector(moved));
  itemTypeStart = itemTypeEnd = int(target * per_line);
  // The empty span at the target lets UpdateItems fill the view from there with its usual loops.
  held.start = held.end = held.start + moved;
  return true;
}

bool LongScrollRect::UpdateItems(const Bounds& viewBounds, const Bounds& contentBounds) {
  // Along the list: from its first item towards its last, on either axis. The content is not measured
  // again inside: each loop runs on with the sizes added or freed so far.
  const ListSpan view = SpanOf(viewBounds, axis_);
  ListSpan held = SpanOf(contentBounds, axis_);
  // A normalised position set far away, which leaves every held line behind, starts afresh at the line the
  // view shows, placed by the lines' average size, rather than walking through every line between.
  bool changed = JumpTo(view, held);
  // Repeats one line operation until the condition fails or an operation answers 0. With the view
  // ending at 500, the held lines at 300 and lines of 80, three are added: 300 + 240 passes 500.
  const auto run = [&](float (LongScrollRect::*line)(), auto more) {
    float sum = 0;
    for (;;) {
      const float size = (this->*line)();
      if (size <= 0) break;
      sum += size;
      changed = true;
      if (!more(sum)) break;
    }
    return sum;
  };
  float added_at_end = 0;
  if (view.end > held.end)
    added_at_end = run(&LongScrollRect::NewItemAtEnd, [&](float sum) { return view.end > held.end + sum; });
  else if (view.end < held.end - threshold)
    run(&LongScrollRect::DeleteItemAtEnd, [&](float sum) { return view.end < held.end - threshold - sum; });
  // Pushed past the last item (a wheel moves it there without any velocity), the content keeps its lines at
  // the start: it springs back by its own bounds, and with them freed it would come to rest with the last
  // line at the view's start and nothing after it.
  const bool past_data_end = itemTypeEnd >= totalCount && view.end > held.end + added_at_end;
  if (view.start < held.start)
    run(&LongScrollRect::NewItemAtStart, [&](float sum) { return view.start < held.start - sum; });
  else if (view.start > held.start + threshold && !past_data_end)
    run(&LongScrollRect::DeleteItemAtStart,
        [&](float sum) { return view.start > held.start + threshold + sum; });
  return changed;
}

void LongScrollRect::UpdateBounds(bool updateItems) {
  if (updateItems && content && engine::Application::isPlaying()) {
    const Rect view = viewRect().rect();
    // The canvases are updated before the bounds are taken below, so that these include the lines
    // just added and leave out those freed.
    if (UpdateItems({Vector3(view.center(), 0), Vector3(view.size(), 0)}, GetContentBounds()))
      engine::Canvas::UpdateCanvasesNow();
  }
  ScrollRect::UpdateBounds();
}

// Leaves itemTypeStart and itemTypeEnd alone; the callers set them to match the emptied content.
void LongScrollRect::ReturnContent() {
  engine::RectTransform* rect = content.get();
  if (!rect) return;
  // Last first; an item the cache destroys leaves the content at once, so this ends.
  while (rect->childCount() > 0)
    source().ReturnObject(&rect->GetChild(rect->childCount() - 1)->sceneObject());
}

int LongScrollRect::FirstIndex(int offset, bool fromEnd) const {
  // With 100 items, an offset of 10 from the end gives 90, and one of 150 gives -50, held to 0.
  // The wider type keeps the subtraction from overflowing on extreme offsets. The result may equal
  // totalCount, one past the last item.
  const long long index = fromEnd ? (long long)totalCount - offset : offset;
  return int(std::clamp(index, 0LL, (long long)totalCount));
}

void LongScrollRect::RefillCells(int offset) {
  if (!engine::Application::isPlaying() || !itemSource || !content) return;
  StopMovement();
  offset = FirstIndex(offset, reverseDirection);
  itemTypeStart = itemTypeEnd = offset;
  ReturnContent();
  const float size = GetDimension(viewRect().rect().size());
  // The horizontal list's GetDimension is negative, hence the absolute value.
  const float covered = std::abs(size);
  float sum = 0;
  // Adds lines until the view is covered: a view of 500 takes seven lines of 80. It ends sooner
  // when the data runs out or no item can be made.
  while (sum < covered) {
    const float added = reverseDirection ? NewItemAtStart() : NewItemAtEnd();
    if (added <= 0) break;
    sum += added;
  }
  Vector2 position = content->anchoredPosition();
  position[AxisIndex(axis_)] = 0;
  content->SetAnchoredPosition(position);
}

void LongScrollRect::RefillCellsFromEnd(int offset) {
  if (!engine::Application::isPlaying() || !itemSource || !content || contentConstraintCount() > 1) return;
  StopMovement();
  offset = FirstIndex(offset, !reverseDirection);
  itemTypeStart = itemTypeEnd = offset;
  ReturnContent();
  const float covered = std::abs(GetDimension(viewRect().rect().size()));
  float sum = 0;
  while (sum < covered) {
    const float added = reverseDirection ? NewItemAtEnd() : NewItemAtStart();
    if (added <= 0) break;
    sum += added;
  }
  // The part of the lines that does not fit the view. Seven lines of 80 in a view of 500 leave 60,
  // and moving the content by 60 brings the last line flush with the view's end. Too few lines to
  // fill the view give 0.
  const float s = std::max(0.f, sum - covered);
  // Set after the loop, because adding lines on this side shifts the content each time; the
  // position along the list is then overwritten as a whole.
  Vector2 position = content->anchoredPosition();
  if (axis_ == ListAxis::Vertical)
    position.y = reverseDirection ? -s : s;
  else
    position.x = reverseDirection ? s : -s;
  content->SetAnchoredPosition(position);
}

void LongScrollRect::RefreshCells() {
  engine::RectTransform* rect = content.get();
  if (!engine::Application::isPlaying() || !IsActive() || !rect) return;
  itemTypeEnd = itemTypeStart;
  while (rect->childCount() > 0) {
    if (itemTypeEnd < totalCount) ++itemTypeEnd;
    source().ReturnObject(&rect->GetChild(0)->sceneObject());
  }
}

void LongScrollRect::ClearCells() {
  if (!engine::Application::isPlaying()) return;
  // The cache keeps its items and its poolSize, so GetItemAtIndex can still answer for them.
  itemTypeStart = itemTypeEnd = totalCount = 0;
  ReturnContent();
}

// Motion.

void LongScrollRect::SetContentAnchoredPosition(Vector2 position) {
  engine::RectTransform* rect = content.get();
  if (!rect) return;
  // An axis that does not scroll keeps its present position, whatever the caller asks for.
  if (!horizontal) position.x = rect->anchoredPosition().x;
  if (!vertical) position.y = rect->anchoredPosition().y;
  if (position == rect->anchoredPosition()) return;
  rect->SetAnchoredPosition(position);
  UpdateBounds(true);
}

void LongScrollRect::EnsureLayoutHasRebuilt() {
  if (layout_rebuilt_) return;
  engine::Canvas::UpdateCanvasesNow();
  layout_rebuilt_ = true;
}

void LongScrollRect::LateUpdate() {
  // A hidden list skips the whole step, inertia and spring included.
  if (!content || hideFlag) return;
  EnsureLayoutHasRebuilt();
  // The scroll view springs back per axis in its step; the scroll to a cell asks whether the vertical one
  // did in this frame.
  ScrollRect::UpdateBounds();
  const Vector2 offset = CalculateOffset(Vector2(0));
  // Judged before the base step, which moves the content and so changes the offset. The flag keeps
  // its last value while the list is dragged, at rest within its edges, or while no time passes.
  if (engine::Time::unscaledDeltaTime() > 0 && !dragging_ &&
      (offset != Vector2(0) || velocity_ != Vector2(0)))
    elastic_flag_ = movementType == MovementType::Elastic && offset.y != 0;
  ScrollRect::LateUpdate();
}

CountTrack LongScrollRect::Track(int axis) const {
  const int shown = itemTypeEnd - itemTypeStart;
  const float size = content_bounds_.size[axis];
  // How far the view's leading edge has passed the content's: from the left horizontally, from the
  // top vertically, as y grows upwards. A content top at 150 and a view top at 0 give 150.
  const float lead = axis == 0 ? view_bounds_.min().x - content_bounds_.min().x
                               : content_bounds_.max().y - view_bounds_.max().y;
  // The average size per item, not per line: a content of 800 holding 20 items gives 40, even when
  // they stand two to a line.
  return {.extent = shown > 0 ? size / float(shown) : 0,
          .first = itemTypeStart,
          .total = totalCount,
          .view = view_bounds_.size[axis],
          .lead = lead};
}

float LongScrollRect::horizontalNormalizedPosition() const {
  // Refreshes the bounds without touching the lines, so that reading the position never adds or
  // frees an item.
  const_cast<LongScrollRect*>(this)->UpdateBounds(false);
  if (!CountTrack::Valid(totalCount, itemTypeEnd - itemTypeStart)) return 0.5f;
  return Track(0).Normalized();
}

float LongScrollRect::verticalNormalizedPosition() const {
  const_cast<LongScrollRect*>(this)->UpdateBounds(false);
  if (!CountTrack::Valid(totalCount, itemTypeEnd - itemTypeStart)) return 0.5f;
  return Track(1).Normalized();
}

void LongScrollRect::SetNormalizedPosition(float value, int axis) {
  engine::RectTransform* rect = content.get();
  if (!rect || axis < 0 || axis > 1 || !std::isfinite(value) ||
      !CountTrack::Valid(totalCount, itemTypeEnd - itemTypeStart))
    return;
  // Layout first, then bounds, since Track reads the bounds and would work out the correction from
  // old sizes.
  EnsureLayoutHasRebuilt();
  UpdateBounds(false);
  const float back = Track(axis).CorrectionFor(value);
  if (std::abs(back) <= kApplied) return;
  Vector3 local = rect->localPosition();
  // The vertical sign is turned because the lead counts downwards from the top while local y grows
  // upwards.
  local[axis] += axis == 0 ? back : -back;
  rect->SetLocalPosition(local);
  // Cleared before the bounds update: leftover velocity would count as movement and keep
  // DeleteItemAtEnd and DeleteItemAtStart from freeing lines near the ends of the data.
  velocity_[axis] = 0;
  jumping_ = true;
  UpdateBounds(true);
  jumping_ = false;
}

void LongScrollRect::UpdateScrollbars(const Vector2& offset) {
  engine::Scrollbar* bars[2] = {horizontalScrollbar(), verticalScrollbar()};
  for (int axis = 0; axis < 2; ++axis) {
    engine::Scrollbar* bar = bars[axis];
    if (!bar) continue;
    bar->SetSize(content ? CountTrack::ScrollbarSize(view_bounds_.size[axis], offset[axis],
                                                     content_bounds_.size[axis], itemTypeEnd - itemTypeStart,
                                                     totalCount)
                         : 1);
    bar->SetValueQuietly(axis == 0 ? horizontalNormalizedPosition() : verticalNormalizedPosition());
  }
}

// Scrolling to a cell.

void LongScrollRect::SrollToCell(int index, float speed, bool isNeedRebound) {
  if (index < 0 || index >= totalCount) {
    engine::Log::Warning("invalid index {}", index);
    return;
  }
  // Written as a negated comparison so that a speed that is not a number is refused along with
  // zero and negative ones.
  if (!(speed > 0) || !std::isfinite(speed)) {
    engine::Log::Warning("invalid speed {}", speed);
    return;
  }
  // Ends a scroll that is still running; two at once would both move the content in each frame.
  StopAllRoutines();
  StartRoutine(ScrollToCell(this, index, speed, isNeedRebound));
}

engine::Routine LongScrollRect::ScrollToCell(engine::Handle<LongScrollRect> list, int index, float speed,
                                             bool rebound) {
  // The routine holds a handle and tests it before each step, since the list may be destroyed
  // while the routine waits.
  co_await engine::NextFrame();
  while (list && !list->ScrollToCellStep(index, speed, rebound)) co_await engine::NextFrame();
}

Bounds LongScrollRect::GetBounds4Item(int index) const {
  engine::RectTransform* rect = content.get();
  // Relies on the children standing in data order: with itemTypeStart at 10, index 12 is child 2.
  // An index that is not placed gives empty bounds.
  const int position = index - itemTypeStart;
  if (!rect || index < itemTypeStart || index >= itemTypeEnd || position >= rect->childCount()) return {};
  auto& item = static_cast<engine::RectTransform&>(*rect->GetChild(position));
  const Matrix4x4 to_view = viewRect().worldToLocalMatrix();
  // Starts inside out, so that the first corner replaces both limits.
  Vector3 low(1e30f), high(-1e30f);
  for (const Vector3& corner : item.GetWorldCorners()) {
    const Vector3 p = MultiplyPoint(to_view, corner);
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return Bounds::MinMax(low, high);
}

bool LongScrollRect::ScrollToCellStep(int index, float speed, bool rebound) {
  // A drag suspends the scroll without ending it; it goes on once the finger is lifted.
  if (dragging_) return false;
  // At 600 units a second, a frame of 0.02 seconds moves 12 units.
  const float step = engine::Time::deltaTime() * speed;
  float move = 0;
  bool last = false;
  // An item that is not placed has no bounds to aim at, so the content moves a full step towards
  // it until the line updates bring it in.
  if (index < itemTypeStart) {
    move = -step;
  } else if (index >= itemTypeEnd) {
    move = step;
  } else {
    const Rect view_rect = viewRect().rect();
    view_bounds_ = {Vector3(view_rect.center(), 0), Vector3(view_rect.size(), 0)};
    const Bounds item = GetBounds4Item(index);
    const bool vertical_list = axis_ == ListAxis::Vertical;
    if (rebound) {
      float offset = 0;
      if (vertical_list)
        offset = reverseDirection ? view_bounds_.min().y - item.min().y : view_bounds_.max().y - item.max().y;
      else
        offset = reverseDirection ? item.max().x - view_bounds_.max().x : item.min().x - view_bounds_.min().x;
      const float along = vertical_list ? verticalNormalizedPosition() : horizontalNormalizedPosition();
      // Within one step of the edge the rest is covered exactly: an offset of 5 with a step of 12
      // moves 5 and ends. The scroll also ends when the list has sprung back or stands at the end
      // of its range, where the item may never reach the edge.
      if (std::abs(offset) < step || elastic_flag_ || along >= 1) {
        last = true;
        move = offset;
      } else {
        move = offset > 0 ? step : offset < 0 ? -step : 0;
      }
    } else if (vertical_list && !reverseDirection) {
      contentSpacing();
      engine::GridLayout* grid = measure_.grid.get();
      const float cell = grid ? grid->cellSize().y : kDefaultCellHeight;
      const float spacing = grid ? grid->spacing().y : 0;
      // Measures where the item would stand after a full step. With a step of 12, cells of 100,
      // spacing 10 and the view's top at 0, an item top at -200 gives -78, so the step is taken
      // whole. At -115 it gives 7, the last move is 12 - 7 = 5, and the item rests at -110, one
      // cell and its spacing below the top.
      const float overshoot = step + spacing + item.max().y + cell - view_bounds_.max().y;
      if (overshoot >= 0) {
        last = true;
        move = std::abs(step - overshoot);
      } else {
        move = step;
      }
    }
  }
  if (std::abs(move) > kSmallestMove) {
    ShiftPositions(GetVector(move));
    // Lines follow at once, as for any other move: left to the next step, the content would stand past its
    // edge and spring back from where the scroll put it.
    UpdateBounds(true);
  }
  if (!last) return false;
  // Inertia left from before the scroll would carry the list away from the cell it has just
  // reached.
  velocity_ = Vector2(0);
  UpdatePrevData();
  return true;
}

}  // namespace ormo::ui
