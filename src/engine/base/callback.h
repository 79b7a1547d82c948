// Callback<R(Args...)>: one callable type for C++ and Lua, and Event<Args...>, a list of them.
//
// A callback can be empty. Two callbacks are equal when they call the same Lua function, or the same method
// of the same object; a plain C++ function object equals only its own copies. A callback keeps its target
// alive while it runs, so it may drop or replace itself from inside. It becomes inert, and calling it does
// nothing and answers R{}, once its Lua machine has been replaced or the object it is bound to destroyed.
//
// A failing target is logged by its own guard (a Lua function's by the script binding, with its traceback).
// Callers whose log lines name the failure in words of their own call Try instead, which hands it back.
//
// Calling happens on the main thread. Any thread may copy or drop a callback; a Lua target takes care to
// release its reference on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ormo::engine {

class Object;

// What makes two targets the same: an owner (object or machine) and the bits of what is called on it.
struct CallbackIdentity {
  const void* owner = nullptr;
  std::array<uintptr_t, 2> what{};

  bool operator==(const CallbackIdentity&) const = default;
};

// True while the object of that id lives. Defined with the objects, so that this header stays light.
bool IsObjectAlive(const Object* object, uint64_t id);
uint64_t ObjectIdBits(const Object* object);

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  class Target {
   public:
    virtual ~Target() = default;
    virtual R Invoke(Args... args) = 0;
    // Runs like Invoke, result dropped, and answers the failure's text instead of logging or throwing it.
    virtual std::optional<std::string> TryInvoke(Args... args) {
      try {
        Invoke(std::forward<Args>(args)...);
      } catch (const std::exception& error) {
        return std::string(error.what());
      } catch (...) {
        return std::string("unknown error");
      }
      return std::nullopt;
    }
    virtual bool Alive() const { return true; }
    virtual CallbackIdentity Identity() const { return {this, {}}; }
  };

  Callback() = default;
  Callback(std::nullptr_t) {}
  explicit Callback(std::shared_ptr<Target> target) : target_(std::move(target)) {}

  // Any function object or function pointer.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_r_v<R, F&, Args...>)
      Callback(F&& function)
      : target_(std::make_shared<FunctionTarget<std::decay_t<F>>>(std::forward<F>(function))) {}

  // A method of an engine object; inert once the object is destroyed.
  template <class T>
  static Callback Method(T* object, R (T::*method)(Args...)) {
    return Callback(std::make_shared<MethodTarget<T>>(object, method));
  }

  // A function that belongs to an engine object, such as a lambda that captures it; inert once the object is
  // destroyed.
  template <class F>
  static Callback Owned(const Object* owner, F&& function) {
    return Callback(std::make_shared<OwnedTarget<std::decay_t<F>>>(owner, std::forward<F>(function)));
  }

  // Not empty, and its target still there.
  explicit operator bool() const { return target_ && target_->Alive(); }

  R operator()(Args... args) const {
    // The copy keeps the target alive if the call drops or replaces this callback.
    std::shared_ptr<Target> target = target_;
    if (!target || !target->Alive()) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return target->Invoke(std::forward<Args>(args)...);
  }

  // Nothing when it ran, or is empty or inert; else its failure: a Lua error with its traceback, or the text
  // of a C++ exception. The result, if any, is dropped.
  std::optional<std::string> Try(Args... args) const {
    std::shared_ptr<Target> target = target_;
    if (!target || !target->Alive()) return std::nullopt;
    return target->TryInvoke(std::forward<Args>(args)...);
  }

  friend bool operator==(const Callback& a, const Callback& b) {
    if (a.target_ == b.target_) return true;
    if (!a.target_ || !b.target_) return false;
    return a.target_->Identity() == b.target_->Identity();
  }

  const std::shared_ptr<Target>& target() const { return target_; }

 private:
  template <class F>
  class FunctionTarget final : public Target {
   public:
    template <class G>
    explicit FunctionTarget(G&& function) : function_(std::forward<G>(function)) {}
    R Invoke(Args... args) override { return std::invoke(function_, std::forward<Args>(args)...); }

   private:
    F function_;
  };

  template <class T>
  class MethodTarget final : public Target {
   public:
    MethodTarget(T* object, R (T::*method)(Args...))
        : object_(object), id_(ObjectIdBits(object)), method_(method) {}
    R Invoke(Args... args) override { return (object_->*method_)(std::forward<Args>(args)...); }
    bool Alive() const override { return IsObjectAlive(object_, id_); }
    CallbackIdentity Identity() const override {
      CallbackIdentity identity{object_, {}};
      static_assert(sizeof(method_) <= sizeof(identity.what));
      std::memcpy(identity.what.data(), &method_, sizeof(method_));
      return identity;
    }

   private:
    T* object_;
    uint64_t id_;
    R (T::*method_)(Args...);
  };

  template <class F>
  class OwnedTarget final : public Target {
   public:
    template <class G>
    OwnedTarget(const Object* owner, G&& function)
        : owner_(owner), id_(ObjectIdBits(owner)), function_(std::forward<G>(function)) {}
    R Invoke(Args... args) override { return std::invoke(function_, std::forward<Args>(args)...); }
    bool Alive() const override { return IsObjectAlive(owner_, id_); }

   private:
    const Object* owner_;
    uint64_t id_;
    F function_;
  };

  std::shared_ptr<Target> target_;
};

// Several callbacks called in the order they were added. Adding or removing while it fires is safe: a
// callback removed during the call is not called afterwards, one added during the call waits for the next.
template <class... Args>
class Event {
 public:
  using Handler = Callback<void(Args...)>;

  void Add(Handler handler) {
    if (handler.target()) handlers_.push_back(std::move(handler));
  }
  // Removes the first handler equal to `handler`.
  void Remove(const Handler& handler) {
    for (auto& entry : handlers_)
      if (entry.target() && entry == handler) {
        entry = nullptr;
        dirty_ = true;
        break;
      }
    if (firing_ == 0) Compact();
  }
  void Clear() {
    for (auto& entry : handlers_) entry = nullptr;
    dirty_ = true;
    if (firing_ == 0) Compact();
  }
  bool empty() const {
    for (const auto& entry : handlers_)
      if (entry.target()) return false;
    return true;
  }
  size_t size() const {
    size_t count = 0;
    for (const auto& entry : handlers_) count += entry.target() != nullptr;
    return count;
  }

  void Invoke(Args... args) {
    ++firing_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!handlers_[i].target()) continue;
      Handler handler = handlers_[i];  // survives its own removal
      handler(args...);
    }
    if (--firing_ == 0 && dirty_) Compact();
  }

 private:
  void Compact() {
    std::erase_if(handlers_, [](const Handler& entry) { return !entry.target(); });
    dirty_ = false;
  }

  std::vector<Handler> handlers_;
  int firing_ = 0;
  bool dirty_ = false;
};

}  // namespace ormo::engine
