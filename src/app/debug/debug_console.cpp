/*
 * Shows the log on screen in a window, with a one-line strip as the alternative view. Initialize
 * makes the console object from a template or from the built-in layout, and Awake finds the parts
 * by node name, so both sources must use the same names. The first console constructed becomes the
 * receiver and attaches itself to the logger. A text then passes its kind's switch, is appended in
 * colour to one buffer, and the buffer is trimmed and handed whole to the text widget. The
 * switches and the receiver live in one global state that outlasts a console object.
 */
#include "app/debug/debug_console.h"

#include <fmt/format.h>

#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/text/utf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace ormo::app {
namespace {

using engine::SceneObject;
using engine::Transform;

// The switches are tested when a text arrives: turning one off leaves earlier lines on show, and a
// text refused meanwhile does not appear when it is turned on again.
struct ConsoleState {
  bool normal = true, warning = true, error = true, sys = true, color = true;
  engine::Handle<DebugConsole> sig;
};
Global<ConsoleState> state;

// The first node of that name below `root`, depth first, the root itself excluded.
Transform* FindBelow(Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* child = root.GetChild(i);
    if (child->sceneObject().name() == name) return child;
    if (Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Looks at the first node of that name alone: null when it lacks the component, even if a later
// node of the same name has it.
template <class T>
T* FindComponentBelow(Transform& root, std::string_view name) {
  Transform* node = FindBelow(root, name);
  return node ? node->sceneObject().GetComponent<T>() : nullptr;
}

// Byte offset of UTF-16 unit `units` in `text`: a code point beyond U+FFFF counts two.
size_t ByteOfUnit(std::string_view text, size_t units) {
  // Steps over whole code points, so the result is not inside a character but may lie past the
  // unit asked for. In an "a" followed by a four-byte emoji, unit 2 gives byte 5: the "a" counts
  // one, the emoji brings the count to three.
  size_t at = 0, counted = 0;
  while (at < text.size() && counted < units) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    counted += length == 4 ? 2 : 1;
    // Keeps the offset inside the text when its last character is cut short.
    at = std::min(at + length, text.size());
  }
  return at;
}

// The built-in layout, for packages without the template: a window over the top half of the screen with
// its text and scrollbar, the strip along the top edge, the button in the top-right corner.
constexpr float kStripHeight = 40;
constexpr Vector2 kSwitchSize{120, 60};
constexpr float kScrollbarWidth = 24;
constexpr int kFontSize = 20;
constexpr Color kWindowColor{0, 0, 0, 0.6f};
constexpr Color kBarColor{1, 1, 1, 0.35f};
constexpr Color kButtonColor{0.3f, 0.3f, 0.3f, 0.8f};

SceneObject& Node(const char* name, SceneObject& parent) {
  SceneObject* node = SceneObject::Create(name);
  node->transform().SetParent(&parent.transform(), false);
  return *node;
}

// The offsets are distances from the anchors, so negative maximum offsets pull the right and top
// edges inwards.
void Stretch(engine::RectTransform& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin = {},
             Vector2 offsetMax = {}) {
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
}

// Awake searches for these node names and component types, so a change to either here has to be
// made there too. The strip's text must stay its first child, which is how Awake finds it.
SceneObject* BuildLayout() {
  SceneObject* root = SceneObject::Create(std::string(DebugConsole::kTemplate));
  root->AddComponent<engine::Canvas>();

  SceneObject& window = Node("InfoWnd", *root);
  auto* back = window.AddComponent<engine::RawImage>();
  back->SetColor(kWindowColor);
  Stretch(back->rectTransform(), {0, 0.5f}, {1, 1}, {0, 0}, {0, -kStripHeight});

  auto* text = Node("InfoText", window).AddComponent<engine::Text>();
  text->SetFontSize(kFontSize);
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  // Anchored at the bottom and free to overflow, the text grows upwards, so the newest line stays
  // in the window.
  text->SetAlignment(engine::TextAnchor::LowerLeft);
  text->SetPointerTarget(false);
  // The right inset is 24 + 8 = 32, which ends the text 8 units before the scrollbar.
  Stretch(text->rectTransform(), {0, 0}, {1, 1}, {8, 4}, {-kScrollbarWidth - 8, -4});

  SceneObject& barNode = Node("Scrollbar", window);
  auto* track = barNode.AddComponent<engine::UIImage>();
  track->SetColor(kBarColor);
  Stretch(track->rectTransform(), {1, 0}, {1, 1}, {-kScrollbarWidth, 0}, {0, 0});
  auto* bar = barNode.AddComponent<engine::Scrollbar>();
  auto* handle = Node("Handle", barNode).AddComponent<engine::UIImage>();
  Stretch(handle->rectTransform(), {0, 0}, {1, 1});
  bar->SetHandleRect(&handle->rectTransform());
  bar->SetDirection(engine::SliderDirection::BottomToTop);
  bar->SetTargetGraphic(handle);

  SceneObject& strip = Node("st_bk", *root);
  auto* stripBack = strip.AddComponent<engine::UIImage>();
  stripBack->SetColor(kWindowColor);
  // Stops 120 units before the right edge, the width of the button that stands there.
  Stretch(stripBack->rectTransform(), {0, 1}, {1, 1}, {0, -kStripHeight}, {-kSwitchSize.x, 0});
  auto* line = Node("Text", strip).AddComponent<engine::Text>();
  line->SetFontSize(kFontSize);
  line->SetPointerTarget(false);
  Stretch(line->rectTransform(), {0, 0}, {1, 1}, {8, 0}, {-8, 0});

  SceneObject& switchNode = Node("Switch", *root);
  auto* face = switchNode.AddComponent<engine::UIImage>();
  face->SetColor(kButtonColor);
  engine::RectTransform& place = face->rectTransform();
  // Anchors and pivot all at the top-right corner, so a zero position puts the button's own corner
  // exactly there.
  place.SetAnchorMin({1, 1});
  place.SetAnchorMax({1, 1});
  place.SetPivot({1, 1});
  place.SetSizeDelta(kSwitchSize);
  place.SetAnchoredPosition({0, 0});
  switchNode.AddComponent<engine::Button>()->SetTargetGraphic(face);
  return root;
}

}  // namespace

bool DebugConsole::NORMAL_ENABLE() { return state->normal; }
void DebugConsole::SetNORMAL_ENABLE(bool on) { state->normal = on; }
bool DebugConsole::WARNING_ENABLE() { return state->warning; }
void DebugConsole::SetWARNING_ENABLE(bool on) { state->warning = on; }
bool DebugConsole::ERROR_ENABLE() { return state->error; }
void DebugConsole::SetERROR_ENABLE(bool on) { state->error = on; }
bool DebugConsole::SYS_ENABLE() { return state->sys; }
void DebugConsole::SetSYS_ENABLE(bool on) { state->sys = on; }
bool DebugConsole::COLOR_ENABLE() { return state->color; }
void DebugConsole::SetCOLOR_ENABLE(bool on) { state->color = on; }
DebugConsole* DebugConsole::ms_kSig() { return state->sig.get(); }

// Does nothing while a receiver lives, so it can be called again. The layout is complete before
// the component is added, because Awake looks its parts up.
void DebugConsole::Initialize() {
  if (ms_kSig()) return;
  SceneObject* console = nullptr;
  if (auto* layout = engine::Resources::Load<engine::Template>(kTemplate))
    console = static_cast<SceneObject*>(engine::Instantiate(layout));
  else
    console = BuildLayout();
  engine::SurviveSceneLoads(console);
  console->AddComponent<DebugConsole>();
}

// The constructor runs before the component has an object, so the warning names the object in Awake.
DebugConsole::DebugConsole() {
  if (ms_kSig()) return;
  state->sig = this;
}

// Covers a console that goes without OnDestroy, which clears the flag after detaching.
DebugConsole::~DebugConsole() {
  if (attached_) core::Logger::DetachConsole(this);
}

bool DebugConsole::IsReceiver() const { return state->sig.get() == this; }

// A second console gets the warning and still has its parts wired, but is not attached to the
// logger. Each part is optional: what the layout lacks stays null and is tested before use.
void DebugConsole::Awake() {
  if (!IsReceiver())
    core::Logger::LogWarn(fmt::format("This is a singlon: {} ({})", sceneObject().name(), type().name()));

  SceneObject& self = sceneObject();
  auto* canvas = self.GetComponent<engine::Canvas>();
  if (!canvas) {
    canvas = self.AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  }
  canvas->SetSortingOrder(kSortingOrder);

  Transform& root = transform();
  if (auto* window = FindComponentBelow<engine::RawImage>(root, "InfoWnd")) {
    m_kInfoWnd = window;
    window->sceneObject().SetActive(true);
    if (auto* bar = FindComponentBelow<engine::Scrollbar>(window->transform(), "Scrollbar")) {
      m_kScrollBar = bar;
      bar->SetSize(kScrollbarSize);
      bar->SetValue(1);
      bar->sceneObject().AddComponent<DebugConsoleScrollbar>();
    }
    if (auto* text = FindComponentBelow<engine::Text>(window->transform(), "InfoText")) {
      m_kText = text;
      // Append wraps each text in colour tags, which would otherwise be shown as plain characters.
      text->SetRichText(true);
      text->SetText("");
    }
  }
  if (auto* button = FindComponentBelow<engine::Button>(root, "Switch"))
    button->onClick.AddListener(engine::Callback<void()>::Method(this, &DebugConsole::OnSwitch));
  if (Transform* strip = FindBelow(root, "st_bk")) {
    m_kSingleTextBK = &strip->sceneObject();
    // The window on and the strip off is the look of state 1 in OnSwitch.
    strip->sceneObject().SetActive(false);
    if (strip->childCount() > 0)
      if (auto* line = strip->GetChild(0)->sceneObject().GetComponent<engine::Text>()) {
        m_kSingleText = line;
        line->SetText("");
      }
  }

  if (IsReceiver()) {
    // Comes after the wiring, so that the first text delivered finds its widget.
    core::Logger::AttachConsole(this);
    attached_ = true;
  }
}

// Records that other threads logged wait in the logger until this frame.
void DebugConsole::Update() {
  if (IsReceiver()) core::Logger::DrainConsole();
}

void DebugConsole::OnDestroy() {
  if (attached_) core::Logger::DetachConsole(this);
  attached_ = false;
  // Emptying the handle lets a later Initialize make a new console.
  if (IsReceiver()) state->sig = nullptr;
}

void DebugConsole::TextOutNormal(std::string_view text) {
  if (NORMAL_ENABLE()) Append(text, kNormalColor);
}
void DebugConsole::TextOutWarning(std::string_view text) {
  if (WARNING_ENABLE()) Append(text, kWarningColor);
}
void DebugConsole::TextOutError(std::string_view text) {
  if (ERROR_ENABLE()) Append(text, kErrorColor);
}
void DebugConsole::TextOutSys(std::string_view text) {
  if (SYS_ENABLE()) Append(text, kSysColor);
}
void DebugConsole::TextOutColor(std::string_view text, std::string_view color) {
  if (COLOR_ENABLE()) Append(text, color);
}

void DebugConsole::TextOutSingle(const std::string& text) {
  if (m_kSingleText) m_kSingleText->SetText(text);
}

void DebugConsole::Append(std::string_view text, std::string_view color) {
  if (destroyed()) return;
  const size_t before = m_kTmpSB.size();
  m_kTmpSB += "<color=";
  m_kTmpSB += color;
  m_kTmpSB += '>';
  m_kTmpSB += text;
  m_kTmpSB += "</color>\n";
  // Measures just the part added, tags and line break included, which keeps the running length
  // right without rescanning the buffer. The text "hi" in the colour "red" adds 17 + 3 + 2 = 22
  // units.
  m_iLength += engine::Utf16Length(std::string_view(m_kTmpSB).substr(before));
  Refresh();
}

// Removes from the front through the end of the line where the excess ends, so that one-line texts
// are not left with half a tag. Were the limit 100, six ASCII lines of 22 units (132) would be 32
// over: byte 32 lies in the second line, so 44 go and 88 stay.
void DebugConsole::Trim() {
  if (m_iLength <= kMaxLength) return;
  const size_t cut = ByteOfUnit(m_kTmpSB, m_iLength - kMaxLength);
  const size_t lineEnd = m_kTmpSB.find('\n', cut);
  const size_t removed = lineEnd == std::string::npos ? cut : lineEnd + 1;
  // Counted before the erase, while the removed part can still be measured.
  m_iLength -= engine::Utf16Length(std::string_view(m_kTmpSB).substr(0, removed));
  m_kTmpSB.erase(0, removed);
}

void DebugConsole::Refresh() {
  Trim();
  if (m_kText) m_kText->SetText(m_kTmpSB);
  // Value 0 is the bottom end of the bar, where the newest lines are.
  if (m_bNeedRefreshScrollBarPos && m_kScrollBar) m_kScrollBar->SetValue(0);
}

void DebugConsole::OnSwitch() {
  if (!m_kInfoWnd || !m_kSingleTextBK) return;
  // Goes round window, strip, neither: state 1, 2, 0 and then 1 again.
  m_iShowState = (m_iShowState + 1) % 3;
  m_kInfoWnd->sceneObject().SetActive(m_iShowState == 1);
  m_kSingleTextBK->SetActive(m_iShowState == 2);
}

// A pointer on the scrollbar stops new lines from moving it while someone reads back; releasing or
// leaving it lets the bar follow again.
void DebugConsoleScrollbar::OnPointerEnter(engine::PointerEventData&) {
  if (DebugConsole* console = DebugConsole::ms_kSig()) console->SetNeedRefreshScrollBarPos(false);
}
void DebugConsoleScrollbar::OnPointerUp(engine::PointerEventData&) {
  if (DebugConsole* console = DebugConsole::ms_kSig()) console->SetNeedRefreshScrollBarPos(true);
}
void DebugConsoleScrollbar::OnPointerExit(engine::PointerEventData&) {
  if (DebugConsole* console = DebugConsole::ms_kSig()) console->SetNeedRefreshScrollBarPos(true);
}

}  // namespace ormo::app
