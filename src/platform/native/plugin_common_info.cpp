#include "platform/native/plugin_common_info.h"

#include "reflect/builder.h"

VUSK_CLASS(PluginCommonInfo, void) {
  type.static_field("WWW_PREFIX", &PluginCommonInfo::WWW_PREFIX);
  type.static_field("WWW_LOCAL_PREFIX", &PluginCommonInfo::WWW_LOCAL_PREFIX);
}
