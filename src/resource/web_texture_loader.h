#pragma once
// The loader of web pictures without a disk cache: each load downloads and decodes the address.
#include <optional>
#include <string>

#include "engine/step/step.h"
#include "resource/resource_manager_asset.h"

class WebTextureLoader final : public IResourceLoader {
 public:
  /// Downloads give up after this many seconds.
  static constexpr int32_t kTimeoutSeconds = 10;

  static WebTextureLoader& Instance();

  /// Runs the download as a step on the per-frame runner; `param` is the analytics event name
  /// (a text; anything else means none).
  void BrandNewLoadAsset(const std::string& path, const reflect::Value& param,
                         IResourceLoadFinish& caller) override;
  /// Fails: pictures download only in the background.
  reflect::Ref<reflect::Object> BrandNewLoadAssetSync(const std::string& path,
                                                      const reflect::Value& param) override;
  void DestroyAsset(const reflect::Ref<reflect::Object>& asset) override;

  /// Posts {"url", "success"[, "reason"]} under the event name; nothing without a non-empty name.
  static void WritePlayfabEvent(const reflect::Value& param, const std::string& url, bool success,
                                const std::string& reason);
  /// The event name a loader parameter carries, or none.
  static std::optional<std::string> EventName(const reflect::Value& param);

 private:
  WebTextureLoader() = default;
  static engine::Step Load(std::string url, reflect::Value param, IResourceLoadFinish* caller);
};
