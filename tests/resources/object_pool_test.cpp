// Scene-object pools over templates packed by the real packer: filling over frames, growth, delayed and
// immediate returns, asynchronous pools and trimming.
#include <gmock/gmock.h>

#include "engine/object/object.h"
#include "resources/cache/resource_manager.h"
#include "resources/pool/object_manager.h"
#include "tests/resources/resource_test_game.h"

namespace ormo::resources {
namespace {

using engine::SceneObject;

constexpr const char* kPanel = "UI/Login/LoginPanel.template";

// An empty component that exists to be the pools' host. Describe gives the engine its type name
// and base.
class AppHost : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("PoolTestApp");
    type.Base(engine::of<engine::Component>);
  }
};

class ObjectPoolTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    host = SceneObject::Create("App")->AddComponent<AppHost>();
    // The lambda reads the member through this when it is called, so each SetUp installs a source
    // bound to its own fixture.
    ObjectManager::SetHostSource([this]() -> engine::Component* { return host; });
  }
  static ObjectManager& pools() { return ObjectManager::Instance(); }
  // A frame of the engine and of the manager, which the app driver steps after the scripts.
  static void Step() {
    Frame();
    pools().NewUpdate();
  }
  // Each call loads a new instance, so pools created from separate calls do not share a template
  // object.
  static SceneObject* Panel() { return ResourceManager::Instance().LoadTemplate(kPanel); }
  // Gives -1 for a pool that does not exist, so that a missing pool cannot pass for one with
  // nothing idle.
  static int Idle(const std::string& pool) {
    const Pool* found = pools().FindPool(pool);
    return found ? found->IdleCount() : -1;
  }

  AppHost* host = nullptr;
};

TEST_F(ObjectPoolTest, TheInitialFillMakesFivePerFrameAndOvershootsAsItEnds) {
  // For size 12 the count is 6 at creation, then 11, then 14, and the repeated 14 shows that
  // filling has stopped. Sizes 5, 3 and 0 come to rest at 6, 5 and 3, so the surplus over the
  // requested size is not a constant: it is smallest when the size is a full batch of five.
  const struct {
    int size;
    std::vector<int> idle;  // after creation, then after each frame
  } cases[] = {{12, {6, 11, 14, 14}}, {5, {6, 6}}, {3, {5, 5}}, {0, {3, 3}}};
  for (const auto& c : cases) {
    const std::string name = "pool" + std::to_string(c.size);
    pools().InitSceneObjectPool(name, c.size, PoolInflationType::DOUBLE, true, true, Panel());
    std::vector<int> idle{Idle(name)};
    // Starts at 1 because entry 0 was measured straight after creation, before a frame had passed.
    for (size_t i = 1; i < c.idle.size(); ++i) {
      Step();
      idle.push_back(Idle(name));
    }
    EXPECT_EQ(idle, c.idle) << "size " << c.size;
    EXPECT_EQ(pools().FindPool(name)->Root()->name(), name + "Pool");
  }
}

TEST_F(ObjectPoolTest, APoolGrowsBeforeHandingOutItsLastIdleInstance) {
  SceneObject* original = Panel();
  pools().InitSceneObjectPool("inc", 0, PoolInflationType::INCREMENT, true, true, original);
  Step();
  while (Idle("inc") > 1) pools().GetSceneObject("inc");
  // With one instance idle, the pool first grows by one to 2 and then hands one out, which leaves
  // 1 again. That is how the template instance stays in the pool.
  SceneObject* taken = pools().GetSceneObject("inc");
  EXPECT_NE(taken, original) << "the template instance stays at the bottom";
  EXPECT_EQ(Idle("inc"), 1);
  EXPECT_TRUE(taken->activeFlag());

  pools().InitSceneObjectPool("double", 0, PoolInflationType::DOUBLE, true, true, Panel());
  Step();
  // Size 0 settles at 3 idle, so two requests bring it down to the single idle instance that
  // triggers growth.
  for (int i = 0; i < 2; ++i) pools().GetSceneObject("double");
  ASSERT_EQ(Idle("double"), 1);
  pools().GetSceneObject("double");  // 1 idle, 2 in use: 3 copies first
  // The 1 idle instance plus 3 copies less the one handed out leaves 3 idle, with 3 now in use.
  EXPECT_EQ(Idle("double"), 3);
  EXPECT_EQ(pools().FindPool("double")->InUse(), 3);
}

TEST_F(ObjectPoolTest, DelayedReturnsCompleteOnePerPoolEveryTwentyFrames) {
  pools().InitSceneObjectPool("p", 5, PoolInflationType::DOUBLE, true, true, Panel());
  Step();
  SceneObject* a = pools().GetSceneObject("p");
  SceneObject* b = pools().GetSceneObject("p");
  // The pool settled at 6 and two were taken, so this is 4. The loops below wait for it to reach 5
  // and then 6.
  const int idle = Idle("p");
  pools().ReturnSceneObject(a);
  pools().ReturnSceneObject(b);
  pools().ReturnSceneObject(b);  // once in the set
  // A delayed return moves the instance far away at once but leaves it active. Deactivation comes
  // when the return completes.
  EXPECT_EQ(a->transform().localPosition(), Vector3(-10000, 0, 0));
  EXPECT_TRUE(a->activeFlag());
  int frames = 0;
  while (Idle("p") == idle) {
    // The manager is stepped without an engine frame, since the delay is counted in calls of
    // NewUpdate.
    pools().NewUpdate();
    ++frames;
  }
  EXPECT_EQ(frames, ObjectManager::delayFrame);
  EXPECT_FALSE(a->activeFlag());
  // The second return was requested in the same frame as the first, yet it waits a further full
  // delay because one return per pool completes at a time.
  while (Idle("p") == idle + 1) {
    pools().NewUpdate();
    ++frames;
  }
  EXPECT_EQ(frames, 2 * ObjectManager::delayFrame);
  // Counting the repeated return of b as another return would not leave exactly zero here.
  EXPECT_EQ(pools().FindPool("p")->InUse(), 0);
}

