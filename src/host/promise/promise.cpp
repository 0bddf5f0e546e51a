/*
 * Gives each promise state its text twice: in messages, where a value outside the enum reads
 * "Unknown", and in the enum's reflection registration.
 */
#include "host/promise/promise.h"

#include "reflect/builder.h"

const char* PromiseStateName(PromiseState state) {
  switch (state) {
    case PromiseState::Pending:
      return "Pending";
    case PromiseState::Rejected:
      return "Rejected";
    case PromiseState::Resolved:
      return "Resolved";
  }
  return "Unknown";
}

VUSK_ENUM(PromiseState) {
  type.value("Pending", PromiseState::Pending);
  type.value("Rejected", PromiseState::Rejected);
  type.value("Resolved", PromiseState::Resolved);
}
