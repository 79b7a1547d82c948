#include "ui/text/quad_tag.h"

#include "ui/text/unicode_text.h"

namespace ormo::ui {
namespace {

constexpr size_t kNone = std::u16string_view::npos;

// One run of non-space units after white space inside a tag, and the ways an attribute can take it. The
// name is tried longest first, so the candidates are the run's "=" signs from the right.
struct Token {
  size_t boundary = 0;  // where the white space before it starts
  bool whole = false;   // some attribute takes the whole run, so that the tag may go on after it
  // The first candidate from the right that either takes the whole run or ends the tag inside the run
  // ("name=value/>"), and the first that ends the tag inside it.
  bool first_is_whole = false;
  size_t first_end = kNone;
  size_t first_tail_end = kNone;
};

size_t SkipSpace(std::u16string_view text, size_t at) {
  while (at < text.size() && IsUnicodeSpace(text[at])) ++at;
  return at;
}

size_t RunEnd(std::u16string_view text, size_t at) {
  while (at < text.size() && !IsUnicodeSpace(text[at])) ++at;
  return at;
}

// White space, then "/>": the end of the tag, or kNone.
size_t Closing(std::u16string_view text, size_t at) {
  at = SkipSpace(text, at);
  return text.substr(at).starts_with(u"/>") ? at + 2 : kNone;
}

Token ReadToken(std::u16string_view text, size_t boundary, size_t begin, size_t end) {
  Token token;
  token.boundary = boundary;
  bool any = false;
  size_t value_end = end;  // end of the run of value units that starts one past the current unit
  for (size_t k = end; k-- > begin + 1;) {
    // value_end is the end of the value run from k + 1 on.
    if (text[k] == u'=' && k + 1 < end && IsQuadValueUnit(text[k + 1])) {
      const size_t v = value_end;
      const bool whole = v == end;
      const bool tail = !whole && text[v] == u'>' && text[v - 1] == u'/' && v - 1 >= k + 2;
      if (whole) token.whole = true;
      if (tail && token.first_tail_end == kNone) token.first_tail_end = v + 1;
      if (!any && (whole || tail)) {
        any = true;
        token.first_is_whole = whole;
        token.first_end = tail ? v + 1 : kNone;
      }
    }
    if (!IsQuadValueUnit(text[k])) value_end = k;
  }
  return token;
}

// The end of the tag whose "<" is at `at`, or kNone.
size_t MatchAt(std::u16string_view text, size_t at) {
  size_t p = SkipSpace(text, at + 1);
  if (!text.substr(p).starts_with(u"quad")) return kNone;
  p += 4;
  std::vector<Token> tokens;
  bool ran_out = false;  // the last token allows more attributes, but none follows
  while (true) {
    const size_t word = SkipSpace(text, p);
    if (word == p || word == text.size()) {
      ran_out = true;
      break;
    }
    const size_t end = RunEnd(text, word);
    tokens.push_back(ReadToken(text, p, word, end));
    if (!tokens.back().whole) break;
    p = end;
  }
  // From the last token back: the result of "another attribute, else the closing" at each boundary.
  size_t after = kNone;
  if (ran_out && !tokens.empty()) after = Closing(text, p);
  for (size_t j = tokens.size(); j-- > 0;) {
    const Token& token = tokens[j];
    size_t attribute = kNone;
    if (after != kNone)
      attribute = token.first_is_whole ? after : token.first_end;
    else
      attribute = token.first_tail_end;
    after = attribute != kNone ? attribute : (j == 0 ? kNone : Closing(text, token.boundary));
  }
  return tokens.empty() ? kNone : after;
}

}  // namespace

bool IsQuadValueUnit(char16_t u) {
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
         u == u'.' || u == u'/' || u == u'+' || u == u'-';
}

std::vector<QuadTagMatch> FindQuadTags(std::u16string_view text) {
  std::vector<QuadTagMatch> found;
  for (size_t at = text.find(u'<'); at != kNone;) {
    const size_t end = MatchAt(text, at);
    if (end != kNone) {
      found.push_back({at, end - at});
      at = text.find(u'<', end);
    } else {
      at = text.find(u'<', at + 1);
    }
  }
  return found;
}

std::map<std::u16string, std::u16string, std::less<>> QuadTagAttributes(std::u16string_view tag) {
  std::map<std::u16string, std::u16string, std::less<>> attributes;
  size_t at = 0;
  while (at < tag.size()) {
    at = SkipSpace(tag, at);
    const size_t end = RunEnd(tag, at);
    // The longest name: the last "=" of the run that a value unit follows.
    size_t sign = kNone;
    for (size_t k = end; k-- > at + 1;)
      if (tag[k] == u'=' && k + 1 < end && IsQuadValueUnit(tag[k + 1])) {
        sign = k;
        break;
      }
    if (sign == kNone) {
      at = end;
      continue;
    }
    size_t value_end = sign + 1;
    while (value_end < end && IsQuadValueUnit(tag[value_end])) ++value_end;
    attributes.insert_or_assign(std::u16string(tag.substr(at, sign - at)),
                                std::u16string(tag.substr(sign + 1, value_end - sign - 1)));
    at = value_end;
  }
  return attributes;
}

}  // namespace ormo::ui