TEST_F(ObjectPoolTest, AnInstanceIsNeverHandedToTwoCallers) {
  pools().InitSceneObjectPool("p", 5, PoolInflationType::DOUBLE, true, true, Panel());
  Step();
  SceneObject* a = pools().GetSceneObject("p");
  // A parked instance is handed out again before the pool is asked.
  pools().ReturnSceneObject(a);
  EXPECT_EQ(pools().GetSceneObject("p"), a);
  // The parked position is kept, so a caller that gets an ordinary object back must place it
  // itself.
  EXPECT_EQ(a->transform().localPosition(), Vector3(-10000, 0, 0)) << "only layout objects are reset";

  // Returned with delay and then at once: it leaves the delayed set.
  pools().ReturnSceneObject(a);
  pools().ReturnSceneObject(a, true);
  // An entry left in the delayed set would let the same instance be handed out once from there and
  // once from the idle ones.
  EXPECT_EQ(pools().PendingCount("p"), 0);
  // A delayed return of an idle instance is ignored.
  pools().ReturnSceneObject(a);
  EXPECT_EQ(pools().PendingCount("p"), 0);
  std::set<SceneObject*> handed;
  // The insertion fails on a repeated pointer. Ten requests exceed the six instances the pool
  // settled at, so the check also covers instances made by growth.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(handed.insert(pools().GetSceneObject("p")).second);
}

TEST_F(ObjectPoolTest, AsynchronousRequestsForANewPoolShareOneTemplateLoad) {
  SceneObject* none = reinterpret_cast<SceneObject*>(1);
  pools().GetSceneObjectAsync(
      kPanel, [&](SceneObject* obj) { none = obj; }, true, 0);
  EXPECT_EQ(none, nullptr) << "autoCreate 0: none, at once";

  std::vector<SceneObject*> got;
  // All three requests are made before a frame passes, so the second and third arrive while the
  // pool is still waiting for its template.
  for (int i = 0; i < 3; ++i)
    pools().GetSceneObjectAsync(kPanel, [&](SceneObject* obj) { got.push_back(obj); });
  EXPECT_TRUE(got.empty());
  // Stops as soon as the three answers are in, and gives up after four frames so that a lost
  // callback fails the test instead of hanging it.
  for (int i = 0; i < 4 && got.size() < 3; ++i) Step();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::set<SceneObject*>(got.begin(), got.end()).size(), 3u);
  EXPECT_EQ(assets().AssetInfoCache().at(kPanel)->m_RefCount, 1) << "one load, one reference";
  EXPECT_EQ(Record("ui/login/loginpanel_template.ab")->m_RefCount, 1);

  // Destroying the pools gives the template's reference back.
  pools().DestroySceneObject(0, true);
  EXPECT_EQ(assets().AssetInfoCache().count(kPanel), 0u);
}

TEST_F(ObjectPoolTest, TrimmingKeepsTheFloorOfPoolsThatMustStay) {
  pools().InitSceneObjectPool("free", 9, PoolInflationType::DOUBLE, true, true, Panel());
  pools().InitSceneObjectPool("kept", 20, PoolInflationType::DOUBLE, true, false, Panel());
  // At five per frame, beginning at creation, the pool of 20 needs four batches, so five frames
  // are enough to finish both fills before anything is taken out.
  for (int i = 0; i < 5; ++i) Step();
  while (Idle("free") > 10) pools().GetSceneObject("free");
  while (Idle("kept") > 10) pools().GetSceneObject("kept");
  pools().ReleaseSceneObject(0, 1);
  EXPECT_EQ(Idle("free"), 10) << "maxCount below 2 trims nothing";
  // Trimming 10 idle instances to the limit of 8 would remove two, but a destroyable pool gives up
  // half, so "free" drops to 5. The pool "kept" has a floor of 20, which is above its 10 idle
  // instances, so it loses none.
  pools().ReleaseSceneObject(0, 8);
  EXPECT_EQ(Idle("free"), 5) << "at least half of a destroyable pool";
  EXPECT_EQ(Idle("kept"), 10) << "never below its initial size";
}

TEST_F(ObjectPoolTest, TheFillEndsWithItsPool) {
  // At five per frame a pool of 100 is still far from full when it is destroyed after one step, so
  // a fill that outlived its pool would go on creating objects.
  pools().InitSceneObjectPool("big", 100, PoolInflationType::DOUBLE, true, true, Panel());
  Step();
  pools().DestroySceneObject(0, true);
  Step();
  // The baseline is taken one step after the destruction, so objects that go away with the pool do
  // not disturb the comparison.
  const size_t live = engine::Object::LiveCount();
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(engine::Object::LiveCount(), live);
  EXPECT_EQ(pools().FindPool("big"), nullptr);
}

}  // namespace
}  // namespace ormo::resources
