/*
 * Owns a Lua state and carries calls and values between it and native code. The state, its
 * coroutines and the handles into it share one StateLink, found through Lua's extra space, whose
 * `L` turns null when the state closes. Chunks and calls by path put a traceback handler under the
 * function and end in finish_call, which converts the results and restores the stack height.
 * References dropped on other threads queue in the link until tick frees them.
 */
#include "script/state.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "lua.hpp"
#include "reflect/codec.h"
#include "reflect/hotfix.h"
#include "reflect/rebuilt.h"
#include "script/box.h"
#include "script/errors.h"
#include "script/link.h"
#include "script/lua_stack.h"
#include "script/runtime.h"

namespace script {

void StateLink::release(int ref) {
  if (!L || ref == LUA_NOREF || ref == LUA_REFNIL) return;
  // luaL_unref changes the registry, so it runs at once only on the main thread; elsewhere the
  // reference waits in `dropped`.
  if (on_main_thread()) {
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
  } else {
    std::lock_guard lock(dropped_mutex);
    dropped.push_back(ref);
  }
}

void StateLink::release_dropped() {
  std::vector<int> refs;
  {
    std::lock_guard lock(dropped_mutex);
    // The swap keeps the lock short: the unref loop runs without it, and references dropped
    // meanwhile wait for the next call.
    refs.swap(dropped);
  }
  for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

StateLink& link_of(lua_State* L) {
  // The extra space holds a pointer to a shared_ptr on the heap. Lua copies the main thread's
  // extra space into every new thread, so the lookup also works from a coroutine.
  return ***static_cast<std::shared_ptr<StateLink>**>(lua_getextraspace(L));
}
std::shared_ptr<StateLink> shared_link_of(lua_State* L) {
  return **static_cast<std::shared_ptr<StateLink>**>(lua_getextraspace(L));
}

namespace {

void* allocate(void* ud, void* block, size_t, size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  // A null block means a new allocation. Growing or shrinking an existing block goes through
  // realloc and leaves the count alone.
  if (!block) ++static_cast<StateLink*>(ud)->allocations;
  return std::realloc(block, size);
}

int load_from_loader(lua_State* L, std::string_view name) {
  StateLink& link = link_of(L);
  std::optional<std::string> chunk = link.loader ? link.loader(name) : std::nullopt;
  // Nothing has been pushed at this point, so callers can fall back with their own arguments still
  // in place.
  if (!chunk) return 0;
  const std::string chunk_name = std::string(name);
  if (luaL_loadbuffer(L, chunk->data(), chunk->size(), chunk_name.c_str()) != LUA_OK) lua_error(L);
  return 1;
}

// package.searchers entry placed before the file searchers.
int loader_searcher(lua_State* L) {
  size_t length = 0;
  const char* name = luaL_checklstring(L, 1, &length);
  if (!load_from_loader(L, std::string_view(name, length))) {
    lua_pushfstring(L, "\n\tno chunk '%s' in the script archive", name);
    return 1;
  }
  // `require` hands this second result to the chunk as an extra argument. The single string
  // returned above is instead gathered into its error message if no searcher finds the module.
  lua_pushvalue(L, 1);
  return 2;
}

// loadfile(name [, mode [, env]]) served from the loader first.
int loader_loadfile(lua_State* L) {
  size_t length = 0;
  const char* name = luaL_optlstring(L, 1, nullptr, &length);
  if (name && load_from_loader(L, std::string_view(name, length))) {
    if (!lua_isnoneornil(L, 3)) {
      lua_pushvalue(L, 3);
      // The first upvalue of a loaded chunk is its _ENV. lua_setupvalue pops the value only on
      // success, so on failure it is popped here to leave the chunk on top.
      if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
  }
  lua_pushvalue(L, lua_upvalueindex(1));  // the standard loadfile
  // Puts the standard function below the untouched arguments, as lua_call expects.
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

/// Leaves the value at a dotted path on top (nil when any part is absent).
void push_path(lua_State* L, std::string_view path) {
  // Each round replaces the table on top with one of its fields, so exactly one value is left. For
  // "a.b" the global table gives way to `a`, then `a` to `b`; if `a` is a number, the second round
  // leaves nil.
  lua_pushglobaltable(L);
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    const std::string part(
        path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (lua_type(L, -1) != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_getfield(L, -1, part.c_str());
    lua_remove(L, -2);
    if (dot == std::string_view::npos) return;
    start = dot + 1;
  }
}

/// Calls the function above `argc` arguments, with the message handler at base + 1; returns the
/// results as values and leaves the stack at `base`.
reflect::ValueList finish_call(lua_State* L, int base, int argc) {
  // The results replace the function and its arguments, so the first lands where the function was.
  // With base 0 the handler sits at 1 and two results at 2 and 3.
  if (lua_pcall(L, argc, LUA_MULTRET, base + 1) != LUA_OK) {
    std::string message = error_text(L, -1);
    lua_settop(L, base);
    throw base::Failure(base::FailureKind::Script, message);
  }
  LuaStack stack(L);
  reflect::ValueList results;
  for (int i = base + 2; i <= lua_gettop(L); ++i)
    results.push_back(reflect::Codec<reflect::Value>::get(stack, i));
  lua_settop(L, base);
  return results;
}

}  // namespace

ScriptState::ScriptState(bool register_host) : link_(std::make_shared<StateLink>()) {
  L_ = lua_newstate(&allocate, link_.get());
  if (!L_) throw base::Failure(base::FailureKind::Script, "cannot open a script state");
  lua_atpanic(L_, [](lua_State* L) -> int {
    // Outside any protected call there is nobody to take the error: end loudly instead of silently.
    std::fprintf(stderr, "unprotected script error: %s\n", lua_tostring(L, -1));
    std::abort();
  });
  *static_cast<std::shared_ptr<StateLink>**>(lua_getextraspace(L_)) = new std::shared_ptr<StateLink>(link_);
  // From here on handles can reach the state through the link; the destructor sets this back to
  // null first and closes the state afterwards.
  link_->L = L_;
  luaL_openlibs(L_);
  // The object cache has weak values, so being listed in it does not keep an object's script value
  // alive.
  lua_newtable(L_);
  lua_newtable(L_);
  lua_pushliteral(L_, "v");
  lua_setfield(L_, -2, "__mode");
  lua_setmetatable(L_, -2);
  link_->object_cache = luaL_ref(L_, LUA_REGISTRYINDEX);
  // The observer holds the link weakly, so it does not prolong its life, and it ignores objects
  // rebuilt off the main thread.
  link_->rebuilt_observer =
      reflect::observe_rebuilt([link = std::weak_ptr<StateLink>(link_)](reflect::Object& object) {
        const auto held = link.lock();
        if (held && held->L && held->on_main_thread()) retype_object(held->running(), object);
      });
  if (register_host) {
    RegisterWrapDLLFun(L_);
    PropertySerializer_Register(L_);
    Serializable_Register(L_);
  }
}

ScriptState::~ScriptState() {
  if (!L_) return;
  reflect::forget_rebuilt_observer(link_->rebuilt_observer);
  // Clears a hotfix slot only if it still holds the function recorded for this state; one filled
  // by someone else since then stays.
  for (const auto& [slot, filled] : link_->hotfixed)
    if (slot->fn.get() == filled) slot->fn = {};
  // Handles still held elsewhere must not touch the state while it closes, or after.
  link_->L = nullptr;
  // The holder is fetched before lua_close, which frees the extra space, and deleted after it,
  // because finalizers run during the close may still look up the link.
  auto* holder = *static_cast<std::shared_ptr<StateLink>**>(lua_getextraspace(L_));
  lua_close(L_);
  delete holder;
}

reflect::ValueList ScriptState::run(std::string_view code, std::string_view chunk_name) {
  return run(code, chunk_name, {});
}

reflect::ValueList ScriptState::run(std::string_view code, std::string_view chunk_name,
                                    const reflect::Ref<reflect::Table>& environment) {
  const int base = lua_gettop(L_);
  lua_pushcfunction(L_, &traceback_handler);
  const std::string name(chunk_name);
  if (luaL_loadbuffer(L_, code.data(), code.size(), name.c_str()) != LUA_OK) {
    std::string message = error_text(L_, -1);
    lua_settop(L_, base);
    throw base::Failure(base::FailureKind::Script, message);
  }
  // Without an environment the chunk keeps the state's globals. A value that does not arrive as a
  // table fails with kind Argument, not Script.
  if (environment) {
    LuaStack stack(L_);
    stack.push_table(environment);
    if (!lua_istable(L_, -1)) {
      lua_settop(L_, base);
      base::fail(base::FailureKind::Argument, "the environment of {} is not a table of this state",
                 chunk_name);
    }
    lua_setupvalue(L_, -2, 1);  // a main chunk's first upvalue is its _ENV
  }
  return finish_call(L_, base, 0);
}

void ScriptState::set_print(std::string_view name, std::function<bool()> enabled,
                            std::function<void(std::string)> write) {
  struct Printer {
    std::function<bool()> enabled;
    std::function<void(std::string)> write;
  };
  auto* printer = static_cast<Printer*>(lua_newuserdatauv(L_, sizeof(Printer), 0));
  // Lua supplies only raw memory, so the two functions are constructed in place and destroyed by
  // the `__gc` below. The closure's upvalue keeps the userdata alive as long as the print
  // function.
  new (printer) Printer{std::move(enabled), std::move(write)};
  lua_createtable(L_, 0, 1);
  lua_pushcfunction(L_, [](lua_State* L) -> int {
    static_cast<Printer*>(lua_touserdata(L, 1))->~Printer();
    return 0;
  });
  lua_setfield(L_, -2, "__gc");
  lua_setmetatable(L_, -2);
  lua_pushcclosure(
      L_,
      [](lua_State* L) -> int {
        auto* p = static_cast<Printer*>(lua_touserdata(L, lua_upvalueindex(1)));
        // Checked before any conversion, so a disabled print never calls the script's `tostring`.
        if (!p->enabled()) return 0;
        const int count = lua_gettop(L);
        // Looked up on every call, so a `tostring` that the script has replaced takes effect. With
        // the standard one, arguments 1 and nil give "1", a tab and "nil".
        if (lua_getglobal(L, "tostring") != LUA_TFUNCTION) luaL_error(L, "can not get tostring in print:");
        const int tostring = lua_gettop(L);
        std::string line;
        for (int i = 1; i <= count; ++i) {
          lua_pushvalue(L, tostring);
          lua_pushvalue(L, i);
          lua_call(L, 1, 1);  // an error inside tostring reaches the calling script
          size_t length = 0;
          const char* text = lua_tolstring(L, -1, &length);
          if (i > 1) line += '\t';
          if (text) line.append(text, length);
          lua_pop(L, 1);
        }
        return guarded(L, "print", [&] {
          p->write(std::move(line));
          return 0;
        });
      },
      1);
  lua_setglobal(L_, std::string(name).c_str());
}

reflect::Value ScriptState::global(std::string_view dotted_path) {
  push_path(L_, dotted_path);
  LuaStack stack(L_);
  reflect::Value value = reflect::Codec<reflect::Value>::get(stack, -1);
  lua_pop(L_, 1);
  return value;
}

void ScriptState::set_global(std::string_view name, const reflect::Value& value) {
  LuaStack stack(L_);
  // The name is a single key, not a path: "a.b" sets a global with a dot in its name, which
  // `global` would not find.
  reflect::Codec<reflect::Value>::push(stack, value);
  lua_setglobal(L_, std::string(name).c_str());
}

reflect::ValueList ScriptState::call(std::string_view dotted_path, const reflect::ValueList& args) {
  const int base = lua_gettop(L_);
  // The handler must sit at base + 1 and the function right above it, since finish_call relies on
  // those positions.
  lua_pushcfunction(L_, &traceback_handler);
  push_path(L_, dotted_path);
  if (lua_type(L_, -1) != LUA_TFUNCTION) {
    lua_settop(L_, base);
    base::fail(base::FailureKind::Script, "{} is not a function", dotted_path);
  }
  LuaStack stack(L_);
  for (const auto& arg : args) reflect::Codec<reflect::Value>::push(stack, arg);
  return finish_call(L_, base, static_cast<int>(args.size()));
}

void ScriptState::set_loader(Loader loader) {
  link_->loader = std::move(loader);
  // The searcher and the `loadfile` wrapper read the link's loader on each use, so a later call
  // only swaps it. Installing them again would wrap the wrapper.
  if (std::exchange(link_->loader_installed, true)) return;
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "searchers");
  // Shift the file searchers up and put ours in second place, after the preload searcher.
  const auto count = static_cast<lua_Integer>(lua_rawlen(L_, -1));
  // Goes from the top down so that no entry is overwritten before it has moved: with four
  // searchers, 4 goes to 5, 3 to 4 and 2 to 3, which frees slot 2.
  for (lua_Integer i = count; i >= 2; --i) {
    lua_rawgeti(L_, -1, i);
    lua_rawseti(L_, -2, i + 1);
  }
  lua_pushcfunction(L_, &loader_searcher);
  lua_rawseti(L_, -2, 2);
  lua_pop(L_, 2);
  lua_getglobal(L_, "loadfile");
  lua_pushcclosure(L_, &loader_loadfile, 1);
  lua_setglobal(L_, "loadfile");
}

uint64_t ScriptState::allocations() const { return link_->allocations; }

void ScriptState::tick() { link_->release_dropped(); }

void ScriptState::collect() { lua_gc(L_, LUA_GCCOLLECT); }

std::string ScriptState::traceback() {
  // Uses the running thread, so a call made from inside a coroutine shows that coroutine's stack.
  lua_State* thread = link_->running();
  luaL_traceback(thread, thread, nullptr, 0);
  std::string text = error_text(thread, -1);
  lua_pop(thread, 1);
  return text;
}

}  // namespace script
