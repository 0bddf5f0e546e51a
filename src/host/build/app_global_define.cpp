/*
 * Registers the edition switches for reflection, passing both classes through one template so that
 * their shared entries stay the same.
 */
#include "host/build/app_global_define.h"

#include "reflect/builder.h"

namespace {

// Both classes show the same switches.
template <class Builder>
void describe_switches(Builder& type) {
  type.method("APP_CHINESE_VER", &AppGlobalDefine::APP_CHINESE_VER);
  type.method("APP_OVERSEA_VER", &AppGlobalDefine::APP_OVERSEA_VER);
  type.method("APP_KELMORA_VER", &AppGlobalDefine::APP_KELMORA_VER);
  type.method("GetPublishVersionStr", &AppGlobalDefine::GetPublishVersionStr);
  type.method("GetRegionName", &AppGlobalDefine::GetRegionName);
}

}  // namespace

VUSK_CLASS(AppGlobalDefine, void) { describe_switches(type); }

VUSK_CLASS(AppChannelDefine, void) {
  // The shared entries point at the base class's functions; the test-channel switch comes from the
  // derived class.
  describe_switches(type);
  type.method("APP_FACEBOOKTEST_VER", &Self::APP_FACEBOOKTEST_VER);
}
