// Uploads of pictures and streams through the object store.
#include <filesystem>

#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "net/http_helper.h"
#include "platform/amazon_s3_manager.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::Engine::Network {

namespace {

AmazonS3Manager::PostCallback completion(HTTPHelper::ScriptCallback callback) {
  return AmazonS3Manager::PostCallback::from([callback](bool success, std::string result) {
    D::LogWarning(std::string("[Upload] ") + (success ? "True" : "False") + " " + result);
    if (callback) callback(success, result);
  });
}

}  // namespace

void HTTPHelper::UploadFBImage(const std::string& s3Key, const std::string& fileFullPath,
                               const std::string& s3Bucket, const std::string& s3BucketPath,
                               ScriptCallback callback) {
  AmazonS3Manager::Instance()->PostObject(fileFullPath, s3Key, s3Bucket, s3BucketPath, completion(callback));
}

void HTTPHelper::UploadFBImageByBase64(const std::string& s3Key, const std::optional<std::string>& imgBase64,
                                       const std::string& s3Bucket, const std::string& s3BucketPath,
                                       ScriptCallback callback) {
  AmazonS3Manager::Instance()->PostObjectFromBase64(imgBase64, s3Key, s3Bucket, s3BucketPath,
                                                    completion(callback));
}

void HTTPHelper::UploadFBImageByBytes(const std::string& s3Key, const base::Bytes& bytes,
                                      const std::string& s3Bucket, const std::string& s3BucketPath,
                                      ScriptCallback callback) {
  AmazonS3Manager::Instance()->PostObjectFromBytes(bytes, s3Key, s3Bucket, s3BucketPath,
                                                   completion(callback));
}

void HTTPHelper::UploadStream(std::istream& stream, const std::string& s3Key, const std::string& s3Bucket,
                              const std::string& s3BucketPath, ScriptCallback callback) {
  AmazonS3Manager::Instance()->PostObject(stream, s3Key, s3Bucket, s3BucketPath, completion(callback));
}

void HTTPHelper::UploadVoice(const std::string& filePath, const VUSK::Game::VoiceRecordInfo& info,
                             double timeDuration) {
  if (info.Identify.empty()) return;
  // The stem names the cached copy too: it must stay a plain file name.
  if (info.Identify.find_first_of("/\\") != std::string::npos ||
      info.Identify.find("..") != std::string::npos) {
    OnUploadVoiceFinishCallBack(filePath, info, timeDuration, false, info.Identify);
    return;
  }
  const std::string key = info.Identify + std::filesystem::path(filePath).extension().string();
  AmazonS3Manager::Instance()->PostVoice(
      filePath, key,
      AmazonS3Manager::PostCallback::from([filePath, info, timeDuration](bool success, std::string result) {
        OnUploadVoiceFinishCallBack(filePath, info, timeDuration, success, result);
      }));
}

void HTTPHelper::OnUploadVoiceFinishCallBack(const std::string& filePath,
                                             const VUSK::Game::VoiceRecordInfo& info, double timeDuration,
                                             bool success, const std::string& result) {
  D::LogWarning(std::string("[Upload] ") + (success ? "True" : "False") + " " + result);
  std::error_code ignored;
  if (!success) {
    std::filesystem::remove(filePath, ignored);
    D::Log("upload error:" + result);
    return;
  }
  if (std::filesystem::exists(filePath)) {
    Utilities::SafeCreateDirectory(VOICE_CACHE_DIR());
    std::filesystem::copy_file(filePath, VOICE_CACHE_DIR() + result,
                               std::filesystem::copy_options::overwrite_existing, ignored);
    std::filesystem::remove(filePath, ignored);
  }
  const std::string message = VUSK::Game::CVoiceMsg::Encapsulate(result, timeDuration, "", "");
  D::LogWarning("[OnUploadVoiceFinishCallBack] channel=" + std::to_string(info.channel) +
                " key=" + info.Identify);
  if (VUSK::UI::UIManager::instance) VUSK::UI::UIManager::instance->SendVoiceMsg(info.channel, message);
}

}  // namespace VUSK::Engine::Network
