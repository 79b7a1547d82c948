#include "engine/physics/bounds_tree.h"

#include <algorithm>
#include <bit>

namespace ormo::engine {
namespace {

using Box = BoundsTree::Box;

// Every leaf's box reaches this far beyond its bounds, so that a body resting against another is still met.
constexpr float kMargin = 0.05f;
// A moving body's box reaches ahead of it along each axis it moves on by this many of its last moves, and
// at least by half its size, so that it is re-placed every few frames instead of every frame.
constexpr float kMovesAhead = 16;
constexpr float kSizeAhead = 0.5f;
// The tree is rebuilt once it has changed this many times, or as many times as it has leaves if more.
constexpr int kChangesBeforeRebuild = 256;
// A placing that went this much deeper than twice a balanced tree's height rebuilds the tree.
constexpr int kDepthBeyondBalanced = 8;

Box Union(const Box& a, const Box& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// Half the surface: what a walk pays for entering a box, up to a constant.
float Cost(const Box& box) {
  const Vector3 size = box.max - box.min;
  return size.x * size.y + size.y * size.z + size.z * size.x;
}

bool Holds(const Box& outer, const Box& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
         outer.max.x >= inner.max.x && outer.max.y >= inner.max.y && outer.max.z >= inner.max.z;
}

Box Grown(const Box& bounds, const Vector3& moved) {
  Box box{bounds.min - Vector3(kMargin), bounds.max + Vector3(kMargin)};
  const Vector3 half = (bounds.max - bounds.min) * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    if (moved[axis] == 0) continue;
    const float ahead = std::max(std::abs(moved[axis]) * kMovesAhead, half[axis] * kSizeAhead);
    if (moved[axis] > 0)
      box.max[axis] += ahead;
    else
      box.min[axis] -= ahead;
  }
  return box;
}

}  // namespace

void BoundsTree::Hang(std::int32_t link, std::int32_t code, const Box& box, std::uint32_t layers) {
  CodeAt(link) = code;
  BoxAt(link) = box;
  LayersAt(link) = layers;
  if (IsLeaf(code))
    leaves_[static_cast<std::size_t>(~code)].link = link;
  else
    node_links_[static_cast<std::size_t>(code)] = link;
}

void BoundsTree::Refit(std::int32_t link) {
  while (link != kRootLink) {
    const std::int32_t node = link >> 1;
    const Node& held = nodes_[static_cast<std::size_t>(node)];
    const Box box = Union(held.box[0], held.box[1]);
    const std::uint32_t layers = held.layers[0] | held.layers[1];
    link = node_links_[static_cast<std::size_t>(node)];
    Box& above = BoxAt(link);
    std::uint32_t& above_layers = LayersAt(link);
    if (above == box && above_layers == layers) return;
    above = box;
    above_layers = layers;
  }
}

std::int32_t BoundsTree::NewNode() {
  if (!free_nodes_.empty()) {
    const std::int32_t node = free_nodes_.back();
    free_nodes_.pop_back();
    return node;
  }
  nodes_.emplace_back();
  node_links_.push_back(kAbsent);
  return static_cast<std::int32_t>(nodes_.size() - 1);
}

// Finds the cheapest place for the leaf, as the sibling of a subtree whose box grows least for it, and
// hangs it there under a new node.
void BoundsTree::Link(std::uint32_t id) {
  const Leaf& leaf = leaves_[id];
  const std::int32_t code = ~static_cast<std::int32_t>(id);
  if (++leaf_count_ == 1) {
    Hang(kRootLink, code, leaf.box, leaf.layers);
    return;
  }
  std::int32_t link = kRootLink;
  int depth = 0;
  while (!IsLeaf(CodeAt(link))) {
    ++depth;
    const Box& here = BoxAt(link);
    const Node& node = nodes_[static_cast<std::size_t>(CodeAt(link))];
    const float joined = Cost(Union(here, leaf.box));
    const float beside = 2 * joined;  // a new node above this whole subtree
    const float inherited = 2 * (joined - Cost(here));
    float below[2];
    for (int side = 0; side < 2; ++side) {
      const float grown = Cost(Union(node.box[side], leaf.box));
      below[side] = inherited + (IsLeaf(node.child[side]) ? grown : grown - Cost(node.box[side]));
    }
    if (beside <= below[0] && beside <= below[1]) break;
    link = CodeAt(link) * 2 + (below[1] < below[0] ? 1 : 0);
  }
  const std::int32_t sibling = CodeAt(link);
  const Box sibling_box = BoxAt(link);
  const std::uint32_t sibling_layers = LayersAt(link);
  const std::int32_t joint = NewNode();
  Hang(joint * 2, sibling, sibling_box, sibling_layers);
  Hang(joint * 2 + 1, code, leaf.box, leaf.layers);
  Hang(link, joint, Union(sibling_box, leaf.box), sibling_layers | leaf.layers);
  Refit(link);
  // Leaves that come in order along a line make a chain of the greedy placing: a path that has grown far
  // beyond the balanced height is cut back at once, so that no placing or walk pays for a chain.
  if (depth > kDepthBeyondBalanced + 2 * static_cast<int>(std::bit_width(static_cast<unsigned>(leaf_count_))))
    Rebuild();
}

void BoundsTree::Unlink(std::uint32_t id) {
  Leaf& leaf = leaves_[id];
  const std::int32_t link = leaf.link;
  leaf.link = kAbsent;
  --leaf_count_;
  if (link == kRootLink) return;
  const std::int32_t joint = link >> 1;
  const int other = 1 - (link & 1);
  const Node& node = nodes_[static_cast<std::size_t>(joint)];
  const std::int32_t above = node_links_[static_cast<std::size_t>(joint)];
  Hang(above, node.child[other], node.box[other], node.layers[other]);
  node_links_[static_cast<std::size_t>(joint)] = kAbsent;
  free_nodes_.push_back(joint);
  Refit(above);
}

void BoundsTree::Insert(std::uint32_t id, const Box& bounds, std::uint32_t layers) {
  if (id >= leaves_.size()) leaves_.resize(id + 1);
  if (Contains(id)) Unlink(id);
  leaves_[id].box = Grown(bounds, Vector3(0));
  leaves_[id].layers = layers;
  Link(id);
  ++changes_;
}

void BoundsTree::Remove(std::uint32_t id) {
  if (!Contains(id)) return;
  Unlink(id);
  ++changes_;
}

void BoundsTree::Move(std::uint32_t id, const Box& bounds, const Vector3& moved) {
  if (!Contains(id)) return;
  Leaf& leaf = leaves_[id];
  if (Holds(leaf.box, bounds)) return;
  Unlink(id);
  leaf.box = Grown(bounds, moved);
  Link(id);
  ++changes_;
}

void BoundsTree::SetLayers(std::uint32_t id, std::uint32_t layers) {
  if (!Contains(id) || leaves_[id].layers == layers) return;
  leaves_[id].layers = layers;
  LayersAt(leaves_[id].link) = layers;
  Refit(leaves_[id].link);
}

int BoundsTree::Height() {
  if (leaf_count_ == 0) return 0;
  int tallest = 0;
  std::vector<std::pair<std::int32_t, int>> pending{{root_, 1}};
  while (!pending.empty()) {
    const auto [code, depth] = pending.back();
    pending.pop_back();
    tallest = std::max(tallest, depth);
    if (IsLeaf(code)) continue;
    for (const std::int32_t child : nodes_[static_cast<std::size_t>(code)].child)
      pending.emplace_back(child, depth + 1);
  }
  return tallest;
}

void BoundsTree::RebuildWhenDue() {
  if (changes_ >= std::max(kChangesBeforeRebuild, leaf_count_)) Rebuild();
}

void BoundsTree::Rebuild() {
  changes_ = 0;
  scratch_.clear();
  for (std::uint32_t id = 0; id < leaves_.size(); ++id)
    if (const Leaf& leaf = leaves_[id]; leaf.link != kAbsent)
      scratch_.push_back({leaf.box.min + leaf.box.max, id});
  nodes_.clear();
  node_links_.clear();
  free_nodes_.clear();
  // The nodes are made in the order a walk goes down, so that a path down the tree reads nearby memory.
  nodes_.reserve(scratch_.size());
  node_links_.reserve(scratch_.size());
  root_ = Build(scratch_.data(), scratch_.data() + scratch_.size(), kRootLink, root_box_, root_layers_);
}

// Splits the leaves at the median of their centres along the longest side of the box the centres span.
std::int32_t BoundsTree::Build(Placing* first, Placing* last, std::int32_t link, Box& box,
                               std::uint32_t& layers) {
  if (last - first == 1) {
    Leaf& leaf = leaves_[first->id];
    leaf.link = link;
    box = leaf.box;
    layers = leaf.layers;
    return ~static_cast<std::int32_t>(first->id);
  }
  Box centres{first->centre, first->centre};
  for (const Placing* at = first; at != last; ++at) centres = Union(centres, {at->centre, at->centre});
  const Vector3 span = centres.max - centres.min;
  const int axis = span.x >= span.y && span.x >= span.z ? 0 : span.y >= span.z ? 1 : 2;
  Placing* middle = first + (last - first) / 2;
  std::nth_element(first, middle, last,
                   [axis](const Placing& a, const Placing& b) { return a.centre[axis] < b.centre[axis]; });
  const std::int32_t node = NewNode();
  node_links_[static_cast<std::size_t>(node)] = link;
  Node made{};
  for (int side = 0; side < 2; ++side)
    made.child[side] = Build(side == 0 ? first : middle, side == 0 ? middle : last, node * 2 + side,
                             made.box[side], made.layers[side]);
  nodes_[static_cast<std::size_t>(node)] = made;
  box = Union(made.box[0], made.box[1]);
  layers = made.layers[0] | made.layers[1];
  return node;
}

}  // namespace ormo::engine
