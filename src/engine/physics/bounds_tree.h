// BoundsTree: the collision world's broadphase. A binary tree of axis-aligned boxes over its leaves, in which
// each inner node holds both children's boxes and the layers found below each, so that a walk decides about
// both children from the one cache line it reads, and never enters a part of the tree that holds no layer it
// asks for: a ground ray among thousands of characters reads the few nodes above the ground near it, and one
// among colliders of every layer reads one path down one tree.
//
// Leaves are named by the caller's small integer ids (the world's body indices). A leaf's box is its body's
// bounds grown by a margin and, for a body that moves, ahead along its motion, so that a body moving a little
// each frame re-places its leaf only every few frames. Once the tree has changed about as many times as it
// has leaves, the next walk rebuilds it from its leaves, top-down, which keeps walks short however bodies
// came and went; a placing that finds a path far deeper than a balanced tree's (leaves placed in order
// along a line) rebuilds it at once. Main thread only; walks allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace ormo::engine {

class BoundsTree {
 public:
  struct Box {
    Vector3 min{0};
    Vector3 max{0};
    bool operator==(const Box&) const = default;
  };

  // Layer bits of a leaf: bit n for layer n. A leaf of no layer is met only by walks that ask for every leaf.
  void Insert(std::uint32_t id, const Box& bounds, std::uint32_t layers);
  void Remove(std::uint32_t id);
  // The leaf's bounds now, and how far its body moved since it last told: the leaf is re-placed only when
  // the bounds left its box.
  void Move(std::uint32_t id, const Box& bounds, const Vector3& moved);
  void SetLayers(std::uint32_t id, std::uint32_t layers);
  bool Contains(std::uint32_t id) const { return id < leaves_.size() && leaves_[id].link != kAbsent; }
  int size() const { return leaf_count_; }
  // The longest path from the root to a leaf, counting the leaf; for tests.
  int Height();

  // Calls `visit(id)` for each leaf of a layer in `layers` whose box the segment from + t * (to - from),
  // 0 <= t <= limit, crosses, limit starting at 1; `visit` answers the limit from then on, so that a search
  // for the nearest hit shortens the segment as it finds hits. With a shape swept along the segment, whose
  // bounds about its origin are `shape`, the leaves its swept volume may meet. Leaves come in no set order.
  template <class Visit>
  void Cast(const Vector3& from, const Vector3& to, const Box& shape, std::uint32_t layers, Visit visit);
  // Calls `visit(id)` for each leaf of a layer in `layers` whose box overlaps `box`; every leaf whose box
  // overlaps it, layered or not, when `every_leaf`.
  template <class Visit>
  void Overlap(const Box& box, std::uint32_t layers, bool every_leaf, Visit visit);

 private:
  // A child or the root is a node index (>= 0) or a leaf, as ~id (< 0). A link names where something hangs:
  // node * 2 + side, or kRootLink.
  static constexpr std::int32_t kRootLink = -1;
  static constexpr std::int32_t kAbsent = -2;

  struct alignas(64) Node {
    Box box[2];
    std::uint32_t layers[2];
    std::int32_t child[2];
  };
  struct Leaf {
    Box box;
    std::uint32_t layers = 0;
    std::int32_t link = kAbsent;
  };

  static bool IsLeaf(std::int32_t code) { return code < 0; }
  Box& BoxAt(std::int32_t link) { return link == kRootLink ? root_box_ : nodes_[link >> 1].box[link & 1]; }
  std::uint32_t& LayersAt(std::int32_t link) {
    return link == kRootLink ? root_layers_ : nodes_[link >> 1].layers[link & 1];
  }
  std::int32_t& CodeAt(std::int32_t link) {
    return link == kRootLink ? root_ : nodes_[link >> 1].child[link & 1];
  }
  // Hangs `code` at `link` with its box and layers.
  void Hang(std::int32_t link, std::int32_t code, const Box& box, std::uint32_t layers);
  // Brings the boxes and layers above the node that holds `link` in line with it.
  void Refit(std::int32_t link);
  std::int32_t NewNode();
  void Unlink(std::uint32_t id);
  void Link(std::uint32_t id);
  void RebuildWhenDue();
  void Rebuild();
  // A leaf to be placed by a rebuild, with its box's centre at hand.
  struct Placing {
    Vector3 centre;
    std::uint32_t id;
  };
  std::int32_t Build(Placing* first, Placing* last, std::int32_t link, Box& box, std::uint32_t& layers);

