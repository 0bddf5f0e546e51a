/*
 * Moves voices, world maps, login records and other objects between the game and S3 buckets.
 * Uploads funnel into Upload and downloads into Fetch; both ask ClientFor for the bucket's client,
 * which is built from the tokens that Awake loads. Clients and their credentials are static and
 * survive the component, while the dispatcher that runs their answers belongs to it, so Awake
 * attaches it and OnDestroy detaches it. Transfers report through the caller's delegate; deletes
 * and the two listings only write to the log.
 */
#include "platform/amazon_s3_manager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "base/base64.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "reflect/builder.h"

namespace {

// An unset key and a key set to "" look the same to callers; bucket_of counts on this, so a blank
// setting keeps the built-in bucket.
std::string setting_or_empty(std::string_view key) {
  const Settings& settings = Settings::current();
  return settings.has(key) ? settings.get_string(key) : std::string();
}

/// A bucket's role: its settings name and the bucket it names unless the settings say otherwise.
struct Role {
  // The last part of the settings key: "voice" is looked up as "object_storage.buckets.voice".
  std::string_view setting;
  std::string_view bucket;
};

constexpr Role kVoice{"voice", "ze1-vizavu"};
constexpr Role kAppClient{"app_client", "kj1-appclient"};
constexpr Role kWorldMap{"world_map", "kj1-ar"};
/// The China buckets, in the order their credentials are entered.
constexpr Role kChinaRoles[] = {
    kVoice, {"patch", "vyk-patch"}, {"h5share", "kj1-h5share"}, kWorldMap, kAppClient};

// Reads the settings at each call. ClientFor knows buckets by name, so a name that differs from
// the one InitializeTokensCN stored finds no token.
std::string bucket_of(const Role& role) {
  const std::string configured = setting_or_empty("object_storage.buckets." + std::string(role.setting));
  return configured.empty() ? std::string(role.bucket) : configured;
}

// The directory comes without a final "/": "worldmap" and "a.bin" give "worldmap/a.bin". An empty
// directory adds no slash, which would otherwise become part of the key.
std::string object_key(const std::string& directory, const std::string& keyName) {
  return directory.empty() ? keyName : directory + "/" + keyName;
}

void call(const AmazonS3Manager::PostCallback& callback, bool ok, const std::string& text) {
  if (callback) callback(ok, text);
}

/// `folder` + `key` when that stays inside the folder the joined text names, else none. The texts
/// are joined as they are, so a folder without its final "/" receives names beside it.
std::optional<std::string> path_inside(const std::string& folder, const std::string& key) {
  namespace fs = std::filesystem;
  // Joined as text, not with the path operator "/", which would let an absolute key replace the
  // folder: "/tmp/v/" and "/etc/a" stay together as "/tmp/v//etc/a".
  const std::string joined = folder + key;
  // The added "x" stands for a file name, so parent_path gives the folder that would receive it:
  // "/tmp/v/" gives "/tmp/v", but "/tmp/v" gives "/tmp". An empty folder gives an empty parent,
  // read as ".".
  const fs::path receiving = fs::path(folder + "x").parent_path();
  const fs::path base = (receiving.empty() ? fs::path(".") : receiving).lexically_normal();
  // Purely lexical, so the folder need not exist yet. With the folder "/tmp/v/", the key "../a"
  // normalizes to "/tmp/a", which is "../a" relative to "/tmp/v" and is refused; "b/../a" becomes
  // "a" and passes.
  const fs::path relative = fs::path(joined).lexically_normal().lexically_relative(base);
  // An empty key needs its own test: with the folder "/tmp/v" the joined text is "/tmp/v", which
  // looks like a file "v" inside "/tmp". The test for an empty relative path must come before
  // begin() is dereferenced; it also catches an absolute key joined to an empty folder.
  if (key.empty() || relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
  return joined;
}

}  // namespace

std::string AmazonS3Manager::s3Bucket_Voice() const { return bucket_of(kVoice); }
std::string AmazonS3Manager::s3Bucket_AppClient() const { return bucket_of(kAppClient); }
std::string AmazonS3Manager::s3Bucket_WorldMap() const { return bucket_of(kWorldMap); }

void AmazonS3Manager::Awake() {
  SingletonBehaviour::Awake();
  // The final "/" matters, because these folders are joined to keys as plain text.
  _Cache_dir = engine::Folders::current().temporary_cache() + "/";
  _Voice_Cache_dir = _Cache_dir + "voices/";
  dispatcher_ = gameObject()->AddComponent<s3::MainThreadDispatcher>();
  // The client map is static, so it may hold clients from an earlier component whose OnDestroy
  // took their runner away. They get the new one here, which is why the dispatcher is added first.
  for (auto& [bucket, client] : _s3ClientDir) client->set_runner(&dispatcher_->runner());
  engine::World::get().dont_destroy_on_load(*object());
  InitializeTokensCN();
}

void AmazonS3Manager::OnDestroy() {
  // The clients outlive this component; later answers go through the shared runner.
  for (auto& [bucket, client] : _s3ClientDir) client->set_runner(nullptr);
  // ClientFor tests this reference, so a client made after this point starts without a runner
  // instead of pointing into the destroyed component's dispatcher.
  dispatcher_ = {};
}

// Missing settings still create entries, with empty keys, so ClientFor does not report these
// buckets as unknown. Roles configured to the same bucket share one entry. A repeated call
// replaces the tokens but not the credentials that ClientFor has already copied.
void AmazonS3Manager::InitializeTokensCN() {
  const S3Credential pair{setting_or_empty("object_storage.access_key_id"),
                          setting_or_empty("object_storage.secret_access_key")};
  for (const Role& role : kChinaRoles) _BucketTokens[bucket_of(role)] = pair;
}

// Looks in the static credentials first, then in this component's tokens, and copies a token over
// on first use. Later token changes therefore don't reach a bucket already used. The returned
// pointer is borrowed: the static map owns the client.
s3::Client* AmazonS3Manager::ClientFor(const std::string& bucketName) {
  auto credentials = _credentialsDir.find(bucketName);
  if (credentials == _credentialsDir.end()) {
    const auto token = _BucketTokens.find(bucketName);
    if (token == _BucketTokens.end()) {
      D::LogError(reflect::Value("bucket name=" + bucketName + " can't find in BucketTokens"));
      return nullptr;
    }
    credentials =
        _credentialsDir
            .emplace(bucketName, s3::Credentials{token->second.AccessKey, token->second.SecretAccessKey})
            .first;
  }
  auto& client = _s3ClientDir[bucketName];
  if (!client) {
    client = std::make_shared<s3::Client>(s3::Config::from_settings(credentials->second),
                                          dispatcher_ ? &dispatcher_->runner() : nullptr);
  }
  return client.get();
}

// The callback gets `keyName` as the caller gave it, not the key joined with the directory. When
// no client exists it runs before this method returns, so callers must be ready for an answer
// during the call.
void AmazonS3Manager::Upload(std::shared_ptr<const base::Bytes> content, const std::string& keyName,
                             const std::string& bucketName, const std::string& directory,
                             const std::string& acl, bool requireTls, PostCallback callback) {
  s3::Client* client = ClientFor(bucketName);
  if (!client) {
    call(callback, false, keyName);
    return;
  }
  s3::Upload upload;
  upload.bucket = bucketName;
  upload.key = object_key(directory, keyName);
  upload.content = std::move(content);
  upload.acl = acl;
  upload.require_tls = requireTls;
  // Captures copies and not `this`, so the answer can still be delivered after the component is
  // destroyed.
  client->post_object(upload, [keyName, callback](const s3::Outcome& outcome) {
    if (!outcome.ok) D::LogErrorFormat("PostObjectAsync error: {0}", {reflect::Value(outcome.error)});
    call(callback, outcome.ok, keyName);
  });
}

void AmazonS3Manager::PostObject(std::istream& stream, const std::string& keyName,
                                 const std::string& bucketName, const std::string& directory,
                                 PostCallback callback) {
  PostObjectPrivate(stream, keyName, bucketName, directory, "public-read", std::move(callback));
}

void AmazonS3Manager::PostObject(const std::string& fileName, const std::string& keyName,
                                 const std::string& bucketName, const std::string& directory,
                                 PostCallback callback) {
  // Binary mode keeps the bytes as they are on platforms that translate line ends. The local
  // stream may close on return, since PostObjectPrivate reads it to the end first.
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    D::LogErrorFormat("PostObjectAsync error: {0}", {reflect::Value("cannot read the file " + fileName)});
    call(callback, false, keyName);
    return;
  }
  PostObject(file, keyName, bucketName, directory, std::move(callback));
}

