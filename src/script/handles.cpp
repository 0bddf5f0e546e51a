// Handles the host keeps on script functions and tables, and host callables seen as functions.
#include <string>

#include "lua.hpp"
#include "reflect/codec.h"
#include "reflect/value_stack.h"
#include "script/box.h"
#include "script/errors.h"
#include "script/link.h"
#include "script/lua_stack.h"

namespace script {

namespace {

/// A registry reference that goes back on the main thread, and is dropped silently once the state
/// has closed.
class Held {
 public:
  // Sharing the link keeps it readable after the state closes, which is how the destructor and
  // state() can still test L.
  Held(lua_State* L, int index) : link_(shared_link_of(L)) {
    lua_pushvalue(L, index);
    // luaL_ref pops the copy pushed above, so the caller's stack ends as it began.
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  ~Held() {
    if (link_->L) link_->release(ref_);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  /// The script thread to use on this thread, or a failure.
  lua_State* state() const {
    if (!link_->L) throw base::Failure(base::FailureKind::Script, "the script state is closed");
    if (!link_->on_main_thread())
      throw base::Failure(base::FailureKind::InvalidOperation, "scripts run on the main thread only");
    // Inside a call from a coroutine this is that coroutine, not the main thread, so callers must
    // take the stack from here rather than keep one.
    return link_->running();
  }
  void push(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, ref_); }
  bool belongs_to(lua_State* L) const { return link_->L && link_.get() == &link_of(L); }
  bool open() const { return link_->L != nullptr; }

 private:
  std::shared_ptr<StateLink> link_;
  int ref_ = LUA_NOREF;
};

// A script function as a host callable. Each call runs on the thread Held::state() picks, under a
// protected call, and leaves the stack at the height it found.
class ScriptFunction final : public reflect::Callable {
 public:
  ScriptFunction(lua_State* L, int index) : held_(L, index), identity_(lua_topointer(L, index)) {}

  void call(reflect::CallArgs& args) override {
    lua_State* L = held_.state();
    // A calling thread guarantees little room above the host function that called in.
    if (!lua_checkstack(L, LUA_MINSTACK))
      throw base::Failure(base::FailureKind::Script, "the script stack is full");
    // The handler goes to base + 1 and the function to base + 2, with the arguments above it; the
    // settop calls below cut back to this height.
    const int base = lua_gettop(L);
    lua_pushcfunction(L, &traceback_handler);
    held_.push(L);
    LuaStack stack(L);
    const int argc = args.push(stack);
    if (lua_pcall(L, argc, LUA_MULTRET, base + 1) != LUA_OK) {
      // Copied out before the stack is cut, since the error value may be collected once it is off
      // the stack.
      std::string message = error_text(L, -1);
      lua_settop(L, base);
      throw base::Failure(base::FailureKind::Script, message);
    }
    // Results replace the function and its arguments, so they start at base + 2. With base 3 and
    // two results the top is 6, and 6 - 3 - 1 gives 2.
    const int results = lua_gettop(L) - base - 1;
    try {
      args.read(stack, base + 2, results);
    } catch (...) {
      // A failed conversion of the results must also clear them before it travels on to the host.
      lua_settop(L, base);
      throw;
    }
    lua_settop(L, base);
  }

  int invoke(reflect::Stack& from, int first, int argc) override {
    // Values cross through plain values when the caller's stack is not this state's.
    reflect::ValueList in;
    // All arguments are read before call() runs, so the two stacks are never used in turn while
    // the script function is being set up.
    for (int k = 0; k < argc; ++k) in.push_back(reflect::Codec<reflect::Value>::get(from, first + k));
    struct Args final : reflect::CallArgs {
      const reflect::ValueList& in;
      reflect::ValueList out;
      explicit Args(const reflect::ValueList& v) : in(v) {}
      int push(reflect::Stack& s) override {
        for (const auto& v : in) reflect::Codec<reflect::Value>::push(s, v);
        return static_cast<int>(in.size());
      }
      void read(reflect::Stack& s, int first_result, int count) override {
        for (int k = 0; k < count; ++k)
          out.push_back(reflect::Codec<reflect::Value>::get(s, first_result + k));
      }
    } args(in);
    call(args);
    for (const auto& v : args.out) reflect::Codec<reflect::Value>::push(from, v);
    // The count tells the caller how many values now lie on top of its stack.
    return static_cast<int>(args.out.size());
  }

