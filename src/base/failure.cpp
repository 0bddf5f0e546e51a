/*
 * Maps each failure kind to a fixed text through one switch with a case for every enumerator. The
 * returned view points at a string literal, so it stays valid for the whole run of the program.
 */
#include "base/failure.h"

namespace base {

std::string_view failure_kind_name(FailureKind kind) {
  switch (kind) {
    case FailureKind::General:
      return "Failure";
    case FailureKind::NullReference:
      return "NullReference";
    case FailureKind::Destroyed:
      return "Destroyed";
    case FailureKind::IndexOutOfRange:
      return "IndexOutOfRange";
    case FailureKind::DivideByZero:
      return "DivideByZero";
    case FailureKind::Argument:
      return "Argument";
    case FailureKind::InvalidOperation:
      return "InvalidOperation";
    case FailureKind::Format:
      return "Format";
    case FailureKind::Parse:
      return "Parse";
    case FailureKind::IO:
      return "IO";
    case FailureKind::NotFound:
      return "NotFound";
    case FailureKind::Script:
      return "Script";
    case FailureKind::Network:
      return "Network";
    case FailureKind::Timeout:
      return "Timeout";
    case FailureKind::Cancelled:
      return "Cancelled";
    case FailureKind::NotSupported:
      return "NotSupported";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast; it reads the same
  // as General.
  return "Failure";
}

}  // namespace base
