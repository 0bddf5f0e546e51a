/*
 * Brings asset paths into one lower-case form, records which owner holds which path, and passes
 * releases on to the bundle cache. A single release goes through Refused, UniformPath and then
 * DestroyAssetInternal, which drops the owner's record before the bundle's reference.
 * AddReference, RemoveReference and DestroyOrCancelAllAsset share _ownerAssetPathDict, where an
 * owner's entry goes when its last path does. The end of the file describes the class to scripts.
 */
#include "resource/resource_manager.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "resource/resource_manager_asset.h"
#include "resource/resource_manager_scenes.h"

namespace RoviraDezeri::Engine {

std::string ResourceRefIncreaseEvent::text() const {
  return base::compose("ResourceRefIncreaseEvent assetBundleName: {0}, owner: {1}", assetBundleName,
                       owner.text());
}
std::string ResourceRefDecreaseEvent::text() const {
  return base::compose("ResourceRefDecreaseEvent assetBundleName: {0}, owner: {1}", assetBundleName,
                       owner.text());
}

ResourceManager& ResourceManager::Instance() {
  // Made at the first call; the static Ref keeps the object alive, so the reference handed out
  // stays valid until static destruction.
  static const reflect::Ref<ResourceManager> instance = reflect::make<ResourceManager>();
  return *instance;
}

void ResourceManager::Initialize(bool useAssetBundle) {
  VUSK_HOTFIX(&ResourceManager::Initialize, useAssetBundle);
  // The flag decides which cache GetReferenceDict asks and whether DestroyAssetInternal can
  // release at all.
  _useBundle = useAssetBundle;
}

bool ResourceManager::IsUseBundle() {
  VUSK_HOTFIX(&ResourceManager::IsUseBundle);
  return _useBundle;
}

bool ResourceManager::Refused(const std::string& path, const ResourceOwner& owner) const {
  // The checks log; a missing path or owner is refused even with them switched off.
  const bool nullPath = Utilities::IsNull(path.empty() ? Utilities::Text() : Utilities::Text(path));
  const bool nullOwner =
      Utilities::IsNullObj(owner.empty() ? reflect::Value() : reflect::Value(owner.text()));
  return nullPath || nullOwner || path.empty() || owner.empty();
}

// ---- releasing ----

void ResourceManager::DestroyOrCancelAsset(const std::string& path, const ResourceOwner& owner) {
  VUSK_HOTFIX(&ResourceManager::DestroyOrCancelAsset, path, owner);
  if (Refused(path, owner)) return;
  // UniformPath gives nothing only for an absent optional, and a std::string always converts to a
  // present one, so the dereference holds.
  DestroyAssetInternal(*UniformPath(path), owner, true, false);
}

void ResourceManager::DestroyOrCancelAssetIgnoreError(const std::string& path, const ResourceOwner& owner) {
  VUSK_HOTFIX(&ResourceManager::DestroyOrCancelAssetIgnoreError, path, owner);
  if (Refused(path, owner)) return;
  // The last argument turns RemoveReference's errors into warnings and is passed on to the bundle
  // cache.
  DestroyAssetInternal(*UniformPath(path), owner, true, true);
}

void ResourceManager::DestroyOrCancelAllAsset(const ResourceOwner& owner) {
  VUSK_HOTFIX(&ResourceManager::DestroyOrCancelAllAsset, owner);
  if (Utilities::IsNullObj(owner.empty() ? reflect::Value() : reflect::Value(owner.text())) || owner.empty())
    return;
  const auto found = _ownerAssetPathDict.find(owner);
  // An owner that holds nothing is no error here, while RemoveReference logs it.
  if (found == _ownerAssetPathDict.end()) return;
  // Out of the map first: a release's handlers may get again for this owner.
  std::shared_ptr<OwnerData> data = std::move(found->second);
  _ownerAssetPathDict.erase(found);
  // The whole record has left the map already, so removeRef is false. A path listed three times is
  // released three times.
  for (const auto& [path, caller] : data->list) DestroyAssetInternal(path, owner, false, false);
  // Goes back only after the loop, which still reads the list.
  _refPool.Return(std::move(data));
}

void ResourceManager::DestroyAssetInternal(const std::string& path, const ResourceOwner& owner,
                                           bool removeRef, bool ignoreError) {
  // A missing record is only logged, so control still goes on to the lines below.
  if (removeRef) RemoveReference(path, owner, ignoreError);
  if (!_useBundle)
    throw base::Failure(base::FailureKind::InvalidOperation, "None Editor can't destroy Asset");
  ResourceManagerAssetBundle::Instance().DestroyAssetBundle(GetAssetBundleName(path), owner, ignoreError);
}

// ---- bookkeeping ----

void ResourceManager::AddReference(const std::string& path, const ResourceOwner& owner,
                                   const std::optional<CallerInfo>& callerInfo) {
  // A new owner gets an empty pointer from operator[], which the next line fills from the pool.
  auto& data = _ownerAssetPathDict[owner];
  if (!data) data = _refPool.Get();
  // One entry per call, even for a path already listed, so that each get is matched by one
  // release.
  data->list.emplace_back(path, callerInfo);
}

void ResourceManager::RemoveReference(const std::string& path, const ResourceOwner& owner, bool ignoreError) {
  const auto complain = [&](std::string_view format) {
    const std::string text = base::compose(format, path, owner.text());
    if (ignoreError) {
      D::LogWarning(text);
    } else {
      D::LogError(text);
    }
  };
  const auto found = _ownerAssetPathDict.find(owner);
  if (found == _ownerAssetPathDict.end()) {
    complain("RemoveReference unloaded asset, please check path: {0}, owner: {1}");
    return;
  }
  auto& list = found->second->list;
  const auto entry = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == path; });
  if (entry == list.end()) {
    complain("RemoveReference can NOT find load path, please check path: {0}, owner: {1}");
    return;
  }
  // Drops one entry, the oldest for this path; if the owner took the path twice, the other stays.
  list.erase(entry);
  if (list.empty()) {
    // Moved out before the erase, which destroys the map's element; an owner with no paths left
    // keeps no entry.
    auto data = std::move(found->second);
    _ownerAssetPathDict.erase(found);
    _refPool.Return(std::move(data));
  }
}

