/*
 * Hands out one shared scratch array, sized on demand; a reused array keeps its old bytes.
 */
#include "host/pool/buffer_rent_manager.h"

BufferRentManager& BufferRentManager::Instance() {
  static BufferRentManager instance;
  return instance;
}

base::Bytes& BufferRentManager::Rent() {
  if (_buffer.size() != static_cast<size_t>(MAX_SIZE)) _buffer.assign(static_cast<size_t>(MAX_SIZE), 0);
  return _buffer;
}