// Reads from the stream's current position to its end, whitespace included. An empty stream is
// uploaded as an empty object, unlike empty input to PostObjectFromBytes. Only the access rule is
// private here: TLS is not required.
void AmazonS3Manager::PostObjectPrivate(std::istream& stream, const std::string& keyName,
                                        const std::string& bucketName, const std::string& directory,
                                        const std::string& acl, PostCallback callback) {
  auto content = std::make_shared<const base::Bytes>(std::istreambuf_iterator<char>(stream),
                                                     std::istreambuf_iterator<char>());
  Upload(std::move(content), keyName, bucketName, directory, acl, false, std::move(callback));
}

void AmazonS3Manager::PostObjectFromBytes(const base::Bytes& bytes, const std::string& keyName,
                                          const std::string& bucketName, const std::string& directory,
                                          PostCallback callback) {
  if (bytes.empty()) {
    call(callback, false, keyName);
    return;
  }
  // Copies the bytes, because the caller's reference need not outlast this call while the request
  // does.
  Upload(std::make_shared<const base::Bytes>(bytes), keyName, bucketName, directory, "public-read", false,
         std::move(callback));
}

void AmazonS3Manager::PostObjectFromBase64(const std::optional<std::string>& base64,
                                           const std::string& keyName, const std::string& bucketName,
                                           const std::string& directory, PostCallback callback) {
  if (!base64 || base64->empty()) {
    call(callback, false, keyName);
    return;
  }
  // Text that decodes to no bytes is refused there, so it ends in the same (false, key) answer as
  // absent text.
  PostObjectFromBytes(base::base64_decode(*base64), keyName, bucketName, directory, std::move(callback));
}

