#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "engine/physics/bounds_tree.h"

namespace ormo::engine {
namespace {

using Box = BoundsTree::Box;

bool Overlaps(const Box& a, const Box& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
         a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// Whether the segment from `from` to `to` crosses the box (a plain sampled test is enough for boxes this
// size against segments this long: the check is that the tree visits at least these).
bool Crosses(const Vector3& from, const Vector3& to, const Box& box) {
  for (int step = 0; step <= 1000; ++step) {
    const Vector3 at = from + (to - from) * (static_cast<float>(step) / 1000);
    if (Overlaps({at, at}, box)) return true;
  }
  return false;
}

struct Body {
  Box bounds;
  std::uint32_t layers = 0;
  bool in = false;
};

// Many bodies come, move, change layer and go, at random; after each round every walk visits each body that
// it must meet, never one of a layer it did not ask for, and none twice.
TEST(BoundsTree, WalksMeetEveryBodyTheyMustAndNoOther) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-50, 50), size(0.1f, 3), step(-0.4f, 0.4f);
  std::uniform_int_distribution<int> layer(0, 7), what(0, 9);
  BoundsTree tree;
  std::vector<Body> bodies(600);
  const auto random_box = [&] {
    const Vector3 at(place(random), place(random) / 5, place(random));
    return Box{at, at + Vector3(size(random), size(random), size(random))};
  };
  const auto layers_of = [](int n) { return n == 7 ? 0u : 1u << n; };  // layer 7 stands for "none"

  for (int round = 0; round < 40; ++round) {
    for (std::uint32_t id = 0; id < bodies.size(); ++id) {
      Body& body = bodies[id];
      const int choice = what(random);
      if (!body.in && choice < 6) {
        body = {random_box(), layers_of(layer(random)), true};
        tree.Insert(id, body.bounds, body.layers);
      } else if (body.in && choice == 0) {
        tree.Remove(id);
        body.in = false;
      } else if (body.in && choice < 7) {
        const Vector3 moved(step(random), 0, step(random));
        body.bounds = {body.bounds.min + moved, body.bounds.max + moved};
        tree.Move(id, body.bounds, moved);
      } else if (body.in && choice == 7) {
        body.layers = layers_of(layer(random));
        tree.SetLayers(id, body.layers);
      }
    }
    const int live =
        static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](auto& b) { return b.in; }));
    ASSERT_EQ(tree.size(), live);

    for (int query = 0; query < 20; ++query) {
      const std::uint32_t mask = (1u << layer(random)) | (1u << layer(random));
      const Box region = random_box();
      const bool every = query % 5 == 0;
      std::multiset<std::uint32_t> met;
      tree.Overlap(region, mask, every, [&](std::uint32_t id) { met.insert(id); });
      for (std::uint32_t id = 0; id < bodies.size(); ++id) {
        const Body& body = bodies[id];
        const bool asked = every || (body.layers & mask);
        const bool must = body.in && asked && Overlaps(body.bounds, region), may = body.in && asked;
        EXPECT_LE(met.count(id), must || may ? 1u : 0u) << "round " << round << ", body " << id;
        EXPECT_GE(met.count(id), must ? 1u : 0u) << "round " << round << ", body " << id;
      }

      const Vector3 from(place(random), 20, place(random)), to(place(random), -20, place(random));
      std::multiset<std::uint32_t> crossed;
      tree.Cast(from, to, {}, mask, [&](std::uint32_t id) {
        crossed.insert(id);
        return 1.0f;
      });
      for (std::uint32_t id = 0; id < bodies.size(); ++id) {
        const Body& body = bodies[id];
        const bool may = body.in && (body.layers & mask), must = may && Crosses(from, to, body.bounds);
        EXPECT_LE(crossed.count(id), may ? 1u : 0u) << "round " << round << ", body " << id;
        EXPECT_GE(crossed.count(id), must ? 1u : 0u) << "round " << round << ", body " << id;
      }
    }
  }
  // However the bodies came and went, the walks stay short.
  EXPECT_LE(tree.Height(), 2 * static_cast<int>(std::log2(tree.size())) + 4);
}

// Leaves placed one after another along a line would make a chain of a greedy tree; the paths stay short.
TEST(BoundsTree, LeavesPlacedInOrderAlongALineKeepTheTreeShallow) {
  BoundsTree tree;
  for (std::uint32_t id = 0; id < 5000; ++id) {
    const Vector3 at(5.0f * static_cast<float>(id % 100), 0, 5.0f * static_cast<float>(id / 100));
    tree.Insert(id, {at - Vector3(0.5f), at + Vector3(0.5f)}, 1);
  }
  EXPECT_LE(tree.Height(), 36);
  for (std::uint32_t id = 0; id < 5000; ++id) {  // and moved in the same order
    const Vector3 at(5.0f * static_cast<float>(id % 100), 0, 5.0f * static_cast<float>(id / 100) + 3);
    tree.Move(id, {at - Vector3(0.5f), at + Vector3(0.5f)}, Vector3(0, 0, 3));
  }
  EXPECT_LE(tree.Height(), 36);
}

// A cast goes no further than the nearest hit it has been told of: a box wholly beyond is not visited.
TEST(BoundsTree, ACastStopsAtItsNearestHitAndGrowsWithItsShape) {
  BoundsTree tree;
  for (std::uint32_t id = 0; id < 50; ++id) {
    const Vector3 at(0, -2.0f * static_cast<float>(id), 0);  // a column of boxes below the start
    tree.Insert(id, {at - Vector3(0.5f), at + Vector3(0.5f)}, 1);
  }
  // The ray from y = 10 to y = -110 meets the top of box n at this fraction.
  const auto top = [](std::uint32_t id) { return (10 - (0.5f - 2.0f * static_cast<float>(id))) / 120; };
  float nearest = 1;
  std::vector<std::uint32_t> visited;
  tree.Cast(Vector3(0, 10, 0), Vector3(0, -110, 0), {}, 1, [&](std::uint32_t id) {
    EXPECT_LE(top(id), nearest + 0.01f) << id << " lies beyond a hit already found";
    visited.push_back(id);
    nearest = std::min(nearest, top(id));
    return top(id);
  });
  EXPECT_THAT(visited, ::testing::Contains(0u));

  visited.clear();
  const auto count = [&](std::uint32_t id) {
    visited.push_back(id);
    return 1.0f;
  };
  tree.Cast(Vector3(3, 10, 0), Vector3(3, -110, 0), {}, 1, count);
  EXPECT_TRUE(visited.empty()) << "a thin ray beside the column meets nothing";
  tree.Cast(Vector3(3, 10, 0), Vector3(3, -110, 0), {Vector3(-3), Vector3(3)}, 1, count);
  EXPECT_EQ(visited.size(), 50u) << "a wide shape swept beside it meets the whole column";
  visited.clear();
  tree.Cast(Vector3(0, 10, 0), Vector3(0, -110, 0), {}, 2, count);
  EXPECT_TRUE(visited.empty()) << "no box of the layer asked for";
}

}  // namespace
}  // namespace ormo::engine
