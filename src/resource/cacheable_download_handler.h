#pragma once
// Downloads kept on disk with the server's entity tag, so that the next request for the address
// asks whether the body changed ("If-None-Match") and, on a 304 answer, uses the kept body. Main
// thread only.
#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "engine/assets/texture.h"
#include "engine/web/download_handler.h"
#include "engine/web/web_request.h"

/// Collects the body of one request. Its files, in the temporary cache folder's "WebCache", are
/// named after the address: "<base>_d" holds the body, "<base>_e" the tag; an address is cached
/// only when both exist.
class CacheableDownloadHandler : public engine::DownloadHandler {
 public:
  static constexpr const char* kDataSufix = "_d";
  static constexpr const char* kEtagSufix = "_e";

  explicit CacheableDownloadHandler(reflect::Ref<engine::WebRequest> request);

  /// The kept tag when both files exist; none otherwise, or when they cannot be read (logged).
  static std::optional<std::string> GetCacheEtag(const std::string& url);
  /// The folder (made when missing) and the address's base name: Base64 of its SHA-1, "/" as "_".
  static std::string GetCachePath(const std::string& url);
  /// The kept body; none when it cannot be read (logged).
  static std::optional<base::Bytes> LoadCache(const std::string& url);
  /// Keeps a non-empty body under a non-empty tag; otherwise writes nothing. Failures are logged.
  static void SaveCache(const std::string& url, const std::string& etag, base::ByteView data);

  /// Once complete: the kept body for a 304, the received one (kept when tagged) for a 200, none
  /// (empty) for anything else. Produced once. Before completion it fails with InvalidOperation.
  base::Bytes GetData() override;
  bool ReceiveData(const uint8_t* data, int32_t length) override;
  void CompleteContent() override { isDownloadDone = true; }
  void Dispose() override;

  bool isDownloadDone = false;

 protected:
  void on_destroyed() override;

  std::string m_Url;

 private:
  reflect::Ref<engine::WebRequest> m_WebRequest;  ///< let go once the data is made, breaking the cycle
  std::unique_ptr<base::Bytes> m_Stream = std::make_unique<base::Bytes>();
  std::optional<base::Bytes> m_Buffer;
};

/// Decodes the data as a picture, once. A texture object always comes back: 1 by 1 when there is no
/// picture (logged).
class CacheableDownloadHandlerTexture : public CacheableDownloadHandler {
 public:
  using CacheableDownloadHandler::CacheableDownloadHandler;
  const reflect::Ref<engine::Texture2D>& texture();

 private:
  reflect::Ref<engine::Texture2D> m_Texture;
};

class VelloWebRequestCachingExtensions {
 public:
  /// Asks for revalidation when the address is cached, and installs the handler. Call it before
  /// sending.
  static void SetCacheable(const reflect::Ref<engine::WebRequest>& request,
                           const reflect::Ref<CacheableDownloadHandler>& handler);
};
