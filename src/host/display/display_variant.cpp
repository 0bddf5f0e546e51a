/*
 * Picks, for a scene object, the list entry that matches the build's region, and tells whether the
 * live variants are done. Awake registers the object with the shared manager, then chooses;
 * IsAllFinish asks the registered objects in turn, and OnDestroy takes the object off the list.
 * The manager holds bare pointers, so a variant must unregister before it dies.
 */
#include "host/display/display_variant.h"

#include <algorithm>

#include "host/build/app_global_define.h"
#include "reflect/builder.h"

bool DisplayVariantBase::IsFinish() { return !_variantData || IsLoadFinish(); }

std::optional<VariantData> DisplayVariantBase::Choose(const std::vector<VariantData>& list,
                                                      const std::string& region) {
  // Without this test an entry whose channelName is empty would match an empty region.
  if (region.empty()) return std::nullopt;
  for (const auto& pair : list) {
    if (pair.channelName == region) return pair;
  }
  return std::nullopt;
}

void DisplayVariantBase::Awake() {
  DisplayVariantManager::Instance().Register(this);
  _variantData = Choose(_variantDataList, AppGlobalDefine::GetRegionName());
}

void DisplayVariantBase::OnDestroy() { DisplayVariantManager::Instance().UnRegister(this); }

DisplayVariantManager& DisplayVariantManager::Instance() {
  static DisplayVariantManager instance;
  return instance;
}

void DisplayVariantManager::UnRegister(IDisplayVariant* variant) {
  auto it = std::find(_variantList.begin(), _variantList.end(), variant);
  if (it != _variantList.end()) _variantList.erase(it);
}

// True for an empty list, so a scene without variants has nothing to wait for.
bool DisplayVariantManager::IsAllFinish() const {
  return std::all_of(_variantList.begin(), _variantList.end(),
                     [](IDisplayVariant* v) { return v->IsFinish(); });
}

VUSK_CLASS(VariantData, void) {
  type.constructor<>();
  type.field("channelName", &Self::channelName);
  type.field("path", &Self::path);
}

VUSK_CLASS(DisplayVariantBase, engine::Component) {
  type.field("_variantDataList", &Self::_variantDataList);
  type.method("IsFinish", &Self::IsFinish);
  type.method("IsLoadFinish", &Self::IsLoadFinish);
}
