#pragma once
// One shared scratch byte array, for decoding that must not allocate per call.
#include <cstdint>
#include <vector>

#include "base/bytes.h"

/// Main thread only. The array is the same for every Rent() until DisposeBuffer(): a caller uses it
/// for the length of one operation and never keeps it.
class BufferRentManager {
 public:
  static constexpr int32_t MAX_SIZE = 4 * 1024 * 1024;

  static BufferRentManager& Instance();
  /// The one array of MAX_SIZE bytes, allocated on first use.
  base::Bytes& Rent();
  void DisposeBuffer() { _buffer = base::Bytes(); }

 private:
  base::Bytes _buffer;
};
