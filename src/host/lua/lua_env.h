#pragma once
// The one script environment of the process, as the script host holds it.
#include <set>
#include <string>

#include "reflect/table.h"
#include "script/state.h"

namespace VUSK::Engine::Common {

class LuaEnv : public reflect::Object {
 public:
  LuaEnv() : state_(false) {}

  script::ScriptState& state() { return state_; }

  /// Runs one script file once: a name asked for before (by require, loadfile or DoFile), even
  /// when that load failed, runs nothing. Script errors are raised to the caller.
  reflect::ValueList DoFile(const std::string& name, const std::string& chunk_name,
                            const reflect::Ref<reflect::Table>& environment);
  reflect::ValueList DoString(const std::string& text, const std::string& chunk_name);

  /// Every name the loader was asked for while an archive was open.
  std::set<std::string> loaded;

 private:
  script::ScriptState state_;
};

}  // namespace VUSK::Engine::Common
