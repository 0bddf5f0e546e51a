#pragma once
// The development server's object store: an S3-compatible store on the loopback address that keeps
// each object as the file <folder>/<bucket>/<key>. Every request must carry a Signature Version 4
// signature (in its headers, or a browser form's signed policy) by the one key pair it is given.
// It answers form uploads, downloads, object and bucket listings, and deletes, in the store's XML.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "loopback_server.h"
#include "s3_verifier.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class ObjectStore {
 public:
  /// Listens on 127.0.0.1:`port` (0 picks a free port) before returning. A missing folder, an
  /// incomplete key pair or a port it cannot bind throws std::runtime_error.
  ObjectStore(std::filesystem::path root, s3_verifier::Credentials keys, int port);
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  int port() const { return server_->port(); }
  const std::filesystem::path& root() const { return root_; }

  /// The pair and region of the "object_storage" member of a settings file, as the client reads
  /// them; the region is "cn-northwest-1" when the file names none.
  static s3_verifier::Credentials keys_from_settings(const std::filesystem::path& settings);

 private:
  void handle(const httplib::Request& request, httplib::Response& response);

  std::filesystem::path root_;
  s3_verifier::Credentials keys_;
  std::mutex lock_;                         // one request at a time touches the folder
  std::unique_ptr<LoopbackServer> server_;  // last: it stops before the rest goes
};

}  // namespace devserver