// `done` is called unchecked and must not be empty. For an unknown bucket it runs at once, with
// status 0 and no body; failures that carry an HTTP status, such as 404, are not logged here.
void AmazonS3Manager::Fetch(const std::string& keyName, const std::string& bucketName,
                            std::function<void(const s3::ObjectAnswer&)> done) {
  s3::Client* client = ClientFor(bucketName);
  if (!client) {
    done({{false, "unknown bucket " + bucketName, 0}, nullptr});
    return;
  }
  client->get_object(bucketName, keyName, [done = std::move(done)](const s3::ObjectAnswer& answer) {
    // No status: the request was refused, or never reached the store; say why.
    if (!answer.ok && answer.status == 0) D::LogError(reflect::Value("[GetObjectAsync] " + answer.error));
    done(answer);
  });
}

void AmazonS3Manager::GetObject(const std::string& keyName, const std::string& localDir,
                                const std::string& bucketName, GetCallback callback) {
  // Checked before the request, so a refused key costs no download.
  const auto path = path_inside(localDir, keyName);
  if (!path) {
    D::LogError(reflect::Value("[GetObjectAsync] the key " + keyName + " leaves the folder " + localDir));
    call(callback, false, "");
    return;
  }
  D::LogFormat("fetching {0} from bucket {1}", {reflect::Value(keyName), reflect::Value(bucketName)});
  Fetch(keyName, bucketName, [keyName, localDir, path = *path, callback](const s3::ObjectAnswer& answer) {
    if (!answer.ok || !answer.body) {
      call(callback, false, "");
      return;
    }
    D::LogWarning(reflect::Value("[GetObjectAsync] cachPath=" + localDir + " key=" + keyName));
    // A disk failure becomes a (false, "") answer instead of an exception thrown out of the
    // client's callback.
    try {
      // Keys may hold slashes: "voices/42" needs the folder "voices" under `localDir`.
      base::create_folders(std::filesystem::path(path).parent_path());
      base::write_file_atomic(path, *answer.body);
    } catch (const std::exception& failure) {
      D::LogException(failure);
      call(callback, false, "");
      return;
    }
    call(callback, true, path);
  });
}

void AmazonS3Manager::GetObjectBytes(const std::string& keyName, const std::string& bucketName,
                                     BytesCallback callback) {
  D::LogFormat("fetching {0} from bucket {1}", {reflect::Value(keyName), reflect::Value(bucketName)});
  Fetch(keyName, bucketName, [callback](const s3::ObjectAnswer& answer) {
    // Without a listener the conversion below is skipped.
    if (!callback) return;
    if (!answer.ok || !answer.body) {
      callback(false, reflect::Value());
      return;
    }
    reflect::ValueList bytes;
    bytes.reserve(answer.body->size());
    // Makes one Value per byte, 0xFF becoming 255, so an object of a million bytes makes a list of
    // a million Values.
    for (const uint8_t byte : *answer.body) bytes.emplace_back(int64_t{byte});
    callback(true, reflect::Value(std::move(bytes)));
  });
}

