/*
 * Tests whether a bundle's path is just its asset's path with a suffix, and registers the record
 * types with reflection.
 */
#include "host/helpers/asset_records.h"

#include "reflect/builder.h"

namespace VUSK::Engine {

bool AssetBundleRef::IsSimpleAppendSuffix() const {
  // The size test comes first because front() needs an element; an unset path compares unequal.
  // "a/b.png" with "a/b.png.assetbundle" gives true.
  return assetList.size() == 1 && assetBundlePath == assetList.front() + ".assetbundle";
}

}  // namespace VUSK::Engine

VUSK_CLASS(CAsyncLoadTag, engine::Component) {
  type.property("ReadyLoadCount", &Self::get_ReadyLoadCount, &Self::set_ReadyLoadCount);
}

VUSK_CLASS(VUSK::Engine::AssetBundleRef, void) {
  type.constructor<>();
  type.field("assetList", &Self::assetList);
  type.field("assetBundlePath", &Self::assetBundlePath);
  type.method("IsSimpleAppendSuffix", &Self::IsSimpleAppendSuffix);
}

VUSK_CLASS(VUSK::Engine::AssetBundleRouteData, engine::DataAsset) {
  type.constructor<>();
  type.field("list", &Self::list);
  type.field("contentDigest", &Self::contentDigest);
}

VUSK_CLASS(VUSK::EditorPlugin::Utils, void) {
  type.static_field("m_VersionStr", &Self::m_VersionStr);
  type.method("IsOverseaVer", &Self::IsOverseaVer);
}
