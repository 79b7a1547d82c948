#include <gmock/gmock.h>

#include "core/containers/linked_list.h"
#include "core/containers/list_pool.h"
#include "core/containers/object_pool.h"
#include "engine/base/global.h"

namespace ormo::core {
namespace {

using ::testing::ElementsAre;

struct Record {
  int resets = 0;
  int inits = 0;
  int tag = 0;
};

TEST(ObjectPoolTest, KeepsUpToItsSizeAndResetsOnTake) {
  ObjectPool<Record> pool(
      2, [](Record& r) { ++r.resets; }, [](Record& r) { ++r.inits; });
  std::vector<std::unique_ptr<Record>> taken;
  for (int i = 0; i < 3; ++i) {
    taken.push_back(pool.New());
    taken.back()->tag = i;
  }
  for (auto& record : taken) pool.Delete(std::move(record));
  EXPECT_EQ(pool.Count(), 2);

  auto first = pool.New();
  auto second = pool.New();
  auto third = pool.New();
  EXPECT_EQ(first->tag, 1) << "last returned comes first";
  EXPECT_EQ(second->tag, 0);
  EXPECT_EQ(third->tag, 0);
  EXPECT_EQ(first->resets, 1);
  EXPECT_EQ(first->inits, 1) << "set up once, when made";
  EXPECT_EQ(third->resets, 0);
  EXPECT_EQ(third->inits, 1);

  ObjectPool<Record> none(0);
  none.Delete(std::make_unique<Record>());
  EXPECT_EQ(none.Count(), 0);
  pool.Delete(std::move(first));
  pool.ClearPool();
  EXPECT_EQ(pool.Count(), 0);
}

TEST(KdObjectPoolTest, CountsAndCatchesARepeatedRelease) {
  int released = 0;
  Kd_ObjectPool<Record> pool({}, [&](Record&) { ++released; });
  Record* record = pool.Get();
  EXPECT_EQ(pool.countAll(), 1);
  EXPECT_EQ(pool.countActive(), 1);
  EXPECT_EQ(pool.countInactive(), 0);

  pool.Release(record);
  pool.Release(record);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.Get(), record);
  EXPECT_EQ(pool.countAll(), 1);
}

TEST(ListPoolTest, ListsComeBackEmpty) {
  ResetGlobals();
  std::vector<int>* list = ListPool<int>::Get();
  list->push_back(4);
  ListPool<int>::Release(list);
  EXPECT_EQ(ListPool<int>::Get(), list);
  EXPECT_TRUE(list->empty());
  ResetGlobals();
}

TEST(LinkedListTest, RecyclesNodes) {
  GameFrameworkLinkedList<std::string> list;
  auto* a = list.AddLast("a");
  list.AddLast("b");
  EXPECT_TRUE(list.Remove("a"));
  EXPECT_FALSE(list.Remove("a"));
  EXPECT_EQ(list.CachedNodeCount(), 1);
  EXPECT_EQ(a->Next(), nullptr) << "a removed node has no neighbours";
  EXPECT_TRUE(a->Value().empty()) << "and no value";

  EXPECT_EQ(list.AddFirst("c"), a);
  EXPECT_EQ(list.CachedNodeCount(), 0);
  list.AddAfter(list.First(), "d");
  list.AddBefore(list.Last(), "e");
  EXPECT_THAT(std::vector<std::string>(list.begin(), list.end()), ElementsAre("c", "d", "e", "b"));
  EXPECT_EQ(list.Count(), 4);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.CachedNodeCount(), 4);
  EXPECT_EQ(list.First(), nullptr);
  list.ClearCachedNodes();
  EXPECT_EQ(list.CachedNodeCount(), 0);
}

TEST(LinkedListTest, FindsCopiesAndRefusesWhatIsNotThere) {
  GameFrameworkLinkedList<int> list;
  for (int value : {1, 2, 1}) list.Add(value);
  EXPECT_EQ(list.Find(1), list.First());
  EXPECT_EQ(list.FindLast(1), list.Last());
  EXPECT_FALSE(list.Contains(3));

  std::vector<int> copy(4);
  list.CopyTo(copy, 1);
  EXPECT_THAT(copy, ElementsAre(0, 1, 2, 1));
  EXPECT_THROW(list.CopyTo(copy, 2), Error);

  list.AddLast(std::make_unique<LinkedListNode<int>>(7));
  EXPECT_EQ(list.Last()->Value(), 7);
  list.RemoveFirst();
  list.RemoveLast();
  EXPECT_THAT(std::vector<int>(list.begin(), list.end()), ElementsAre(2, 1));

  GameFrameworkLinkedList<int> other;
  EXPECT_THROW(other.Remove(list.First()), Error);
  EXPECT_THAT([&] { other.RemoveFirst(); },
              testing::ThrowsMessage<Error>(testing::StrEq("First is invalid.")));
  EXPECT_THAT([&] { other.RemoveLast(); }, testing::ThrowsMessage<Error>(testing::StrEq("Last is invalid.")));
}

TEST(LinkedListTest, AWalkByNodesSurvivesRemovingTheCurrentNode) {
  GameFrameworkLinkedList<int> list;
  for (int value : {1, 2, 3}) list.Add(value);
  std::vector<int> seen;
  for (auto* node = list.First(); node;) {
    auto* next = node->Next();
    seen.push_back(node->Value());
    if (node->Value() == 2) list.Remove(node);
    node = next;
  }
  EXPECT_THAT(seen, ElementsAre(1, 2, 3));
  EXPECT_THAT(std::vector<int>(list.begin(), list.end()), ElementsAre(1, 3));
}

}  // namespace
}  // namespace ormo::core