  // Node indices still to visit: on the stack, or past the first 64 in a list that grows once.
  class Pending {
   public:
    bool empty() const { return size_ == 0; }
    void push(std::int32_t node) {
      if (size_ < local_.size())
        local_[size_] = node;
      else
        more_.push_back(node);
      ++size_;
    }
    std::int32_t pop() {
      --size_;
      if (size_ < local_.size()) return local_[size_];
      const std::int32_t node = more_.back();
      more_.pop_back();
      return node;
    }

   private:
    std::array<std::int32_t, 64> local_;
    std::vector<std::int32_t> more_;
    std::size_t size_ = 0;
  };

  template <class Enters, class Visit>
  void Walk(Enters enters, Visit visit);

  std::vector<Node> nodes_;
  std::vector<std::int32_t> node_links_;  // where each node hangs
  std::vector<std::int32_t> free_nodes_;
  std::vector<Leaf> leaves_;  // by id
  std::vector<Placing> scratch_;
  std::int32_t root_ = 0;
  Box root_box_;
  std::uint32_t root_layers_ = 0;
  int leaf_count_ = 0;
  int changes_ = 0;  // leaves placed or taken out since the last rebuild
};

template <class Enters, class Visit>
void BoundsTree::Walk(Enters enters, Visit visit) {
  if (leaf_count_ == 0) return;
  RebuildWhenDue();
  if (!enters(root_box_, root_layers_)) return;
  if (IsLeaf(root_)) {
    visit(static_cast<std::uint32_t>(~root_));
    return;
  }
  Pending pending;
  pending.push(root_);
  while (!pending.empty()) {
    const Node& node = nodes_[static_cast<std::size_t>(pending.pop())];
    for (int side = 0; side < 2; ++side) {
      if (!enters(node.box[side], node.layers[side])) continue;
      const std::int32_t child = node.child[side];
      if (IsLeaf(child))
        visit(static_cast<std::uint32_t>(~child));
      else
        pending.push(child);
    }
  }
}

template <class Visit>
void BoundsTree::Cast(const Vector3& from, const Vector3& to, const Box& shape, std::uint32_t layers,
                      Visit visit) {
  // A slab test of each box grown by the shape; an axis the segment does not move on gets a large inverse,
  // which keeps every product finite.
  constexpr float kLarge = 1e30f;
  const Vector3 along = to - from;
  Vector3 inverse;
  for (int axis = 0; axis < 3; ++axis) inverse[axis] = along[axis] != 0 ? 1 / along[axis] : kLarge;
  float limit = 1;
  Walk(
      [&](const Box& box, std::uint32_t below) {
        if (!(below & layers)) return false;
        const Vector3 low = (box.min - shape.max - from) * inverse;
        const Vector3 high = (box.max - shape.min - from) * inverse;
        const Vector3 near = glm::min(low, high), far = glm::max(low, high);
        const float enter = std::max(std::max(near.x, near.y), std::max(near.z, 0.0f));
        const float leave = std::min(std::min(far.x, far.y), std::min(far.z, limit));
        return enter <= leave;
      },
      [&](std::uint32_t id) { limit = std::min(limit, visit(id)); });
}

template <class Visit>
void BoundsTree::Overlap(const Box& box, std::uint32_t layers, bool every_leaf, Visit visit) {
  Walk(
      [&](const Box& other, std::uint32_t below) {
        return (every_leaf || (below & layers)) && other.min.x <= box.max.x && other.max.x >= box.min.x &&
               other.min.y <= box.max.y && other.max.y >= box.min.y && other.min.z <= box.max.z &&
               other.max.z >= box.min.z;
      },
      visit);
}

}  // namespace ormo::engine