void AmazonS3Manager::GetContent(const std::string& keyName, const std::string& bucketName,
                                 GetCallback callback) {
  D::LogFormat("[GetContent] fetching {0} from bucket {1}",
               {reflect::Value(keyName), reflect::Value(bucketName)});
  Fetch(keyName, bucketName, [callback](const s3::ObjectAnswer& answer) {
    if (answer.ok && answer.body) {
      // Sanitizing can change bytes that are not valid UTF-8, so binary objects belong in
      // GetObjectBytes.
      call(callback, true, base::sanitize_utf8(base::as_text(*answer.body)));
    } else {
      call(callback, false, "");
    }
  });
}

void AmazonS3Manager::GetContent(const std::string& keyName, const std::string& secondKey,
                                 const std::string& bucketName, ContentCallback callback) {
  // Holds a reference to the manager, because the second request starts only when the first answer
  // arrives. Any failure of the first key leads to the second, not just a missing object, while an
  // empty but successful text is final.
  reflect::Ref<AmazonS3Manager> self(this);
  GetContent(keyName, bucketName,
             GetCallback::from([self, secondKey, bucketName, callback](bool ok, std::string text) {
               if (ok) {
                 if (callback) callback(true, std::move(text));
                 return;
               }
               self->GetContent(
                   secondKey, bucketName,
                   GetCallback::from([secondKey, callback](bool ok2, std::string text2) {
                     if (ok2) {
                       if (callback) callback(true, std::move(text2));
                       return;
                     }
                     D::Log(reflect::Value("Failed to download remote version file:" + secondKey));
                     // nullopt tells a failure apart from an empty file, which arrives as "".
                     if (callback) callback(false, std::nullopt);
                   }));
             }));
}

void AmazonS3Manager::DeleteObject(const std::string& keyName, const std::string& bucketName) {
  s3::Client* client = ClientFor(bucketName);
  if (!client) return;
  client->delete_object(bucketName, keyName, [](const s3::DeleteAnswer& answer) {
    if (!answer.ok) {
      D::LogErrorFormat("PostObjectAsync error: {0}", {reflect::Value(answer.error)});
      return;
    }
    for (const auto& key : answer.deleted) D::Log(reflect::Value("[DeleteObject] " + key));
  });
}

// The name only selects which client, and so which credentials, to use; the listing covers the
// buckets of that account, not the contents of this one.
void AmazonS3Manager::GetBucketList(const std::string& bucketName) {
  s3::Client* client = ClientFor(bucketName);
  if (!client) return;
  client->list_buckets([](const s3::BucketList& list) {
    if (!list.ok) {
      D::LogError(reflect::Value("Got Exception \n" + list.error));
      return;
    }
    for (const auto& bucket : list.buckets) {
      D::LogFormat("bucket = {0}, created date = {1} \n",
                   {reflect::Value(bucket.name), reflect::Value(bucket.creation_date)});
    }
  });
}

void AmazonS3Manager::GetObjects(const std::string& bucketName) {
  s3::Client* client = ClientFor(bucketName);
  if (!client) return;
  client->list_objects(bucketName, [](const s3::ObjectList& list) {
    if (!list.ok) {
      D::LogError(reflect::Value("[GetObjects] failed"));
      return;
    }
    D::Log(reflect::Value("[GetObjects] successed"));
    for (const auto& object : list.objects) D::Log(reflect::Value(object.key));
  });
}

// Stores under "voices/" + key, the prefix GetVoice adds when it reads the voice back.
void AmazonS3Manager::PostVoice(const std::string& fileName, const std::string& keyName,
                                PostCallback callback) {
  PostObject(fileName, keyName, s3Bucket_Voice(), "voices", std::move(callback));
}

