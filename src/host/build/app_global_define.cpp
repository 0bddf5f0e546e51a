#include "host/build/app_global_define.h"

#include "reflect/builder.h"

VUSK_CLASS(AppGlobalDefine, void) {
  type.method("APP_CHINESE_VER", &Self::APP_CHINESE_VER);
  type.method("APP_OVERSEA_VER", &Self::APP_OVERSEA_VER);
  type.method("APP_KELMORA_VER", &Self::APP_KELMORA_VER);
  type.method("GetPublishVersionStr", &Self::GetPublishVersionStr);
  type.method("GetRegionName", &Self::GetRegionName);
}

VUSK_CLASS(AppChannelDefine, void) {
  type.method("APP_CHINESE_VER", &Self::APP_CHINESE_VER);
  type.method("APP_OVERSEA_VER", &Self::APP_OVERSEA_VER);
  type.method("APP_KELMORA_VER", &Self::APP_KELMORA_VER);
  type.method("GetPublishVersionStr", &Self::GetPublishVersionStr);
  type.method("GetRegionName", &Self::GetRegionName);
  type.method("APP_FACEBOOKTEST_VER", &Self::APP_FACEBOOKTEST_VER);
}
