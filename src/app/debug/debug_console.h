// DebugConsole: the on-screen log window over the game. The logger copies each record into it, coloured by
// level, while its console switch is on. It keeps the last 5000 characters (UTF-16 units, as text positions
// count), follows the newest line unless the pointer rests on its scrollbar, and has one button that cycles
// between the full window, a one-line strip and nothing.
//
// It lives on a UI tree built from the packaged template "_DebugConsole" (or, without one, the built-in
// layout), which survives scene loads. The first console made receives the records; a second one only
// warns. A destroyed console counts as absent, and the next one made takes its place.
//
// DebugConsoleScrollbar sits on the window's scrollbar and stops the following while the pointer is on it.
// DebugUILine is an empty component that the layout may carry. Main thread only; the logger queues the
// records of other threads, which the console takes in its update.
#pragma once

#include <string>
#include <string_view>

#include "core/logger.h"
#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/events/event_handlers.h"

namespace ormo::engine {
class RawImage;
class Scrollbar;
class Text;
class SceneObject;
}  // namespace ormo::engine

namespace ormo::app {

class DebugConsole final : public engine::Component, public core::LogConsole {
 public:
  static constexpr std::string_view kTemplate = "_DebugConsole";
  static constexpr size_t kMaxLength = 5000;  // UTF-16 units kept
  static constexpr int kSortingOrder = 9900;
  static constexpr float kScrollbarSize = 0.3f;
  static constexpr std::string_view kNormalColor = "#FFFFFF";
  static constexpr std::string_view kWarningColor = "#FFFF00";
  static constexpr std::string_view kErrorColor = "#FF0000";
  static constexpr std::string_view kSysColor = "#10FF40";

  // The levels' switches, all on.
  static bool NORMAL_ENABLE();
  static void SetNORMAL_ENABLE(bool on);
  static bool WARNING_ENABLE();
  static void SetWARNING_ENABLE(bool on);
  static bool ERROR_ENABLE();
  static void SetERROR_ENABLE(bool on);
  static bool SYS_ENABLE();
  static void SetSYS_ENABLE(bool on);
  static bool COLOR_ENABLE();
  static void SetCOLOR_ENABLE(bool on);
  // The console that receives records, or null.
  static DebugConsole* ms_kSig();

  // Makes the console from the packaged template, unless one exists.
  static void Initialize();

  DebugConsole();
  ~DebugConsole() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void TextOutNormal(std::string_view text) override;
  void TextOutWarning(std::string_view text) override;
  void TextOutError(std::string_view text) override;
  void TextOutSys(std::string_view text) override;
  void TextOutColor(std::string_view text, std::string_view color) override;
  void TextOutSingle(const std::string& text);
  // The button's handler: full window, strip, nothing, in turn.
  void OnSwitch();

  bool needRefreshScrollBarPos() const { return m_bNeedRefreshScrollBarPos; }
  void SetNeedRefreshScrollBarPos(bool follow) { m_bNeedRefreshScrollBarPos = follow; }
  int showState() const { return m_iShowState; }
  // The whole window text.
  const std::string& text() const { return m_kTmpSB; }

  static void Describe(auto& type) {
    type.Named("DebugConsole");
    type.Base(engine::of<engine::Component>);
    type.StaticProperty("NORMAL_ENABLE", &DebugConsole::NORMAL_ENABLE, &DebugConsole::SetNORMAL_ENABLE,
                        engine::Says("whether the console shows information records"));
    type.StaticProperty("WARNING_ENABLE", &DebugConsole::WARNING_ENABLE, &DebugConsole::SetWARNING_ENABLE,
                        engine::Says("whether the console shows warnings"));
    type.StaticProperty("ERROR_ENABLE", &DebugConsole::ERROR_ENABLE, &DebugConsole::SetERROR_ENABLE,
                        engine::Says("whether the console shows errors"));
    type.StaticProperty("SYS_ENABLE", &DebugConsole::SYS_ENABLE, &DebugConsole::SetSYS_ENABLE,
                        engine::Says("whether the console shows system records"));
    type.StaticProperty("COLOR_ENABLE", &DebugConsole::COLOR_ENABLE, &DebugConsole::SetCOLOR_ENABLE,
                        engine::Says("whether the console shows coloured records"));
    type.StaticProperty("ms_kSig", &DebugConsole::ms_kSig,
                        engine::Says("the console that receives records, or nil"));
    type.Static("Initialize", &DebugConsole::Initialize,
                engine::Says("", "makes the in-game console from its packaged template, unless one exists"));
    type.Method("TextOutNormal", &DebugConsole::TextOutNormal,
                engine::Says("text", "adds an information line"));
    type.Method("TextOutWarning", &DebugConsole::TextOutWarning, engine::Says("text", "adds a warning line"));
    type.Method("TextOutError", &DebugConsole::TextOutError, engine::Says("text", "adds an error line"));
    type.Method("TextOutSys", &DebugConsole::TextOutSys, engine::Says("text", "adds a system line"));
    type.Method("TextOutColor", &DebugConsole::TextOutColor,
                engine::Says("text, color", "adds a line in the colour"));
    type.Method("TextOutSingle", &DebugConsole::TextOutSingle,
                engine::Says("text", "sets the one-line strip's text"));
    type.Method("OnSwitch", &DebugConsole::OnSwitch,
                engine::Says("", "the button's click: window, strip, hidden, in turn"));
    type.Property("needRefreshScrollBarPos", &DebugConsole::needRefreshScrollBarPos,
                  &DebugConsole::SetNeedRefreshScrollBarPos,
                  engine::Says("set to scroll to the newest line at the next refresh"));
    type.Property("showState", &DebugConsole::showState,
                  engine::Says("1 window shown, 2 one-line strip shown, 0 both hidden"));
    type.Property("text", &DebugConsole::text, engine::Says("the whole window text"));
  }

 private:
  bool IsReceiver() const;
  void Append(std::string_view text, std::string_view color);
  void Refresh();
  void Trim();

  engine::Handle<engine::RawImage> m_kInfoWnd;
  engine::Handle<engine::Text> m_kText;
  engine::Handle<engine::Scrollbar> m_kScrollBar;
  bool m_bNeedRefreshScrollBarPos = true;
  engine::Handle<engine::SceneObject> m_kSingleTextBK;
  engine::Handle<engine::Text> m_kSingleText;
  int m_iShowState = 0;
  std::string m_kTmpSB;
  size_t m_iLength = 0;  // UTF-16 units of m_kTmpSB
  bool attached_ = false;
};

class DebugConsoleScrollbar final : public engine::Component,
                                    public engine::IPointerEnterHandler,
                                    public engine::IPointerUpHandler,
                                    public engine::IPointerExitHandler {
 public:
  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;

  static void Describe(auto& type) {
    type.Named("DebugConsoleScrollbar");
    type.Base(engine::of<engine::Component>);
  }
};

class DebugUILine final : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("DebugUILine");
    type.Base(engine::of<engine::Component>);
  }
};

}  // namespace ormo::app
