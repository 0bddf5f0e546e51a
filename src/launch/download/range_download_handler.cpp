#include "launch/download/range_download_handler.h"

#include <filesystem>

#include "base/base64.h"
#include "base/digest.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "engine/storage/folders.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"

namespace VUSK::Engine {

namespace {

namespace fs = std::filesystem;

std::string chunk_of(const std::string& address) {
  return RangeDownloadHandler::GetCachePath(address) + "_d";
}

// "bytes FROM-TO/TOTAL": the answer continues the chunk only when it starts where the chunk ends.
bool continues_at(const std::optional<std::string>& contentRange, int64_t at) {
  if (!contentRange) return at == 0;
  const std::string prefix = "bytes " + std::to_string(at) + "-";
  return contentRange->compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string RangeDownloadHandler::WebChunkPath() {
  const std::string path = ::engine::Folders::current().temporary_cache() + "/WebChunk/";
  std::error_code error;
  fs::create_directories(path, error);
  return path;
}

std::string RangeDownloadHandler::GetCachePath(const std::string& address) {
  const base::Bytes sha1 =
      base::digest(base::DigestKind::Sha1,
                   base::ByteView(reinterpret_cast<const uint8_t*>(address.data()), address.size()));
  return WebChunkPath() + base::replace_all(base::base64_encode(base::ByteView(sha1)), "/", "_");
}

int64_t RangeDownloadHandler::GetCacheFileLength(const std::string& address) {
  std::error_code error;
  const std::string chunk = chunk_of(address);
  if (!fs::exists(chunk, error)) return 0;
  const auto size = fs::file_size(chunk, error);
  if (error) {
    D::LogError(reflect::Value("cannot read the size of " + chunk + ": " + error.message()));
    return 0;
  }
  return static_cast<int64_t>(size);
}

void RangeDownloadHandler::SafeCheckCachedFile(const std::string& chunkPath, int64_t totalLength) {
  std::error_code error;
  if (fs::exists(chunkPath, error) && static_cast<int64_t>(fs::file_size(chunkPath, error)) >= totalLength &&
      !error)
    fs::remove(chunkPath, error);
  if (error) D::LogError(reflect::Value("cannot check " + chunkPath + ": " + error.message()));
}

void RangeDownloadHandler::RemoveCacheFile(const std::string& address) {
  std::error_code error;
  fs::remove(chunk_of(address), error);
  if (error) D::LogError(reflect::Value("cannot remove the chunk of " + address + ": " + error.message()));
}

RangeDownloadHandler::RangeDownloadHandler(const reflect::Ref<::engine::WebRequest>& request,
                                           int64_t totalLength)
    : m_WebRequest(request.get()), address_(request->url), chunk_(chunk_of(request->url)) {
  SafeCheckCachedFile(chunk_, totalLength);
  m_Stream.emplace(chunk_, std::ios::binary | std::ios::app);
  _cachedLength = _progressLength = GetCacheFileLength(address_);
  _totalLength = totalLength;
  try {
    VelloWebRueqestRangeExtension::SetRangeHandler(*request, reflect::Ref<RangeDownloadHandler>(this));
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

RangeDownloadHandler::~RangeDownloadHandler() = default;

void VelloWebRueqestRangeExtension::SetRangeHandler(::engine::WebRequest& request,
                                                    const reflect::Ref<RangeDownloadHandler>& handler) {
  const int64_t cached = RangeDownloadHandler::GetCacheFileLength(request.url);
  if (cached > 0) request.SetRequestHeader("Range", "bytes=" + std::to_string(cached) + "-");
  request.downloadHandler = handler;
}

void RangeDownloadHandler::close_stream() {
  if (m_Stream) m_Stream->close();
  m_Stream.reset();
}

void RangeDownloadHandler::RemoveLocalFile() {
  close_stream();
  _progressLength = 0;
  std::error_code error;
  fs::remove(chunk_, error);
  if (error) D::LogError(reflect::Value("cannot remove " + chunk_ + ": " + error.message()));
  m_Stream.emplace(chunk_, std::ios::binary | std::ios::app);
}

bool RangeDownloadHandler::ReceiveData(const uint8_t* data, int32_t length) {
  const int64_t status = m_WebRequest->responseCode();
  if (!_checkSupportPartialDownload) {
    _checkSupportPartialDownload = true;
    // Whatever the server announces, a whole answer replaces the chunk and a partial one extends
    // it; an error answer leaves it for the next try.
    if (status == 200 && _progressLength > 0) RemoveLocalFile();
    if (status == 206 && !continues_at(m_WebRequest->GetResponseHeader("Content-Range"), _cachedLength)) {
      D::LogErrorFormat("partial answer for {0} does not start at {1}",
                        {reflect::Value(address_), reflect::Value(_cachedLength)});
      _misplaced = true;
    }
  }
  if (status == 206) {
    PostPartialDownloadEvent();
    if (_misplaced) return false;  // its bytes belong elsewhere: stop, keeping the chunk
  } else if (status != 200) {
    if (status != 416) D::LogErrorFormat("!!! unknown respond code: {0}", {reflect::Value(status)});
    return true;
  }
  if (m_Stream) {
    m_Stream->write(reinterpret_cast<const char*>(data), length);
    m_Stream->flush();  // a cut transfer leaves everything received on disk
    _progressLength += length;
  }
  return true;
}

void RangeDownloadHandler::CompleteContent() {
  // An empty whole answer still means the file is empty now.
  if (!_checkSupportPartialDownload && m_WebRequest->responseCode() == 200 && _progressLength > 0)
    RemoveLocalFile();
  _checkSupportPartialDownload = true;
  if (m_Stream) m_Stream->flush();
}

base::Bytes RangeDownloadHandler::GetData() {
  if (!m_WebRequest->isDone())
    base::fail(base::FailureKind::InvalidOperation, "Downloading is not completed. {}", address_);
  close_stream();
  _progressLength = 0;
  if (!base::file_exists(chunk_)) return {};
  return base::read_file_bytes(chunk_);
}

float RangeDownloadHandler::GetProgress() {
  return _totalLength <= 0 ? 0.f : static_cast<float>(_progressLength) / static_cast<float>(_totalLength);
}

bool RangeDownloadHandler::IsFileSizeFit(int64_t size) const {
  std::error_code error;
  if (!fs::exists(chunk_, error)) return false;
  const auto length = fs::file_size(chunk_, error);
  if (error) {
    D::LogError(reflect::Value("cannot read the size of " + chunk_ + ": " + error.message()));
    return false;
  }
  return static_cast<int64_t>(length) == size;
}

void RangeDownloadHandler::PostPartialDownloadEvent() {
  if (_eventPosted) return;
  _eventPosted = true;
  try {
    EventPostManager& events = EventPostManager::Inst();
    EventPostManager::Body& body = events.GetCacheDict();
    body["url"] = reflect::Value(address_);
    body["local_len"] = reflect::Value(std::to_string(_cachedLength));
    body["total_len"] = reflect::Value(std::to_string(_totalLength));
    const double progress = _totalLength <= 0 ? 0.0 : static_cast<double>(_cachedLength) / _totalLength;
    body["progress"] = reflect::Value(fmt::format("{:.2f}", progress));
    events.RequestWriteClientPlayerEventForHosk("client_app_partial_download", body);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

void RangeDownloadHandler::Dispose() {
  close_stream();
  _progressLength = 0;
}

}  // namespace VUSK::Engine
