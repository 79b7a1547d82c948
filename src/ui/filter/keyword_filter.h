// KeywordFilter: masks the words of the chat word list in player-written texts. The list is loaded at start
// (the resource facade hands over "Filter/filterChat.txt") and scripts may add words from a string; words go
// into the shared trie 50 lines a frame, by a routine on the app object, so that a long list does not stall
// a frame. Filtering before or during the load uses the words added so far.
//
// Class-wide state, reset with the globals; main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/text_asset.h"
#include "engine/routine/routine.h"
#include "ui/filter/sw_tree.h"

namespace ormo::ui {

class KeywordFilter {
 public:
  static constexpr int kLinesPerFrame = 50;

  // The masked text; filtering before any load gives the text unchanged.
  static std::string searchKeyword(const std::string& text);
  // Splits the asset's text into lines and starts loading them; a missing asset is ignored.
  static void LoadRescource(engine::TextAsset* asset);
  static void LoadString(const std::string& text);
  // Forgets every word; a load still running ends quietly at its next batch.
  static void Clear();
  // The routine that adds the lines, a batch each frame after the first step.
  static engine::Routine ParseSensitiveWord(std::vector<std::string> lines);

  static SWTree& Tree();

  static void Describe(auto& type) {
    type.Named("KeywordFilter");
    type.Static("searchKeyword", &KeywordFilter::searchKeyword,
                engine::Says("text", "the text with every sensitive word masked by \"*\""));
    type.Static(
        "LoadString",
        +[](const std::optional<std::string>& text) {
          if (text) LoadString(*text);  // an absent text is ignored, as an empty one is
        },
        engine::Says("text", "adds the words of a text, one a line, over the next frames"));
    type.Static("Clear", &KeywordFilter::Clear, engine::Says("", "forgets every word"));
  }
};

}  // namespace ormo::ui
