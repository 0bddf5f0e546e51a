// Uploads of pictures and streams through the object store.
#include "host/logging/d.h"
#include "net/http_helper.h"
#include "platform/amazon_s3_manager.h"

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

}  // namespace VUSK::Engine::Network
