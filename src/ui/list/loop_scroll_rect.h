// LoopScrollRect: the recycling list. It keeps the few items that cover the view plus `lineFreeCount`
// spare lines, takes them once from the object pools, and as the content moves it carries whole lines from
// one end to the other and binds them to new data indices; the script hears every change of a frame as one
// batch from the data source. The content carries a grid layout: a fixed column count for the vertical
// list, a fixed row count for the horizontal one.
//
// Unlike the plain scroll view, input is folded into one move a frame: the drag, wheel and scroll bar
// handlers only record what happened, and the late step computes the content's position from a running
// scroll-to-cell, a pending normalised position, the last wheel or drag event, elasticity and inertia. The
// list's edges are those of the data (the first and the last item bound), not of the content, and its
// normalised positions count items.
//
// LoopHorizontalScrollRect and LoopVerticalScrollRect differ only by their axis. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/events/pointer_event_data.h"
#include "ui/binding/shared_event.h"
#include "ui/list/count_track.h"
#include "ui/list/list_axis.h"
#include "ui/list/loop_scroll_sources.h"

namespace ormo::ui {

class LoopScrollRect : public engine::ScrollRect {
 public:
  static int& Version();

  std::shared_ptr<LoopScrollTemplateSource> templateSource = LoopScrollTemplateSource::Make();
  int totalCount = 0;
  std::shared_ptr<LoopScrollDataSource> dataSource = LoopScrollCallLua::Make();
  std::vector<int> changeItemList;
  float threshold = 0;
  float rubberScale = 1;
  bool m_UseActiveFirst = true;  // kept for the scripts; the list does not read it

  // Pool operations, template and count, before the first fill.
  void SetObjectSource(LoopScrollTemplateSource::InitSceneObjectPoolEvent init,
                       LoopScrollTemplateSource::GetSceneObjectEvent get,
                       LoopScrollTemplateSource::ReturnSceneObjectEvent back);
  void SetTemplatePath(const std::string& path) { templateSource->templateName = path; }
  void SetTotalCount(int count) { totalCount = std::max(count, 0); }
  void AddListener(LoopScrollDataSource::ItemListener listener) {
    dataSource->AddListener(std::move(listener));
  }
  void AddListener2(LoopScrollDataSource::BatchListener listener) {
    dataSource->AddListener2(std::move(listener));
  }

  void RefillCells(int offset);
  void ClearCells();
  void SrollToCell(int index, float speed);
  void StopScrollToCell() { m_scrollIndex = 0; }
  virtual void ReflectInit() {}
  int GetItemTypeStart() const { return itemTypeStart; }
  int GetItemTypeEnd() const { return itemTypeEnd; }
  bool ReturnPool() const { return m_ReturnPool; }
  void SetReturnPool(bool value) { m_ReturnPool = value; }
  int lineFreeCount() const { return m_lineFreeCount; }
  void SetLineFreeCount(int value) { m_lineFreeCount = value; }
  bool lineMaxCount() const { return m_lineMaxCount; }
  void SetLineMaxCount(bool value) { m_lineMaxCount = value; }
  int contentConstraintCount();
  float contentSpacing();

