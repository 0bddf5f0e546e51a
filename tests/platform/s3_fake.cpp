/*
 * Answers S3-style requests from an in-memory map, so that a client can be tested over a real
 * connection. Every routed request goes to one handler, which reads the raw target, checks the
 * signature or the form's policy, records the request with its refusal, and only then reads or
 * changes objects. Requests are handled on the server's side while a test reads or adds objects
 * from its own thread, so one lock guards both the objects and the record, and the accessors
 * return copies.
 */
#include "s3_fake.h"

#include <algorithm>

namespace s3_test {

using namespace s3_verifier;

FakeStore::FakeStore() { add_routes(); }

// Serves the same routes over TLS, with the certificate and key given as file paths.
FakeStore::FakeStore(const test_support::SelfSigned& tls) : server(tls.certificate_file, tls.key_file) {
  add_routes();
}

void FakeStore::add_routes() {
  // One handler for every path: the store reads the raw target itself, not the library's
  // decoded path.
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  };
  auto& routes = server.routes();
  // Put and Delete are routed too, although no branch serves them: they are then checked and
  // recorded like the rest and get the store's own 405.
  routes.Get(".*", handler);
  routes.Post(".*", handler);
  routes.Put(".*", handler);
  routes.Delete(".*", handler);
}

void FakeStore::handle(const httplib::Request& request, httplib::Response& response) {
  // The bound names refer into target, which therefore has to stay alive to the end of the
  // function.
  const Target target = parse_target(request.target);
  const auto& [bucket, key, names_object, params] = target;
  const bool form = target.form(request.method);

  // A form carries its proof in its fields and any other request in its signature. An empty text
  // means accepted.
  const std::string refusal = form ? check_form(request, bucket, kKeys) : check_signature(request, kKeys);
  {
    // The inner block releases the lock before it is taken again below. Refused requests are
    // recorded as well, since refused counts them.
    std::lock_guard guard(lock_);
    requests_.push_back({request.method, request.target, refusal});
  }
  if (!refusal.empty()) {
    answer_error(response, 403, form ? "AccessDenied" : "SignatureDoesNotMatch", refusal);
    return;
  }

  // Held for the rest of the function, so that no put from the test can change the map while a
  // listing walks through it.
  std::lock_guard guard(lock_);
  if (form) {
    // The key comes from the form and not from the path. An object already stored under it is
    // overwritten, and a missing acl field is kept as empty text.
    objects_[bucket + "/" + request.get_file_value("key").content] = {
        request.get_file_value("file").content,
        request.has_file("acl") ? request.get_file_value("acl").content : "",
        request.get_file_value("Content-Type").content, ""};
    response.status = 204;
  } else if (request.method == "POST") {
    // Any other POST is taken as a delete of several keys, without a look at its query.
    if (!body_digest_holds(request))
      return answer_error(response, 400, "InvalidDigest", "The Content-MD5 you specified was invalid.");
    std::string answer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DeleteResult>";
    for (const std::string& name : listed_keys(request.body)) {
      // This one name plays a key that may not be deleted. Its error stands beside the successes
      // in the same answer.
      if (name == "locked") {
        answer += "<Error><Key>locked</Key><Code>AccessDenied</Code><Message>Access Denied</Message></Error>";
        continue;
      }
      // A key that does not exist is reported as deleted too.
      objects_.erase(bucket + "/" + name);
      answer += "<Deleted><Key>" + xml_escaped(name) + "</Key></Deleted>";
    }
    response.set_content(answer + "</DeleteResult>", "application/xml");
  } else if (request.method != "GET") {
    answer_error(response, 405, "MethodNotAllowed",
                 "The specified method is not allowed against this resource.");
  } else if (bucket.empty()) {
    response.set_content(
        "<ListAllMyBucketsResult><Buckets><Bucket><Name>kj1-ar</Name><CreationDate>2026-01-02T03:04:05.000Z"
        "</CreationDate></Bucket><Bucket><Name>ze1-vizavu</Name><CreationDate>2026-02-03T04:05:06.000Z"
        "</CreationDate></Bucket></Buckets></ListAllMyBucketsResult>",
        "application/xml");
  } else if (!names_object) {
    // A listing without the parameter is let through; only a different version is turned down.
    if (params.contains("list-type") && params.at("list-type") != "2")
      return answer_error(response, 400, "InvalidArgument", "V2 only");
    // The slash at the end keeps a bucket apart from another whose name merely begins the same
    // way.
    const std::string prefix = bucket + "/";
    // The token is the last key of the page before. With b, c, d&e and one more, the first page
    // ends with token c, and the second skips every name up to and including c.
    const std::string after = params.contains("continuation-token") ? params.at("continuation-token") : "";
    std::string answer = "<ListBucketResult><Name>" + xml_escaped(bucket) + "</Name>";
    int listed = 0;
    for (auto it = objects_.lower_bound(prefix); it != objects_.end() && it->first.starts_with(prefix);
         ++it) {
      const std::string name = it->first.substr(prefix.size());
      if (!after.empty() && name <= after) continue;
      // Reached only when a third name is waiting, so exactly two objects make a complete page.
      // The entry before the iterator is the one listed last.
      if (listed == 2) {  // small pages, so that listings must follow the token
        answer += "<IsTruncated>true</IsTruncated><NextContinuationToken>" +
                  xml_escaped(std::prev(it)->first.substr(prefix.size())) + "</NextContinuationToken>";
        response.set_content(answer + "</ListBucketResult>", "application/xml");
        return;
      }
      answer += "<Contents><Key>" + xml_escaped(name) + "</Key><Size>" +
                std::to_string(it->second.body.size()) + "</Size></Contents>";
      ++listed;
    }
    response.set_content(answer + "<IsTruncated>false</IsTruncated></ListBucketResult>", "application/xml");
  } else if (const auto found = objects_.find(bucket + "/" + key); found != objects_.end()) {
    // The body is sent exactly as it was put, and the header only names the encoding the test gave
    // for it.
    if (!found->second.content_encoding.empty())
      response.set_header("Content-Encoding", found->second.content_encoding);
    response.set_content(found->second.body, "application/octet-stream");
  } else {
    answer_error(response, 404, "NoSuchKey", "The specified key does not exist.");
  }
}

std::map<std::string, StoredObject> FakeStore::objects() const {
  std::lock_guard guard(lock_);
  return objects_;
}

// Puts an object straight into the map: no signature is checked, nothing is recorded, and its acl
// and content type stay empty.
void FakeStore::put(const std::string& bucket, const std::string& key, std::string body,
                    std::string content_encoding) {
  std::lock_guard guard(lock_);
  objects_[bucket + "/" + key] = {std::move(body), "", "", std::move(content_encoding)};
}

std::vector<Received> FakeStore::requests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

// Counts only requests that failed the signature or policy check. One that passed and then got a
// 404 or 405 is not among them.
int FakeStore::refused() const {
  std::lock_guard guard(lock_);
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [](const Received& received) { return !received.refusal.empty(); }));
}

}  // namespace s3_test
