#include "s3_fake.h"

#include <nlohmann/json.hpp>
#include <regex>

#include "base/base64.h"
#include "base/digest.h"
#include "base/json.h"
#include "base/text.h"
#include "platform/s3/xml.h"

namespace s3_test {

namespace {

std::string percent_decoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

FakeStore::FakeStore() { add_routes(); }

FakeStore::FakeStore(const test_support::SelfSigned& tls) : server(tls.certificate_file, tls.key_file) {
  add_routes();
}

void FakeStore::add_routes() {
  auto& routes = server.routes();
  routes.Post(R"(/([^/?]+))", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string bucket = request.matches[1];
    if (request.has_param("delete")) {
      if (auto why = check_signature(request); !why.empty())
        return refuse(response, 403, "SignatureDoesNotMatch", why);
      const std::string md5 =
          base::base64_encode(base::digest(base::DigestKind::Md5, base::as_bytes(request.body)));
      if (request.get_header_value("Content-MD5") != md5)
        return refuse(response, 400, "InvalidDigest", "bad MD5");
      std::string answer = "<DeleteResult>";
      std::lock_guard guard(lock_);
      for (const auto& entry : s3::xml::elements(request.body, "Object")) {
        const std::string key = s3::xml::first(entry, "Key").value_or("");
        if (key == "locked") {
          answer +=
              "<Error><Key>locked</Key><Code>AccessDenied</Code><Message>Access Denied</Message></Error>";
          continue;
        }
        objects_.erase(bucket + "/" + key);
        answer += "<Deleted><Key>" + s3::xml::escape(key) + "</Key></Deleted>";
      }
      response.set_content(answer + "</DeleteResult>", "application/xml");
      return;
    }
    if (auto why = check_form(request, bucket); !why.empty())
      return refuse(response, 403, "AccessDenied", why);
    const auto acl = request.has_file("acl") ? request.get_file_value("acl").content : "";
    std::lock_guard guard(lock_);
    objects_[bucket + "/" + request.get_file_value("key").content] = {
        request.get_file_value("file").content, acl, request.get_file_value("Content-Type").content};
    response.status = 204;
  });
  routes.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
    if (auto why = check_signature(request); !why.empty())
      return refuse(response, 403, "SignatureDoesNotMatch", why);
    response.set_content(
        "<ListAllMyBucketsResult><Buckets><Bucket><Name>kj1-ar</Name><CreationDate>2026-01-02T03:04:05.000Z"
        "</CreationDate></Bucket><Bucket><Name>ze1-vizavu</Name><CreationDate>2026-02-03T04:05:06.000Z"
        "</CreationDate></Bucket></Buckets></ListAllMyBucketsResult>",
        "application/xml");
  });
  routes.Get(R"(/([^/?]+))", [this](const httplib::Request& request, httplib::Response& response) {
    if (auto why = check_signature(request); !why.empty())
      return refuse(response, 403, "SignatureDoesNotMatch", why);
    if (request.get_param_value("list-type") != "2")
      return refuse(response, 400, "InvalidArgument", "V2 only");
    const std::string prefix = std::string(request.matches[1]) + "/";
    const std::string after = request.get_param_value("continuation-token");
    std::string answer = "<ListBucketResult><Name>" + std::string(request.matches[1]) + "</Name>";
    int listed = 0;
    std::lock_guard guard(lock_);
    for (auto it = objects_.lower_bound(prefix); it != objects_.end() && it->first.starts_with(prefix);
         ++it) {
      const std::string key = it->first.substr(prefix.size());
      if (!after.empty() && key <= after) continue;
      if (listed == 2) {  // small pages, so that listings must follow the token
        answer += "<IsTruncated>true</IsTruncated><NextContinuationToken>" +
                  s3::xml::escape(std::prev(it)->first.substr(prefix.size())) + "</NextContinuationToken>";
        response.set_content(answer + "</ListBucketResult>", "application/xml");
        return;
      }
      answer += "<Contents><Key>" + s3::xml::escape(key) + "</Key><Size>" +
                std::to_string(it->second.body.size()) + "</Size></Contents>";
      ++listed;
    }
    response.set_content(answer + "<IsTruncated>false</IsTruncated></ListBucketResult>", "application/xml");
  });
  routes.Get(R"(/([^/?]+)/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
    if (auto why = check_signature(request); !why.empty())
      return refuse(response, 403, "SignatureDoesNotMatch", why);
    std::lock_guard guard(lock_);
    const auto found = objects_.find(std::string(request.matches[1]) + "/" + std::string(request.matches[2]));
    if (found == objects_.end()) {
      response.status = 404;
      response.set_content(
          "<Error><Code>NoSuchKey</Code><Message>The specified key does not exist.</Message></Error>",
          "application/xml");
      return;
    }
    response.set_content(found->second.body, "application/octet-stream");
  });
}

