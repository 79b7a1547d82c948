/*
 * Checks the lifetime rules of three singleton bases, by counting the constructions, Init calls
 * and Destroy calls of small classes derived from them. The instances and the counters are both
 * held in global slots, and ResetGlobals empties them around each test, so the numbers start at
 * zero. The managers are created on first use and get their Init then, whereas the plain singleton
 * has none.
 */
#include "core/manager.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/base/global.h"

namespace ormo::core {
namespace {

struct Counts {
  int constructed = 0;
  int inits = 0;
  int destroys = 0;
};
Global<Counts> counts;

class FrameManager : public BaseManager<FrameManager> {
 public:
  FrameManager() { ++counts->constructed; }
  void Init() override {
    ++counts->inits;
    // Asks for the instance while it is still being initialised. This works only if the object is
    // published before Init runs; otherwise the call would create another one or recurse.
    self_seen_in_init = &Instance();  // must be this object, and must not initialise again
  }
  void NewUpdate() override {}
  void Restart() override {}
  void Destroy() override { ++counts->destroys; }
  FrameManager* self_seen_in_init = nullptr;
};

class FailingManager : public BaseManager<FailingManager> {
 public:
  void Init() override {
    ++counts->inits;
    // Throws after counting, so a second attempt would show as a count of 2.
    throw std::runtime_error("init failed");
  }
  void NewUpdate() override {}
  void Restart() override {}
  void Destroy() override {}
};

class LoadingService : public SingletonManager<LoadingService> {
 public:
  LoadingService() { ++counts->constructed; }
  void Init() override { ++counts->inits; }
  void Destroy() override { ++counts->destroys; }
};

class Plain : public Singleton<Plain> {
 public:
  int value = 0;

 private:
  // The constructor is private, so the base needs friendship to create the object.
  friend class Singleton<Plain>;
  Plain() { ++counts->constructed; }
};

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override { ResetGlobals(); }
};

TEST_F(ManagerTest, BaseManagerCreatesOnceAndPublishesBeforeInit) {
  EXPECT_FALSE(FrameManager::HasInstance());
  FrameManager& first = FrameManager::Instance();
  FrameManager& second = FrameManager::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.self_seen_in_init, &first);
  EXPECT_EQ(counts->constructed, 1);
  EXPECT_EQ(counts->inits, 1);

  // Destroy is an operation, not the end of the instance.
  first.Destroy();
  EXPECT_EQ(&FrameManager::Instance(), &first);
  EXPECT_EQ(counts->inits, 1);
}

TEST_F(ManagerTest, AFailedInitIsNotRetried) {
  EXPECT_THROW(FailingManager::Instance(), std::runtime_error);
  // The object was published before Init threw and stays in place. The next call returns it
  // without running Init again, so callers can get a manager whose Init never finished.
  EXPECT_TRUE(FailingManager::HasInstance());
  FailingManager::Instance();
  EXPECT_EQ(counts->inits, 1);
}

TEST_F(ManagerTest, SingletonManagerCanBeDestroyedAndMadeAgain) {
  LoadingService::DestroyInstance();  // none yet: nothing happens
  EXPECT_EQ(counts->destroys, 0);
  EXPECT_FALSE(LoadingService::HasInstance());

  LoadingService::CreateInstance();
  // The second call finds the instance and does nothing, so Init has run once.
  LoadingService::CreateInstance();
  LoadingService& first = LoadingService::GetInstance();
  EXPECT_EQ(&first, &LoadingService::Instance());
  EXPECT_EQ(counts->inits, 1);

  LoadingService::DestroyInstance();
  // Destroying the instance calls its Destroy and empties the slot, unlike calling Destroy
  // directly on a BaseManager. The next access constructs and initialises again, which brings both
  // counts to 2.
  EXPECT_EQ(counts->destroys, 1);
  EXPECT_FALSE(LoadingService::HasInstance());

  LoadingService& fresh = LoadingService::Instance();
  EXPECT_NE(&fresh, &first);
  EXPECT_EQ(counts->constructed, 2);
  EXPECT_EQ(counts->inits, 2);
}

TEST_F(ManagerTest, PlainSingletonRunsNoInit) {
  Plain::Instance().value = 7;
  EXPECT_EQ(Plain::Instance().value, 7);
  EXPECT_EQ(counts->constructed, 1);
}

TEST_F(ManagerTest, ResetGlobalsEmptiesEverySlot) {
  FrameManager& before = FrameManager::Instance();
  Plain::Instance().value = 3;
  LoadingService::Instance();
  ResetGlobals();

  // HasInstance is asked first because Instance would create the object and hide the result.
  EXPECT_FALSE(FrameManager::HasInstance());
  EXPECT_FALSE(LoadingService::HasInstance());
  EXPECT_EQ(Plain::Instance().value, 0);
  FrameManager& after = FrameManager::Instance();
  EXPECT_EQ(after.self_seen_in_init, &after);
  EXPECT_EQ(counts->inits, 1);  // the counts were reset with the rest
  (void)before;
}

}  // namespace
}  // namespace ormo::core
