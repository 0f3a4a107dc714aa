#pragma once
// A lock-free queue with many producers and one consumer, after Dmitry
// Vyukov's linked list with a stub node.
//
// - Push may be called from any number of threads at once. It never blocks
//   and takes no lock: one atomic exchange on the tail, then one release store
//   linking the node behind its predecessor. The items of one producer come
//   out in the order that producer pushed them; the items of different
//   producers interleave in the order of their exchanges.
// - TryPop, Empty and the destructor belong to one consumer thread at a time.
//   Handing the consumer role to another thread needs the caller's own
//   synchronisation (a join, a mutex, ...).
// - A push that has exchanged the tail but not yet linked its node hides
//   itself and every item pushed after it: TryPop then reports empty although
//   Push has begun, or even returned on another thread. The items come out on
//   a later pop, once the link is stored, so a consumer that polls loses
//   nothing.
// - Popped items are moved out and their nodes freed by the consumer. The
//   destructor frees the items left; no push may still be running then.

#include <atomic>
#include <cstddef>
#include <optional>
#include <utility>

namespace platform {

template <typename T>
class MpscQueue {
 public:
  MpscQueue() : head_(new Node), tail_(head_) {}

  ~MpscQueue() {
    Node* node = head_;
    while (node != nullptr) {
      Node* next = node->next.load(std::memory_order_acquire);
      delete node;
      node = next;
    }
  }

  MpscQueue(const MpscQueue&) = delete;
  MpscQueue& operator=(const MpscQueue&) = delete;

  void Push(T value) {
    Node* node = new Node(std::move(value));
    // acq_rel: the release half publishes the node's construction to the next
    // producer, which writes its link; the acquire half gives us the same
    // guarantee for the predecessor we are about to link from.
    Node* predecessor = tail_.exchange(node, std::memory_order_acq_rel);
    predecessor->next.store(node, std::memory_order_release);
  }

  // Moves the oldest linked item into `out`; false when there is none.
  bool TryPop(T& out) {
    std::optional<T> value = TryPop();
    if (!value) return false;
    out = std::move(*value);
    return true;
  }

  std::optional<T> TryPop() {
    Node* first = head_->next.load(std::memory_order_acquire);
    if (first == nullptr) return std::nullopt;
    std::optional<T> value = std::move(first->value);
    // The popped node becomes the new stub; its moved-from value goes now
    // rather than whenever the next pop frees the node.
    first->value.reset();
    delete head_;
    head_ = first;
    return value;
  }

  // True when TryPop would find nothing right now (see the note on half-done
  // pushes above).
  bool Empty() const { return head_->next.load(std::memory_order_acquire) == nullptr; }

 private:
  struct Node {
    Node() = default;
    explicit Node(T v) : value(std::move(v)) {}
    std::atomic<Node*> next{nullptr};
    std::optional<T> value;  // empty in the stub
  };

  // Producers hammer the tail; keep it off the consumer's cache line.
  static constexpr std::size_t kCacheLine = 64;

  alignas(kCacheLine) Node* head_;  // the stub: the last node consumed
  alignas(kCacheLine) std::atomic<Node*> tail_;
};

}  // namespace platform
