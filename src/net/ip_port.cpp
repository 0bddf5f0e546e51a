/*
 * Registers IPPort with the reflection system: a default constructor and two fields reachable by
 * name.
 */
#include "net/ip_port.h"

#include "reflect/builder.h"

VUSK_CLASS(IPPort, reflect::Object) {
  type.constructor<>();
  type.field("ip", &Self::ip);
  type.field("port", &Self::port);
}
