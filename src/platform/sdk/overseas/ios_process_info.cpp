/*
 * Registers the empty IOSProcessInfo so that scripts can construct it.
 */
#include "platform/sdk/overseas/ios_process_info.h"

#include "reflect/builder.h"

VUSK_CLASS(IOSProcessInfo, void) { type.constructor<>(); }
