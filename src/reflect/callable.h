#pragma once
// Functions that cross between scripts and the host: script functions held by the host, and host
// functions handed to scripts.
#include <string>

#include "reflect/object.h"

namespace reflect {

class Stack;

/// One call made from C++: pushes its arguments, then reads the results.
class CallArgs {
 public:
  virtual int push(Stack& stack) = 0;  ///< returns the argument count
  virtual void read(Stack& stack, int first, int count) = 0;

 protected:
  ~CallArgs() = default;
};

class Callable : public Object {
 public:
  /// From C++. Throws base::Failure (kind Script) when the function fails.
  virtual void call(CallArgs& args) = 0;
  /// From a stack holding `argc` arguments at `first`; pushes results and returns their count.
  virtual int invoke(Stack& stack, int first, int argc) = 0;
  /// Equal for two handles on the same function.
  virtual const void* identity() const { return this; }
  /// False once the function can no longer be called (its script state closed).
  virtual bool callable() const { return true; }
};

}  // namespace reflect
