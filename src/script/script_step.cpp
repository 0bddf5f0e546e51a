/*
 * Runs a script function as an engine step by keeping it in a Lua thread of its own. open_steps
 * adds the factory to the `bridge` table, which must already exist; the factory moves the function
 * and its arguments into a shared Coroutine and returns an unstarted handle. Each turn resumes
 * that thread once and translates what it yielded into an engine wait, while an empty result means
 * the function has returned.
 */
#include "script/script_step.h"

#include <string>

#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "lua.hpp"
#include "reflect/registry.h"
#include "script/box.h"
#include "script/errors.h"
#include "script/link.h"

namespace script {

namespace {

/// A script coroutine kept in the registry, let go of on the main thread.
class Coroutine {
 public:
  Coroutine(lua_State* L, int args) : link_(shared_link_of(L)) {
    thread_ = lua_newthread(L);
    // The reference keeps the thread from being collected between turns. luaL_ref also pops the
    // thread, so the function and its arguments are on top again for lua_xmove.
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_xmove(L, thread_, args + 1);  // the function and its arguments
    pending_args_ = args;
  }
  ~Coroutine() {
    if (link_->L) link_->release(ref_);
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;

  /// One slice: runs to the next yield, and tells what to wait for; nothing once it has returned.
  std::optional<engine::Wait> turn() {
    if (!link_->L) throw base::Failure(base::FailureKind::Script, "the script state is closed");
    int results = 0;
    // Only the first resume passes arguments: after `bridge.step(fn, 7, 8)` it passes 2, and later
    // ones pass 0.
    const int status = lua_resume(thread_, link_->running(), std::exchange(pending_args_, 0), &results);
    if (status == LUA_OK) {
      lua_settop(thread_, 0);
      return std::nullopt;
    }
    if (status != LUA_YIELD) {
      // A failed thread's stack is not unwound, so the traceback still shows the frames that
      // raised the error.
      luaL_traceback(thread_, thread_, error_text(thread_, -1).c_str(), 0);
      std::string message = error_text(thread_, -1);
      lua_settop(thread_, 0);
      throw base::Failure(base::FailureKind::Script, message);
    }
    // Only the first yielded value counts: with two results on a stack of two, its index is 2 - 2
    // + 1 = 1.
    engine::Wait wait =
        results > 0 ? wait_of(lua_gettop(thread_) - results + 1) : engine::Wait(engine::NextFrame{});
    lua_settop(thread_, 0);
    return wait;
  }

 private:
  engine::Wait wait_of(int index) {
    if (lua_type(thread_, index) == LUA_TNUMBER)
      return engine::WaitForSeconds{static_cast<float>(lua_tonumber(thread_, index))};
    Box* box = to_box(thread_, index);
    if (!box) return engine::NextFrame{};
    if (box->object) {
      if (auto* handle = dynamic_cast<engine::StepHandle*>(box->object))
        return reflect::Ref<engine::StepHandle>(handle);
      return engine::NextFrame{};
    }
    const void* value = box->self();
    if (box->type == &reflect::type_of<engine::EndOfFrame>()) return engine::EndOfFrame{};
    if (box->type == &reflect::type_of<engine::WaitForSeconds>())
      return *static_cast<const engine::WaitForSeconds*>(value);
    if (box->type == &reflect::type_of<engine::WaitForSecondsRealtime>())
      return *static_cast<const engine::WaitForSecondsRealtime*>(value);
    if (box->type == &reflect::type_of<engine::WaitUntil>())
      return *static_cast<const engine::WaitUntil*>(value);
    return engine::NextFrame{};
  }

  std::shared_ptr<StateLink> link_;
  lua_State* thread_ = nullptr;
  int ref_ = LUA_NOREF;
  int pending_args_ = 0;
};

int make_step(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  auto coroutine = std::make_shared<Coroutine>(L, lua_gettop(L) - 1);
  return guarded(L, "bridge.step", [&] {
    auto handle = engine::step_from([coroutine] { return coroutine->turn(); }).unstarted();
    push_object(L, handle.get());
    return 1;
  });
}

}  // namespace

void open_steps(lua_State* L) {
  lua_getglobal(L, "bridge");
  lua_pushcfunction(L, &make_step);
  lua_setfield(L, -2, "step");
  lua_pop(L, 1);
}

}  // namespace script
