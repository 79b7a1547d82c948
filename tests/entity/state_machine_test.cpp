// The state machine on its own, with handlers that only record what the machine asks of them.
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "entity/facade/entity_behavior.h"
#include "entity/state/entity_state_machine.h"
#include "entity/state/state_rule.h"

namespace ormo::entity {
namespace {

using ::testing::ElementsAre;

// Records what the state machine asks of its handlers and compares that record, with return codes,
// against the rules. A Probe stands in for each state and writes its starts and ends to this
// shared journal, which tests clear before the step they examine. Run forces a state in, Reset
// returns to a blank start, and PostMsg, DoSendMsg and Update are then tried from there. In the
// results 1 means taken, -1 refused and -2 delayed.
std::vector<std::string> journal;

// Init writes the state index and the number of parameters, Destroy the index alone. Destroy reads
// m_StateIndex, which Probe never sets, so Init has to call the base first.
class Probe final : public StateBase {
 public:
  // Optional hook, run inside Init after the journal entry, so a test can call back into the
  // machine while a state is being entered.
  std::function<void()> on_init;
  int Init(EntityStateMachine& machine, int index, const StateParams& params) override {
    StateBase::Init(machine, index, params);
    journal.push_back(fmt::format("init {} ({})", index, params.size()));
    if (on_init) on_init();
    return StateRetCode::RT_OK;
  }
  int Destroy() override {
    journal.push_back(fmt::format("end {}", m_StateIndex));
    return StateRetCode::RT_OK;
  }
};

int Set(int state) { return StateUtil::MK_MSG(StateMsg::SYS_SET_STATE, state); }

class StateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal outlives a single test, so entries from the previous one must go first.
    journal.clear();
    auto* object = engine::SceneObject::Create("entity");
    owner = object->AddComponent<EntityBehavior>();
    machine = object->AddComponent<EntityStateMachine>();
    machine->Init(owner);
    // A probe for every state lets any transition be recorded; the test keeps its own pointers to
    // reach on_init later.
    for (int s = 0; s < StateDefine::STATE_MAX; ++s) {
      probes[s] = std::make_shared<Probe>();
      machine->SetStateHandle(s, probes[s]);
    }
  }
  void TearDown() override {
    engine::World::Clear();
    ResetGlobals();
  }
  // Used for setup: forces the state in whatever the rule table says about it.
  void Run(int state) { machine->ForceMsg(Set(state), {}); }
  void Reset() {
    machine->DoSendMsg(StateUtil::MK_MSG(StateMsg::MSG_RESET, 0), {});
    // Drops what the reset itself recorded.
    journal.clear();
  }

  EntityBehavior* owner = nullptr;
  EntityStateMachine* machine = nullptr;
  std::array<std::shared_ptr<Probe>, StateDefine::STATE_MAX> probes;
};

// The table is indexed by the entering state first and the running one second. CanBeState is asked
// before the message is sent, since sending may change the answer.
TEST_F(StateMachineTest, EveryPairOfStatesFollowsTheRuleTable) {
  for (int entering = 0; entering < StateDefine::STATE_MAX; ++entering)
    for (int running = 0; running < StateDefine::STATE_MAX; ++running) {
      Reset();
      Run(running);
      journal.clear();
      const int rule = StateRule::RULE_TABLE[entering][running];
      const int asked = machine->CanBeState(entering);
      const int result = machine->DoSendMsg(Set(entering), {});
      SCOPED_TRACE(fmt::format("entering {} while {} runs (rule {})", entering, running, rule));
      EXPECT_EQ(asked, rule == StateRule::REFUSE ? -1 : rule == StateRule::DELAY ? -2 : 1);
      switch (rule) {
        case StateRule::REFUSE:
          EXPECT_EQ(result, -1);
          EXPECT_TRUE(journal.empty());
          EXPECT_TRUE(machine->IsState(running));
          break;
        case StateRule::SWAP:
          EXPECT_EQ(result, 1);
          EXPECT_THAT(journal,
                      ElementsAre(fmt::format("end {}", running), fmt::format("init {} (0)", entering)));
          EXPECT_TRUE(machine->IsState(entering));
          // A state that swaps with itself ends and starts again, so it is still running and the
          // check does not apply.
          if (entering != running) {
            EXPECT_FALSE(machine->IsState(running));
          }
          break;
        case StateRule::BOTH:
          EXPECT_EQ(result, 1);
          EXPECT_TRUE(machine->IsState(entering) && machine->IsState(running));
          break;
        case StateRule::DELAY:
          EXPECT_EQ(result, -2);
          EXPECT_TRUE(journal.empty());
          EXPECT_FALSE(machine->IsState(entering));
          break;
      }
    }
}

TEST_F(StateMachineTest, TheEnteringStateSeesWhatItEndedAndNothingRunsLeavesStand) {
  engine::World::RunFrame(0.02);
  EXPECT_THAT(journal, ElementsAre("init 0 (0)"));  // a fresh machine stands
  bool saw_last = false;
  // IsLastState holds for the ended state just while the new one is entered: true inside Init,
  // false again once PostMsg has returned.
  probes[StateDefine::STATE_SKILLING]->on_init = [&] {
    saw_last = machine->IsLastState(StateDefine::STATE_STAND);
  };
  EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_SKILLING), {IntParam(7)}), 1);
  EXPECT_TRUE(saw_last);
  EXPECT_FALSE(machine->IsLastState(StateDefine::STATE_STAND));
  // With the skill removed nothing runs, so the next frame has to enter state 0 by itself.
  machine->DelState(StateDefine::STATE_SKILLING, true);
  journal.clear();
  engine::World::RunFrame(0.02);
  EXPECT_THAT(journal, ElementsAre("init 0 (0)"));
}

