// EmojiText: the text element of chat and other rich screens. On top of the text element it draws emoji
// tags ("[smile]") as pictures from one shared emoji sheet, turns links (<a href=name>shown</a>) into click
// areas that report their name, underlines links whose name asks for it, and makes every space
// non-breaking so that lines never wrap at spaces.
//
// The text as set is processed into the laid-out text whenever the element's vertices are marked dirty:
// emoji tags of the table become U+2004 U+2003 U+2004 (the picture stands on the U+2003), link mark-up is
// removed and remembered as character ranges. Positions count UTF-16 units, as the text generator's
// character entries do. The scanners are hand-written and linear in the text's length: chat texts come
// from other players.
//
// The emoji table is class-wide and only grows; the resource facade fills it at start. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/callback.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/text.h"
#include "ui/binding/shared_event.h"

namespace ormo::ui {

struct HrefClickEventName {
  static constexpr const char* value = "HrefClickEvent";
  static constexpr const char* arguments = "href, rect";
};
using HrefClickEvent = SharedEvent<HrefClickEventName, std::string, Rect>;

class EmojiText : public engine::Text, public engine::IPointerClickHandler {
 public:
  static constexpr char16_t NO_BREAKING_SPACE = u'\u00A0';
  static constexpr char16_t EMOJI_HOLDER_QUAD = u'\u2003';
  static constexpr char16_t EMOJI_SEPERATOR = u'\u2004';
  static constexpr char16_t TEXT_SPACE = u' ';
  static constexpr const char* TEXT_LINE = "_";

  struct EmojiInfo {
    float x = 0, y = 0;  // lower left corner in the sheet, texture coordinates
    float size = 0;      // edge of the square in the sheet
    int len = 0;         // length of the tag of this occurrence
    float addedSize = 0;
    float offsetY = 0;  // drawn this far below its place, in the element's units
    int emojiIdx = 0;   // the occurrence's place among the text's emoji
  };

  struct HrefInfo {
    int startIndex = 0, endIndex = 0;          // first and last vertex, four per character
    int startCharIndex = 0, endCharIndex = 0;  // first and last unit of the shown text
    std::string name;
    bool supportUnderline = false;
    Color UnderColor = kWhite;
    std::vector<Rect> boxes;  // one per line, in the element's local space
  };

  struct MinMaxBounds {
    Vector3 pMin{0}, pMax{0};
    void Union(const Vector3& p) {
      pMin = glm::min(pMin, p);
      pMax = glm::max(pMax, p);
    }
    float SurfaceArea() const {
      const Vector3 d = pMax - pMin;
      return 2 * (d.x * d.y + d.y * d.z + d.z * d.x);
    }
    Rect GenRect() const { return {pMin.x, pMin.y, pMax.x - pMin.x, pMax.y - pMin.y}; }
  };

  EmojiText();

  // The text as set, spaces already replaced.
  const std::string& text() const override { return engine::Text::text(); }
  void SetText(const std::string& text) override;
  void SetVerticesDirty() override;

  float preferredWidth() const override;
  float preferredHeight() const override;
  // The width of the text as set, measured at the screen's scale against the design size.
  float GetPreferredWidth();
  float GetPixelsPerUnit() const { return pixelsPerUnit(); }

  HrefClickEvent* onHrefClick() const { return on_href_click_.get(); }
  void SetOnHrefClick(std::shared_ptr<HrefClickEvent> event) { on_href_click_ = std::move(event); }
  const std::shared_ptr<HrefClickEvent>& hrefClickEvent() const { return on_href_click_; }
  engine::UIEvent<bool>& onCullStateChanged() { return on_cull_state_changed_; }

  void OnPointerClick(engine::PointerEventData& data) override;
  void AddPenetrateBtnAction(engine::Button* button, engine::Callback<void()> action);
  void RemovePenetrateBtnAction(engine::Button* button);
  void ClearPenetrateBtnAction();
  void SetFixedAddedSize(float size) { fixedAddedSize = size; }
  void CheckEmojiCrossLine() {}

  // The replacement of one emoji tag (square brackets included).
  std::string PreprocessEmojiMatchEval(const std::string& tag);
  // A colour text "#RRGGBB" as a colour; anything else is white.
  static Color HexToColor(std::string_view text);
  // Adds lines of the emoji table; the first line is a header. Stops at the first malformed line.
  static void SetEmojitIndexDic(const std::vector<std::string>& lines);
  static std::unordered_map<std::string, EmojiInfo>& EmojiIndex();

