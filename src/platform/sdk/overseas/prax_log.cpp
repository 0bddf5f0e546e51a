/*
 * Registers PRAXLog, built from an event name, with a Dispose that does nothing.
 */
#include "platform/sdk/overseas/prax_log.h"

#include "reflect/builder.h"

VUSK_CLASS(PRAXLog, void) {
  type.constructor<std::string>();
  type.field("_eventName", &Self::_eventName);
  type.method("Dispose", &Self::Dispose);
}
