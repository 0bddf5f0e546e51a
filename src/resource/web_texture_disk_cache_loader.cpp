/*
 * Downloads web pictures into a cache folder and decodes them from there, so a fresh and a kept
 * picture take the same path. A load is a step spread over frames: it checks the address,
 * downloads if the file is absent, then reads the file back through a second request with a file
 * address. The outcome goes to the caller in one OnResourceLoadFinish call. File names depend on
 * the address alone, which is how a later run finds a kept picture.
 */
#include "resource/web_texture_disk_cache_loader.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/file.h"
#include "engine/step/step_runner.h"
#include "engine/storage/folders.h"
#include "engine/web/web_request.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "resource/web_picture_rules.h"
#include "resource/web_texture_loader.h"

using RoviraDezeri::Engine::WWWAssetException;

namespace {

constexpr const char* kCacheFolder = "/cache_other_texture";

/// A file address for a path: everything but unreserved characters and "/" percent-encoded.
std::string file_url(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  // Bytes are taken unsigned, so that std::isalnum gets a valid argument and the shift below
  // yields an index from 0 to 15. A space, 0x20, becomes "%20".
  for (const unsigned char c : std::filesystem::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url.push_back(static_cast<char>(c));
    } else {
      url += {'%', hex[c >> 4], hex[c & 15]};
    }
  }
  return url;
}

}  // namespace

AssetWebRequestDiskCacheTextureLoader& AssetWebRequestDiskCacheTextureLoader::Instance() {
  // Allocated once and never deleted, so the loader stays usable while other statics are destroyed
  // at exit.
  static AssetWebRequestDiskCacheTextureLoader* instance = new AssetWebRequestDiskCacheTextureLoader();
  return *instance;
}

void AssetWebRequestDiskCacheTextureLoader::BrandNewLoadAsset(const std::string& path,
                                                              const reflect::Value& param,
                                                              IResourceLoadFinish& caller) {
  // Load takes the address and the parameter by value because the step outlives this call. The
  // caller is held as a plain pointer and must stay alive until its callback has run.
  engine::StepRunner::simple().start(Load(path, param, &caller));
}

engine::Step AssetWebRequestDiskCacheTextureLoader::Load(std::string url, reflect::Value param,
                                                         IResourceLoadFinish* caller) {
  reflect::Ref<engine::Texture2D> texture;
  PromiseFailure failure;
  const engine::NextFrame next;
  if (const auto refused = WebPictureRules::RefusedAddress(url)) {
    co_await next;  // answered from a later turn, as every download is
    WritePlayfabEvent(param, url, false, *refused);
    caller->OnResourceLoadFinish(url, nullptr, std::make_exception_ptr(WWWAssetException(*refused)));
    co_return;
  }
  try {
    std::string networkError;
    const std::string local = GetLocalFilePath(url);
    // With a kept file the download is skipped, and with it the analytics event, so events count
    // downloads and not loads.
    if (!base::file_exists(local)) {
      auto download = engine::WebRequest::Get(url);
      download->timeout = WebTextureLoader::kTimeoutSeconds;
      download->SendWebRequest();
      while (!download->isDone()) co_await next;
      if (download->error) {
        networkError = *download->error;
        WritePlayfabEvent(param, url, false, networkError);
      } else {
        WritePlayfabEvent(param, url, true, "");
        SaveSafeByteToDisk(local, download->data());
      }
      download->Dispose();
    }
    // The file is looked for again because saving reports no failure and an empty body writes
    // nothing. In those cases the download itself succeeded, so networkError is empty in the
    // message.
    if (!base::file_exists(local)) {
      failure = std::make_exception_ptr(
          WWWAssetException("fail to locate disk cache: " + url + " error: " + networkError));
    } else {
      auto read = engine::WebRequest::GetTexture(file_url(local));
      read->timeout = WebTextureLoader::kTimeoutSeconds;
      read->SendWebRequest();
      while (!read->isDone()) co_await next;
      if (read->error) {
        // A kept file that does not decode would fail every later load: the next one downloads anew.
        if (read->result() == engine::WebResult::DataProcessingError) {
          std::error_code ignored;
          std::filesystem::remove(local, ignored);
        }
        failure = std::make_exception_ptr(WWWAssetException(*read->error));
      } else if (const auto picture = read->downloadHandler.as<engine::DownloadHandlerTexture>()->texture();
                 const auto refused = WebPictureRules::RefusedSize(*picture, url)) {
        // The refused texture never reaches the caller, so it has to be destroyed here.
        picture->destroy();
        std::error_code ignored;
        std::filesystem::remove(local, ignored);  // it will never be shown
        failure = std::make_exception_ptr(WWWAssetException(*refused));
      } else {
        texture = picture;
        texture->wrapMode = engine::TextureWrapMode::Clamp;
      }
      read->Dispose();
    }
  } catch (const std::exception& e) {
    // Whatever is thrown above reaches the caller as a WWWAssetException, the type on which
    // WebTextureImage releases its address.
    failure = std::make_exception_ptr(WWWAssetException(e.what()));
  }
  // This stands outside the try, so an exception from the caller's own code cannot lead to a
  // second callback.
  caller->OnResourceLoadFinish(url, texture, failure);
}