TEST_F(StateMachineTest, DelayedRequestsWaitInOrderAndExpire) {
  // Three delays are allowed, so the fourth drops the request.
  EntityStateMachine::SetMsgRetryMax(3);
  Run(StateDefine::STATE_SKILLING);
  journal.clear();
  EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_FREEZE), {}), -2);
  // Queued behind the freeze; what it would end ends now, the skill among them.
  EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_MOVE_GROUND), {FloatParam(90)}), -2);
  EXPECT_THAT(journal, ElementsAre("end 2"));
  journal.clear();
  // The freeze was posted with no parameters yet starts with six: a queued request comes back with
  // six slots, whereas one sent directly arrives with the number it was given.
  engine::World::RunFrame(0.02);
  // The freeze starts at the drain; the move behind it is then refused by it and dropped.
  EXPECT_THAT(journal, ElementsAre("init 8 (6)"));
  EXPECT_EQ(machine->QueuedCount(), 0);

  Reset();
  Run(StateDefine::STATE_SKILLING);
  EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_DAZED), {}), -2);
  // Delays one to three leave the entry queued. Update is called directly, so each pass makes one
  // attempt.
  for (int frame = 0; frame < 3; ++frame) {
    machine->ForceMsg(Set(StateDefine::STATE_SKILLING), {});  // keeps the cast going
    machine->Update();
    EXPECT_EQ(machine->QueuedCount(), 1) << frame;
  }
  machine->Update();  // the fourth delay drops it
  EXPECT_EQ(machine->QueuedCount(), 0);
  EXPECT_FALSE(machine->IsState(StateDefine::STATE_DAZED));
}

TEST_F(StateMachineTest, TheRingHoldsEightAndPurgesOnlyWhatDoesNotRun) {
  Run(StateDefine::STATE_SKILLING);
  // Eight posts fill the ring, and the ninth gets -1 in place of -2.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_DAZED), {}), -2) << i;
  EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_DAZED), {}), -1);
  // A move would end the skill, but a full ring refuses it, and a refused entry changes nothing.
  journal.clear();
  EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_MOVE_GROUND), {FloatParam(90)}), -1);
  EXPECT_TRUE(machine->IsState(StateDefine::STATE_SKILLING));
  EXPECT_THAT(journal, ::testing::IsEmpty());
  EXPECT_EQ(machine->DelState(StateDefine::STATE_DAZED, true),
            -1);                                                 // not running: its entries are neutralised
  EXPECT_EQ(machine->CanBeState(StateDefine::STATE_DAZED), -2);  // SKILLING still delays it
  // With the skill gone nothing would delay DAZED any more, so a live entry left in the ring would
  // enter it at the next Update.
  machine->DelState(StateDefine::STATE_SKILLING, true);
  journal.clear();
  machine->Update();
  EXPECT_EQ(machine->QueuedCount(), 0);
  EXPECT_THAT(journal, ElementsAre("init 0 (0)"));  // none of the neutral entries entered DAZED
}

TEST_F(StateMachineTest, AHandlerThatEmptiesTheRingLosesNoLaterRequest) {
  Run(StateDefine::STATE_SKILLING);
  EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_FREEZE), {}), -2);
  // Frees the way for the queued freeze, which then starts during Update.
  machine->DelState(StateDefine::STATE_SKILLING, true);
  // Entering FREEZE empties the ring and posts a new request, which must survive the drain.
  probes[StateDefine::STATE_FREEZE]->on_init = [&] {
    probes[StateDefine::STATE_FREEZE]->on_init = nullptr;
    machine->ClearMsgQueue();
    // Brings back the state that delays DAZED, so the new request is queued instead of starting at
    // once.
    machine->ForceMsg(Set(StateDefine::STATE_SKILLING), {});
    EXPECT_EQ(machine->PostMsg(Set(StateDefine::STATE_DAZED), {}), -2);
  };
  journal.clear();
  machine->Update();
  // The request posted during the drain is still there; ending the skill then lets it start.
  EXPECT_EQ(machine->QueuedCount(), 1);
  machine->DelState(StateDefine::STATE_SKILLING, true);
  machine->Update();
  EXPECT_TRUE(machine->IsState(StateDefine::STATE_DAZED));
}

TEST_F(StateMachineTest, ParameterSlotsAndMessagesOutOfRange) {
  machine->DoSendMsg(StateUtil::MK_MSG(StateMsg::MSG_SETDATA, 2), {IntParam(1), FloatParam(4.5f)});
  EXPECT_EQ(ParamNumber(machine->GetParam(2, 1)), 4.5f);
  // Neither write may reach a real slot: 4 wrapped round a ring of four would land in slot 0,
  // which is checked to be empty.
  for (const int slot : {4, -1})
    EXPECT_EQ(
        machine->DoSendMsg(StateUtil::MK_MSG(StateMsg::MSG_SETDATA, 2), {IntParam(slot), FloatParam(9)}), 1);
  EXPECT_TRUE(IsEmptyParam(machine->GetParam(2, 0)));
  EXPECT_EQ(ParamNumber(machine->GetParam(2, 7)), 0);
  // States out of range are answered with 1 but start nothing, as the empty journal shows, while
  // CanBeState refuses with -1.
  EXPECT_EQ(machine->DoSendMsg(Set(14), {}), 1);
  EXPECT_EQ(machine->DoSendMsg(Set(-3), {}), 1);
  EXPECT_EQ(machine->CanBeState(14), -1);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace ormo::entity
