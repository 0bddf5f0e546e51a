#pragma once
// A thread-safe, unbounded pool of reusable objects.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/failure.h"
#include "host/pools/poolable.h"

template <class T>
class SimpleObjectPool {
 public:
  using Item = std::shared_ptr<T>;

  explicit SimpleObjectPool(std::function<Item()> objectGenerator)
      : _objectGenerator(std::move(objectGenerator)) {
    if (!_objectGenerator)
      throw base::Failure(base::FailureKind::Argument, "Value cannot be null: objectGenerator");
  }

  void WarmUp(int size) {
    for (int i = 0; i < size; ++i) Put(_objectGenerator());
  }
  /// A pooled object, or a new one when the pool is empty.
  Item Get() {
    {
      std::lock_guard lock(mutex_);
      if (!_objects.empty()) {
        Item item = std::move(_objects.back());
        _objects.pop_back();
        return item;
      }
    }
    return _objectGenerator();
  }
  /// Resets the item on the calling thread, then pools it.
  void Return(Item item) {
    item->ResetObject();
    Put(std::move(item));
  }

 private:
  void Put(Item item) {
    std::lock_guard lock(mutex_);
    _objects.push_back(std::move(item));
  }

  std::mutex mutex_;
  std::vector<Item> _objects;
  std::function<Item()> _objectGenerator;
};
