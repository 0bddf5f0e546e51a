#pragma once
// The loader of web pictures with a disk cache: the first load of an address keeps the downloaded
// body as a file in the temporary cache folder, and every load decodes that file. There is no
// expiry: a file serves its address until it is deleted, and one that does not decode is deleted.
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "engine/step/step.h"
#include "resource/resource_manager_asset.h"

class AssetWebRequestDiskCacheTextureLoader final : public IResourceLoader {
 public:
  static AssetWebRequestDiskCacheTextureLoader& Instance();

  void BrandNewLoadAsset(const std::string& path, const reflect::Value& param,
                         IResourceLoadFinish& caller) override;
  /// Fails: pictures load only in the background.
  reflect::Ref<reflect::Object> BrandNewLoadAssetSync(const std::string& path,
                                                      const reflect::Value& param) override;
  void DestroyAsset(const reflect::Ref<reflect::Object>& asset) override;

  /// The temporary cache folder, "/cache_other_texture/" and the address's file name.
  static std::string GetLocalFilePath(const std::string& url);
  /// The same name in "/cache_web_texture/", a folder that nothing here reads or writes.
  static std::string GetBitmojiLocalFilePath(const std::string& url);
  /// The decimal text of a 32-bit hash of the address, the same in every run.
  static std::string FileName(const std::string& url);
  /// Creates the folder, then replaces the file (by rename) when there is at least one byte. A
  /// failure is logged and goes no further.
  static void SaveSafeByteToDisk(const std::string& path, base::ByteView bytes);
  /// Keeps the files that fit the byte budget in listing order; the one that crosses it and every
  /// later one are deleted.
  static void TryCleanWebTexturesCache(int32_t fileSize);
  static void WritePlayfabEvent(const reflect::Value& param, const std::string& url, bool success,
                                const std::string& reason);

 private:
  AssetWebRequestDiskCacheTextureLoader() = default;
  static engine::Step Load(std::string url, reflect::Value param, IResourceLoadFinish* caller);
};
