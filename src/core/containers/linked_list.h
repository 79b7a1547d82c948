// A doubly linked list that recycles its nodes, so that adding and removing per-frame handlers allocates
// nothing once warm. Not thread-safe.
//
// The list owns every node it has linked, linked or spare. A removed node stays valid memory (its
// neighbours read as none), but the list hands it out again on the next add: callers must not keep
// using it. Walking by nodes (node = node->Next()) survives removals ahead of the walker; the range
// iterators do not, and must not be used while the list changes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

#include "engine/base/error.h"

namespace ormo::core {

template <class T>
class GameFrameworkLinkedList;

template <class T>
class LinkedListNode {
 public:
  explicit LinkedListNode(T value = T()) : value_(std::move(value)) {}

  T& Value() { return value_; }
  const T& Value() const { return value_; }
  LinkedListNode* Next() const { return next_; }
  LinkedListNode* Previous() const { return previous_; }
  const GameFrameworkLinkedList<T>* List() const { return list_; }

 private:
  friend class GameFrameworkLinkedList<T>;
  T value_;
  LinkedListNode* previous_ = nullptr;
  LinkedListNode* next_ = nullptr;
  LinkedListNode* spare_next_ = nullptr;
  const GameFrameworkLinkedList<T>* list_ = nullptr;
};

template <class T>
class GameFrameworkLinkedList {
 public:
  using Node = LinkedListNode<T>;

  GameFrameworkLinkedList() = default;
  GameFrameworkLinkedList(const GameFrameworkLinkedList&) = delete;
  GameFrameworkLinkedList& operator=(const GameFrameworkLinkedList&) = delete;
  ~GameFrameworkLinkedList() {
    for (Node* node = first_; node;) delete std::exchange(node, node->next_);
    ClearCachedNodes();
  }

  int Count() const { return count_; }
  int CachedNodeCount() const { return cachedCount_; }
  Node* First() const { return first_; }
  Node* Last() const { return last_; }
  bool IsReadOnly() const { return false; }
  bool IsSynchronized() const { return false; }

  Node* AddFirst(T value) { return LinkBefore(first_, Acquire(std::move(value))); }
  Node* AddLast(T value) { return LinkBefore(nullptr, Acquire(std::move(value))); }
  Node* AddBefore(Node* node, T value) {
    CheckMember(node);
    return LinkBefore(node, Acquire(std::move(value)));
  }
  Node* AddAfter(Node* node, T value) {
    CheckMember(node);
    return LinkBefore(node->next_, Acquire(std::move(value)));
  }
  void Add(T value) { AddLast(std::move(value)); }

  // Links a node that the caller made; the list owns it from now on.
  Node* AddFirst(std::unique_ptr<Node> node) { return LinkBefore(first_, Adopt(std::move(node))); }
  Node* AddLast(std::unique_ptr<Node> node) { return LinkBefore(nullptr, Adopt(std::move(node))); }
  Node* AddBefore(Node* node, std::unique_ptr<Node> newNode) {
    CheckMember(node);
    return LinkBefore(node, Adopt(std::move(newNode)));
  }
  Node* AddAfter(Node* node, std::unique_ptr<Node> newNode) {
    CheckMember(node);
    return LinkBefore(node->next_, Adopt(std::move(newNode)));
  }

  bool Contains(const T& value) const { return Find(value) != nullptr; }
  Node* Find(const T& value) const {
    for (Node* node = first_; node; node = node->next_) {
      if (node->value_ == value) return node;
    }
    return nullptr;
  }
  Node* FindLast(const T& value) const {
    for (Node* node = last_; node; node = node->previous_) {
      if (node->value_ == value) return node;
    }
    return nullptr;
  }

  void CopyTo(std::span<T> array, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) + count_ > array.size()) {
      throw Error("CopyTo needs room for {} values from index {} in an array of {}", count_, index,
                  array.size());
    }
    for (Node* node = first_; node; node = node->next_) array[index++] = node->value_;
  }

  bool Remove(const T& value) {
    Node* node = Find(value);
    if (!node) return false;
    Remove(node);
    return true;
  }
  void Remove(Node* node) {
    CheckMember(node);
    Unlink(node);
    Release(node);
  }
  void RemoveFirst() {
    if (!first_) throw Error("First is invalid.");
    Remove(first_);
  }
  void RemoveLast() {
    if (!last_) throw Error("Last is invalid.");
    Remove(last_);
  }

  // Every node goes to the spare cache, front to back.
  void Clear() {
    while (first_) Remove(first_);
  }
  void ClearCachedNodes() {
    while (cachedHead_) delete std::exchange(cachedHead_, cachedHead_->spare_next_);
    cachedTail_ = nullptr;
    cachedCount_ = 0;
  }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    Iterator() = default;
    explicit Iterator(Node* node) : node_(node) {}
    T& operator*() const { return node_->Value(); }
    T* operator->() const { return &node_->Value(); }
    Iterator& operator++() {
      node_ = node_->Next();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    Node* node_ = nullptr;
  };
  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return Iterator(); }

 private:
  // The spare nodes form a queue through spare_next_, oldest first, so that recycling never allocates.
  Node* Acquire(T value) {
    if (!cachedHead_) return new Node(std::move(value));
    Node* node = std::exchange(cachedHead_, cachedHead_->spare_next_);
    if (!cachedHead_) cachedTail_ = nullptr;
    --cachedCount_;
    node->spare_next_ = nullptr;
    node->value_ = std::move(value);
    return node;
  }

  void Release(Node* node) {
    node->value_ = T();
    (cachedTail_ ? cachedTail_->spare_next_ : cachedHead_) = node;
    cachedTail_ = node;
    ++cachedCount_;
  }

  Node* Adopt(std::unique_ptr<Node> node) {
    if (!node) throw Error("The node to link is none.");
    return node.release();
  }

  void CheckMember(const Node* node) const {
    if (!node || node->list_ != this) throw Error("The node does not belong to this list.");
  }

  Node* LinkBefore(Node* at, Node* node) {
    node->list_ = this;
    node->next_ = at;
    node->previous_ = at ? at->previous_ : last_;
    (node->previous_ ? node->previous_->next_ : first_) = node;
    (at ? at->previous_ : last_) = node;
    ++count_;
    return node;
  }

  void Unlink(Node* node) {
    (node->previous_ ? node->previous_->next_ : first_) = node->next_;
    (node->next_ ? node->next_->previous_ : last_) = node->previous_;
    node->previous_ = node->next_ = nullptr;
    node->list_ = nullptr;
    --count_;
  }

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  int count_ = 0;
  Node* cachedHead_ = nullptr;
  Node* cachedTail_ = nullptr;
  int cachedCount_ = 0;
};

}  // namespace ormo::core
