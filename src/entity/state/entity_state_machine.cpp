/*
 * Keeps the running states as a set of bits and calls their handlers. A request is tested against
 * the deny and dely sets of the state it names, then ends its swap states and enters; PostMsg
 * keeps one that must wait in the ring. Update runs the handlers, then retries the ring from its
 * head, then falls back to STAND. Init must come first, since it compiles the rules and gives the
 * handlers their owner. Handlers can call back into the machine, so run bits change before a
 * handler is told.
 */
#include "entity/state/entity_state_machine.h"

#include "engine/base/global.h"
#include "entity/facade/entity_behavior.h"
#include "entity/navigation/state_navigation_new.h"
#include "entity/state/action/state_collect_new.h"
#include "entity/state/action/state_custom_new.h"
#include "entity/state/action/state_dead_new.h"
#include "entity/state/action/state_hit_new.h"
#include "entity/state/action/state_skilling_new.h"
#include "entity/state/movement/state_fear_new.h"
#include "entity/state/movement/state_freeze_new.h"
#include "entity/state/movement/state_link_new.h"
#include "entity/state/movement/state_move_ground_new.h"
#include "entity/state/movement/state_pull_new.h"
#include "entity/state/movement/state_root_new.h"
#include "entity/state/movement/state_stand_new.h"
#include "entity/state/state_rule.h"

