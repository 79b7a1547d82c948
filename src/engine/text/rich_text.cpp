/*
 * Turns marked-up UTF-16 text into one style per unit and a list of pictures. The scan cuts out a
 * possible tag, tidies its spaces and hands the body to Apply, which changes the stacks of open
 * tags or refuses. After each accepted tag the current style is built again from those stacks and
 * given to the units that follow. Tag units keep their place in the result, so an index into the
 * text is also an index into the styles.
 */
#include "engine/text/rich_text.h"

#include <charconv>

#include "engine/text/utf.h"

namespace ormo::engine {
namespace {

constexpr size_t kLongestTag = 256;

bool IsSpace(char16_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

// The whole string must be a number: "12px" stops early and is refused, as is an empty string. The
// finite test is needed because from_chars also reads "inf" and "nan".
std::optional<float> Number(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Strips one matching pair only; a value with unlike quotes keeps them, and Number then refuses
// it.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Bold and italic carry no value, so a count is enough. The others are stacks, so that closing
// restores the outer value: after size=20, size=30 and /size, 20 holds again. The kinds are
// independent, so tags may close in any order.
struct OpenTags {
  int bold = 0, italic = 0;
  std::vector<int> sizes;
  std::vector<Color> colors;
  std::vector<int> materials;
};

// Reads the tag whose text (between "<" and ">") is `body`; changes `open` and answers whether it is one.
bool Apply(std::string_view body, OpenTags& open, RichText& out, bool& is_quad) {
  is_quad = false;
  const auto equals = body.find('=');
  const std::string_view name = body.substr(0, std::min(equals, body.find(' ')));
  const std::string_view value = equals == std::string_view::npos ? "" : Unquote(body.substr(equals + 1));
  if (body == "b") return ++open.bold, true;
  if (body == "i") return ++open.italic, true;
  if (body == "/b") return open.bold > 0 && (--open.bold, true);
  if (body == "/i") return open.italic > 0 && (--open.italic, true);
  if (body == "/size") return !open.sizes.empty() && (open.sizes.pop_back(), true);
  if (body == "/color") return !open.colors.empty() && (open.colors.pop_back(), true);
  if (body == "/material") return !open.materials.empty() && (open.materials.pop_back(), true);
  // The position test demands "=" right after the name: "size x=3" also gives the name "size", but
  // its "=" stands at 6.
  if (name == "size" && equals == 4) {
    const auto size = Number(value);
    if (!size || *size <= 0 || *size > 1000) return false;
    open.sizes.push_back(int(*size));
    return true;
  }
  if (name == "color" && equals == 5) {
    const auto color = Color::Parse(value);
    if (!color) return false;
    open.colors.push_back(*color);
    return true;
  }
  if (name == "material" && equals == 8) {
    const auto material = Number(value);
    if (!material) return false;
    open.materials.push_back(int(*material));
    return true;
  }
  if (name == "quad" && body.ends_with('/')) {
    RichQuad quad;
    // Drops "quad" and the final "/", leaving the space-separated pairs. A pair without "=" or
    // without a valid number is skipped, and the rest of the tag still counts.
    std::string_view rest = body.substr(4, body.size() - 5);
    while (!rest.empty()) {
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      const size_t end = std::min(rest.find(' '), rest.size());
      const std::string_view pair = rest.substr(0, end);
      rest.remove_prefix(end);
      const size_t eq = pair.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view key = pair.substr(0, eq);
      const auto number = Number(Unquote(pair.substr(eq + 1)));
      if (!number) continue;
      if (key == "size") quad.size = std::max(*number, 0.f);
      if (key == "width") quad.width = std::max(*number, 0.f);
      // Kept above zero because the layout divides by the height.
      if (key == "height") quad.height = std::max(*number, 1e-3f);
      if (key == "x") quad.x = *number;
      if (key == "y") quad.y = *number;
      if (key == "material") quad.material = int(*number);
    }
    quad.uv_width = quad.width;
    quad.uv_height = quad.height;
    out.quads.push_back(quad);
    is_quad = true;
    return true;
  }
  return false;
}

}  // namespace

RichText ParseRichText(std::u16string_view text, bool rich) {
  RichText out;
  out.styles.resize(text.size());
  if (!rich) return out;
  OpenTags open;
  RichStyle current;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      // The limit counts the "<" itself, so a tag has at most 256 units with both brackets.
      // Another "<" ends the search too: in "1 < 2 <b>" the first one is plain text and the second
      // is tried by itself.
      const size_t limit = std::min(text.size(), i + kLongestTag);
      size_t close = i + 1;
      while (close < limit && text[close] != '>' && text[close] != '<' && text[close] != '\n') ++close;
      if (close < limit && text[close] == '>') {
        // Spaces may stand after "<" and before "/>"; the body keeps single inner spaces only.
        std::string body;
        bool space = false;
        // For example "< quad  size = 20 / >" becomes "quad size=20/".
        for (size_t k = i + 1; k < close; ++k) {
          if (IsSpace(text[k])) {
            space = !body.empty();
            continue;
          }
          if (space && text[k] != '/' && text[k] != '=' && !body.ends_with('=')) body += ' ';
          space = false;
          if (text[k] >= 0x80) {
            body.clear();  // mark-up is ASCII
            break;
          }
          body += char(text[k]);
        }
        bool is_quad = false;
        if (!body.empty() && Apply(body, open, out, is_quad)) {
          // The tag's own units take the style from before it, so a quad inside size=30 is
          // measured with 30.
          for (size_t k = i; k <= close; ++k) {
            out.styles[k] = current;
            out.styles[k].tag = true;
          }
          // Only the first unit carries the index, so the picture's width is counted once.
          if (is_quad) out.styles[i].quad = int(out.quads.size()) - 1;
          current.bold = open.bold > 0;
          current.italic = open.italic > 0;
          current.size = open.sizes.empty() ? 0 : open.sizes.back();
          current.color = open.colors.empty() ? std::nullopt : std::optional(open.colors.back());
          i = close;
          continue;
        }
      }
    }
    out.styles[i] = current;
  }
  return out;
}

}  // namespace ormo::engine
