#pragma once
// Script functions as resumable steps.
struct lua_State;

namespace script {

/// Adds `bridge.step(fn, ...)`: an unstarted step that runs `fn(...)` as a script coroutine. Each
/// `coroutine.yield(wait)` waits for a NextFrame, EndOfFrame, WaitForSeconds, WaitForSecondsRealtime,
/// WaitUntil, a step handle, or a number of seconds; yielding nothing waits for the next frame.
void open_steps(lua_State* L);

}  // namespace script
