// The members of a system that visits them each frame (the animators, the agents, the renderers), in the
// order they joined. Each member keeps its place in a field of its own (`Place`, -1 while it is out), so
// joining and leaving take the same few steps however many members there are: a member that leaves leaves
// a hole, and no other member moves until the system closes the holes with `Compact` between its passes.
// Clearing thousands of members at once is then linear, and a pass that walks by index sees every member
// that was in when it began, in order, with a hole where one left and the newcomers past its end.
// Main thread only, like the components that join it.
#pragma once

#include <cstddef>
#include <vector>

namespace ormo::engine {

template <class T, int T::*Place>
class MemberList {
 public:
  void Join(T& member) {
    member.*Place = static_cast<int>(entries_.size());
    entries_.push_back(&member);
  }

  void Leave(T& member) {
    int& place = member.*Place;
    if (place >= 0 && place < static_cast<int>(entries_.size()) && entries_[size_t(place)] == &member) {
      entries_[size_t(place)] = nullptr;
      ++holes_;
    }
    place = -1;
  }

  // Closes the holes, keeping the order; call it only where no pass walks the list.
  void Compact() {
    if (holes_ == 0) return;
    size_t kept = 0;
    for (T* member : entries_)
      if (member) {
        member->*Place = static_cast<int>(kept);
        entries_[kept++] = member;
      }
    entries_.resize(kept);
    holes_ = 0;
  }

  // The members and the holes, in joining order.
  const std::vector<T*>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  T* operator[](size_t i) const { return entries_[i]; }

 private:
  std::vector<T*> entries_;
  size_t holes_ = 0;
};

}  // namespace ormo::engine
