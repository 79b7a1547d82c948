// The inline-picture tags of TextExtend: "<quad name=Icon/gold size=30 />". A tag is "<", optional white
// space, the word quad, one or more attributes name=value each after white space (a value is ASCII letters,
// digits and _ . / + -), optional white space and "/>". Where a text allows several readings the longest
// attribute names and values are taken, as a backtracking pattern matcher would.
//
// The scanners are hand-written and linear in the text's length: chat texts come from other players.
// Positions count UTF-16 units. Pure functions.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::ui {

struct QuadTagMatch {
  size_t start = 0;   // of the "<"
  size_t length = 0;  // up to and including the ">"
};

// Every tag of the text, left to right, none overlapping.
std::vector<QuadTagMatch> FindQuadTags(std::u16string_view text);

// The name=value pairs of a tag's text; a later name overwrites an earlier one. Values keep any trailing "/".
std::map<std::u16string, std::u16string, std::less<>> QuadTagAttributes(std::u16string_view tag);

bool IsQuadValueUnit(char16_t unit);

}  // namespace ormo::ui
