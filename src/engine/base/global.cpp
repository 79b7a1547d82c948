#include "engine/base/global.h"

#include <mutex>

namespace ormo {
namespace {

std::recursive_mutex creation;  // recursive: one value's constructor may use another Global
GlobalBase* newest = nullptr;

}  // namespace

void* GlobalBase::Create() {
  const std::lock_guard lock(creation);
  if (!value_) {
    value_ = make_(initial_);
    older_ = std::exchange(newest, this);
  }
  return value_;
}

void ResetGlobals() {
  // A destructor may bring another Global back to life; it then stands first in line again.
  for (;;) {
    std::unique_lock lock(creation);
    GlobalBase* global = newest;
    if (!global) return;
    newest = global->older_;
    lock.unlock();  // the destructor may join a thread that is making a Global
    global->drop_(global->value_);
    global->value_ = nullptr;
  }
}

}  // namespace ormo
