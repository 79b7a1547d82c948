// The vocabulary of the entity state machine: state numbers, message words, limits and result codes, and
// the bit operations over state sets.
//
// A state set is one 32-bit word per 32 states; state n is bit (n mod 32) of word (n / 32). A message word
// holds the message id in bits 0-7 and the state number in bits 8-23. Plain constants, usable anywhere.
#pragma once

#include <array>
#include <cstdint>

namespace ormo::entity {

struct StateDefine {
  static constexpr int STATE_STAND = 0;
  static constexpr int STATE_DEAD = 1;
  static constexpr int STATE_SKILLING = 2;
  static constexpr int STATE_HIT = 3;
  static constexpr int STATE_MOVE_GROUND = 4;
  static constexpr int STATE_NAVIGATION = 5;
  static constexpr int STATE_DAZED = 6;
  static constexpr int STATE_LINK = 7;
  static constexpr int STATE_FREEZE = 8;
  static constexpr int STATE_FEAR = 9;
  static constexpr int STATE_PULL = 10;
  static constexpr int STATE_ROOT = 11;
  static constexpr int STATE_COLLECT = 12;
  static constexpr int STATE_CUSTOM = 13;
  static constexpr int STATE_MAX = 14;

  static constexpr int MAX_BITSET = 1;                    // words per state set
  static constexpr int MAX_BITSET_LEN = MAX_BITSET * 32;  // bits per state set

  static constexpr bool InRange(int state) { return state >= 0 && state < STATE_MAX; }
};

struct StateMsg {
  static constexpr int SYS_SET_STATE = 0;
  static constexpr int SYS_DEL_STATE = 1;
  static constexpr int MSG_INITIAL = 3;
  static constexpr int MSG_DESTROY = 4;
  static constexpr int MSG_GO_TOP = 5;
  static constexpr int MSG_UPDATE = 6;
  static constexpr int MSG_SETDATA = 7;
  static constexpr int MSG_RESET = 8;
  static constexpr int MSG_GETDATA = 9;
  static constexpr int MSG_USER = 10;
};

struct StateLimit {
  static constexpr int MAX_PARAM = 4;          // parameter slots per state
  static constexpr int MAX_MESSAGE = 8;        // entries of the delay ring
  static constexpr int MESSAGE_PARAM_NUM = 7;  // words of a ring entry: the message and six parameters
  static constexpr int MESSAGE_ARGUMENTS = MESSAGE_PARAM_NUM - 1;
};

struct StateRetCode {
  static constexpr int RT_OK = 1;
  static constexpr int RT_NO = 0;
  static constexpr int RT_ER = -1;  // refused
  static constexpr int RT_DE = -2;  // delayed
};

using StateSet = std::array<int32_t, StateDefine::MAX_BITSET>;

struct StateUtil {
  static constexpr int MK_MSG(int id, int state) { return id + state * 256; }
  static constexpr int MsgId(int msg) { return msg & 255; }
  static constexpr int MsgState(int msg) { return (msg >> 8) & 65535; }

  static constexpr void SetBit(int n, StateSet& set) { set[n / 32] |= int32_t(uint32_t(1) << (n % 32)); }
  static constexpr void ClearBit(int n, StateSet& set) { set[n / 32] &= ~int32_t(uint32_t(1) << (n % 32)); }
  static constexpr bool TestBit(int n, const StateSet& set) {
    return (uint32_t(set[n / 32]) >> (n % 32)) & 1u;
  }
  // The lowest set bit at or after `from`, or MAX_BITSET_LEN.
  static constexpr int FindNextSetBit(const StateSet& set, int from) {
    for (int n = from < 0 ? 0 : from; n < StateDefine::MAX_BITSET_LEN; ++n)
      if (TestBit(n, set)) return n;
    return StateDefine::MAX_BITSET_LEN;
  }
  static constexpr bool Intersects(const StateSet& a, const StateSet& b) {
    for (int w = 0; w < StateDefine::MAX_BITSET; ++w)
      if ((a[w] & b[w]) != 0) return true;
    return false;
  }
  static constexpr bool Empty(const StateSet& set) {
    for (int32_t word : set)
      if (word != 0) return false;
    return true;
  }
};

}  // namespace ormo::entity