std::map<std::string, StoredObject> FakeStore::objects() const {
  std::lock_guard guard(lock_);
  return objects_;
}

void FakeStore::put(const std::string& bucket, const std::string& key, std::string body) {
  std::lock_guard guard(lock_);
  objects_[bucket + "/" + key] = {std::move(body), "", ""};
}

int FakeStore::refused() const {
  std::lock_guard guard(lock_);
  return refused_;
}

void FakeStore::refuse(httplib::Response& response, int status, const std::string& code,
                       const std::string& why) {
  {
    std::lock_guard guard(lock_);
    ++refused_;
  }
  response.status = status;
  response.set_content(
      "<Error><Code>" + code + "</Code><Message>" + s3::xml::escape(why) + "</Message></Error>",
      "application/xml");
}

std::string FakeStore::check_signature(const httplib::Request& request) const {
  static const std::regex shape(
      R"(AWS4-HMAC-SHA256 Credential=([A-Z0-9]{20})/(\d{8})/([a-z0-9-]+)/s3/aws4_request, )"
      R"(SignedHeaders=([a-z0-9;-]+), Signature=([0-9a-f]{64}))");
  std::smatch parts;
  const std::string header = request.get_header_value("Authorization");
  if (!std::regex_match(header, parts, shape)) return "malformed Authorization: " + header;
  const std::string date = request.get_header_value("x-amz-date");
  if (!std::regex_match(date, std::regex(R"(\d{8}T\d{6}Z)")) || date.substr(0, 8) != parts[2].str())
    return "the date and the credential's day differ";
  if (parts[1] != kKeys.access_key_id || parts[3] != kRegion) return "unknown key or region";
  const std::string body_hash = base::digest_hex(base::DigestKind::Sha256, base::as_bytes(request.body));
  if (request.get_header_value("x-amz-content-sha256") != body_hash) return "the payload hash is wrong";

  // The signature rebuilt from the request as it arrived.
  s3::SignedRequest seen;
  seen.method = request.method;
  const auto question = request.target.find('?');
  seen.path = request.target.substr(0, question);
  if (question != std::string::npos) {
    for (const auto& pair : base::split(request.target.substr(question + 1), "&")) {
      const auto equals = pair.find('=');
      seen.query.emplace_back(percent_decoded(pair.substr(0, equals)),
                              equals == std::string::npos ? "" : percent_decoded(pair.substr(equals + 1)));
    }
  }
  for (const auto& name : base::split(parts[4].str(), ";")) {
    if (!request.has_header(name)) return "a signed header is missing: " + name;
    seen.headers.emplace_back(name, request.get_header_value(name));
  }
  seen.payload_hash = body_hash;
  if (s3::authorization(kKeys, date, kRegion, seen) != header) return "SignatureDoesNotMatch";
  return {};
}

std::string FakeStore::check_form(const httplib::Request& request, const std::string& bucket) const {
  for (const char* field : {"key", "policy", "x-amz-signature", "x-amz-credential", "x-amz-date", "file"}) {
    if (!request.has_file(field)) return std::string("the form lacks ") + field;
  }
  const std::string policy = request.get_file_value("policy").content;
  const std::string date = request.get_file_value("x-amz-date").content;
  if (s3::signature(kKeys, date, kRegion, policy) != request.get_file_value("x-amz-signature").content)
    return "the policy's signature does not match";
  // Every field but the file and the signature must be one the policy allows, with that value.
  const base::Json document = base::parse_json(base::as_text(base::base64_decode(policy)));
  std::map<std::string, std::string> allowed;
  for (const auto& condition : document.at("conditions")) {
    for (const auto& [name, value] : condition.items())
      allowed[base::ascii_lower(name)] = value.get<std::string>();
  }
  if (allowed["bucket"] != bucket) return "the policy is for another bucket";
  for (const auto& [name, field] : request.files) {
    if (name == "file" || name == "policy" || name == "x-amz-signature") continue;
    const auto it = allowed.find(base::ascii_lower(name));
    if (it == allowed.end() || it->second != field.content)
      return "the policy does not allow the field " + name;
  }
  return {};
}

}  // namespace s3_test
