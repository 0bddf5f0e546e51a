#pragma once
// A client for S3-compatible object stores: browser-form uploads, downloads, deletes and listings,
// signed with Signature Version 4 and sent path-style ("endpoint/bucket/key") as engine web
// requests. Main thread only: every callback runs on the main thread, in a later frame, through
// the runner given (the global one when null) -- except that a client without its settings, or a
// request it refuses, calls back inside the call with a failure. Paths go out exactly as signed,
// and bodies as stored (no content decoding); uploads and downloads refuse a key with a "." or
// ".." segment, which a store could resolve to another object.
//
//   s3::Client client(s3::Config::from_settings({"object_storage.access_key_id", ...}));
//   client.get_object("bucket", "voices/a.ogg", [](const s3::ObjectAnswer& answer) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "platform/s3/signing.h"

namespace engine {
class StepRunner;
}

namespace s3 {

/// Where and as whom a client sends. Only the region has a default: an empty part leaves the client
/// unable to send, and `missing` says which.
struct Config {
  std::string endpoint;  ///< "https://host[:port][/base]"
  std::string region;
  Credentials credentials;

  /// Empty when the client can send; otherwise the first part that is missing.
  std::string missing() const;
  /// The endpoint and region from the settings "object_storage.endpoint" and
  /// "object_storage.region", with the given credentials. A missing endpoint stays empty; a missing
  /// region is the game's own store's, `kDefaultRegion`.
  static Config from_settings(Credentials credentials);
};

inline constexpr const char* kDefaultRegion = "cn-northwest-1";

struct Outcome {
  bool ok = false;
  std::string error;   ///< why it failed; empty on success
  int64_t status = 0;  ///< the HTTP status, 0 when none came
};

struct ObjectAnswer : Outcome {
  std::shared_ptr<const base::Bytes> body;  ///< set on success, also for an empty object
};

struct ObjectInfo {
  std::string key;
  int64_t size = 0;
  std::string last_modified;
  std::string etag;
};

struct ObjectList : Outcome {
  std::vector<ObjectInfo> objects;  ///< every page, in the store's (key) order
};

struct BucketInfo {
  std::string name;
  std::string creation_date;
};

struct BucketList : Outcome {
  std::vector<BucketInfo> buckets;
};

struct DeleteAnswer : Outcome {
  std::vector<std::string> deleted;  ///< the keys the store reports deleted
};

/// A browser-form upload. The content is shared: it stays alive, unchanged, until the callback.
struct Upload {
  std::string bucket;
  std::string key;
  std::shared_ptr<const base::Bytes> content;
  std::string content_type = "application/octet-stream";
  std::string acl;  ///< "public-read", "private", ...; none sent when empty
  /// Refuse to send unless the endpoint is https.
  bool require_tls = false;
};

/// A client must outlive the requests it has sent (listings ask for their next page through it).
class Client {
 public:
  explicit Client(Config config, engine::StepRunner* runner = nullptr);

  const Config& config() const { return config_; }
  /// Moves later deliveries to another runner (a main-thread dispatcher); null for the global one.
  void set_runner(engine::StepRunner* runner) { runner_ = runner; }

  void post_object(const Upload& upload, std::function<void(const Outcome&)> done);
  void get_object(const std::string& bucket, const std::string& key,
                  std::function<void(const ObjectAnswer&)> done);
  /// One key through the multi-object delete, whose answer names what was deleted.
  void delete_object(const std::string& bucket, const std::string& key,
                     std::function<void(const DeleteAnswer&)> done);
  /// ListObjectsV2, following continuation tokens to the end.
  void list_objects(const std::string& bucket, std::function<void(const ObjectList&)> done);
  void list_buckets(std::function<void(const BucketList&)> done);

  /// The fields of a browser-form upload in the order they are sent, the file part excluded: key,
  /// acl, Content-Type, the credential, algorithm and date, the Base64 policy and its signature.
  Pairs form_fields(const Upload& upload) const;

 private:
  struct Call;
  void send(std::shared_ptr<Call> call);
  /// Fails the call inside this call when the client cannot send; true when it did.
  bool refuse(const std::function<void(const Outcome&)>& fail) const;

  Config config_;
  engine::StepRunner* runner_;
};

}  // namespace s3
