// An unbounded pool of idle objects. New hands an object to the caller, Delete takes it back; the pool
// holds only the idle ones, and a caller gives each object back once. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ormo::net {

template <class T>
class ObjectPool {
 public:
  using Action = std::function<void(T&)>;

  explicit ObjectPool(int /*initialBufferSize*/ = 1, Action resetAction = nullptr,
                      Action onetimeInitAction = nullptr)
      : resetAction(std::move(resetAction)), onetimeInitAction(std::move(onetimeInitAction)) {}

  std::shared_ptr<T> New() {
    if (!objectStack.empty()) {
      std::shared_ptr<T> object = std::move(objectStack.back());
      objectStack.pop_back();
      if (resetAction) resetAction(*object);
      return object;
    }
    auto object = std::make_shared<T>();
    if (onetimeInitAction) onetimeInitAction(*object);
    return object;
  }

  void Delete(std::shared_ptr<T> object) {
    if (object) objectStack.push_back(std::move(object));
  }

  void ClearPool() { objectStack.clear(); }
  size_t idleCount() const { return objectStack.size(); }

 private:
  std::vector<std::shared_ptr<T>> objectStack;
  Action resetAction;
  Action onetimeInitAction;
};

}  // namespace ormo::net
