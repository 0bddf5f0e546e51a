/*
 * Builds, signs and sends requests to an S3-style object store and turns the replies into answers
 * for callbacks. Each operation first lets refuse() check the configuration, then fills a shared
 * Call and hands it to send(), which makes the url, the headers and the web request; the Call's
 * finished function reads the reply through outcome_of(). A refused operation is answered before
 * it returns, the others when their request completes. Uploads differ from the rest: they are form
 * posts whose signature covers a policy document instead of the request.
 */
#include "platform/s3/client.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <random>

#include "base/base64.h"
#include "base/digest.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/time/clock.h"
#include "engine/web/web_request.h"
#include "host/settings/settings.h"
#include "platform/s3/xml.h"

namespace s3 {

namespace {

/// The endpoint's parts: "https", "host:port", "/base".
struct Address {
  std::string scheme, authority, base;
};

Address parse_endpoint(const std::string& endpoint) {
  Address address;
  const auto scheme_end = endpoint.find("://");
  if (scheme_end == std::string::npos) return address;
  address.scheme = base::ascii_lower(endpoint.substr(0, scheme_end));
  const std::string rest = endpoint.substr(scheme_end + 3);
  const auto slash = rest.find('/');
  address.authority = rest.substr(0, slash);
  // Trailing slashes go because the paths appended later begin with their own; a bare "/" leaves
  // the base empty.
  if (slash != std::string::npos) address.base = std::string(base::trim_end(rest.substr(slash)));
  while (address.base.ends_with('/')) address.base.pop_back();
  return address;
}

// An unset key reads as "", the value that from_settings and missing() take to mean not
// configured.
std::string setting_or_empty(std::string_view key) {
  const Settings& settings = Settings::current();
  return settings.has(key) ? settings.get_string(key) : std::string();
}

// The content is not searched for the boundary, so it has to be unlikely to occur there: four
// random numbers of eight hex digits each make 32 digits.
std::string random_boundary() {
  std::random_device device;
  std::string boundary = "----vusk-form-";
  for (int i = 0; i < 4; ++i) boundary += fmt::format("{:08x}", device());
  return boundary;
}

void append(base::Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// A quote or line break would end the quoted file name or the header line early and let the rest
// of the text pass as form structure.
std::string without_line_breaks_or_quotes(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\r' && c != '\n' && c != '"') out.push_back(c);
  }
  return out;
}

// The time must already be UTC, as the Z claims; the milliseconds are always written as 000.
std::string iso_expiration(const base::DateTime& at) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.000Z", at.year(), at.month(), at.day(), at.hour(),
                     at.minute(), at.second());
}

/// Whether a path segment of the key is "." or "..": a store, or anything on the way to it, may
/// resolve those into another object, even one of another bucket.
bool has_dot_segment(std::string_view key) {
  // Only whole segments count: "a/../b" is caught, "a..b/c" is not.
  for (const auto& segment : base::split(key, "/")) {
    if (segment == "." || segment == "..") return true;
  }
  return false;
}

Outcome dot_segment_refusal(const std::string& key) {
  return {false, "Refused the key \"" + key + "\": it holds a \".\" or \"..\" segment", 0};
}

/// The outcome of a finished request: the store's own message for an HTTP error.
Outcome outcome_of(engine::WebRequest& request) {
  Outcome outcome;
  outcome.status = request.responseCode();
  outcome.ok = request.result() == engine::WebResult::Success;
  if (outcome.ok) return outcome;
  outcome.error = request.error.value_or("request failed");
  // Only an HTTP error carries a reply from the store; other failures keep the request's own text.
  // That text also stands in when the reply has a Code but no Message.
  if (request.result() == engine::WebResult::ProtocolError) {
    const std::string body = request.text();
    const auto code = xml::first(body, "Code");
    const auto message = xml::first(body, "Message");
    if (code || message) outcome.error = code.value_or("Error") + ": " + message.value_or(outcome.error);
  }
  return outcome;
}

}  // namespace

// Returns the first thing lacking, as a phrase that refuse() sets before "is missing"; an empty
// string means the configuration is complete.
std::string Config::missing() const {
  if (endpoint.empty()) return "the object store's endpoint (object_storage.endpoint)";
  const Address address = parse_endpoint(endpoint);
  if ((address.scheme != "http" && address.scheme != "https") || address.authority.empty())
    return "an http or https endpoint (object_storage.endpoint is \"" + endpoint + "\")";
  if (region.empty()) return "the object store's region (object_storage.region)";
  if (credentials.access_key_id.empty() || credentials.secret_access_key.empty())
    return "the object store's access keys";
  return {};
}

