#include "resource/resource_manager.h"

#include <algorithm>

#include "base/file.h"
#include "base/text.h"
#include "engine/storage/folders.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace RoviraDezeri::Engine {

ResourceManager& ResourceManager::Instance() {
  static const reflect::Ref<ResourceManager> instance = reflect::make<ResourceManager>();
  return *instance;
}

std::string ResourceManager::FixFullPathAndLowerInternal(const std::string& path) {
  std::string lower = base::ascii_lower(path);
  return lower.starts_with("assets/") ? lower : "assets/res/" + lower;
}

reflect::Ref<engine::TextAsset> ResourceManager::GetAssetSync(const std::string& path,
                                                              const std::string& owner) {
  if (path.empty() || owner.empty()) return {};
  const std::string normal = FixFullPathAndLowerInternal(path);
  _ownerAssetPathDict[owner].push_back(normal);
  if (!m_UseBundle)
    throw base::Failure(base::FailureKind::NotSupported, "The method or operation is not implemented.");
  reflect::Ref<engine::TextAsset> asset;
  const std::string& packaged = ::engine::Folders::current().packaged();
  // A path that climbs out of the packaged folder is no asset.
  if (!packaged.empty() && normal.find("..") == std::string::npos) {
    const std::string file = packaged + "/" + normal;
    if (base::file_exists(file)) asset = reflect::make<engine::TextAsset>(base::read_file_bytes(file));
  }
  if (!asset) D::LogErrorFormat("GetAssetSync asset == null, path: {0}, owner: {1}", {normal, owner});
  return asset;
}

void ResourceManager::DestroyOrCancelAsset(const std::string& path, const std::string& owner) {
  if (path.empty() || owner.empty()) return;
  RemoveReference(FixFullPathAndLowerInternal(path), owner);
  if (!m_UseBundle)
    throw base::Failure(base::FailureKind::InvalidOperation, "None Editor can't destroy Asset");
}

void ResourceManager::RemoveReference(const std::string& path, const std::string& owner) {
  auto found = _ownerAssetPathDict.find(owner);
  if (found == _ownerAssetPathDict.end()) {
    D::LogErrorFormat("RemoveReference unloaded asset, please check path: {0}, owner: {1}", {path, owner});
    return;
  }
  auto& paths = found->second;
  auto entry = std::find(paths.begin(), paths.end(), path);
  if (entry == paths.end()) {
    D::LogErrorFormat("RemoveReference can NOT find load path, please check path: {0}, owner: {1}",
                      {path, owner});
    return;
  }
  paths.erase(entry);
  if (paths.empty()) _ownerAssetPathDict.erase(found);
}

}  // namespace RoviraDezeri::Engine

using RoviraDezeri::Engine::ResourceManager;

VUSK_CLASS(ResourceManager, reflect::Object) {
  type.static_property(
      "Instance", +[] { return reflect::Ref<ResourceManager>(&ResourceManager::Instance()); });
  type.method("Initialize", &Self::Initialize);
  type.method("IsUseBundle", &Self::IsUseBundle);
  type.method("DestroyOrCancelAsset", &Self::DestroyOrCancelAsset);
}
