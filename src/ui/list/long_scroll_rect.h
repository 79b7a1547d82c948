// LongScrollRect: the long list. Every data index owns one item for the life of the list (see
// LongScrollItemSource): only the lines that overlap the view, plus a margin, are under the content; a line
// that scrolls out is parked as it is and comes back unchanged. It suits lists whose items keep state of
// their own; the recycling list (LoopScrollRect) suits long data of uniform rows.
//
// The content moves as in the plain scroll view, and every move of it adds the lines that come into view
// and frees those that have left it, at both ends, keeping what stays on screen in place. Positions and
// scroll bars count items, since the content holds only some of them. A scroll towards a data index runs
// as a routine of the list.
//
// LongHorizontalScrollRect and LongVerticalScrollRect differ only by their axis. Main thread only: scripts
// call it, the engine drives its frame and input.
#pragma once

#include <memory>

#include "engine/routine/routine.h"
#include "engine/ui/controls/scroll_rect.h"
#include "ui/binding/shared_event.h"
#include "ui/list/count_track.h"
#include "ui/list/list_axis.h"
#include "ui/list/long_scroll_item_source.h"

namespace ormo::ui {

class LongScrollRect : public engine::ScrollRect {
 public:
  using ScrollRectEvent = ui::ScrollRectEvent;

  std::shared_ptr<LongScrollItemSource> itemSource = LongScrollItemSource::Make();
  int totalCount = 0;
  float threshold = 0;  // how far past an end a line stands before it is freed; only grows
  bool reverseDirection = false;
  float rubberScale = 1;
  std::shared_ptr<ScrollRectEvent> m_OnValueChanged = ScrollRectEvent::Make();

  void SetPoolName(const std::string& name) { source().poolName = name; }
  void SetTemplateName(const std::string& name) { source().templateName = name; }
  void SetTemplateSource(engine::SceneObject* item) { source().SetTemplateSource(item); }
  void DestroyTemplateSource() { source().Destroy(); }
  void AddGoCreater(LongScrollRectGoCreater creater) { source().AddGoCreater(std::move(creater)); }
  void ClearGoCreater() { source().ClearGoCreater(); }
  // The count of data items; the cache grows to it, keeping the items it has made.
  void SetTotalCount(int count);

  // Empties the content and fills the view from data index `offset` (from the end when reversed).
  void RefillCells(int offset);
  // Empties the content and fills it backwards so that the end of the data shows; lists of one item a
  // line only.
  void RefillCellsFromEnd(int offset);
  // Returns every placed item to the cache, counting them on from the first index.
  void RefreshCells();
  void ClearCells();
  void ResetItemSource() { source().ResetItemSource(); }
  engine::SceneObject* GetItemAtIndex(int index) { return source().GetItemAtIndex(index); }

  // Scrolls at `speed` units a second until the item of 0-based `index` reaches the view's leading edge.
  void SrollToCell(int index, float speed, bool isNeedRebound);
  void StopScrollToCell() { StopAllRoutines(); }

  bool HideFlag() const { return hideFlag; }
  void SetHideFlag(bool value) { hideFlag = value; }
  int ItemTypeStart() const { return itemTypeStart; }
  int ItemTypeEnd() const { return itemTypeEnd; }
  bool elasticFlag() const { return elastic_flag_; }
  float contentSpacing();
  int contentConstraintCount();

  // The subclasses' axis.
  virtual float GetSize(engine::SceneObject* item);
  virtual float GetDimension(const Vector2& v) const = 0;
  virtual Vector2 GetVector(float value) const { return AlongVector(value, axis_); }
  // Adds the lines that have come into view and frees those that are past the margin, at both ends.
  // Answers whether it changed anything.
  virtual bool UpdateItems(const Bounds& view, const Bounds& content);
  // While a normalised position is being set and the view lies wholly outside the held lines: frees them
  // all and moves the content to the line at the view's start; `held` becomes the empty span there. False
  // when it does nothing.
  bool JumpTo(const ListSpan& view, ListSpan& held);

