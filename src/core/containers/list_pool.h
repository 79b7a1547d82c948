// Class-wide pool of lists for code that needs a scratch list for a moment. Main thread only. A list comes
// back empty; the pool keeps every list it made until the globals are reset.
#pragma once

#include <vector>

#include "core/containers/object_pool.h"
#include "engine/base/global.h"

namespace ormo::core {

template <class T>
class ListPool {
 public:
  static std::vector<T>* Get() { return pool_->Get(); }
  static void Release(std::vector<T>* toRelease) { pool_->Release(toRelease); }

 private:
  struct Pool : Kd_ObjectPool<std::vector<T>> {
    Pool() : Kd_ObjectPool<std::vector<T>>({}, [](std::vector<T>& list) { list.clear(); }) {}
  };
  static inline Global<Pool> pool_;
};

}  // namespace ormo::core
