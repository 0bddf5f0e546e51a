#pragma once
// The one script state of the process: standard libraries, the Host tree of every registered class,
// and the `bridge` table.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reflect/callable.h"
#include "reflect/table.h"
#include "reflect/value.h"

struct lua_State;

namespace script {

struct StateLink;

class ScriptState {
 public:
  /// Opens a state on the calling thread, which becomes the only thread that may run scripts. With
  /// `register_host` the Host tree and the bridge are registered at once; a host that registers
  /// them itself (through the runtime's entry points) passes false.
  explicit ScriptState(bool register_host = true);
  /// Closes the state. Handles into it that outlive it stay harmless: calling one fails, dropping
  /// one does nothing.
  ~ScriptState();
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;

  lua_State* raw() const { return L_; }

  /// Compiles and runs a chunk; returns its results. Throws base::Failure (kind Script).
  reflect::ValueList run(std::string_view code, std::string_view chunk_name = "chunk");
  /// As run, with `environment` (a script table) as the chunk's global table when given.
  reflect::ValueList run(std::string_view code, std::string_view chunk_name,
                         const reflect::Ref<reflect::Table>& environment);
  /// A global by dotted path ("a.b.c"); nil when any part is absent.
  reflect::Value global(std::string_view dotted_path);
  void set_global(std::string_view name, const reflect::Value& value);
  /// Calls the function at a dotted path. Throws base::Failure (kind Script) on a script error or
  /// when the global is not a function.
  reflect::ValueList call(std::string_view dotted_path, const reflect::ValueList& args = {});

  /// The source of `require` and `loadfile`: given a module name, its chunk bytes, or nothing.
  using Loader = std::function<std::optional<std::string>(std::string_view name)>;
  void set_loader(Loader loader);

  /// Replaces the global function `name` (print and its kin): when `enabled()` holds, its arguments,
  /// each through the script's `tostring` and joined by tabs, go to `write`.
  void set_print(std::string_view name, std::function<bool()> enabled,
                 std::function<void(std::string)> write);

  /// Per-frame housekeeping: releases references dropped on other threads.
  void tick();
  /// A full collection of the script heap.
  void collect();
  /// The script stack trace at this moment.
  std::string traceback();
  /// How many blocks the script heap has allocated since the state opened.
  uint64_t allocations() const;

 private:
  lua_State* L_ = nullptr;
  std::shared_ptr<StateLink> link_;
};

}  // namespace script
