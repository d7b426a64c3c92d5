// A fixed-size lock-free queue from one producer thread to one consumer thread: neither
// side ever waits for the other.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

template <class T, std::size_t capacity> class SpscQueue {
  static_assert((capacity & (capacity - 1)) == 0, "capacity must be a power of two");

public:
  // Producer: false (and nothing queued) when the queue is full.
  bool push(const T &item) {
    const std::size_t tail = tailIndex.load(std::memory_order_relaxed);
    if (tail - headIndex.load(std::memory_order_acquire) == capacity)
      return false;
    slots[tail & (capacity - 1)] = item;
    tailIndex.store(tail + 1, std::memory_order_release);
    return true;
  }
  // Consumer: the oldest item, nullptr when empty; valid until pop().
  const T *front() const {
    const std::size_t head = headIndex.load(std::memory_order_relaxed);
    if (head == tailIndex.load(std::memory_order_acquire))
      return nullptr;
    return &slots[head & (capacity - 1)];
  }
  void pop() {
    headIndex.store(headIndex.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

private:
  std::array<T, capacity> slots{};
  alignas(64) std::atomic<std::size_t> headIndex{0};
  alignas(64) std::atomic<std::size_t> tailIndex{0};
};