  float horizontalNormalizedPosition() const override;
  float verticalNormalizedPosition() const override;
  void SetNormalizedPosition(float value, int axis) override;
  void StopMovement() override { velocity_ = Vector2(0); }

  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnScroll(engine::PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

  float flexibleWidth() const override { return -1; }

  static void Describe(auto& type) {
    using L = LoopScrollRect;
    type.Named("LoopScrollRect");
    type.Base(engine::of<engine::ScrollRect>);
    type.Saved("templateSource", &L::templateSource, engine::Says("the item supplier"));
    type.Saved("totalCount", &L::totalCount, engine::Says("the number of data items"));
    type.Saved("threshold", &L::threshold, engine::Says("kept for the scripts; the list does not read it"));
    type.Saved("lineFreeCount", &L::m_lineFreeCount, engine::Says("spare lines filled beyond the view (1)"));
    type.Saved("lineMaxCount", &L::m_lineMaxCount,
               engine::Says("complete a line begun at the end of the data past the count"));
    type.Saved("ReturnPool", &L::m_ReturnPool, engine::Says("deactivate items as they go back to the pool"));
    type.Saved("rubberScale", &L::rubberScale, engine::Says("the factor on the stretch past an edge"));
    type.Saved("m_UseActiveFirst", &L::m_UseActiveFirst,
               engine::Says("kept for the scripts; the list does not read it"));
    type.StaticProperty(
        "Version", +[] { return Version(); }, +[](int v) { Version() = v; },
        engine::Says("a number for the scripts (2)"));
    type.Field("templateSource", &L::templateSource, engine::Says("the item supplier"));
    type.Field("dataSource", &L::dataSource, engine::Says("receives the item bindings"));
    type.Field("totalCount", &L::totalCount, engine::Says("the number of data items"));
    type.Field("threshold", &L::threshold, engine::Says("kept for the scripts; the list does not read it"));
    type.Field("rubberScale", &L::rubberScale, engine::Says("the factor on the stretch past an edge"));
    type.Field("m_UseActiveFirst", &L::m_UseActiveFirst,
               engine::Says("kept for the scripts; the list does not read it"));
    type.Property("ReturnPool", &L::ReturnPool, &L::SetReturnPool,
                  engine::Says("deactivate items as they go back to the pool"));
    type.Property("lineFreeCount", &L::lineFreeCount, &L::SetLineFreeCount,
                  engine::Says("spare lines filled beyond the view (1)"));
    type.Property("lineMaxCount", &L::lineMaxCount, &L::SetLineMaxCount,
                  engine::Says("complete a line begun at the end of the data past the count"));
    type.Method("SetObjectSource", &L::SetObjectSource,
                engine::Says("init, get, back", "the pool's three operations, before the first fill"));
    type.Method("SetTemplatePath", &L::SetTemplatePath,
                engine::Says("path", "the item template's asset path"));
    type.Method("SetTotalCount", &L::SetTotalCount, engine::Says("count", "the number of data items"));
    type.Method("AddListener", &L::AddListener,
                engine::Says("listener",
                             "handed to the data source, which may call listener(item, index) per item; the "
                             "default ignores it"));
    type.Method("AddListener2", &L::AddListener2,
                engine::Says("listener", "listener(indices, items) with each batch of items bound to data"));
    type.Method("RefillCells", &L::RefillCells, engine::Defaults(0),
                engine::Says("offset", "binds the view anew from a 0-based offset"));
    type.Method("ClearCells", &L::ClearCells, engine::Says("", "forgets the position; the items stay"));
    type.Method("SrollToCell", &L::SrollToCell,
                engine::Says("index, speed", "scrolls at speed until item index (1-based) leads the view"));
    type.Method("StopScrollToCell", &L::StopScrollToCell, engine::Says("", "stops that scroll"));
    type.Method("ReflectInit", &L::ReflectInit,
                engine::Says("", "sets the list up once the placeholder set its fields"));
    type.Method("GetItemTypeStart", &L::GetItemTypeStart,
                engine::Says("", "the first data index in the view"));
    type.Method("GetItemTypeEnd", &L::GetItemTypeEnd,
                engine::Says("", "the data index after the last in the view"));
    type.Property("onValueChanged", &L::onValueChangedEvent, &L::SetOnValueChangedEvent,
                  engine::Says("the list's position event: listener(position)"));
    type.Nested("ScrollRectEvent", engine::of<ScrollRectEvent>,
                engine::Says("the class of the position event"));
  }

  // The list's own position event, which scripts may read and replace; the scroll view's event fires too.
  const std::shared_ptr<ScrollRectEvent>& onValueChangedEvent() const { return m_OnValueChanged; }
  void SetOnValueChangedEvent(std::shared_ptr<ScrollRectEvent> event) { m_OnValueChanged = std::move(event); }

 protected:
  explicit LoopScrollRect(ListAxis axis) : axis_(axis) {}
  // The subclasses' axis: direction, axes, content anchors and the grid check.
  void ReflectAxis(const char* error);
  float GetSize(engine::SceneObject* item);
  float GetDimension(const Vector2& v) const { return AxisOf(v, axis_); }
  Vector2 GetVector(float value) const { return AlongVector(value, axis_); }
  bool UpdateItems();
  void SetContentAnchoredPosition(Vector2 position) override;

  int itemTypeStart = 0, itemTypeEnd = 0;
  int directionSign = 0;

 private:
  float NewItemAtEnd();
  float NewItemAtStart();
  engine::SceneObject* InstantiateNextItem(int index, int first);
  float MoveItemToStart();
  // Moves the indices and the content past whole lines beyond what recycling every held line once covers of
  // `distance`, toward the data's end or its start, without touching an item; answers the distance skipped.
  float SkipLines(float distance, bool towardEnd);
  float MoveItemToEnd();
  bool CanFill();

  Vector2 CalcNewContentAnchoredPosition();
  bool CalcScrollToIndex(const Vector2& velocity, float dt, Vector2& step);
  // The distance that brings the bound child of the scroll target to the content's origin, per axis.
  bool TargetDistance(Vector2& distance);
  Vector2 CalculateOffset(const Vector2& position) const;
  void ApplyPendingNormalized(int axis, Vector2& position);
  CountTrack Track(int axis) const;
  void UpdateScrollbars(const Vector2& offset) override;
  float RubberScale() const override { return rubberScale; }
  Rect ViewRect() const;
  Rect ContentRect() const;

  ListAxis axis_;
  LineMeasure measure_;
  std::optional<engine::PointerEventData> pScrollEventData, pDragEventData;
  bool m_ReturnPool = true;
  int m_scrollIndex = -1;
  int m_lineFreeCount = 1;
  bool m_lineMaxCount = true;
  float updateNormalizedPos[2] = {-1, -1};
  float normalizedPos[2] = {-1, -1};
  Rect prev_content_rect_, prev_view_rect_;
  bool fill_error_logged_ = false;
  std::shared_ptr<ScrollRectEvent> m_OnValueChanged = ScrollRectEvent::Make();
};

class LoopHorizontalScrollRect : public LoopScrollRect {
 public:
  LoopHorizontalScrollRect() : LoopScrollRect(ListAxis::Horizontal) {}
  void ReflectInit() override { ReflectAxis("[LoopHorizontalScrollRect] unsupported GridLayout constraint"); }
  static void Describe(auto& type) {
    type.Named("LoopHorizontalScrollRect");
    type.Base(engine::of<LoopScrollRect>);
  }
};

class LoopVerticalScrollRect : public LoopScrollRect {
 public:
  LoopVerticalScrollRect() : LoopScrollRect(ListAxis::Vertical) {}
  void ReflectInit() override { ReflectAxis("[LoopVerticalScrollRect] unsupported GridLayout constraint"); }
  static void Describe(auto& type) {
    type.Named("LoopVerticalScrollRect");
    type.Base(engine::of<LoopScrollRect>);
  }
};

// Fills the list on its own object from index 0 when it starts.
class InitOnStart : public engine::Component {
 public:
  void Start() override;
  static void Describe(auto& type) {
    type.Named("InitOnStart");
    type.Base(engine::of<engine::Component>);
  }
};

}  // namespace ormo::ui
