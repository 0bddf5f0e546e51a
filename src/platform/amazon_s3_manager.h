#pragma once
// Object storage: the buckets by role, their credentials and one client per bucket, with upload,
// download, listing and delete operations whose callbacks run on the main thread. Endpoint, region
// and the access keys are settings ("object_storage.*"), none built in; the bucket names are the
// roles' own unless the settings give others.
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "host/pools/singleton_behaviour.h"
#include "platform/s3/client.h"
#include "platform/s3/dispatcher.h"
#include "reflect/delegate.h"

class AmazonS3Manager : public SingletonBehaviour<AmazonS3Manager> {
 public:
  using PostCallback = reflect::Delegate<void(bool, std::string)>;
  using GetCallback = reflect::Delegate<void(bool, std::string)>;
  /// (ok, body): the body as a list of byte values; a failure gives none (nil to a script).
  using BytesCallback = reflect::Delegate<void(bool, reflect::Value)>;
  using ContentCallback = reflect::Delegate<void(bool, std::optional<std::string>)>;

  struct S3Credential {
    std::string AccessKey;
    std::string SecretAccessKey;
  };

  static inline std::string _Cache_dir;
  static inline std::string _Voice_Cache_dir;
  static constexpr const char* s3Bucket_directory = "worldmap";
  static constexpr const char* s3Bucket_loginInfo_directory = "logininfo";
  std::map<std::string, S3Credential> _BucketTokens;
  static inline std::map<std::string, std::shared_ptr<s3::Client>> _s3ClientDir;
  static inline std::map<std::string, s3::Credentials> _credentialsDir;

  /// The buckets of each role: the settings "object_storage.buckets.<role>", else "ze1-vizavu",
  /// "kj1-appclient" and "kj1-ar".
  std::string s3Bucket_Voice() const;
  std::string s3Bucket_AppClient() const;
  std::string s3Bucket_WorldMap() const;
  static std::string CACHE_DIR() { return _Cache_dir; }
  static std::string VOICE_CACHE_DIR() { return _Voice_Cache_dir; }

  /// Sets the folders, attaches the dispatcher, keeps the object across scene loads and loads
  /// the credentials.
  void Awake() override;
  void OnDestroy() override;
  /// One entry per China bucket, all with the one pair of the settings
  /// "object_storage.access_key_id" and "object_storage.secret_access_key".
  void InitializeTokensCN();

  // Uploads report the key stem. The content is read at the call. A call that cannot be made (a
  // bucket without credentials, which is logged, or a key with a "." or ".." segment) calls back
  // its failure at once; downloads likewise.
  void PostObject(std::istream& stream, const std::string& keyName, const std::string& bucketName,
                  const std::string& directory, PostCallback callback);
  /// A file that cannot be read calls back (false, key stem) at once.
  void PostObject(const std::string& fileName, const std::string& keyName, const std::string& bucketName,
                  const std::string& directory, PostCallback callback);
  void PostObjectPrivate(std::istream& stream, const std::string& keyName, const std::string& bucketName,
                         const std::string& directory, const std::string& acl, PostCallback callback);
  void PostObjectFromBytes(const base::Bytes& bytes, const std::string& keyName,
                           const std::string& bucketName, const std::string& directory,
                           PostCallback callback);
  /// Malformed Base64 throws Parse to the caller, before any request.
  void PostObjectFromBase64(const std::optional<std::string>& base64, const std::string& keyName,
                            const std::string& bucketName, const std::string& directory,
                            PostCallback callback);

  /// Writes the object to `localDir` + key. A key that would leave that folder calls back (false, "")
  /// at once.
  void GetObject(const std::string& keyName, const std::string& localDir, const std::string& bucketName,
                 GetCallback callback);
  void GetObjectBytes(const std::string& keyName, const std::string& bucketName, BytesCallback callback);
  void GetContent(const std::string& keyName, const std::string& bucketName, GetCallback callback);
  /// The first key, else the second.
  void GetContent(const std::string& keyName, const std::string& secondKey, const std::string& bucketName,
                  ContentCallback callback);
  void DeleteObject(const std::string& keyName, const std::string& bucketName);
  void GetBucketList(const std::string& bucketName);
  void GetObjects(const std::string& bucketName);

  void PostVoice(const std::string& fileName, const std::string& keyName, PostCallback callback);
  void GetVoice(const std::string& voiceId, const std::string& localDir, GetCallback callback);
  void PostWorldMap(const base::Bytes& bytes, const std::string& keyName, PostCallback callback);
  /// Private, and only over TLS: a plain-http endpoint calls back (false, key stem) at once.
  void PostLoginInfo(const base::Bytes& bytes, const std::string& keyName, PostCallback callback);

  /// The policy document of a browser-form upload, valid for 24 hours. Bad arguments throw Argument.
  static std::string GetPostPolicy(const std::string& bucketName, const std::string& key,
                                   const std::string& contentType);

 private:
  /// The bucket's client, made on first use; null, with the error logged, for an unknown bucket.
  s3::Client* ClientFor(const std::string& bucketName);
  void Upload(std::shared_ptr<const base::Bytes> content, const std::string& keyName,
              const std::string& bucketName, const std::string& directory, const std::string& acl,
              bool requireTls, PostCallback callback);
  void Fetch(const std::string& keyName, const std::string& bucketName,
             std::function<void(const s3::ObjectAnswer&)> done);

  reflect::Ref<s3::MainThreadDispatcher> dispatcher_;
};
