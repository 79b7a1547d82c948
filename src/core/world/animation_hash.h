// The animator's hash of each state and parameter name, computed once per name and kept in one class-wide
// table that the scripts' animation calls and the entity code share. The table goes with the other
// class-wide state at a reset. Main thread only.
#pragma once

#include <string>

namespace ormo::core {

class AnimationHash {
 public:
  static int Of(const std::string& name);
};

}  // namespace ormo::core