  // Two handles made from one function are different objects but give the same identity. The
  // registry reference keeps the function alive, so its address is not reused while the state is
  // open.
  const void* identity() const override { return identity_; }
  bool callable() const override { return held_.open(); }
  const Held& held() const { return held_; }

 private:
  Held held_;
  const void* identity_;
};

class ScriptTable final : public reflect::Table {
 public:
  ScriptTable(lua_State* L, int index) : held_(L, index) {}

  int64_t length() override {
    lua_State* L = held_.state();
    held_.push(L);
    // Unlike the raw access in get and set, luaL_len honours a __len metamethod.
    const auto n = static_cast<int64_t>(luaL_len(L, -1));
    lua_pop(L, 1);
    return n;
  }
  reflect::Value get(const reflect::Value& key) override {
    lua_State* L = held_.state();
    LuaStack stack(L);
    held_.push(L);
    reflect::Codec<reflect::Value>::push(stack, key);
    // Replaces the key with its value, so the table and the value are left for the pop of two;
    // __index is not consulted.
    lua_rawget(L, -2);
    reflect::Value value = reflect::Codec<reflect::Value>::get(stack, -1);
    lua_pop(L, 2);
    return value;
  }
  void set(const reflect::Value& key, const reflect::Value& value) override {
    lua_State* L = held_.state();
    LuaStack stack(L);
    held_.push(L);
    reflect::Codec<reflect::Value>::push(stack, key);
    reflect::Codec<reflect::Value>::push(stack, value);
    // Takes the key and the value off the stack, leaving just the table to pop.
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  void for_each(const std::function<void(const reflect::Value&, const reflect::Value&)>& visit) override {
    lua_State* L = held_.state();
    LuaStack stack(L);
    held_.push(L);
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
      const reflect::Value value = reflect::Codec<reflect::Value>::get(stack, -1);
      lua_pushvalue(L, -2);
      const reflect::Value key = reflect::Codec<reflect::Value>::get(stack, -1);
      // Removes the key copy and the value but keeps the original key, which lua_next needs to go
      // on. Converting a copy keeps that key unchanged.
      lua_pop(L, 2);
      // The visitor runs with the table and key still on the stack, so it must leave the stack
      // level, and it must not add new keys to the table during the walk.
      visit(key, value);
    }
    lua_pop(L, 1);
  }
  const Held& held() const { return held_; }

 private:
  Held held_;
};

// The script function that stands for a host callable; its upvalue is the callable's box.
int native_trampoline(lua_State* L) {
  auto* callable =
      static_cast<reflect::Callable*>(static_cast<Box*>(lua_touserdata(L, lua_upvalueindex(1)))->object);
  return guarded(L, "function", [&] {
    LuaStack stack(L);
    const int argc = lua_gettop(L);
    // Arguments start at index 1, and the returned count tells Lua how many values on top are
    // results.
    return callable->invoke(stack, 1, argc);
  });
}

}  // namespace

reflect::Ref<reflect::Callable> hold_function(lua_State* L, int index) {
  return reflect::Ref<reflect::Callable>(new ScriptFunction(L, lua_absindex(L, index)));
}

reflect::Ref<reflect::Table> hold_table(lua_State* L, int index) {
  return reflect::Ref<reflect::Table>(new ScriptTable(L, lua_absindex(L, index)));
}

bool push_held(lua_State* L, const reflect::Object* handle) {
  // A handle of another state fails belongs_to, because its reference number means nothing in this
  // registry.
  if (auto* function = dynamic_cast<const ScriptFunction*>(handle);
      function && function->held().belongs_to(L)) {
    function->held().push(L);
    return true;
  }
  if (auto* table = dynamic_cast<const ScriptTable*>(handle); table && table->held().belongs_to(L)) {
    table->held().push(L);
    return true;
  }
  return false;
}

void push_native_callable(lua_State* L, const reflect::Ref<reflect::Callable>& callable) {
  // The callable must not be null: push_object would push nil, and the trampoline reads its
  // upvalue as a box without checking.
  push_object(L, callable.get());
  lua_pushcclosure(L, &native_trampoline, 1);
}

reflect::Callable* to_native_callable(lua_State* L, int index) {
  // Script functions have no C function, so they fail here along with other C closures.
  if (lua_tocfunction(L, index) != &native_trampoline) return nullptr;
  if (!lua_getupvalue(L, index, 1)) return nullptr;
  Box* box = to_box(L, -1);
  // The box stays reachable after the pop, because the closure still holds it as its upvalue.
  lua_pop(L, 1);
  return box ? static_cast<reflect::Callable*>(box->object) : nullptr;
}

}  // namespace script
