#pragma once
// A download that survives interruption: what arrives is kept in a chunk file of the temporary
// cache, named after the address, and a later request for the same address asks only for the rest.
//
//   auto request = engine::WebRequest::Get(url);
//   auto handler = reflect::make<RangeDownloadHandler>(request, totalLength);
//   request->SendWebRequest();
//   ... once done: handler->GetData(), then RangeDownloadHandler::RemoveCacheFile(url)
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "engine/web/download_handler.h"
#include "engine/web/web_request.h"

namespace VUSK::Engine {

class RangeDownloadHandler : public ::engine::DownloadHandler {
 public:
  /// Installs itself on `request`, asking for the part past the chunk file when there is one. A
  /// chunk at least `totalLength` long starts over.
  RangeDownloadHandler(const reflect::Ref<::engine::WebRequest>& request, int64_t totalLength);
  ~RangeDownloadHandler() override;

  /// A 200 answer restarts the chunk file at its first block (a server may ignore the range); a
  /// 206 appends when it continues the chunk; every other answer writes nothing and keeps it.
  bool ReceiveData(const uint8_t* data, int32_t length) override;
  void CompleteContent() override;
  /// The chunk file's bytes once the request is done (it stays on disk); empty when it is gone.
  /// Throws InvalidOperation before.
  base::Bytes GetData() override;
  float GetProgress() override;
  int64_t GetProgressLength() const { return _progressLength; }
  void Dispose() override;

  /// The temporary cache's "WebChunk/" folder, made when missing.
  static std::string WebChunkPath();
  /// The chunk file's path without its "_d" ending.
  static std::string GetCachePath(const std::string& address);
  /// 0 when there is no chunk file or it cannot be read (logged).
  static int64_t GetCacheFileLength(const std::string& address);
  /// Deletes a chunk file at least `totalLength` long.
  static void SafeCheckCachedFile(const std::string& chunkPath, int64_t totalLength);
  bool IsFileSizeFit(int64_t size) const;
  static void RemoveCacheFile(const std::string& address);
  /// Drops what the chunk file holds and starts it again, empty.
  void RemoveLocalFile();
  /// "client_app_partial_download", once per handler.
  void PostPartialDownloadEvent();

 private:
  friend class VelloWebRueqestRangeExtension;
  void close_stream();

  ::engine::WebRequest* m_WebRequest;  // owns this handler
  std::string address_;
  std::string chunk_;
  std::optional<std::ofstream> m_Stream;
  int64_t _cachedLength = 0;
  int64_t _progressLength = 0;
  int64_t _totalLength = 0;
  bool _eventPosted = false;
  bool _checkSupportPartialDownload = false;  // the answer's first block was looked at
  bool _misplaced = false;                    // a partial answer that does not continue the chunk
};

class VelloWebRueqestRangeExtension {
 public:
  /// Asks for the bytes past the handler's chunk file, when it holds any, and installs the handler.
  static void SetRangeHandler(::engine::WebRequest& request,
                              const reflect::Ref<RangeDownloadHandler>& handler);
};

}  // namespace VUSK::Engine