  // The processed text, the emoji and the links found in it.
  const std::u16string& outputText() const { return m_OutputText; }
  const std::vector<EmojiInfo>& emojiInfos() const { return m_emojiInfoList; }
  const std::vector<HrefInfo>& hrefInfos() const { return m_HrefInfos; }
  virtual std::u16string GetOutputText(std::u16string_view text);

  static void Describe(auto& type) {
    type.Named("EmojiText");
    type.Base(engine::of<engine::Text>);
    type.Property("text", &EmojiText::text, &EmojiText::SetText,
                  engine::Says("the text, with emoji tags such as [01] and links"));
    type.Property("onHrefClick", &EmojiText::hrefClickEvent, &EmojiText::SetOnHrefClick,
                  engine::Says("the link event: listener(href) when a link is clicked"));
    type.Property("preferredWidth", &EmojiText::preferredWidth,
                  engine::Says("the width the processed text needs"));
    type.Property("preferredHeight", &EmojiText::preferredHeight,
                  engine::Says("the height the processed text needs"));
    type.Method("GetPreferredWidth", &EmojiText::GetPreferredWidth,
                engine::Says("", "the width of the text as set, at the screen's scale"));
    type.Method("SetVerticesDirty", &EmojiText::SetVerticesDirty,
                engine::Says("", "processes the text again and rebuilds the mesh"));
    type.Static("SetEmojitIndexDic", &EmojiText::SetEmojitIndexDic,
                engine::Says("lines", "adds lines of the emoji table (the first is a header)"));
    type.Method("PreprocessEmojiMatchEval", &EmojiText::PreprocessEmojiMatchEval,
                engine::Says("tag", "what one emoji tag becomes"));
    type.Method(
        "HexToColor", +[](const EmojiText&, std::string_view text) { return HexToColor(text); },
        engine::Says("text", "the colour of \"#RRGGBB\""));
    type.Method("OnPointerClick", &EmojiText::OnPointerClick,
                engine::Says("eventData", "the click: a link's event, or a button beneath"));
    type.Method("AddPenetrateBtnAction", &EmojiText::AddPenetrateBtnAction,
                engine::Says("button, action", "action() when a click on the text falls on the button"));
    type.Method("RemovePenetrateBtnAction", &EmojiText::RemovePenetrateBtnAction,
                engine::Says("button", "removes that button's action"));
    type.Method("ClearPenetrateBtnAction", &EmojiText::ClearPenetrateBtnAction,
                engine::Says("", "removes every such action"));
    type.Method("GetPixelsPerUnit", &EmojiText::GetPixelsPerUnit,
                engine::Says("", "the text's pixels per unit"));
    type.Method("SetFixedAddedSize", &EmojiText::SetFixedAddedSize,
                engine::Says("size", "stores a size; nothing shows it"));
    type.Method("CheckEmojiCrossLine", &EmojiText::CheckEmojiCrossLine, engine::Says("", "does nothing"));
    type.Nested("HrefClickEvent", engine::of<HrefClickEvent>, engine::Says("the class of the link event"));
  }

 protected:
  void OnPopulateMesh(engine::MeshBuilder& mesh) override;

 private:
  std::u16string PreprocessForEmoji(std::u16string_view text);
  void AddEmojiQuads(engine::MeshBuilder& mesh);
  void GenerateColliderBox();
  void DrawUnderLine(engine::MeshBuilder& mesh, const engine::TextGenerationSettings& settings);

  std::vector<EmojiInfo> m_emojiInfoList;
  std::u16string m_OutputText;
  std::string m_OutputUtf8;  // the same, as the generator takes it
  std::vector<HrefInfo> m_HrefInfos;
  std::shared_ptr<HrefClickEvent> on_href_click_ = HrefClickEvent::Make();
  engine::UIEvent<bool> on_cull_state_changed_;
  std::vector<std::pair<engine::Handle<engine::Button>, engine::Callback<void()>>> penetrateBtnActionDic;
  mutable float m_preferredWidth = 0, _preferredWidth = 0, _preferredHeight = 0;
  float fixedAddedSize = 0;
  engine::TextGenerator underline_generator_;
};

}  // namespace ormo::ui
