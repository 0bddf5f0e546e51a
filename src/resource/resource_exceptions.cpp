/*
 * Builds the messages of the cancellation failures and tells a cancellation from other failures.
 * The constructors only format their text and hand it to ResourceCancelException, which sets the
 * Cancelled kind; IsResourceCancel goes by the C++ type, not by that kind or the text.
 */
#include "resource/resource_exceptions.h"

#include "base/format.h"

namespace RoviraDezeri::Engine {

AssetBundleNoRefException::AssetBundleNoRefException(const std::string& assetBundleName,
                                                     const ResourceOwner& owner, int32_t id)
    : ResourceCancelException(base::compose(
          "Load AssetBundle done but all refs destroyed assetBundleName: {0}, owner: {1}, id: {2}",
          assetBundleName, owner.text(), id)) {}

AssetNoRefException::AssetNoRefException(const std::string& assetBundleName, const std::string& assetName,
                                         const ResourceOwner& owner, int32_t id)
    : ResourceCancelException(base::compose(
          "Load Assets done but ALL refs destroyed assetBundleName: {0}, assetName: {1}, owner: {2}, id: {3}",
          assetBundleName, assetName, owner.text(), id)) {}

EditorAssetNoRefException::EditorAssetNoRefException(const std::string& path, const ResourceOwner& owner,
                                                     int32_t id)
    : ResourceCancelException(base::compose(
          "Load Assets done but ALL refs destroyed path: {0}, owner: {1}, id: {2}", path, owner.text(), id)) {
}

// An exception_ptr cannot be inspected directly, so the failure is rethrown and caught again here.
// Null is not a cancellation, which lets ResourceManager::LogException go on to log it.
bool IsResourceCancel(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const ResourceCancelException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace RoviraDezeri::Engine
