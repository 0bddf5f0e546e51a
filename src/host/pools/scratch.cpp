/*
 * Hands out shared scratch containers that are kept and reused between requests.
 */
#include "host/pools/scratch.h"

#include "base/failure.h"

std::vector<reflect::Value>& ObjectArrayPool::GetObjectArray(int32_t size) {
  if (size < 0) throw base::Failure(base::FailureKind::Argument, "array length must not be negative");
  auto& array = _dict[size];
  if (array.size() != static_cast<size_t>(size)) array.resize(static_cast<size_t>(size));
  // Clears what the last user left, so old values are neither seen nor kept alive.
  for (auto& slot : array) slot = reflect::Value();
  return array;
}

std::vector<uint8_t>& BufferRentManager::Rent() {
  if (!_buffer) _buffer = std::make_unique<std::vector<uint8_t>>(MAX_SIZE);
  return *_buffer;
}