namespace ormo::entity {
namespace {

// One limit shared by the machines rather than one per machine. Drain reads it at each retry, so a
// new value also applies to entries already waiting.
Global<int> msg_retry_max{EntityStateMachine::DEFAULT_MSG_RETRY_MAX};

const StateParams kNoParams;

}  // namespace

void EntityStateMachine::SetMsgRetryMax(int retry_max) { *msg_retry_max = retry_max; }
int EntityStateMachine::MsgRetryMax() { return *msg_retry_max; }

// The owner is stored and m_RootMotionSet cleared before the handlers are registered, because
// SetStateHandle passes the owner on and records in that set which handlers take root motion.
void EntityStateMachine::Init(EntityBehavior* owner) {
  m_EntityBehavior = owner;
  for (auto& slots : m_data) slots.fill({});
  for (QueueEntry& entry : m_MsgQueue) entry = {};
  m_RunSet = m_PauseSet = m_LastSet = m_NextSet = m_RootMotionSet = {};
  m_NextParam = nullptr;
  m_qhead = m_qtail = m_MsgTime = 0;

  // The table is read as [entering][running], so a DELAY at [a][b] puts bit b in the dely set of
  // a. A cell with none of the three rules sets no bit, which lets the two states run side by
  // side.
  for (int entering = 0; entering < StateDefine::STATE_MAX; ++entering) {
    StateDesc& desc = GetDesc(entering);
    desc.deny = desc.swap = desc.dely = {};
    for (int running = 0; running < StateDefine::STATE_MAX; ++running) {
      switch (StateRule::RULE_TABLE[entering][running]) {
        case StateRule::REFUSE:
          StateUtil::SetBit(running, desc.deny);
          break;
        case StateRule::SWAP:
          StateUtil::SetBit(running, desc.swap);
          break;
        case StateRule::DELAY:
          StateUtil::SetBit(running, desc.dely);
          break;
        default:
          break;
      }
    }
  }

  SetStateHandle(StateDefine::STATE_STAND, std::make_shared<StateStandNew>());
  SetStateHandle(StateDefine::STATE_MOVE_GROUND, std::make_shared<StateMoveGroundNew>());
  SetStateHandle(StateDefine::STATE_DEAD, std::make_shared<StateDeadNew>());
  SetStateHandle(StateDefine::STATE_SKILLING, std::make_shared<StateSkillingNew>());
  SetStateHandle(StateDefine::STATE_HIT, std::make_shared<StateHitNew>());
  SetStateHandle(StateDefine::STATE_NAVIGATION, std::make_shared<StateNavigationNew>());
  SetStateHandle(StateDefine::STATE_DAZED, std::make_shared<StateDazedNew>());
  SetStateHandle(StateDefine::STATE_LINK, std::make_shared<StateLinkNew>());
  SetStateHandle(StateDefine::STATE_FREEZE, std::make_shared<StateFreezeNew>());
  SetStateHandle(StateDefine::STATE_FEAR, std::make_shared<StateFearNew>());
  SetStateHandle(StateDefine::STATE_PULL, std::make_shared<StatePullNew>());
  SetStateHandle(StateDefine::STATE_ROOT, std::make_shared<StateRootNew>());
  SetStateHandle(StateDefine::STATE_COLLECT, std::make_shared<StateCollectNew>());
  SetStateHandle(StateDefine::STATE_CUSTOM, std::make_shared<StateCustomNew>());
}

// A null handle is accepted: the state loses its root-motion bit, and Enter then stores its
// parameters in the slots instead of calling Init.
int EntityStateMachine::SetStateHandle(int state, std::shared_ptr<StateBase> handle) {
  if (!StateDefine::InRange(state)) return StateRetCode::RT_ER;
  if (handle) {
    handle->SetEntityBehavior(m_EntityBehavior.get());
    handle->SetMachine(this);
    // Known before its first entry, so that a handler asked to end itself early (the gathering's close,
    // called by scripts at any time) ends its own state and no other.
    handle->m_StateIndex = state;
  }
  if (handle && handle->TakesRootMotion())
    StateUtil::SetBit(state, m_RootMotionSet);
  else
    StateUtil::ClearBit(state, m_RootMotionSet);
  // The move comes last because the tests above still read the handle.
  GetDesc(state).handle = std::move(handle);
  return StateRetCode::RT_OK;
}

// --- dispatch ---

int EntityStateMachine::DoSendMsg(int msg, const StateParams& params) {
  const int id = StateUtil::MsgId(msg);
  const int state = StateUtil::MsgState(msg);
  switch (id) {
    // Parameter 0 is the slot and parameter 1 the value: {2, x} puts x in slot 2, and {2} alone
    // puts an empty value there. A bad slot is ignored but still answers RT_OK.
    case StateMsg::MSG_SETDATA: {
      int slot = -1;
      if (StateDefine::InRange(state) && ReadParam(params, 0, slot) && slot >= 0 &&
          slot < StateLimit::MAX_PARAM)
        SetParam(state, slot, params.size() > 1 ? params[1] : StateParam{});
      return StateRetCode::RT_OK;
    }
    case StateMsg::SYS_DEL_STATE:
      if (StateDefine::InRange(state)) DelState(state, true);
      return StateRetCode::RT_OK;
    // Drops the run bits without calling Destroy on the handlers; DelAllState is the way to end
    // states through their handlers.
    case StateMsg::MSG_RESET:
      m_RunSet = {};
      EmptyRing();
      return StateRetCode::RT_OK;
    case StateMsg::SYS_SET_STATE:
      if (!StateDefine::InRange(state)) return StateRetCode::RT_OK;
      break;
    default:
      return StateRetCode::RT_OK;
  }

  const StateDesc& desc = GetDesc(state);
  // Deny is tested before dely, so a request that meets both is refused rather than queued. Both
  // tests come before the first change, so a delayed request leaves the machine as it was and can
  // be retried.
  if (StateUtil::Intersects(desc.deny, m_RunSet)) return StateRetCode::RT_ER;
  if (StateUtil::Intersects(desc.dely, m_RunSet)) return StateRetCode::RT_DE;
  // Published before anything ends, so that a Destroy run by EndRunning can ask what comes next.
  // m_NextParam points at the caller's list, so Enter clears it while that list still exists.
  StateUtil::SetBit(state, m_NextSet);
  m_NextParam = &params;
  if (!EndRunning(desc.swap)) return StateRetCode::RT_ER;
  return Enter(state, params);
}

// The run bit is set before Init, so a handler that ends its own state during Init finds it
// running and the bit stays clear afterwards.
int EntityStateMachine::Enter(int state, const StateParams& params) {
  const engine::Handle<EntityStateMachine> alive(this);
  StateUtil::SetBit(state, m_RunSet);
  int result = StateRetCode::RT_OK;
  // The local pointer keeps the handler alive until Init returns, even if a callback destroys the
  // machine that owns it.
  if (std::shared_ptr<StateBase> handle = GetDesc(state).handle) {
    result = handle->Init(*this, state, params);
    if (!alive) return result;
  } else {
    SetAll(state, params);
  }
  // Cleared after Init, not before, because handlers ask about the last set while entering, as
  // StateFreezeNew does with IsLastState.
  m_LastSet = {};
  m_NextSet = {};
  m_NextParam = nullptr;
  return result;
}

// The run set is searched again after each ending, so a state that another's Destroy has already
// ended is not ended twice. If ending 2 also ends 5, the search from 3 no longer finds 5.
bool EntityStateMachine::EndRunning(const StateSet& set) {
  const engine::Handle<EntityStateMachine> alive(this);
  for (int s = StateUtil::FindNextSetBit(m_RunSet, 0); s < StateDefine::STATE_MAX;
       s = StateUtil::FindNextSetBit(m_RunSet, s + 1)) {
    if (!StateUtil::TestBit(s, set)) continue;
    EndOne(s);
    if (!alive) return false;
    StateUtil::SetBit(s, m_LastSet);
  }
  return true;
}

void EntityStateMachine::EndOne(int state) {
  // Cleared before Destroy, so a callback that asks to end the same state again finds it not
  // running and Destroy is not entered a second time.
  StateUtil::ClearBit(state, m_RunSet);
  if (std::shared_ptr<StateBase> handle = GetDesc(state).handle) handle->Destroy();
}

// With an empty ring the request is tried at once and queued only if it must wait. With entries
// waiting it goes behind them untried, which keeps requests in order. RT_DE tells the caller that
// it was queued.
int EntityStateMachine::PostMsg(int msg, const StateParams& params) {
  if (m_qhead == m_qtail) {
    const int result = DoSendMsg(msg, params);
    if (result != StateRetCode::RT_DE) return result;
  } else if (m_qtail - m_qhead > StateLimit::MAX_MESSAGE - 1) {
    return StateRetCode::RT_ER;  // a full ring refuses the entry, and a refused entry changes nothing
  } else if (StateUtil::MsgId(msg) == StateMsg::SYS_SET_STATE) {
    const int state = StateUtil::MsgState(msg);
    // The entry waits behind the others, but what it would end ends now.
    if (StateDefine::InRange(state) && !EndRunning(GetDesc(state).swap)) return StateRetCode::RT_ER;
  }
  QueueEntry& entry = m_MsgQueue[m_qtail % StateLimit::MAX_MESSAGE];
  entry.msg = msg;
  // Unused places are overwritten with empty values so that nothing from the slot's previous entry
  // remains. Parameters beyond the entry's size are dropped.
  for (std::size_t i = 0; i < entry.params.size(); ++i)
    entry.params[i] = i < params.size() ? params[i] : StateParam{};
  ++m_qtail;
  return StateRetCode::RT_DE;
}

// Enters whatever the rules say: states that would refuse or delay the entry are ended along with
// those it swaps out. The ring is left alone, and the answer is RT_OK in each case.
int EntityStateMachine::ForceMsg(int msg, const StateParams& params) {
  const int state = StateUtil::MsgState(msg);
  if (StateUtil::MsgId(msg) != StateMsg::SYS_SET_STATE || !StateDefine::InRange(state))
    return StateRetCode::RT_OK;
  const StateDesc& desc = GetDesc(state);
  StateSet ends{};
  for (int w = 0; w < StateDefine::MAX_BITSET; ++w) ends[w] = desc.swap[w] | desc.dely[w] | desc.deny[w];
  StateUtil::SetBit(state, m_NextSet);
  m_NextParam = &params;
  if (!EndRunning(ends)) return StateRetCode::RT_OK;
  Enter(state, params);
  return StateRetCode::RT_OK;
}

// The ring is searched only when the state is not running, so ending a running state leaves a
// queued request for it in place. RT_ER means that the state was not running, even if queued
// entries were cancelled.
int EntityStateMachine::DelState(int index, bool delMsgQueue) {
  if (StateDefine::InRange(index) && StateUtil::TestBit(index, m_RunSet)) {
    EndOne(index);
    return StateRetCode::RT_OK;
  }
  if (delMsgQueue) DelStateFromMsgQueue(index);
  return StateRetCode::RT_ER;
}

int EntityStateMachine::DelAllState() {
  // A Destroy can destroy the machine, so this is checked before the loop goes on and before the
  // ring is touched.
  const engine::Handle<EntityStateMachine> alive(this);
  for (int i = 0; i < StateDefine::STATE_MAX; ++i) {
    DelState(i, false);
    if (!alive) return StateRetCode::RT_OK;
  }
  EmptyRing();
  return StateRetCode::RT_OK;
}

int EntityStateMachine::DelStateFromMsgQueue(int index) {
  // Cancelled entries are rewritten, not removed, so the order and count of the ring stay as they
  // are. STATE_MAX is out of range, so DoSendMsg does nothing with such an entry and Drain passes
  // it.
  static constexpr int kNeutral = StateUtil::MK_MSG(StateMsg::SYS_DEL_STATE, StateDefine::STATE_MAX);
  bool rewritten = false;
  for (int c = m_qhead; c < m_qtail; ++c) {
    QueueEntry& entry = m_MsgQueue[c % StateLimit::MAX_MESSAGE];
    if (StateUtil::MsgId(entry.msg) == StateMsg::SYS_SET_STATE && StateUtil::MsgState(entry.msg) == index) {
      entry.msg = kNeutral;
      rewritten = true;
    }
  }
  return rewritten ? StateRetCode::RT_OK : StateRetCode::RT_ER;
}

int EntityStateMachine::ClearMsgQueue() {
  EmptyRing();
  return StateRetCode::RT_OK;
}

void EntityStateMachine::EmptyRing() {
  for (int c = m_qhead; c < m_qtail; ++c)
    m_MsgQueue[c % StateLimit::MAX_MESSAGE].params.fill({});  // drop queued callbacks with the entries
  m_qhead = m_qtail = 0;
  m_MsgTime = 0;
  // Drain compares this count before and after a request, since the head and tail alone could look
  // unchanged once new entries are posted.
  ++m_QueueEmptied;
}

// --- asking ---

bool EntityStateMachine::QueuedIn(const StateSet& set) const {
  for (int c = m_qhead; c < m_qtail; ++c) {
    const int state = StateUtil::MsgState(m_MsgQueue[c % StateLimit::MAX_MESSAGE].msg);
    if (state < StateDefine::MAX_BITSET_LEN && StateUtil::TestBit(state, set)) return true;
  }
  return false;
}

// Stricter than the test in DoSendMsg: states named by queued entries count like running ones, so
// the answer also allows for what is about to happen.
int EntityStateMachine::CanBeState(int index) const {
  if (!StateDefine::InRange(index)) return StateRetCode::RT_ER;
  const StateDesc& desc = m_StateDesc[index];
  if (StateUtil::Intersects(desc.deny, m_RunSet) || QueuedIn(desc.deny)) return StateRetCode::RT_ER;
  if (StateUtil::Intersects(desc.dely, m_RunSet) || QueuedIn(desc.dely)) return StateRetCode::RT_DE;
  return StateRetCode::RT_OK;
}

// Ignores the dely set: true means that the request may have to wait but nothing running or queued
// refuses it.
bool EntityStateMachine::CanBeStateLater(int index) const {
  if (!StateDefine::InRange(index)) return false;
  const StateDesc& desc = m_StateDesc[index];
  return !StateUtil::Intersects(desc.deny, m_RunSet) && !QueuedIn(desc.deny);
}

bool EntityStateMachine::TestSet(const StateSet& set) const {
  for (int w = 0; w < StateDefine::MAX_BITSET; ++w)
    if ((m_RunSet[w] & set[w]) > 0) return true;
  return false;
}

// --- parameter slots ---

void EntityStateMachine::SetParam(int state_index, int param_index, StateParam value) {
  if (!StateDefine::InRange(state_index) || param_index < 0 || param_index >= StateLimit::MAX_PARAM) return;
  m_data[state_index][param_index] = std::move(value);
}

StateParam EntityStateMachine::GetParam(int state_index, int param_index) const {
  if (!StateDefine::InRange(state_index) || param_index < 0 || param_index >= StateLimit::MAX_PARAM)
    return IntParam(0);
  return m_data[state_index][param_index];
}

void EntityStateMachine::SetAll(int index, const StateParams& params) {
  if (!StateDefine::InRange(index)) return;
  // Slots past the fourth have nowhere to go.
  for (std::size_t i = 0; i < params.size() && i < StateLimit::MAX_PARAM; ++i) m_data[index][i] = params[i];
}

// Gives an empty value outside a change of state, since m_NextParam is set just before the old
// states end and cleared once the new one has entered.
StateParam EntityStateMachine::GetNextStateParam(int index) const {
  if (!m_NextParam || index < 0 || index >= static_cast<int>(m_NextParam->size())) return {};
  return (*m_NextParam)[index];
}

// Skips one Update of the state: RunStates clears the bit when it passes the state over.
void EntityStateMachine::Pause(int index) {
  if (StateDefine::InRange(index)) StateUtil::SetBit(index, m_PauseSet);
}

// --- routed calls ---

template <class Call>
void EntityStateMachine::ForEachRunning(Call&& call) {
  const engine::Handle<EntityStateMachine> alive(this);
  for (int s = StateUtil::FindNextSetBit(m_RunSet, 0); s < StateDefine::STATE_MAX;
       s = StateUtil::FindNextSetBit(m_RunSet, s + 1)) {
    if (std::shared_ptr<StateBase> handle = GetDesc(s).handle) call(*handle);
    if (!alive) return;
  }
}

void EntityStateMachine::OnJoystickMove(float angle) {
  ForEachRunning([angle](StateBase& handle) { handle.OnJoystickMove(angle); });
}

void EntityStateMachine::OnJoystickRelease() {
  ForEachRunning([](StateBase& handle) { handle.OnJoystickRelease(); });
}

void EntityStateMachine::VelkAnimatorMove() {
  // Saves the walk through the handlers when no running state takes root motion.
  if (!StateUtil::Intersects(m_RootMotionSet, m_RunSet)) return;
  ForEachRunning([this](StateBase& handle) {
    if (StateUtil::TestBit(handle.m_StateIndex, m_RootMotionSet)) handle.VelkAnimatorMove();
  });
}

void EntityStateMachine::OnMoveToPoint(const Vector3& targetPos) {
  const engine::Handle<EntityStateMachine> alive(this);
  ForEachRunning([&targetPos](StateBase& handle) { handle.OnMoveToPoint(targetPos); });
  // Asked after the handlers have run, so if one of them ended the last running state, the same
  // request starts navigation.
  if (alive && IsNotInAnyState() && m_EntityBehavior) m_EntityBehavior->StateNavigation(targetPos);
}

// --- the frame ---

void EntityStateMachine::Update() {
  const engine::Handle<EntityStateMachine> alive(this);
  if (!m_EntityBehavior) return;
  // Handlers run before the ring is drained, so a state that ends in its Update makes room for a
  // waiting request in the same frame. STAND comes last, so a queued request gets its chance
  // first.
  RunStates();
  if (!alive) return;
  Drain();
  if (!alive) return;
  FallBackToStand();
}

void EntityStateMachine::RunStates() {
  const engine::Handle<EntityStateMachine> alive(this);
  // A state started during the pass is still updated in this frame if its index is higher than the
  // current one; a lower one waits for the next frame.
  for (int s = StateUtil::FindNextSetBit(m_RunSet, 0); s < StateDefine::STATE_MAX;
       s = StateUtil::FindNextSetBit(m_RunSet, s + 1)) {
    std::shared_ptr<StateBase> handle = GetDesc(s).handle;
    if (!handle) continue;
    if (StateUtil::TestBit(s, m_PauseSet)) {
      StateUtil::ClearBit(s, m_PauseSet);
      continue;
    }
    handle->Update();
    if (!alive) return;
  }
}

// Works on the head until it has to wait, so one waiting entry holds back those behind it. The
// head stays in the ring while it is handled, so a request posted by its handler is queued behind
// it.
void EntityStateMachine::Drain() {
  const engine::Handle<EntityStateMachine> alive(this);
  while (m_qhead < m_qtail) {
    QueueEntry& head = m_MsgQueue[m_qhead % StateLimit::MAX_MESSAGE];
    // Copied because a handler may empty the ring, which clears the entry's own parameters while
    // they are still in use.
    const StateParams params(head.params.begin(), head.params.end());
    const unsigned emptied = m_QueueEmptied;
    const int result = DoSendMsg(head.msg, params);
    if (!alive) return;
    if (emptied != m_QueueEmptied) continue;  // a handler emptied the ring: there is no head to pass
    // With a limit of 1000, the head is kept through 1000 delayed tries and dropped at the next
    // one. Refused entries are dropped at once.
    if (result == StateRetCode::RT_DE && ++m_MsgTime <= MsgRetryMax()) return;
    head.params.fill({});
    ++m_qhead;
    m_MsgTime = 0;
  }
}

// Enters STAND only when no running state is in its deny, dely or swap set, so it ends nothing.
void EntityStateMachine::FallBackToStand() {
  const StateDesc& stand = GetDesc(StateDefine::STATE_STAND);
  if (StateUtil::Intersects(stand.deny, m_RunSet) || StateUtil::Intersects(stand.dely, m_RunSet) ||
      StateUtil::Intersects(stand.swap, m_RunSet))
    return;
  // Sets the bit and calls Init directly instead of going through Enter, so the last and next sets
  // are left as they are.
  StateUtil::SetBit(StateDefine::STATE_STAND, m_RunSet);
  if (std::shared_ptr<StateBase> handle = stand.handle)
    handle->Init(*this, StateDefine::STATE_STAND, kNoParams);
}

}  // namespace ormo::entity
