/*
 * Builds the word trie and masks texts against it. A new word shares the nodes of the prefix it
 * has in common with earlier words and hangs the rest as a fresh chain. Masking follows those
 * nodes along the text and writes one unit for each unit read, so the length does not change.
 */
#include "ui/filter/sw_tree.h"

#include <vector>

namespace ormo::ui {

SWNode::~SWNode() {
  if (!mSubNodes) return;
  // Each node taken off the list gives up its children before it goes, so no destructor nests.
  std::vector<std::unique_ptr<SWNode>> pending;
  for (auto& [key, child] : *mSubNodes) pending.push_back(std::move(child));
  mSubNodes.reset();
  while (!pending.empty()) {
    std::unique_ptr<SWNode> node = std::move(pending.back());
    pending.pop_back();
    if (!node->mSubNodes) continue;
    for (auto& [key, child] : *node->mSubNodes) pending.push_back(std::move(child));
    // The map holds only null pointers by now; dropping it lets the node's own destructor return
    // at its first test.
    node->mSubNodes.reset();
  }
}

SWNode& SWNode::AddSubNode(std::unique_ptr<SWNode> node) {
  if (!mSubNodes) mSubNodes = std::make_unique<Children>();
  // The key is read before the move below empties `node`.
  auto& slot = (*mSubNodes)[node->Key()];
  slot = std::move(node);
  return *slot;
}

SWNode* SWNode::GetSubNode(char16_t key) const {
  if (!mSubNodes) return nullptr;
  auto found = mSubNodes->find(key);
  return found == mSubNodes->end() ? nullptr : found->second.get();
}

std::unique_ptr<SWNode> SWTree::CreateNode(std::u16string_view units) {
  if (units.empty()) return nullptr;
  auto head = std::make_unique<SWNode>(units[0]);
  SWNode* at = head.get();
  for (size_t i = 1; i < units.size(); ++i) at = &at->AddSubNode(std::make_unique<SWNode>(units[i]));
  at->SetWordEnd(true);
  return head;
}

void SWTree::AddSensitiveWord(std::u16string_view word) {
  if (word.empty()) return;
  auto root = mLeaf.find(word[0]);
  if (root == mLeaf.end()) {
    mLeaf.emplace(word[0], CreateNode(word));
    return;
  }
  SWNode* at = root->second.get();
  for (size_t i = 1; i < word.size(); ++i) {
    SWNode* next = at->GetSubNode(word[i]);
    if (!next) {
      // With "bad" present, adding "bat" walks b and a, then hangs a chain for "t" alone.
      at->AddSubNode(CreateNode(word.substr(i)));
      return;
    }
    at = next;
  }
  // The whole word lies on existing nodes, as "ba" does after "bad", so only the end mark is set;
  // adding a word twice changes nothing.
  at->SetWordEnd(true);
}

std::u16string SWTree::ReplaceSensitiveWord(std::u16string_view text) {
  sb.clear();
  sb.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto root = mLeaf.find(text[i]);
    if (root == mLeaf.end()) {
      sb.push_back(text[i++]);
      continue;
    }
    // Greedy: follow the trie as far as the text goes along it, then judge the whole run.
    const SWNode* at = root->second.get();
    size_t end = i + 1;
    while (end < text.size())
      if (const SWNode* next = at->GetSubNode(text[end])) {
        at = next;
        ++end;
      } else {
        break;
      }
    // With only "bad" listed, "bad!" stops at the "!" with end - i = 3 and gives "***!".
    if (at->WordEnd())
      sb.append(end - i, u'*');
    else
      sb.append(text.substr(i, end - i));
    i = end;
  }
  return sb;
}

}  // namespace ormo::ui
