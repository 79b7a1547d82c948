// KeyEventCallback: what an entity's animation calls with each "key" event of its current animation, and
// the way states and skills bind one of their methods to it.
//
// A bound callback holds its object weakly: it keeps the object alive while it runs and is inert once the
// object is gone. Two callbacks bound to the same method of the same object compare equal, so an owner can
// unregister with a freshly made one. Main thread only.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "engine/base/callback.h"

namespace ormo::entity {

class EntityBehavior;

using KeyEventCallback = engine::Callback<void(EntityBehavior*, std::string)>;

template <class T>
class BoundKeyEvent final : public KeyEventCallback::Target {
 public:
  using Method = void (T::*)(EntityBehavior*, std::string);
  BoundKeyEvent(std::weak_ptr<T> object, const T* identity, Method method)
      : object_(std::move(object)), identity_(identity), method_(method) {}

  void Invoke(EntityBehavior* owner, std::string event) override {
    if (std::shared_ptr<T> object = object_.lock()) ((*object).*method_)(owner, std::move(event));
  }
  bool Alive() const override { return !object_.expired(); }
  engine::CallbackIdentity Identity() const override {
    engine::CallbackIdentity identity{identity_, {}};
    static_assert(sizeof(method_) <= sizeof(identity.what));
    std::memcpy(identity.what.data(), &method_, sizeof(method_));
    return identity;
  }

 private:
  std::weak_ptr<T> object_;
  const T* identity_;
  Method method_;
};

// `object`'s `method` as a key-event callback.
template <class T, class Base>
KeyEventCallback BindKeyEvent(const std::shared_ptr<T>& object,
                              void (Base::*method)(EntityBehavior*, std::string)) {
  using Method = typename BoundKeyEvent<Base>::Method;
  const std::shared_ptr<Base> base = object;
  return KeyEventCallback(
      std::make_shared<BoundKeyEvent<Base>>(base, base.get(), static_cast<Method>(method)));
}

}  // namespace ormo::entity
