/*
 * Draws emoji pictures and clickable links inside a text. SetVerticesDirty first swaps known emoji
 * tags for placeholders and then strips the link tags, recording both. OnPopulateMesh lays out the
 * resulting output text, puts a picture over each placeholder, turns the link ranges into boxes
 * and underlines the links that ask for it; OnPointerClick tests those same boxes. The link
 * records hold positions in the output text, so the text and its records have to be rebuilt
 * together.
 */
#include "ui/text/emoji_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/logger.h"
#include "core/text/string_helper.h"
#include "engine/base/global.h"
#include "engine/device/screen.h"
#include "engine/text/utf.h"
#include "engine/ui/rect_transform.h"
#include "ui/text/unicode_text.h"

namespace ormo::ui {
namespace {

using engine::UIVertex;

// Shared by all elements. The keys are whole tags, brackets included, because
// PreprocessEmojiMatchEval looks a tag up as it stands in the text.
Global<std::unordered_map<std::string, EmojiText::EmojiInfo>> emoji_index;

constexpr int kEmojiFields = 8;
// DrawUnderLine takes this margin off again, so that the line spans the characters and not the
// widened box.
constexpr float kClickMargin = 5;  // units added left and right of a link's characters

bool IsTagUnit(char16_t u) {
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The length of an emoji tag "[name]" at `i`, or 0.
size_t EmojiTagAt(std::u16string_view text, size_t i) {
  if (text[i] != u'[') return 0;
  size_t end = i + 1;
  while (end < text.size() && IsTagUnit(text[end])) ++end;
  // An empty name, another character or a missing bracket makes it no tag: "[ab1]" gives 5, while
  // "[]" and "[a b]" give 0.
  if (end == i + 1 || end >= text.size() || text[end] != u']') return 0;
  return end - i + 1;
}

// Units that a link's name or a colour's value may hold: anything but '>', a line feed and white space.
bool IsValueUnit(char16_t u) { return u != u'>' && u != u'\n' && !IsUnicodeSpace(u); }

bool StartsWith(std::u16string_view text, size_t at, std::u16string_view prefix) {
  // `at` must not exceed the text's size, as the subtraction is unsigned; at the very end only an
  // empty prefix matches.
  return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// For every position, where the next occurrence of `mark` at or after it begins (npos when none): one pass
// from the end, so that a text of many openings and no closing stays linear.
std::vector<size_t> NextOccurrences(std::u16string_view text, std::u16string_view mark) {
  // One entry more than the text has units, so that a lookup just past the last unit is valid and
  // finds npos.
  std::vector<size_t> next(text.size() + 1, std::u16string_view::npos);
  for (size_t i = text.size(); i-- > 0;) next[i] = StartsWith(text, i, mark) ? i : next[i + 1];
  return next;
}

// For every position, the end of the run of value units that starts there.
std::vector<size_t> ValueRunEnds(std::u16string_view text) {
  // For "ab>c" the entries are 2, 2, 2, 4, 4: a stopping unit ends its own run, and a run that
  // meets none ends at the text's size.
  std::vector<size_t> end(text.size() + 1, text.size());
  for (size_t i = text.size(); i-- > 0;) end[i] = IsValueUnit(text[i]) ? end[i + 1] : i;
  return end;
}

// Offsets into the text that still has its link tags; each end lies one past the last unit.
struct LinkMatch {
  size_t begin = 0, end = 0;              // the whole link, closing tag included
  size_t name_begin = 0, name_end = 0;    // the href value
  size_t shown_begin = 0, shown_end = 0;  // the text between the tags
};

// The first colour value of a "<color='value'>...</color>" inside `link`; empty when there is none.
std::u16string_view FirstLinkColour(std::u16string_view link) {
  constexpr std::u16string_view kOpen = u"<color='", kClose = u"</color>";
  const std::vector<size_t> runs = ValueRunEnds(link);
  const std::vector<size_t> closes = NextOccurrences(link, kClose);
  for (size_t at = link.find(kOpen); at != link.npos; at = link.find(kOpen, at + 1)) {
    const size_t value = at + kOpen.size();
    const size_t run = runs[value];
    // The value is the run without its last unit, which must be the quote before the '>'.
    if (run < link.size() && link[run] == u'>' && run >= value + 2 && link[run - 1] == u'\'') {
      // With no closing tag after this opening there is none after a later one either, so the
      // search can stop.
      if (closes[run + 1] == link.npos) return {};
      // For "<color='#ff0000'>" the run is #ff0000 with its closing quote, and the result drops
      // that quote.
      return link.substr(value, run - 1 - value);
    }
  }
  return {};
}

bool ParseFloat(std::string_view field, float& out) {
  const std::string trimmed = TrimSpace(field);
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  // from_chars accepts no leading plus, so it is stepped over.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, error] = std::from_chars(begin, end, out);
  // The number must fill the whole field: "12px" fails, and so does an empty field.
  return error == std::errc() && ptr == end && begin != end;
}

// Empty fields are kept, so that column numbers stay fixed; an empty line gives one field. The
// views point into `line`, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == line.npos ? line.npos : tab - start));
    if (tab == line.npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

EmojiText::EmojiText() = default;

std::unordered_map<std::string, EmojiText::EmojiInfo>& EmojiText::EmojiIndex() { return *emoji_index; }

void EmojiText::SetEmojitIndexDic(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  auto& index = EmojiIndex();
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::vector<std::string_view> fields = SplitTabs(lines[i]);
    EmojiInfo info;
    // Field 1 is the tag and fields 3 to 7 are numbers. The count is tested first, so a short line
    // never gets as far as indexing them.
    bool ok = fields.size() >= kEmojiFields;
    ok = ok && ParseFloat(fields[3], info.x) && ParseFloat(fields[4], info.y) &&
         ParseFloat(fields[5], info.size) && ParseFloat(fields[6], info.addedSize) &&
         ParseFloat(fields[7], info.offsetY);
    if (!ok) {
      core::Logger::LogError(
          fmt::format("[EmojiText](SetEmojitIndexDic)malformed line {}: {}", i + 1, lines[i]));
      // One malformed line ends the loading: the entries before it stay in the index, those after
      // it are not added.
      return;
    }
    // The first entry of a tag wins; a repeated line or a later call does not replace it.
    index.try_emplace(std::string(fields[1]), info);
  }
}

Color EmojiText::HexToColor(std::string_view text) {
  // The first character is skipped unchecked and anything after the seventh is ignored. "#ff8000"
  // gives 1, about 0.5 and 0; a short text, such as the empty one for a link without a colour,
  // gives white.
  if (text.size() < 7) return kWhite;
  int bytes[3];
  for (int k = 0; k < 3; ++k) {
    const int high = core::StringHelper::HexDigit(text[1 + 2 * k]),
              low = core::StringHelper::HexDigit(text[2 + 2 * k]);
    if (high < 0 || low < 0) return kWhite;
    bytes[k] = high * 16 + low;
  }
  return {bytes[0] / 255.f, bytes[1] / 255.f, bytes[2] / 255.f, 1};
}

void EmojiText::SetText(const std::string& value) {
  // The replacement also reaches the space inside "<a href=", so GetOutputText finds such a link
  // only because it tests with IsUnicodeSpace instead of comparing with a plain space.
  if (value.find(' ') == std::string::npos) return engine::Text::SetText(value);
  std::string replaced;
  replaced.reserve(value.size() + 8);
  for (char c : value)
    if (c == ' ')
      replaced += "\u00A0";
    else
      replaced += c;
  engine::Text::SetText(replaced);
}

void EmojiText::SetVerticesDirty() {
  engine::Text::SetVerticesDirty();
  const std::u16string units = engine::ToUtf16(text());
  // Positions in these units later index the generator's characters; the generator itself is given
  // the UTF-8 copy.
  m_OutputText = GetOutputText(PreprocessForEmoji(units));
  m_OutputUtf8 = engine::ToUtf8(m_OutputText);
  // Zero means not measured yet: the three getters measure again on their next call.
  m_preferredWidth = _preferredWidth = _preferredHeight = 0;
}

std::string EmojiText::PreprocessEmojiMatchEval(const std::string& tag) {
  auto found = EmojiIndex().find(tag);
  // An unknown tag stays in the text as typed and gets no record, so the records and placeholders
  // still pair up.
  if (found == EmojiIndex().end()) return tag;
  EmojiInfo info = found->second;
  info.len = int(engine::Utf16Length(tag));
  info.emojiIdx = int(m_emojiInfoList.size());
  m_emojiInfoList.push_back(info);
  // A three-per-em space, an em space and another three-per-em space: about 1.67 em of room for
  // the picture. AddEmojiQuads finds it again through EMOJI_HOLDER_QUAD, which has to match once
  // per placeholder.
  return "\u2004\u2003\u2004";
}

std::u16string EmojiText::PreprocessForEmoji(std::u16string_view text) {
  EmojiIndex();
  if (!richText()) return std::u16string(text);
  m_emojiInfoList.clear();
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t tag = EmojiTagAt(text, i);
    if (!tag) {
      out.push_back(text[i++]);
      continue;
    }
    out += engine::ToUtf16(PreprocessEmojiMatchEval(engine::ToUtf8(text.substr(i, tag))));
    i += tag;
  }
  return out;
}

std::u16string EmojiText::GetOutputText(std::u16string_view text) {
  constexpr std::u16string_view kOpen = u"<a", kHref = u"href=", kClose = u"</a>";
  m_HrefInfos.clear();
  std::u16string builder;
  builder.reserve(text.size());
  const std::vector<size_t> closes = NextOccurrences(text, kClose);
  size_t copied = 0;
  for (size_t at = text.find(kOpen); at != text.npos; at = text.find(kOpen, at + 1)) {
    // Openings inside a link already taken are passed over, so links do not nest.
    if (at < copied) continue;
    // <a, white space, href=, a value, '>', the shown text up to the first closing tag.
    size_t p = at + kOpen.size();
    const size_t spaces = p;
    while (p < text.size() && IsUnicodeSpace(text[p])) ++p;
    if (p == spaces || !StartsWith(text, p, kHref)) continue;
    const size_t name_begin = p + kHref.size();
    size_t name_end = name_begin;
    while (name_end < text.size() && IsValueUnit(text[name_end])) ++name_end;
    // The value must run right up to the '>': "<a href=my shop>" holds white space in it and stays
    // in the text as typed.
    if (name_end == name_begin || name_end >= text.size() || text[name_end] != u'>') continue;
    const size_t shown_begin = name_end + 1;
    const size_t close = closes[shown_begin];
    if (close == text.npos) continue;
    const LinkMatch link{at, close + kClose.size(), name_begin, name_end, shown_begin, close};

    // The text before the link goes in first, so that the builder's size is then the output
    // position of the first shown character.
    builder.append(text.substr(copied, link.begin - copied));
    HrefInfo info;
    const int shown = int(link.shown_end - link.shown_begin);
    // "Go <a href=shop>here</a>!" becomes "Go here!", with characters 3 to 6 and, at four vertices
    // each, vertices 12 to 27.
    info.startCharIndex = int(builder.size());
    info.endCharIndex = int(builder.size()) + shown - 1;
    info.startIndex = info.startCharIndex * 4;
    info.endIndex = (info.startCharIndex + shown) * 4 - 1;
    info.name = engine::ToUtf8(text.substr(link.name_begin, link.name_end - link.name_begin));
    info.supportUnderline = info.name.find("under_line") != std::string::npos;
    // Colour tags within the link stay in the output text and count in its character range; they
    // are only read here for the underline.
    info.UnderColor =
        HexToColor(engine::ToUtf8(FirstLinkColour(text.substr(link.begin, link.end - link.begin))));
    m_HrefInfos.push_back(std::move(info));
    builder.append(text.substr(link.shown_begin, shown));
    copied = link.end;
  }
  builder.append(text.substr(copied));
  return builder;
}

void EmojiText::OnPopulateMesh(engine::MeshBuilder& mesh) {
  EmojiIndex();
  const engine::TextGenerationSettings settings = GetGenerationSettings(rectTransform().rect().size());
  cachedTextGenerator().Populate(m_OutputUtf8, settings);
  mesh.Clear();
  AddGeneratedQuads(mesh);
  AddEmojiQuads(mesh);
  // Needs the placements of the Populate call above, and has to run before DrawUnderLine, which
  // draws along the boxes made here.
  GenerateColliderBox();
  DrawUnderLine(mesh, settings);
}

void EmojiText::AddEmojiQuads(engine::MeshBuilder& mesh) {
  const auto& characters = cachedTextGenerator().characters();
  // Turns the generator's pixels into the element's units; the lower bound keeps the division away
  // from zero.
  const float s = 1 / std::max(pixelsPerUnit(), 1e-4f);
  const float F = float(fontSize());
  size_t i = 0;
  for (size_t at = m_OutputText.find(EMOJI_HOLDER_QUAD); at != std::u16string::npos;
       at = m_OutputText.find(EMOJI_HOLDER_QUAD, at + 1), ++i) {
    // Placeholder i belongs to record i, and the loop stops when records or placements run out.
    if (i >= m_emojiInfoList.size() || at >= characters.size()) break;
    const EmojiInfo& e = m_emojiInfoList[i];
    const engine::CharPlacement& c = characters[at];
    const float left = c.cursorPos.x * s, right = (c.cursorPos.x + c.charWidth) * s;
    // The cell is one font size high and starts a tenth below the cursor: at font size 20 and
    // cursor 0 it runs from -22 to -2. GenerateColliderBox uses the same two factors.
    const float bottom = c.cursorPos.y * s - 1.1f * F, top = c.cursorPos.y * s - 0.1f * F;
    // Each uv edge moves in by 1/128 of the picture's size, which keeps sampling off its border.
    const float d = e.size / 128;
    const float ul = e.x + d, ur = e.x + e.size - d, vb = e.y + d, vt = e.y + e.size - d;
    // Height over width of the uv area; one without width counts as square.
    const float k = (ur - ul) != 0 ? (vt - vb) / (ur - ul) : 1;
    const float h = (top - bottom) / 2, hw = (right - left) / 2;
    const Vector2 centre((left + right) / 2, (top + bottom) / 2);
    // Fits the picture into the cell with its proportions kept. In a cell 33 wide and 20 high with
    // k = 1, the half height 10 fits within 16.5, so the half size is 10 by 10; at font size 20
    // the next line makes it 14 by 14.
    Vector2 half = h / k <= hw ? Vector2(h / k, h) : Vector2(hw, k * hw);
    half += Vector2(0.2f * F);
    // A positive offsetY moves the picture down.
    const Vector2 low = centre - half - Vector2(0, e.offsetY), high = centre + half - Vector2(0, e.offsetY);
    UIVertex quad[4];
    const Vector2 corners[4] = {{low.x, low.y}, {low.x, high.y}, {high.x, high.y}, {high.x, low.y}};
    const Vector2 uvs[4] = {{ul, vb}, {ul, vt}, {ur, vt}, {ur, vb}};
    for (int v = 0; v < 4; ++v) {
      quad[v].position = Vector3(corners[v], 0);
      // The picture's coordinates go into uv1, not into the uv0 that DrawUnderLine uses for its
      // glyph. The white colour keeps the text's own colour off the picture.
      quad[v].uv1 = uvs[v];
      quad[v].color = ByteColor{255, 255, 255, 255};
    }
    mesh.AddQuad(quad);
  }
}

void EmojiText::GenerateColliderBox() {
  const auto& characters = cachedTextGenerator().characters();
  const float s = 1 / std::max(pixelsPerUnit(), 1e-4f);
  const float F = float(fontSize());
  for (HrefInfo& link : m_HrefInfos) {
    link.boxes.clear();
    if (link.startCharIndex < 0 || size_t(link.startCharIndex) >= characters.size()) continue;
    bool open = false;
    MinMaxBounds box;
    // Stores the box of the line so far, if it has an area, and lets the next character start a
    // new one.
    const auto close = [&] {
      if (open && box.SurfaceArea() > 0) {
        Rect rect = box.GenRect();
        rect.x -= kClickMargin;
        rect.width += 2 * kClickMargin;
        link.boxes.push_back(rect);
      }
      open = false;
    };
    // The generator may hold fewer characters than the range asks for. An empty link ends one
    // before its start, so the loop does not run and it gets no box.
    const int last = std::min(link.endCharIndex, int(characters.size()) - 1);
    for (int i = link.startCharIndex; i <= last; ++i) {
      const engine::CharPlacement& c = characters[size_t(i)];
      // Characters without width would only stretch the box to places where nothing is shown.
      if (c.charWidth == 0) continue;
      const Vector3 low(c.cursorPos.x * s, c.cursorPos.y * s - 1.1f * F, 0);
      const Vector3 high((c.cursorPos.x + c.charWidth) * s, c.cursorPos.y * s - 0.1f * F, 0);
      // A character whose top lies below the whole box is on a new line. At font size 20, a box
      // from -22 to -2 is closed by a character with its cursor at -24, whose top is -26.
      if (open && high.y < box.pMin.y) close();
      if (!open) {
        box = {low, high};
        open = true;
      } else {
        box.Union(low);
        box.Union(high);
      }
    }
    close();
  }
}

void EmojiText::DrawUnderLine(engine::MeshBuilder& mesh, const engine::TextGenerationSettings& settings) {
  // A generator of its own, so that the text's placements in the cached one are not overwritten.
  underline_generator_.Populate(TEXT_LINE, settings);
  const auto& verts = underline_generator_.verts();
  if (verts.size() < 4) return;
  Vector2 uv(0);
  for (int v = 0; v < 4; ++v) uv += verts[size_t(v)].uv0;
  // The middle of the glyph: all four corners sample this one point, which gives the line an even
  // colour.
  uv /= 4.f;
  const float F = float(fontSize());
  for (const HrefInfo& link : m_HrefInfos) {
    if (!link.supportUnderline) continue;
    const ByteColor colour = ByteColor::From(link.UnderColor);
    for (const Rect& box : link.boxes) {
      const float left = box.x + kClickMargin, right = box.max().x - kClickMargin, bottom = box.y;
      const Vector2 corners[4] = {
          {left, bottom}, {left, bottom - 0.1f * F}, {right, bottom - 0.1f * F}, {right, bottom}};
      UIVertex quad[4];
      for (int v = 0; v < 4; ++v) {
        // Copies the glyph's vertex for the fields that are not set below.
        quad[v] = verts[size_t(v)];
        quad[v].position = Vector3(corners[v], 0);
        quad[v].uv0 = uv;
        quad[v].color = colour;
      }
      mesh.AddQuad(quad);
    }
  }
}

float EmojiText::preferredWidth() const {
  if (_preferredWidth > 0) return _preferredWidth;
  _preferredWidth = const_cast<EmojiText*>(this)->cachedTextGeneratorForLayout().GetPreferredWidth(
                        m_OutputUtf8, GetGenerationSettings(Vector2(0))) +
                    6;
  return _preferredWidth;
}

float EmojiText::preferredHeight() const {
  if (_preferredHeight > 0) return _preferredHeight;
  // The height depends on where lines wrap, so the settings carry the rectangle's present width.
  _preferredHeight = const_cast<EmojiText*>(this)->cachedTextGeneratorForLayout().GetPreferredHeight(
                         m_OutputUtf8, GetGenerationSettings(Vector2(rectTransform().rect().width, 0))) +
                     2;
  return _preferredHeight;
}

float EmojiText::GetPreferredWidth() {
  if (m_preferredWidth > 0) return m_preferredWidth;
  const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
  // Against the design height on screens up to 16:9, else against a width of 1340.
  const float scale = width / height <= 1.7786666f ? 750 / height : 1340 / width;
  engine::TextGenerationSettings settings = GetGenerationSettings(Vector2(0));
  settings.scaleFactor = scale;
  m_preferredWidth = cachedTextGeneratorForLayout().GetPreferredWidth(text(), settings);
  return m_preferredWidth;
}

void EmojiText::OnPointerClick(engine::PointerEventData& data) {
  Vector2 local;
  engine::RectPoints::ScreenToLocal(rectTransform(), data.position, data.pressCamera(), local);
  // The first box that holds the point ends the click, so the buttons below are tried only when no
  // link was hit. The upper edges do not count, so boxes that merely touch never share a point.
  for (const HrefInfo& link : m_HrefInfos)
    for (const Rect& box : link.boxes)
      if (local.x >= box.x && local.x < box.max().x && local.y >= box.y && local.y < box.max().y) {
        if (on_href_click_) on_href_click_->Invoke(link.name, box);
        return;
      }
  const auto actions = penetrateBtnActionDic;  // an action may change the map
  for (const auto& [handle, action] : actions) {
    engine::Button* button = handle.get();
    // Entries whose button is gone or switched off are passed over. The loop does not stop at a
    // hit, so one click can run several actions.
    if (!button || !button->sceneObject().activeFlag()) continue;
    auto* rect = dynamic_cast<engine::RectTransform*>(&button->transform());
    if (!rect) continue;
    const Vector2 centre = engine::RectPoints::WorldToScreenPoint(data.pressCamera(), rect->position());
    const Vector2 half = rect->rect().size() * 0.5f;
    if (std::abs(data.position.x - centre.x) <= half.x && std::abs(data.position.y - centre.y) <= half.y &&
        action)
      action();
  }
  // A click outside the links is reported too, with an empty rectangle, even when a button's
  // action has run.
  if (on_href_click_) on_href_click_->Invoke("", Rect{});
}

void EmojiText::AddPenetrateBtnAction(engine::Button* button, engine::Callback<void()> action) {
  if (!button || !action) return;
  // One entry per button: adding it again replaces the action and keeps its place in the order.
  for (auto& [handle, existing] : penetrateBtnActionDic)
    if (handle.get() == button) {
      existing = std::move(action);
      return;
    }
  penetrateBtnActionDic.emplace_back(button, std::move(action));
}

void EmojiText::RemovePenetrateBtnAction(engine::Button* button) {
  // Compares the live pointers, so a null argument removes the entries whose button is gone.
  std::erase_if(penetrateBtnActionDic, [&](const auto& entry) { return entry.first.get() == button; });
}

void EmojiText::ClearPenetrateBtnAction() { penetrateBtnActionDic.clear(); }

}  // namespace ormo::ui
