#pragma once
// Host failures become script errors at the bridge; script errors are never swallowed here.
#include <exception>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "script/link.h"

struct lua_State;

namespace script {

/// Opens the text of every script error that a host failure raised, so that whoever reads a script
/// trace (the crash reporter) can tell a host failure, reported where it happened, from a script's own.
inline constexpr std::string_view kHostFailureMarker = "host failure: ";

/// Raises a script error with the text; does not return.
[[noreturn]] void raise_error(lua_State* L, const std::string& text);
/// The text of the error value at an index.
std::string error_text(lua_State* L, int index);
/// A message handler for protected calls that appends the stack trace.
int traceback_handler(lua_State* L);

/// Runs `f`, turning a host failure into a script error that names `where` (as "Class.Member"),
/// opened by kHostFailureMarker.
/// Script errors unwind through untouched.
template <class F>
int guarded(lua_State* L, std::string_view where, F&& f) {
  const CallingThread calling(L);
  std::string message;
  try {
    return f();
  } catch (const base::Failure& failure) {
    message = std::string(kHostFailureMarker) + std::string(where) + ": " + failure.what();
  } catch (const std::exception& exception) {
    message = std::string(kHostFailureMarker) + std::string(where) + ": " + exception.what();
  }
  raise_error(L, message);
}

}  // namespace script
