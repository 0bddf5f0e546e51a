/*
 * Keeps response bodies on disk by address and uses them again when the server answers 304.
 * SetCacheable runs before sending: it adds the kept tag to the request and installs the handler.
 * ReceiveData then gathers the body in m_Stream, and the first GetData after completion turns the
 * status code into m_Buffer, reading or writing the disk on the way. The texture class decodes
 * those bytes on first use. Disk errors are logged here and end as an empty result.
 */
#include "resource/cacheable_download_handler.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "base/base64.h"
#include "base/digest.h"
#include "base/file.h"
#include "engine/storage/folders.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {

const std::string& web_cache_path() {
  static const std::string path = engine::Folders::current().temporary_cache() + "/WebCache/";
  return path;
}

}  // namespace

// m_Url is declared ahead of m_WebRequest and so is initialised first, while request still holds
// its reference; swapping the two declarations would read from a moved-from reference.
CacheableDownloadHandler::CacheableDownloadHandler(reflect::Ref<engine::WebRequest> request)
    : m_Url(request.live().url), m_WebRequest(std::move(request)) {}

std::string CacheableDownloadHandler::GetCachePath(const std::string& url) {
  const std::string& folder = web_cache_path();
  if (!base::folder_exists(folder)) base::create_folders(folder);
  // The 20 digest bytes become 28 Base64 characters however long the address is. A slash among
  // them would read as a folder separator, hence the replacement below.
  std::string name = base::base64_encode(base::digest(base::DigestKind::Sha1, base::as_bytes(url)));
  std::replace(name.begin(), name.end(), '/', '_');
  return folder + name;
}

std::optional<std::string> CacheableDownloadHandler::GetCacheEtag(const std::string& url) {
  try {
    const std::string path = GetCachePath(url);
    if (!base::file_exists(path + kDataSufix) || !base::file_exists(path + kEtagSufix)) return std::nullopt;
    return base::read_file_text(path + kEtagSufix);
  } catch (const std::exception& e) {
    D::LogException(e);
    return std::nullopt;
  }
}

std::optional<base::Bytes> CacheableDownloadHandler::LoadCache(const std::string& url) {
  try {
    return base::read_file_bytes(GetCachePath(url) + kDataSufix);
  } catch (const std::exception& e) {
    D::LogException(e);
    return std::nullopt;
  }
}

void CacheableDownloadHandler::SaveCache(const std::string& url, const std::string& etag,
                                         base::ByteView data) {
  try {
    const std::string path = GetCachePath(url);
    // Leaves before the disk is touched, so a 200 without a tag keeps an earlier pair as it was.
    if (path.empty() || etag.empty() || data.empty()) return;
    // The tag goes first and comes back last: a body cut short by a crash is never confirmed by a
    // later 304, since without its tag the address is not cached.
    std::filesystem::remove(path + kEtagSufix);
    base::write_file_atomic(path + kDataSufix, data);
    base::write_file_atomic(path + kEtagSufix, etag);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

base::Bytes CacheableDownloadHandler::GetData() {
  if (!isDownloadDone)
    base::fail(base::FailureKind::InvalidOperation, "Downloading is not completed. {}", m_Url);
  // An empty optional means not produced yet, while empty bytes are a finished result, so a failed
  // load from disk is not tried again on the next call.
  if (!m_Buffer) {
    const int64_t code = m_WebRequest ? m_WebRequest->responseCode() : 0;
    if (code == 304) {
      m_Buffer = LoadCache(m_Url).value_or(base::Bytes());
    } else if (code == 200) {
      m_Buffer = m_Stream ? std::move(*m_Stream) : base::Bytes();
      SaveCache(m_Url, m_WebRequest->GetResponseHeader("Etag").value_or(""), *m_Buffer);
    } else {
      m_Buffer = base::Bytes();
    }
    m_Stream.reset();
    m_WebRequest = nullptr;
  }
  return *m_Buffer;
}

bool CacheableDownloadHandler::ReceiveData(const uint8_t* data, int32_t length) {
  // m_Stream is null after GetData or Dispose; later chunks are dropped but still reported as
  // accepted.
  if (m_Stream && length > 0) m_Stream->insert(m_Stream->end(), data, data + length);
  return true;
}

void CacheableDownloadHandler::Dispose() {
  m_Stream.reset();
  m_WebRequest = nullptr;
}

void CacheableDownloadHandler::on_destroyed() { Dispose(); }

const reflect::Ref<engine::Texture2D>& CacheableDownloadHandlerTexture::texture() {
  if (m_Texture) return m_Texture;
  // The placeholder is stored before the attempt, so after a failure later calls return it without
  // decoding again. Ask only once the download is complete, since GetData fails before that and
  // the placeholder would stay.
  m_Texture = reflect::make<engine::Texture2D>(1, 1);
  try {
    const base::Bytes data = GetData();
    // The claimed size is checked before decoding, so an oversized picture is refused before its
    // pixels are unpacked.
    const auto size = engine::Texture2D::peek_size(data);
    const int32_t limit = engine::DownloadHandlerTexture::kMaxSide;
    if (!size) base::fail(base::FailureKind::Parse, "No picture from {}", m_Url);
    if (size->width > limit || size->height > limit)
      base::fail(base::FailureKind::Parse, "The picture from {} claims {}x{} pixels, over {}x{}", m_Url,
                 size->width, size->height, limit, limit);
    auto decoded = engine::Texture2D::decode(data);
    if (!decoded) base::fail(base::FailureKind::Parse, "The picture from {} does not decode", m_Url);
    m_Texture = std::move(decoded);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
  return m_Texture;
}

void VelloWebRequestCachingExtensions::SetCacheable(const reflect::Ref<engine::WebRequest>& request,
                                                    const reflect::Ref<CacheableDownloadHandler>& handler) {
  if (const auto etag = CacheableDownloadHandler::GetCacheEtag(request.live().url)) {
    try {
      request->SetRequestHeader("If-None-Match", *etag);
    } catch (const std::exception& e) {
      D::LogException(e);  // a damaged tag: the address downloads in full
    }
  }
  request->downloadHandler = handler;
}

VUSK_CLASS(CacheableDownloadHandler, engine::DownloadHandler) {
  type.method("GetCacheEtag", &Self::GetCacheEtag);
  type.field("isDownloadDone", &Self::isDownloadDone);
}

VUSK_CLASS(CacheableDownloadHandlerTexture, CacheableDownloadHandler) {}
