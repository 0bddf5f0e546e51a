#pragma once
// The notification table: callback slots the scripts fill and the client invokes only when set.
#include <cstdint>
#include <string>

#include "reflect/delegate.h"
#include "reflect/object.h"

namespace VUSK::Engine::Common {

class LuaNotifyHandler final : public reflect::Object {
 public:
  /// (info type, text) from the touch-debugging aids.
  reflect::Delegate<void(int32_t, std::string)> OnDebugLog;
};

/// Owner of the script environment; for now it holds the notification table the scripts fill.
class LumoManager {
 public:
  static inline reflect::Ref<LuaNotifyHandler> notifyCallback = reflect::make<LuaNotifyHandler>();
};

}  // namespace VUSK::Engine::Common