const ResourceManager::OwnerData* ResourceManager::FindOwner(const ResourceOwner& owner) const {
  const auto found = _ownerAssetPathDict.find(owner);
  // The pointer is borrowed: it must not be kept past the removal of the owner's last path, when
  // the record returns to _refPool.
  return found == _ownerAssetPathDict.end() ? nullptr : found->second.get();
}

std::map<std::string, std::vector<ResourceReference>> ResourceManager::GetReferenceDict() {
  VUSK_HOTFIX(&ResourceManager::GetReferenceDict);
  // The answer comes from the cache of the current mode, not from _ownerAssetPathDict.
  if (_useBundle) return ResourceManagerAssetBundle::Instance().GetReferenceDict();
  return ResourceManagerAsset::Instance().GetReferenceDict();
}

// ---- paths ----

std::optional<std::string> ResourceManager::UniformPath(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  // "UI/Icon.png" becomes "assets/res/ui/icon.png", and a route registered for that form then
  // replaces it.
  return FixSABPath(FixFullPathAndLower(*path));
}

const std::string& ResourceManager::FixFullPathAndLower(const std::string& path) {
  // Looked up by the path as the caller wrote it, so the lowering and prefixing are skipped when
  // the same path comes again.
  auto found = _pathCacheDict.find(path);
  if (found == _pathCacheDict.end())
    found = _pathCacheDict.emplace(path, FixFullPathAndLowerInternal(path)).first;
  return found->second;
}

std::string ResourceManager::FixFullPathAndLowerInternal(const std::string& path) {
  std::string lower = base::ascii_lower(path);
  // Tested after lowering, so "Assets/Res/A.png" counts as a full path and only becomes
  // "assets/res/a.png".
  return lower.starts_with("assets/") ? lower : "assets/res/" + lower;
}

const std::string& ResourceManager::FixSABPath(const std::string& lowerFullPath) const {
  const auto found = _sabRouteDictionary.find(lowerFullPath);
  // Without a route this is the argument itself, so the reference lives no longer than the string
  // passed in; UniformPath copies it at once. A route's target is not looked up again.
  return found == _sabRouteDictionary.end() ? lowerFullPath : found->second;
}

void ResourceManager::RegisterSABRoutePath(const std::string& srcPath, const std::string& destPath) {
  VUSK_HOTFIX(&ResourceManager::RegisterSABRoutePath, srcPath, destPath);
  // Stored as given: srcPath has to be lower case and start with "assets/" to match what
  // UniformPath looks up. Registering it again replaces the target.
  _sabRouteDictionary.insert_or_assign(srcPath, destPath);
}

const std::string& ResourceManager::GetAssetBundleName(const std::string& path) {
  auto found = _assetPathLowerDict.find(path);
  if (found == _assetPathLowerDict.end())
    found = _assetPathLowerDict.emplace(path, base::ascii_lower(path)).first;
  // The bundle name is the whole asset path in lower case, so each asset path names its own
  // bundle.
  return found->second;
}

void ResourceManager::LogException(PromiseFailure failure) {
  // False for a null failure, which therefore reaches the next test and is logged as "null".
  if (IsResourceCancel(failure)) return;
  if (!failure) {
    D::LogException(std::string_view("null"));
    return;
  }
  try {
    // Rethrowing is the way to get from the exception_ptr to the std::exception that the logger
    // takes.
    std::rethrow_exception(failure);
  } catch (const std::exception& exception) {
    D::LogException(exception);
  }
}

}  // namespace RoviraDezeri::Engine

using RoviraDezeri::Engine::LoadingProgress;
using RoviraDezeri::Engine::ResourceManager;

VUSK_CLASS(LoadingProgress, reflect::Object) {
  type.constructor<>();
  type.property("Progress", &Self::Progress, &Self::set_Progress);
}

VUSK_CLASS(ResourceManager, reflect::Object) {
  // Instance returns a reference, so the lambda wraps its address in a Ref for scripts.
  type.static_property(
      "Instance", +[] { return reflect::Ref<ResourceManager>(&ResourceManager::Instance()); });
  // A script's failure is its error value; none of them is a cancellation.
  type.method(
      "LogException", +[](const reflect::Value& failure) {
        using Kind = reflect::Value::Kind;
        // Stays "null" for a null object and for a value that is neither text nor object.
        std::string text = "null";
        if (failure.kind() == Kind::Text) text = failure.as_text();
        if (failure.kind() == Kind::Object && failure.as_object()) text = failure.as_object()->text();
        D::LogException(std::string_view(text));
      });
  type.method("Initialize", &Self::Initialize);
  type.method("IsUseBundle", &Self::IsUseBundle);
  type.method("RegisterSABRoutePath", &Self::RegisterSABRoutePath);
  type.method("DestroyOrCancelAsset", &Self::DestroyOrCancelAsset);
  type.method("DestroyOrCancelAssetIgnoreError", &Self::DestroyOrCancelAssetIgnoreError);
  type.method("DestroyOrCancelAllAsset", &Self::DestroyOrCancelAllAsset);
  type.method("GetReferenceDict", &Self::GetReferenceDict);
  // Works on the same type builder, so what it adds belongs to this class too.
  RoviraDezeri::Engine::DescribeSceneOperations(type);
}
