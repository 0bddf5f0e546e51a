#pragma once
// The notification table: the named callbacks through which the client calls into the scripts. The
// scripts fill the slots; the client calls a slot only when it is set.
#include <optional>
#include <string>

#include "reflect/delegate.h"

namespace VUSK::Engine::Common {

class LuaNotifyHandler : public reflect::Object {
 public:
  reflect::Delegate<void(bool)> GameMain_m_lfOnApplicationFocus;
  reflect::Delegate<void()> GameMain_m_lfOnApplicationQuit;
  reflect::Delegate<void(bool)> GameMain_m_lfOnApplicationPause;
  reflect::Delegate<std::optional<std::string>(std::optional<std::string>, double)> OnGetSpecialTextForAR;
};

}  // namespace VUSK::Engine::Common
