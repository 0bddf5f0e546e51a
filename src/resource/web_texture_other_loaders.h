#pragma once
// Two classes the device build carries without using them: the loader of the editor's own
// resources, which cannot load here, and the on-demand asset-pack back end of an edition that
// has no asset packs.
#include <cstdint>
#include <string>

#include "reflect/delegate.h"
#include "resource/resource_manager_asset.h"

class AssetEditorLoader final : public IResourceLoader {
 public:
  static AssetEditorLoader& Instance();
  /// Both loads fail as not implemented.
  void BrandNewLoadAsset(const std::string& path, const reflect::Value& param,
                         IResourceLoadFinish& caller) override;
  reflect::Ref<reflect::Object> BrandNewLoadAssetSync(const std::string& path,
                                                      const reflect::Value& param) override;
  /// Warns about a missing asset.
  void DestroyAsset(const reflect::Ref<reflect::Object>& asset) override;

 private:
  AssetEditorLoader() = default;
};

/// Downloads of on-demand asset packs.
class IODR {
 public:
  virtual ~IODR() = default;
  virtual void Download(const std::string& assetPackName, reflect::Delegate<void()> downloadBegin,
                        reflect::Delegate<void(float, std::string)> downloading,
                        reflect::Delegate<void(bool, std::string)> downloadEnd) = 0;
  virtual void IsDownloaded(const std::string& assetPackName, reflect::Delegate<void(bool)> callback) = 0;
  virtual void GetDownloadSize(const std::string& assetPackName,
                               reflect::Delegate<void(int32_t)> callback) = 0;
};

/// Every operation fails as not implemented and calls none of its callbacks.
class NotSupportODR final : public IODR {
 public:
  void Download(const std::string& assetPackName, reflect::Delegate<void()> downloadBegin,
                reflect::Delegate<void(float, std::string)> downloading,
                reflect::Delegate<void(bool, std::string)> downloadEnd) override;
  void IsDownloaded(const std::string& assetPackName, reflect::Delegate<void(bool)> callback) override;
  void GetDownloadSize(const std::string& assetPackName, reflect::Delegate<void(int32_t)> callback) override;
};
