#include "host/build/app_global_define.h"

#include "reflect/builder.h"

VUSK_CLASS(AppGlobalDefine, void) { type.method("GetRegionName", &Self::GetRegionName); }