// Nothing is checked here: an unset endpoint stays empty and shows up only when an operation calls
// refuse().
Config Config::from_settings(Credentials credentials) {
  std::string region = setting_or_empty("object_storage.region");
  if (region.empty()) region = kDefaultRegion;
  return {setting_or_empty("object_storage.endpoint"), std::move(region), std::move(credentials)};
}

/// One request on its way: what to send and what to do with the finished request.
struct Client::Call {
  std::string method = "GET";
  std::string path;  ///< encoded, below the endpoint
  Pairs query;
  Pairs signed_headers;  ///< beyond host, x-amz-date and x-amz-content-sha256
  base::Bytes body;
  bool sign = true;  ///< false for the form upload, whose signature travels in the form
  // Must be set before send(), which calls it without testing for an empty function.
  std::function<void(engine::WebRequest&)> finished;
};

Client::Client(Config config, engine::StepRunner* runner) : config_(std::move(config)), runner_(runner) {}

// True tells the operation to stop, its caller having already been answered through `fail`.
bool Client::refuse(const std::function<void(const Outcome&)>& fail) const {
  const std::string missing = config_.missing();
  if (missing.empty()) return false;
  Outcome outcome;
  outcome.error = "Object storage is not configured: " + missing + " is missing";
  if (fail) fail(outcome);
  return true;
}

void Client::send(std::shared_ptr<Call> call) {
  const Address address = parse_endpoint(config_.endpoint);
  // refuse() has let through only endpoints holding "://", so the search succeeds.
  std::string url = config_.endpoint.substr(0, config_.endpoint.find("://") + 3) + address.authority +
                    address.base + call->path;
  std::string query;
  // A parameter without a value keeps its equals sign: {"delete", ""} becomes "?delete=".
  for (const auto& [name, value] : call->query)
    query += (query.empty() ? "?" : "&") + uri_encode(name, false) + "=" + uri_encode(value, false);
  url += query;

  auto request = reflect::make<engine::WebRequest>(url, call->method);
  request->uploadData = call->body;
  request->downloadHandler = reflect::make<engine::DownloadHandlerBuffer>();
  request->redirectLimit = 0;      // a signature holds for one address only
  request->sendPathAsIs = true;    // the path goes out as it was signed
  request->decodeContent = false;  // an object is its stored bytes, whatever its encoding
  if (call->sign) {
    // One reading of the clock serves the header, the credential scope and the signature; if they
    // named different times the store would reject the request.
    const std::string date = amz_date(engine::utc_now());
    // The signed path includes the endpoint's base, just as the url does, and the hash covers
    // exactly the body being sent.
    SignedRequest signed_request{call->method, address.base + call->path, call->query, call->signed_headers,
                                 base::digest_hex(base::DigestKind::Sha256, call->body)};
    // The host is signed with its port, as it stands in the url; the store computes its signature
    // from the Host it receives.
    signed_request.headers.emplace_back("host", address.authority);
    signed_request.headers.emplace_back("x-amz-date", date);
    signed_request.headers.emplace_back("x-amz-content-sha256", signed_request.payload_hash);
    // Goes over the signed list itself, so that no header is signed without being sent.
    for (const auto& [name, value] : signed_request.headers) request->SetRequestHeader(name, value);
    request->SetRequestHeader("Authorization",
                              authorization(config_.credentials, date, config_.region, signed_request));
  } else {
    for (const auto& [name, value] : call->signed_headers) request->SetRequestHeader(name, value);
  }
  // Added before sending, so that even an early completion is heard. The lambda holds the Call,
  // keeping its finished function alive until then.
  request->completed.add(reflect::Delegate<void(reflect::Ref<engine::AsyncOperation>)>::from(
      [call](reflect::Ref<engine::AsyncOperation> operation) {
        call->finished(static_cast<engine::WebRequest&>(*operation));
      }));
  request->SendWebRequest(runner_);
}

