// EntityStateMachine: which of the fourteen presentation states an entity is in.
//
// Several states may run at once. The rule table (state_rule.h) decides whether an entering state is
// refused, ends a running one, runs beside it or waits for it; a request that must wait goes into a ring of
// eight entries that is retried once a frame, and each entry may wait MSG_RETRY_MAX frames. When nothing
// runs the machine enters STAND. The entity facade owns the machine and is its only caller besides the
// engine (the per-frame update) and the root-motion relay.
//
// Handlers run script callbacks that may re-enter the machine, end states, empty the ring or destroy the
// machine itself: every loop re-reads the run set after each step and stops once the machine is gone. Main
// thread only.
#pragma once

#include <array>
#include <memory>

#include "engine/scene/component.h"
#include "entity/state/state_base.h"
#include "entity/state/state_define.h"
#include "entity/state/state_param.h"

namespace ormo::entity {

class EntityBehavior;

struct StateDesc {
  StateSet deny{};  // running states that refuse the entry
  StateSet swap{};  // running states that the entry ends
  StateSet dely{};  // running states that the entry waits for
  std::shared_ptr<StateBase> handle;
};

class EntityStateMachine final : public engine::Component {
 public:
  static constexpr int DEFAULT_MSG_RETRY_MAX = 1000;

  // One-time set-up: slots, ring, the compiled rule table and the fourteen handlers.
  void Init(EntityBehavior* owner);
  int SetStateHandle(int state, std::shared_ptr<StateBase> handle);
  StateDesc& GetDesc(int index) { return m_StateDesc[index]; }

  int PostMsg(int msg, const StateParams& params);
  int SendMsg(int msg, const StateParams& params) { return DoSendMsg(msg, params); }
  int DoSendMsg(int msg, const StateParams& params);
  int ForceMsg(int msg, const StateParams& params);
  int DelState(int index, bool delMsgQueue);
  int DelAllState();
  int DelStateFromMsgQueue(int index);
  int ClearMsgQueue();

  bool IsState(int index) const { return StateDefine::InRange(index) && StateUtil::TestBit(index, m_RunSet); }
  bool IsLastState(int index) const {
    return StateDefine::InRange(index) && StateUtil::TestBit(index, m_LastSet);
  }
  bool IsNextState(int index) const {
    return StateDefine::InRange(index) && StateUtil::TestBit(index, m_NextSet);
  }
  bool IsNotInAnyState() const { return StateUtil::Empty(m_RunSet); }
  int CanBeState(int index) const;
  bool CanBeStateLater(int index) const;

  void SetParam(int state_index, int param_index, StateParam value);
  StateParam GetParam(int state_index, int param_index) const;
  void SetAll(int index, const StateParams& params);
  StateParam GetNextStateParam(int index) const;
  void Pause(int index);
  const StateSet& GetRunSet() const { return m_RunSet; }
  int GetRunSet(int word) const { return word >= 0 && word < StateDefine::MAX_BITSET ? m_RunSet[word] : 0; }
  bool TestSet(const StateSet& set) const;
  static void SetMsgRetryMax(int retry_max);
  static int MsgRetryMax();

  void OnJoystickMove(float angle);
  void OnJoystickRelease();
  void OnMoveToPoint(const Vector3& targetPos);
  void VelkAnimatorMove();

  // The handler of a state, as its class.
  template <class T>
  std::shared_ptr<T> Handler(int state) const {
    return StateDefine::InRange(state) ? std::dynamic_pointer_cast<T>(m_StateDesc[state].handle) : nullptr;
  }
  int QueuedCount() const { return m_qtail - m_qhead; }
  EntityBehavior* owner() const { return m_EntityBehavior.get(); }

  void Update() override;

  static void Describe(auto& type) {
    type.Named("EntityStateMachine");
    type.Base(engine::of<engine::Component>);
  }

 private:
  struct QueueEntry {
    int msg = 0;
    std::array<StateParam, StateLimit::MESSAGE_ARGUMENTS> params;
  };

  // Ends the running states in `set`, lowest first, marking them in the last set; false once the machine
  // is gone.
  bool EndRunning(const StateSet& set);
  void EndOne(int state);
  int Enter(int state, const StateParams& params);
  void RunStates();
  void Drain();
  void FallBackToStand();
  bool QueuedIn(const StateSet& set) const;
  void EmptyRing();
  template <class Call>
  void ForEachRunning(Call&& call);

  StateSet m_RunSet{};
  StateSet m_PauseSet{};
  StateSet m_LastSet{};
  StateSet m_NextSet{};
  StateSet m_RootMotionSet{};  // states whose handlers take the animator's root motion
  const StateParams* m_NextParam = nullptr;
  std::array<std::array<StateParam, StateLimit::MAX_PARAM>, StateDefine::STATE_MAX> m_data;
  std::array<QueueEntry, StateLimit::MAX_MESSAGE> m_MsgQueue;
  int m_qhead = 0;
  int m_qtail = 0;
  int m_MsgTime = 0;
  unsigned m_QueueEmptied = 0;  // counts emptyings, so a drain can tell that a handler emptied the ring
  std::array<StateDesc, StateDefine::STATE_MAX> m_StateDesc;
  engine::Handle<EntityBehavior> m_EntityBehavior;
};

}  // namespace ormo::entity