  float horizontalNormalizedPosition() const override;
  float verticalNormalizedPosition() const override;
  void SetNormalizedPosition(float value, int axis) override;
  void LayoutComplete() override { layout_rebuilt_ = true; }
  float flexibleWidth() const override { return m_FlexibleWidth; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  static void Describe(auto& type) {
    using L = LongScrollRect;
    type.Named("LongScrollRect");
    type.Base(engine::of<engine::ScrollRect>);
    type.Saved("itemSource", &L::itemSource, engine::Says("the item cache by data index"));
    type.Saved("threshold", &L::threshold,
               engine::Says("how far past an end a line stands before it is freed; only grows"));
    type.Saved("reverseDirection", &L::reverseDirection,
               engine::Says("fill from the end of the data backwards"));
    type.Saved("rubberScale", &L::rubberScale, engine::Says("the factor on the stretch past an edge"));
    type.Field("itemSource", &L::itemSource, engine::Says("the item cache by data index"));
    type.Field("reverseDirection", &L::reverseDirection,
               engine::Says("fill from the end of the data backwards"));
    type.Field("rubberScale", &L::rubberScale, engine::Says("the factor on the stretch past an edge"));
    type.Property("HideFlag", &L::HideFlag, &L::SetHideFlag,
                  engine::Says("hides the list's lines while set"));
    type.Property("ItemTypeStart", &L::ItemTypeStart, engine::Says("the first data index in the view"));
    type.Property("ItemTypeEnd", &L::ItemTypeEnd, engine::Says("the data index after the last in the view"));
    type.Property("onValueChanged", &L::onValueChangedEvent, &L::SetOnValueChangedEvent,
                  engine::Says("the list's position event: listener(position)"));
    type.Method("SetPoolName", &L::SetPoolName,
                engine::Says("name", "names the item pool; before SetTemplateSource"));
    type.Method("SetTemplateName", &L::SetTemplateName,
                engine::Says("name", "the item template's name, for the scripts"));
    type.Method(
        "SetTemplateSource", &L::SetTemplateSource,
        engine::Says("item", "keeps an inactive copy of the item template and destroys the one given"));
    type.Method("DestroyTemplateSource", &L::DestroyTemplateSource,
                engine::Says("", "destroys the kept copy"));
    type.Method("AddGoCreater", &L::AddGoCreater,
                engine::Says("creater", "creater(item, index) when an item is made for the view"));
    type.Method("ClearGoCreater", &L::ClearGoCreater, engine::Says("", "drops the creation callback"));
    type.Method("SetTotalCount", &L::SetTotalCount, engine::Says("count", "the number of data items"));
    type.Method("RefillCells", &L::RefillCells, engine::Defaults(0),
                engine::Says("offset", "fills the view from data index offset (from the end when reversed)"));
    type.Method("RefillCellsFromEnd", &L::RefillCellsFromEnd, engine::Defaults(0),
                engine::Says("offset", "fills the view backwards so that the end of the data shows"));
    type.Method("RefreshCells", &L::RefreshCells, engine::Says("", "rebinds the items in view"));
    type.Method("ClearCells", &L::ClearCells, engine::Says("", "empties the list: count 0"));
    type.Method("ResetItemSource", &L::ResetItemSource, engine::Says("", "destroys the item cache"));
    type.Method("GetItemAtIndex", &L::GetItemAtIndex,
                engine::Says("index", "the cached item of an index, made when missing"));
    type.Method("SrollToCell", &L::SrollToCell,
                engine::Says("index, speed, isNeedRebound",
                             "scrolls at speed units a second until item index (0-based) leads the view"));
    type.Method("StopScrollToCell", &L::StopScrollToCell, engine::Says("", "stops that scroll"));
    type.Nested("ScrollRectEvent", engine::of<ScrollRectEvent>,
                engine::Says("the class of the position event"));
  }

 protected:
  explicit LongScrollRect(ListAxis axis, int sign) : directionSign(sign), axis_(axis) {}
  // Checks the content's grid against the axis; `error` names the class.
  void CheckGrid(const char* error) { CheckGridConstraint(content.get(), axis_, error); }

  void SetContentAnchoredPosition(Vector2 position) override;
  void UpdateScrollbars(const Vector2& offset) override;
  float RubberScale() const override { return rubberScale; }
  using ScrollRect::UpdateBounds;
  // The bounds; with `updateItems`, lines are added and freed for them first and the layout is brought up
  // to date when that changed anything.
  void UpdateBounds(bool updateItems);

  int itemTypeStart = 0, itemTypeEnd = 0;  // data indices under the content: [start, end)
  int directionSign = 0;                   // +1 horizontal, -1 vertical

 private:
  LongScrollItemSource& source();
  float NewItemAtEnd();
  float NewItemAtStart();
  float DeleteItemAtEnd();
  float DeleteItemAtStart();
  engine::SceneObject* InstantiateNextItem(int index);
  // Moves the content and the positions that drags and inertia measure from, together.
  void ShiftPositions(const Vector2& by);
  bool MovingOrDragged() const { return dragging_ || velocity_ != Vector2(0); }
  void ReturnContent();
  // The first index of a fill from `offset`, counted back from the end when `fromEnd`, held to the data.
  int FirstIndex(int offset, bool fromEnd) const;
  void EnsureLayoutHasRebuilt();
  CountTrack Track(int axis) const;

  static engine::Routine ScrollToCell(engine::Handle<LongScrollRect> list, int index, float speed,
                                      bool rebound);
  // One frame of the scroll towards `index`; answers whether it has arrived.
  bool ScrollToCellStep(int index, float speed, bool rebound);
  Bounds GetBounds4Item(int index) const;

  const std::shared_ptr<ScrollRectEvent>& onValueChangedEvent() const { return m_OnValueChanged; }
  void SetOnValueChangedEvent(std::shared_ptr<ScrollRectEvent> event) { m_OnValueChanged = std::move(event); }

  ListAxis axis_;
  LineMeasure measure_;
  bool hideFlag = false;
  bool elastic_flag_ = false;  // the last coasting step sprang back on the vertical axis
  bool jumping_ = false;       // a normalised position is being set
  bool layout_rebuilt_ = false;
  float m_FlexibleWidth = -1;
};

class LongHorizontalScrollRect : public LongScrollRect {
 public:
  LongHorizontalScrollRect() : LongScrollRect(ListAxis::Horizontal, 1) {}
  void Awake() override;
  float GetDimension(const Vector2& v) const override { return -v.x; }
  static void Describe(auto& type) {
    type.Named("LongHorizontalScrollRect");
    type.Base(engine::of<LongScrollRect>);
  }
};

class LongVerticalScrollRect : public LongScrollRect {
 public:
  LongVerticalScrollRect() : LongScrollRect(ListAxis::Vertical, -1) {}
  void Awake() override;
  float GetDimension(const Vector2& v) const override { return v.y; }
  static void Describe(auto& type) {
    type.Named("LongVerticalScrollRect");
    type.Base(engine::of<LongScrollRect>);
  }
};

}  // namespace ormo::ui
