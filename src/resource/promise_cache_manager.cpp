/*
 * Gives promises back to their pools when the caller no longer has their static type. make_pool
 * files a return function under the promise's exact type, TryReturnPromise looks it up there, and
 * promises without a value go straight to untyped_.
 */
#include "resource/promise_cache_manager.h"

#include <cxxabi.h>

#include <cstdlib>

PromiseCacheManager& PromiseCacheManager::Instance() {
  static PromiseCacheManager* instance = new PromiseCacheManager();  // lives for the process
  return *instance;
}

void PromiseCacheManager::TryReturnPromise(const AnyAssetPromise& promise) {
  if (!promise) throw base::Failure(base::FailureKind::NullReference, "Value cannot be null: promise");
  std::function<void(const std::shared_ptr<IPoolable>&)> give_back;
  {
    std::lock_guard lock(mutex_);
    const auto found = returners_.find(std::type_index(*promise.type()));
    if (found != returners_.end()) give_back = found->second;
  }
  if (!give_back) unsupported(*promise.type());
  // Called after the lock is released, on a copy of the function, so mutex_ is not held while the
  // pool works.
  give_back(promise.poolable());
}

void PromiseCacheManager::Return(const std::shared_ptr<Promise<>>& promise) {
  if (!promise) throw base::Failure(base::FailureKind::NullReference, "Value cannot be null: promise");
  untyped_.Return(promise);
}

void PromiseCacheManager::unsupported(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  const std::string name = status == 0 && readable ? readable : type.name();
  // __cxa_demangle allocates its result with malloc; name already has its own copy, and freeing
  // null is harmless.
  std::free(readable);
  throw base::Failure("UnSupport type: " + name);
}
