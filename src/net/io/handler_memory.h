// Reusable memory for one socket operation's callback at a time, so that a warm connection's reads, writes
// and wake-ups allocate nothing. A callback that does not fit, or that comes while the block is taken,
// gets ordinary memory. The allocator shares the block, which therefore outlives every callback in it.
#pragma once

#include <asio/bind_allocator.hpp>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

namespace ormo::net {

class HandlerMemory {
 public:
  void* allocate(size_t size) {
    bool expected = false;
    if (size <= sizeof _storage && _inUse.compare_exchange_strong(expected, true)) return _storage;
    return ::operator new(size);
  }
  void deallocate(void* pointer) {
    if (pointer == _storage) {
      _inUse = false;
    } else {
      ::operator delete(pointer);
    }
  }

 private:
  alignas(std::max_align_t) unsigned char _storage[512];
  std::atomic<bool> _inUse = false;
};

template <class T>
class HandlerAllocator {
 public:
  using value_type = T;

  explicit HandlerAllocator(std::shared_ptr<HandlerMemory> memory) : _memory(std::move(memory)) {}
  template <class U>
  HandlerAllocator(const HandlerAllocator<U>& other) : _memory(other._memory) {}  // NOLINT: rebinding

  T* allocate(size_t count) { return static_cast<T*>(_memory->allocate(sizeof(T) * count)); }
  void deallocate(T* pointer, size_t) { _memory->deallocate(pointer); }

  template <class U>
  bool operator==(const HandlerAllocator<U>& other) const {
    return _memory == other._memory;
  }

 private:
  template <class U>
  friend class HandlerAllocator;
  std::shared_ptr<HandlerMemory> _memory;
};

// A callback bound to a block of handler memory.
template <class Handler>
auto InMemory(const std::shared_ptr<HandlerMemory>& memory, Handler handler) {
  return asio::bind_allocator(HandlerAllocator<char>(memory), std::move(handler));
}

}  // namespace ormo::net
