#pragma once
// The failures of resource loading. A cancellation (a get released before its load ended) is a
// ResourceCancelException, which loggers and callbacks drop silently.
#include <cstdint>
#include <exception>
#include <string>

#include "base/failure.h"
#include "resource/resource_owner.h"

namespace RoviraDezeri::Engine {

class ResourceCancelException : public base::Failure {
 public:
  explicit ResourceCancelException(const std::string& message)
      : base::Failure(base::FailureKind::Cancelled, message) {}
};

class AssetBundleNoRefException : public ResourceCancelException {
 public:
  AssetBundleNoRefException(const std::string& assetBundleName, const ResourceOwner& owner, int32_t id);
};

class AssetNoRefException : public ResourceCancelException {
 public:
  AssetNoRefException(const std::string& assetBundleName, const std::string& assetName,
                      const ResourceOwner& owner, int32_t id);
};

class EditorAssetNoRefException : public ResourceCancelException {
 public:
  EditorAssetNoRefException(const std::string& path, const ResourceOwner& owner, int32_t id);
};

/// A download or a cached file failed; not a cancellation.
class WWWAssetException : public base::Failure {
 public:
  WWWAssetException() : base::Failure("") {}
  explicit WWWAssetException(const std::string& message) : base::Failure(message) {}
  WWWAssetException(const std::string& message, std::exception_ptr inner)
      : base::Failure(message), inner_(inner) {}
  std::exception_ptr inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

/// True for a cancellation, of any of the kinds above.
bool IsResourceCancel(const std::exception_ptr& failure);

}  // namespace RoviraDezeri::Engine
