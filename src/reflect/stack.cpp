/*
 * Names the value kinds in the words scripts use, and builds the failure raised when a stack value
 * does not fit what a reader wanted.
 */
#include "reflect/stack.h"

#include <fmt/core.h>

namespace reflect {

std::string_view value_kind_name(ValueKind kind) {
  switch (kind) {
    case ValueKind::Nil:
      return "nil";
    case ValueKind::Bool:
      return "boolean";
    case ValueKind::Integer:
    case ValueKind::Number:
      return "number";
    case ValueKind::Text:
      return "string";
    case ValueKind::Object:
      return "object";
    case ValueKind::Value:
      return "value";
    case ValueKind::Function:
      return "function";
    case ValueKind::Table:
      return "table";
    case ValueKind::Other:
      return "userdata";
  }
  return "?";
}

void Stack::argument_error(int index, std::string_view expected) {
  // An index past the top counts as nil, which is how a left-out argument shows in the message.
  const ValueKind got = index <= top() ? kind(index) : ValueKind::Nil;
  // With arg_base 2, index 3 is reported as argument 1; at or below the base no position is given.
  if (index > arg_base && arg_base >= 0) {
    base::fail(base::FailureKind::Argument, "argument {}: {} expected, got {}", index - arg_base, expected,
               value_kind_name(got));
  }
  base::fail(base::FailureKind::Argument, "{} expected, got {}", expected, value_kind_name(got));
}

}  // namespace reflect