void AmazonS3Manager::GetVoice(const std::string& voiceId, const std::string& localDir,
                               GetCallback callback) {
  try {
    base::create_folders(_Voice_Cache_dir);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
  // The prefix stays in the local path: voice "42" with CACHE_DIR as `localDir` lands in
  // VOICE_CACHE_DIR + "42". A failure to create the cache folder above is only logged, since
  // GetObject creates the folder it writes to.
  GetObject("voices/" + voiceId, localDir, s3Bucket_Voice(), std::move(callback));
}

// Goes straight to Upload, so an empty map is sent, where PostObjectFromBytes would refuse it.
void AmazonS3Manager::PostWorldMap(const base::Bytes& bytes, const std::string& keyName,
                                   PostCallback callback) {
  Upload(std::make_shared<const base::Bytes>(bytes), keyName, s3Bucket_WorldMap(), s3Bucket_directory,
         "public-read", false, std::move(callback));
}

// Must not go through PostObjectFromBytes, which would make the record publicly readable and drop
// the TLS requirement.
void AmazonS3Manager::PostLoginInfo(const base::Bytes& bytes, const std::string& keyName,
                                    PostCallback callback) {
  Upload(std::make_shared<const base::Bytes>(bytes), keyName, s3Bucket_AppClient(),
         s3Bucket_loginInfo_directory, "private", true, std::move(callback));
}

// Returns the policy as plain JSON, neither encoded nor signed. The arguments are trimmed first,
// so blanks alone count as empty.
std::string AmazonS3Manager::GetPostPolicy(const std::string& bucketName, const std::string& key,
                                           const std::string& contentType) {
  const std::string bucket(base::trim(bucketName));
  const std::string name(base::trim(key));
  if (name.starts_with("/")) base::fail(base::FailureKind::Argument, "uploadFileName cannot start with / ");
  const std::string type(base::trim(contentType));
  if (bucket.empty())
    base::fail(base::FailureKind::Argument,
               "bucketName cannot be null or empty. It's required to build post policy");
  if (name.empty())
    base::fail(base::FailureKind::Argument,
               "uploadFileName cannot be null or empty. It's required to build post policy");
  if (type.empty())
    base::fail(base::FailureKind::Argument,
               "contentType cannot be null or empty. It's required to build post policy");
  // The policy covers the key's whole folder, not just the key: "a/b/c.png" gives the prefix
  // "a/b/". A name without a slash gives "", which every key starts with.
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  base::Json policy = base::Json::object();
  // The "Z" marks UTC, so the time must come from the UTC clock.
  policy["expiration"] = engine::utc_now().add_hours(24).format("yyyy-MM-ddTHH:mm:ssZ");
  policy["conditions"] =
      base::Json::array({base::Json{{"bucket", bucket}}, base::Json::array({"starts-with", "$key", folder}),
                         base::Json{{"acl", "private"}}, base::Json::array({"eq", "$Content-Type", type})});
  return base::dump_json(policy);
}

VUSK_CLASS(AmazonS3Manager, engine::Component) {
  type.method("Instance", &Self::Instance);
  type.constant("s3Bucket_directory", reflect::Value(std::string(Self::s3Bucket_directory)));
  type.constant("s3Bucket_loginInfo_directory",
                reflect::Value(std::string(Self::s3Bucket_loginInfo_directory)));
  type.property("s3Bucket_Voice", &Self::s3Bucket_Voice);
  type.property("s3Bucket_AppClient", &Self::s3Bucket_AppClient);
  type.property("s3Bucket_WorldMap", &Self::s3Bucket_WorldMap);
  type.static_property("CACHE_DIR", &Self::CACHE_DIR);
  type.static_property("VOICE_CACHE_DIR", &Self::VOICE_CACHE_DIR);
  // The casts choose among overloads. The PostObject that takes a stream is not registered; both
  // GetContent forms are, under one name, with three and four arguments.
  type.method("PostObject",
              static_cast<void (Self::*)(const std::string&, const std::string&, const std::string&,
                                         const std::string&, Self::PostCallback)>(&Self::PostObject));
  type.method("PostObjectFromBytes", &Self::PostObjectFromBytes);
  type.method("PostObjectFromBase64", &Self::PostObjectFromBase64);
  type.method("GetObject", &Self::GetObject);
  type.method("GetObjectBytes", &Self::GetObjectBytes);
  type.method("GetContent",
              static_cast<void (Self::*)(const std::string&, const std::string&, Self::GetCallback)>(
                  &Self::GetContent));
  type.method("GetContent",
              static_cast<void (Self::*)(const std::string&, const std::string&, const std::string&,
                                         Self::ContentCallback)>(&Self::GetContent));
  type.method("DeleteObject", &Self::DeleteObject);
  type.method("GetBucketList", &Self::GetBucketList);
  type.method("GetObjects", &Self::GetObjects);
  type.method("PostVoice", &Self::PostVoice);
  type.method("GetVoice", &Self::GetVoice);
  type.method("PostWorldMap", &Self::PostWorldMap);
  type.method("PostLoginInfo", &Self::PostLoginInfo);
  type.method("GetPostPolicy", &Self::GetPostPolicy);
}
