#pragma once
// One parsed incoming call, handed from the network thread to the main thread.
#include <cstdint>
#include <vector>

#include "reflect/value.h"

namespace VUSK::Engine::RPC {

struct LuaRPC {
  /// One slot per format character; the values fill the first slots in order, the rest stay nil.
  std::vector<reflect::Value> datas;
  int32_t len = 0;  ///< the message's length in bytes when it has values, else 0
  uint16_t id = 0;
};

}  // namespace VUSK::Engine::RPC