// The store requires a policy condition for each form field apart from the policy, the signature
// and the file. A new field therefore belongs in both lists, as the acl shows: when empty it is
// left out of both.
Pairs Client::form_fields(const Upload& upload) const {
  const base::DateTime now = engine::utc_now();
  const std::string date = amz_date(now);
  const std::string credential =
      config_.credentials.access_key_id + "/" + credential_scope(date, config_.region);
  base::Json conditions = base::Json::array();
  conditions.push_back({{"bucket", upload.bucket}});
  conditions.push_back({{"key", upload.key}});
  if (!upload.acl.empty()) conditions.push_back({{"acl", upload.acl}});
  conditions.push_back({{"Content-Type", upload.content_type}});
  conditions.push_back({{"x-amz-credential", credential}});
  conditions.push_back({{"x-amz-algorithm", kAlgorithm}});
  conditions.push_back({{"x-amz-date", date}});
  base::Json policy = base::Json::object();
  // The store accepts the form for one hour after it was made.
  policy["expiration"] = iso_expiration(now.add_hours(1));
  policy["conditions"] = std::move(conditions);
  const std::string encoded = base::base64_encode(base::as_bytes(base::dump_json(policy)));

  Pairs fields{{"key", upload.key}};
  if (!upload.acl.empty()) fields.emplace_back("acl", upload.acl);
  fields.emplace_back("Content-Type", upload.content_type);
  fields.emplace_back("x-amz-credential", credential);
  fields.emplace_back("x-amz-algorithm", kAlgorithm);
  fields.emplace_back("x-amz-date", date);
  fields.emplace_back("policy", encoded);
  // The signature is taken over the base64 text, not the JSON, so the very string placed in the
  // policy field must be signed.
  fields.emplace_back("x-amz-signature", signature(config_.credentials, date, config_.region, encoded));
  return fields;
}

void Client::post_object(const Upload& upload, std::function<void(const Outcome&)> done) {
  if (refuse(done)) return;
  if (upload.require_tls && parse_endpoint(config_.endpoint).scheme != "https") {
    if (done) done({false, "Refused to send over an unencrypted connection: " + config_.endpoint, 0});
    return;
  }
  if (has_dot_segment(upload.key)) {
    if (done) done(dot_segment_refusal(upload.key));
    return;
  }
  auto call = std::make_shared<Call>();
  call->method = "POST";
  call->path = "/" + uri_encode(upload.bucket, false);
  call->sign = false;
  const std::string boundary = random_boundary();
  // The fields have to precede the file, since the store ignores form fields that follow it.
  for (const auto& [name, value] : form_fields(upload)) {
    append(call->body, fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"\r\n\r\n{}\r\n",
                                   boundary, name, value));
  }
  // "a/b/c.png" gives "c.png". Without a slash rfind returns npos, and npos + 1 wraps to 0, which
  // takes the whole key.
  const std::string file_name = without_line_breaks_or_quotes(upload.key.substr(upload.key.rfind('/') + 1));
  append(
      call->body,
      fmt::format("--{}\r\nContent-Disposition: form-data; name=\"file\"; filename=\"{}\"\r\nContent-Type: "
                  "{}\r\n\r\n",
                  boundary, file_name, without_line_breaks_or_quotes(upload.content_type)));
  // With null content the form carries an empty file.
  if (upload.content) call->body.insert(call->body.end(), upload.content->begin(), upload.content->end());
  append(call->body, "\r\n--" + boundary + "--\r\n");
  // Tells the store which boundary separates the parts; it has to be the one written into the body
  // above.
  call->signed_headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
  // The content is copied into the form; holding it to the end keeps the promise made to callers.
  call->finished = [done = std::move(done), content = upload.content](engine::WebRequest& request) {
    if (done) done(outcome_of(request));
  };
  send(std::move(call));
}

void Client::get_object(const std::string& bucket, const std::string& key,
                        std::function<void(const ObjectAnswer&)> done) {
  // Wraps the plain outcome in this operation's answer type. Capturing by reference works because
  // refuse() calls the lambda before it returns.
  if (refuse([&](const Outcome& failed) {
        if (done) done({failed, nullptr});
      }))
    return;
  if (has_dot_segment(key)) {
    if (done) done({dot_segment_refusal(key), nullptr});
    return;
  }
  auto call = std::make_shared<Call>();
  call->path = "/" + uri_encode(bucket, false) + "/" + uri_encode(key, true);
  call->finished = [done = std::move(done)](engine::WebRequest& request) {
    ObjectAnswer answer{outcome_of(request), nullptr};
    // The body stays null on failure, while an empty object gives a non-null pointer to zero
    // bytes.
    if (answer.ok) answer.body = std::make_shared<const base::Bytes>(request.data());
    if (done) done(answer);
  };
  send(std::move(call));
}

