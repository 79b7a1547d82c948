// The sensitive-word trie: one node per UTF-16 unit of a word, the first units of all words as roots.
// Masking walks it once per position of the text and never backtracks, so its cost is linear in the text's
// length times the longest word, whatever the number of words.
//
// Owned by KeywordFilter; main thread only. ReplaceSensitiveWord reuses one buffer and is not reentrant.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ormo::ui {

class SWNode {
 public:
  using Children = std::unordered_map<char16_t, std::unique_ptr<SWNode>>;

  explicit SWNode(char16_t key) : mKey(key) {}
  // Frees the chains below without recursion: a word is as deep as it is long.
  ~SWNode();
  SWNode(const SWNode&) = delete;
  SWNode& operator=(const SWNode&) = delete;

  char16_t Key() const { return mKey; }
  bool WordEnd() const { return isWordEnd; }
  void SetWordEnd(bool end) { isWordEnd = end; }

  // Hangs `node` under this one, replacing a child with the same key.
  SWNode& AddSubNode(std::unique_ptr<SWNode> node);
  SWNode* GetSubNode(char16_t key) const;
  bool HasSubNode(char16_t key) const { return GetSubNode(key) != nullptr; }

 private:
  char16_t mKey;
  std::unique_ptr<Children> mSubNodes;  // made on first child
  bool isWordEnd = false;
};

class SWTree {
 public:
  // Adds a word; an empty one adds nothing.
  void AddSensitiveWord(std::u16string_view word);
  // A chain of nodes for `units`, the last one ending a word; null for no units.
  static std::unique_ptr<SWNode> CreateNode(std::u16string_view units);
  // The text with every matched word replaced by one '*' per unit.
  std::u16string ReplaceSensitiveWord(std::u16string_view text);

  size_t rootCount() const { return mLeaf.size(); }

 private:
  std::unordered_map<char16_t, std::unique_ptr<SWNode>> mLeaf;
  std::u16string sb;
};

}  // namespace ormo::ui
