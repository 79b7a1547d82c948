// Pools of small records, so that per-frame paths allocate nothing once warm. Not thread-safe: each pool
// belongs to one thread (the main thread, unless its owner says otherwise).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/log.h"

namespace ormo::core {

// A bounded stack of idle records. A record taken from the pool is reset then (not when it is returned);
// a new one gets its one-time set-up. Returning a record while the pool already holds
// `initialBufferSize` of them frees it.
template <class T>
class ObjectPool {
 public:
  using Action = std::function<void(T&)>;

  explicit ObjectPool(int initialBufferSize, Action ResetAction = {}, Action OnetimeInitAction = {})
      : resetAction_(std::move(ResetAction)),
        onetimeInitAction_(std::move(OnetimeInitAction)),
        initialBufferSize_(std::max(initialBufferSize, 0)) {
    objectStack_.reserve(static_cast<std::size_t>(initialBufferSize_));
  }

  std::unique_ptr<T> New() {
    if (objectStack_.empty()) {
      auto object = std::make_unique<T>();
      if (onetimeInitAction_) onetimeInitAction_(*object);
      return object;
    }
    std::unique_ptr<T> object = std::move(objectStack_.back());
    objectStack_.pop_back();
    if (resetAction_) resetAction_(*object);
    return object;
  }

  void Delete(std::unique_ptr<T> object) {
    if (object && static_cast<int>(objectStack_.size()) < initialBufferSize_) {
      objectStack_.push_back(std::move(object));
    }
  }

  // Frees every idle record and gives up the stack's reserved room.
  void ClearPool() { std::vector<std::unique_ptr<T>>().swap(objectStack_); }

  int Count() const { return static_cast<int>(objectStack_.size()); }

 private:
  std::vector<std::unique_ptr<T>> objectStack_;
  Action resetAction_;
  Action onetimeInitAction_;
  int initialBufferSize_;
};

// An unbounded pool that owns every record it ever made and counts them. Records are lent out as plain
// pointers and stay valid for the life of the pool.
template <class T>
class Kd_ObjectPool {
 public:
  using Action = std::function<void(T&)>;

  explicit Kd_ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
      : actionOnGet_(std::move(actionOnGet)), actionOnRelease_(std::move(actionOnRelease)) {}

  T* Get() {
    T* element;
    if (stack_.empty()) {
      made_.push_back(std::make_unique<T>());
      element = made_.back().get();
    } else {
      element = stack_.back();
      stack_.pop_back();
    }
    if (actionOnGet_) actionOnGet_(*element);
    return element;
  }

  // Only a repeat of the latest release is caught; it is reported and ignored.
  void Release(T* element) {
    if (!stack_.empty() && stack_.back() == element) {
      engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
      return;
    }
    if (actionOnRelease_) actionOnRelease_(*element);
    stack_.push_back(element);
  }

  int countAll() const { return static_cast<int>(made_.size()); }
  int countActive() const { return countAll() - countInactive(); }
  int countInactive() const { return static_cast<int>(stack_.size()); }

 private:
  std::vector<T*> stack_;
  std::vector<std::unique_ptr<T>> made_;
  Action actionOnGet_;
  Action actionOnRelease_;
};

}  // namespace ormo::core