void Client::delete_object(const std::string& bucket, const std::string& key,
                           std::function<void(const DeleteAnswer&)> done) {
  if (refuse([&](const Outcome& failed) {
        if (done) done({failed, {}});
      }))
    return;
  auto call = std::make_shared<Call>();
  call->method = "POST";
  call->path = "/" + uri_encode(bucket, false);
  call->query = {{"delete", ""}};
  // This is the store's multi-object delete with a single key. The key travels in the XML body
  // rather than the path, so it is escaped for XML instead of being url-encoded.
  append(call->body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Delete><Object><Key>" + xml::escape(key) +
                         "</Key></Object></Delete>");
  // The store checks the body against this MD5, so the digest is taken only after the body is
  // complete.
  call->signed_headers = {
      {"content-md5", base::base64_encode(base::digest(base::DigestKind::Md5, call->body))},
      {"content-type", "application/xml"}};
  call->finished = [done = std::move(done)](engine::WebRequest& request) {
    DeleteAnswer answer{outcome_of(request), {}};
    const std::string body = request.text();
    if (answer.ok) {
      for (const auto& deleted : xml::elements(body, "Deleted")) {
        if (auto key = xml::first(deleted, "Key")) answer.deleted.push_back(*key);
      }
      // A multi-object delete can answer HTTP success and still report a key it failed to delete,
      // so an Error element turns the outcome into a failure.
      if (const auto errors = xml::elements(body, "Error"); !errors.empty()) {
        answer.ok = false;
        answer.error = xml::first(errors[0], "Code").value_or("Error") + ": " +
                       xml::first(errors[0], "Message").value_or("the object was not deleted");
      }
    }
    if (done) done(answer);
  };
  send(std::move(call));
}

void Client::list_objects(const std::string& bucket, std::function<void(const ObjectList&)> done) {
  if (refuse([&](const Outcome& failed) {
        if (done) done({failed, {}});
      }))
    return;
  // Shared by all pages, so `done` runs once with everything gathered. The page function uses the
  // client for each further request, so the client must live until the last page.
  auto list = std::make_shared<ObjectList>();
  // Each page asks for the next until the store says there are no more.
  auto page = std::make_shared<std::function<void(std::string)>>();
  *page = [this, bucket, list, done = std::move(done), weak = std::weak_ptr(page)](std::string token) {
    auto call = std::make_shared<Call>();
    call->path = "/" + uri_encode(bucket, false);
    call->query = {{"list-type", "2"}};
    if (!token.empty()) call->query.emplace_back("continuation-token", token);
    // The page function knows itself only weakly, as a strong capture would be a cycle that never
    // frees it. The pending request holds it strongly, which keeps it alive after list_objects has
    // returned.
    call->finished = [list, done, next = weak.lock()](engine::WebRequest& request) {
      // Replaces only the outcome part and leaves the objects in place: if the third page fails,
      // the caller gets the failure together with the objects of the first two.
      static_cast<Outcome&>(*list) = outcome_of(request);
      const std::string body = request.text();
      if (list->ok) {
        for (const auto& entry : xml::elements(body, "Contents")) {
          ObjectInfo info;
          info.key = xml::first(entry, "Key").value_or("");
          info.size = std::stoll(xml::first(entry, "Size").value_or("0"));
          info.last_modified = xml::first(entry, "LastModified").value_or("");
          info.etag = xml::first(entry, "ETag").value_or("");
          list->objects.push_back(std::move(info));
        }
        const std::string more = xml::first(body, "NextContinuationToken").value_or("");
        // An empty token would ask for the first page again, so a truncated page without a token
        // ends the listing.
        if (xml::first(body, "IsTruncated") == "true" && !more.empty() && next) {
          (*next)(more);
          return;
        }
      }
      if (done) done(*list);
    };
    send(std::move(call));
  };
  (*page)("");
}

void Client::list_buckets(std::function<void(const BucketList&)> done) {
  if (refuse([&](const Outcome& failed) {
        if (done) done({failed, {}});
      }))
    return;
  auto call = std::make_shared<Call>();
  // The buckets are listed at the store's root, so the path names none.
  call->path = "/";
  call->finished = [done = std::move(done)](engine::WebRequest& request) {
    BucketList list{outcome_of(request), {}};
    if (list.ok) {
      for (const auto& entry : xml::elements(request.text(), "Bucket"))
        list.buckets.push_back(
            {xml::first(entry, "Name").value_or(""), xml::first(entry, "CreationDate").value_or("")});
    }
    if (done) done(list);
  };
  send(std::move(call));
}

}  // namespace s3
