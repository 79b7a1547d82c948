// The rule table: whether a state may start while another runs. Row: the state being entered; column: a
// state that is running. Each entering state's row is compiled once per machine into three bit sets.
#pragma once

#include <array>

#include "entity/state/state_define.h"

namespace ormo::entity {

struct StateRule {
  static constexpr int REFUSE = 0;  // the entry is refused while that state runs
  static constexpr int SWAP = 1;    // the entry ends that state
  static constexpr int BOTH = 2;    // both run together
  static constexpr int DELAY = 3;   // the entry waits until that state has ended

  static constexpr int R = REFUSE, S = SWAP, B = BOTH, D = DELAY;

  // clang-format off
  static constexpr std::array<std::array<int, StateDefine::STATE_MAX>, StateDefine::STATE_MAX> RULE_TABLE = {{
    //  running:  STAND DEAD SKILL HIT  MOVE NAVI DAZED LINK FREEZE FEAR PULL ROOT COLLECT CUSTOM
    /* STAND   */ {S,   R,   S,    R,   S,   R,   R,    S,   R,     R,   R,   R,   S,      S},
    /* DEAD    */ {S,   R,   S,    S,   S,   S,   S,    S,   S,     S,   D,   S,   S,      R},
    /* SKILL   */ {S,   R,   S,    R,   S,   S,   R,    S,   R,     B,   R,   B,   S,      R},
    /* HIT     */ {S,   R,   S,    S,   S,   S,   B,    S,   R,     B,   R,   B,   S,      R},
    /* MOVE    */ {S,   R,   S,    R,   S,   S,   R,    S,   R,     R,   R,   R,   S,      R},
    /* NAVI    */ {S,   R,   S,    R,   S,   S,   R,    S,   R,     R,   R,   R,   S,      R},
    /* DAZED   */ {S,   R,   D,    B,   S,   S,   S,    S,   B,     B,   B,   B,   S,      R},
    /* LINK    */ {S,   R,   R,    R,   S,   S,   R,    S,   R,     R,   R,   R,   S,      R},
    /* FREEZE  */ {S,   R,   D,    S,   S,   S,   B,    S,   S,     B,   D,   B,   S,      R},
    /* FEAR    */ {S,   R,   D,    S,   S,   S,   B,    S,   B,     S,   B,   B,   S,      R},
    /* PULL    */ {S,   R,   B,    S,   S,   S,   B,    S,   B,     B,   S,   B,   S,      R},
    /* ROOT    */ {S,   R,   B,    B,   S,   S,   B,    S,   B,     B,   D,   S,   S,      R},
    /* COLLECT */ {S,   R,   R,    S,   S,   R,   R,    S,   R,     R,   R,   R,   R,      R},
    /* CUSTOM  */ {S,   R,   R,    R,   R,   R,   R,    R,   R,     R,   R,   R,   R,      S},
  }};
  // clang-format on
};

}  // namespace ormo::entity