reflect::Ref<reflect::Object> AssetWebRequestDiskCacheTextureLoader::BrandNewLoadAssetSync(
    const std::string&, const reflect::Value&) {
  throw base::Failure(base::FailureKind::NotSupported, "The method or operation is not implemented.");
}

void AssetWebRequestDiskCacheTextureLoader::DestroyAsset(const reflect::Ref<reflect::Object>& asset) {
  if (asset) asset->destroy();
}

std::string AssetWebRequestDiskCacheTextureLoader::FileName(const std::string& url) {
  // FNV-1a over the UTF-8 bytes: fixed by its definition, so every run names a file the same.
  uint32_t hash = 2166136261u;
  // The product wraps modulo 2^32 and the result is printed as signed, so names may start with a
  // minus: "a" hashes to 3826002220 and gives "-468965076".
  for (const unsigned char c : url) hash = (hash ^ c) * 16777619u;
  return std::to_string(static_cast<int32_t>(hash));
}

std::string AssetWebRequestDiskCacheTextureLoader::GetLocalFilePath(const std::string& url) {
  return engine::Folders::current().temporary_cache() + kCacheFolder + "/" + FileName(url);
}

std::string AssetWebRequestDiskCacheTextureLoader::GetBitmojiLocalFilePath(const std::string& url) {
  return engine::Folders::current().temporary_cache() + "/cache_web_texture/" + FileName(url);
}

void AssetWebRequestDiskCacheTextureLoader::SaveSafeByteToDisk(const std::string& path,
                                                               base::ByteView bytes) {
  try {
    const std::filesystem::path file(path);
    if (!base::folder_exists(file.parent_path())) base::create_folders(file.parent_path());
    // An empty body leaves no file behind; a kept empty file would count as cached and suppress
    // the next download.
    if (!bytes.empty()) base::write_file_atomic(file, bytes);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

void AssetWebRequestDiskCacheTextureLoader::TryCleanWebTexturesCache(int32_t fileSize) {
  const std::filesystem::path folder = engine::Folders::current().temporary_cache() + kCacheFolder;
  try {
    if (!base::folder_exists(folder)) return;
    int64_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file() || !base::file_exists(entry.path())) continue;
      // Once the budget is crossed the total stops growing and stays above it. With a budget of
      // 100 and files of 60, 50 and 10 bytes, the first is kept, the second brings the total to
      // 110 and goes, and the third goes too, although it would have fitted.
      if (total <= fileSize) total += static_cast<int64_t>(base::file_size(entry.path()));
      if (total > fileSize) std::filesystem::remove(entry.path());
    }
  } catch (const std::exception& e) {
    // A file system error ends the sweep early; files not yet visited stay until a later call.
    D::LogWarning(std::string("TryCleanWebTexturesCache: ") + e.what());
  }
}

void AssetWebRequestDiskCacheTextureLoader::WritePlayfabEvent(const reflect::Value& param,
                                                              const std::string& url, bool success,
                                                              const std::string& reason) {
  WebTextureLoader::WritePlayfabEvent(param, url, success, reason);
}

VUSK_CLASS(AssetWebRequestDiskCacheTextureLoader, void) {
  type.method("GetLocalFilePath", &Self::GetLocalFilePath);
  type.method("GetBitmojiLocalFilePath", &Self::GetBitmojiLocalFilePath);
  type.method("TryCleanWebTexturesCache", &Self::TryCleanWebTexturesCache);
}
