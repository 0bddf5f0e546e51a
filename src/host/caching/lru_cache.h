#pragma once
// A bounded map that lets go of its least recently used entry when a new key arrives at a full
// cache, telling its owner about each entry it lets go, with an optional time-to-live purge on a
// background timer. Safe from several threads.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include "engine/time/clock.h"

namespace Caching {

namespace detail {
template <class T>
bool is_null(const T& v) {
  if constexpr (std::is_pointer_v<T>) {
    return v == nullptr;
  } else if constexpr (requires {
                         static_cast<bool>(v);
                         !v.has_value();
                       }) {
    return !v.has_value();
  } else if constexpr (requires { v.get(); }) {
    return v.get() == nullptr;
  } else {
    return false;
  }
}
}  // namespace detail

template <class TKey, class TValue>
class LRUCache {
 public:
  using RemoveAction = std::function<void(const TKey&, const TValue&)>;

  /// A duration above zero starts the purge: first after it, then every 5 seconds, until the cache
  /// is discarded.
  LRUCache(int32_t capacity, RemoveAction removeAction = {}, int hours = 0, int minutes = 0, int seconds = 0,
           bool refreshEntries = true)
      : _capacity(capacity < 1 ? 1 : capacity),
        _ttl(std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds)),
        _refreshEntries(refreshEntries),
        _removeAction(std::move(removeAction)) {
    _entries.reserve(static_cast<size_t>(_capacity));
    if (_ttl > std::chrono::seconds(0)) _timer = std::make_unique<PurgeTimer>(*this);
  }
  ~LRUCache() { _timer.reset(); }
  LRUCache(const LRUCache&) = delete;
  LRUCache& operator=(const LRUCache&) = delete;

  int32_t Count() const {
    std::lock_guard lock(_lock);
    return static_cast<int32_t>(_entries.size());
  }
  int32_t Capacity() const { return _capacity; }
  bool IsFull() const {
    std::lock_guard lock(_lock);
    return _count == _capacity;
  }

  bool TryGetValue(const TKey& key, TValue& value) {
    std::lock_guard lock(_lock);
    auto it = _entries.find(key);
    if (it == _entries.end()) {
      value = TValue{};
      return false;
    }
    CacheNode* node = it->second.get();
    if (_refreshEntries) MoveToHead(node);
    std::lock_guard node_lock(node->lock);
    value = node->Value;
    return true;
  }

  /// Replacing the value of a present key tells nobody and keeps its age.
  bool TryAdd(const TKey& key, const TValue& value) {
    std::lock_guard lock(_lock);
    auto it = _entries.find(key);
    if (it != _entries.end()) {
      CacheNode* node = it->second.get();
      {
        std::lock_guard node_lock(node->lock);
        node->Value = value;
      }
      MoveToHead(node);
      return true;
    }
    std::unique_ptr<CacheNode> node;
    if (_count == _capacity) {
      // The evicted node takes the new entry.
      CacheNode* tail = _tail;
      Notify(*tail);
      auto found = _entries.find(tail->Key);
      node = std::move(found->second);
      _entries.erase(found);
      node->Key = key;
      node->Value = value;
      node->LastAccessed = Now();
    } else {
      node = std::make_unique<CacheNode>();
      node->Key = key;
      node->Value = value;
      node->LastAccessed = Now();
      ++_count;
    }
    CacheNode* raw = node.get();
    _entries.emplace(key, std::move(node));
    MoveToHead(raw);
    if (!_tail) _tail = _head;
    return true;
  }
  void Add(const TKey& key, const TValue& value) { TryAdd(key, value); }

  bool Clear() {
    std::lock_guard lock(_lock);
    for (const auto& [key, node] : _entries) Notify(*node);
    _entries.clear();
    _head = _tail = nullptr;
    _count = 0;
    return true;
  }

  /// The purge timer's run: drops expired nodes from the least recently used end, stopping at the
  /// first that has not expired.
  void Purge() {
    std::lock_guard lock(_lock);
    if (_ttl <= std::chrono::seconds(0) || _count == 0) return;
    const auto now = Now();
    while (_tail && now - _tail->LastAccessed > _ttl) {
      CacheNode* node = _tail;
      Notify(*node);  // first, so that a failing callback leaves the node whole
      Unlink(node);
      _entries.erase(node->Key);
      --_count;
    }
  }

 private:
  struct CacheNode {
    CacheNode* Next = nullptr;
    CacheNode* Prev = nullptr;
    TKey Key{};
    TValue Value{};
    engine::UtcClock::TimePoint LastAccessed{};
    std::mutex lock;
  };

  class PurgeTimer {
   public:
    explicit PurgeTimer(LRUCache& cache)
        : thread_([this, &cache] {
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(cache._ttl);
            std::unique_lock lock(mutex_);
            while (!cv_.wait_for(lock, wait, [this] { return stop_; })) {
              lock.unlock();
              cache.Purge();
              lock.lock();
              wait = std::chrono::milliseconds(5000);
            }
          }) {}
    ~PurgeTimer() {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      cv_.notify_all();
      thread_.join();
    }

   private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread thread_;
  };

  static engine::UtcClock::TimePoint Now() { return engine::Current<engine::UtcClock>::get().now(); }

  void Notify(CacheNode& node) {
    if (!_removeAction) return;
    TValue value;
    {
      std::lock_guard node_lock(node.lock);
      value = node.Value;
    }
    if (!detail::is_null(node.Key) && !detail::is_null(value)) _removeAction(node.Key, value);
  }

  void Unlink(CacheNode* node) {
    if (node->Prev) node->Prev->Next = node->Next;
    if (node->Next) node->Next->Prev = node->Prev;
    if (_head == node) _head = node->Next;
    if (_tail == node) _tail = node->Prev;
    node->Next = node->Prev = nullptr;
  }

  void MoveToHead(CacheNode* node) {
    if (node == _head) return;
    if (node->Prev || node->Next || _tail == node) Unlink(node);
    node->Next = _head;
    if (_head) _head->Prev = node;
    _head = node;
    if (!_tail) _tail = node;
  }

  std::unordered_map<TKey, std::unique_ptr<CacheNode>> _entries;
  int32_t _capacity;
  CacheNode* _head = nullptr;
  CacheNode* _tail = nullptr;
  std::chrono::seconds _ttl;
  int32_t _count = 0;
  bool _refreshEntries;
  RemoveAction _removeAction;
  mutable std::recursive_mutex _lock;
  std::unique_ptr<PurgeTimer> _timer;  // last, so it stops before the rest goes
};

}  // namespace Caching
