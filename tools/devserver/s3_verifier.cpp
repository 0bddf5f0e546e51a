/*
 * Recomputes the Signature Version 4 signature of a request, or of a browser form's policy, and
 * compares it with the one that was sent. check_signature takes the Authorization header apart,
 * rebuilds the canonical request from the raw target and the signed headers, and signs its hash;
 * check_form signs the policy text as it arrived and then holds the form's fields to the policy's
 * conditions. Both return an empty text on success and the reason otherwise. The other public
 * functions read targets and multi-object delete bodies and write the XML error answer.
 */
#include "s3_verifier.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <regex>

namespace s3_verifier {

namespace {

constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";
constexpr std::string_view kUnsignedPayload = "UNSIGNED-PAYLOAD";

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Empty parts are kept and there is at least one part: "a//b" gives "a", "", "b", and an empty
// text gives one empty part. Callers can therefore read part 0 unchecked and tell a malformed text
// by its number of parts.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + 1)
    parts.emplace_back(text.substr(from, at - from));
  parts.emplace_back(text.substr(from));
  return parts;
}

/// The canonical encoding: unreserved characters as they are, every other byte as %XX.
std::string canonical_encoded(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Works on bytes, not characters: in the default C locale isalnum holds for ASCII letters and
    // digits alone, so a UTF-8 é becomes %C3%A9.
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(c);
    } else {
      out += {'%', kDigits[byte >> 4], kDigits[byte & 15]};
    }
  }
  return out;
}

// Returns the 32 raw bytes of the digest. They may include zero bytes, so key and data go by
// length and never as C strings.
std::string hmac_sha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &length);
  return std::string(reinterpret_cast<const char*>(out), length);
}

// Malformed input gives an empty text, which check_form then refuses because it does not parse as
// a policy.
std::string base64_decoded(std::string_view text) {
  std::string out(text.size() / 4 * 3 + 3, '\0');
  const int length =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0 || text.size() % 4 != 0) return {};
  // The block decoder counts the padding as bytes.
  const size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  // "YQ==" decodes to three bytes, of which two stand for the padding, leaving "a".
  out.resize(static_cast<size_t>(length) - padding);
  return out;
}

std::string base64_encoded(std::string_view bytes) {
  // One byte more than the text needs, for the terminating zero that EVP_EncodeBlock writes. A
  // 16-byte digest needs 4 * (18 / 3) = 24 characters, so 25 are reserved and the resize below
  // drops the last.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(length));
  return out;
}

std::string md5_base64(std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), out, &length, EVP_md5(), nullptr);
  return base64_encoded(std::string_view(reinterpret_cast<const char*>(out), length));
}

// Unescapes in a single pass over the source text, so "&amp;lt;" becomes "&lt;" and is not
// unescaped a second time.
std::string xml_unescaped(const std::string& text) {
  static const std::regex entity(R"(&(amp|lt|gt|quot|apos|#x[0-9a-fA-F]+|#[0-9]+);)");
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), entity), end; it != end; ++it) {
    // Copies the plain text between the previous entity and this one; the text after the last
    // entity follows the loop.
    out.append(last, (*it)[0].first);
    const std::string name = (*it)[1];
    if (name == "amp")
      out += '&';
    else if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else
      out += static_cast<char>(
          std::stoi(name.substr(name[1] == 'x' ? 2 : 1), nullptr, name[1] == 'x' ? 16 : 10));
    last = (*it)[0].second;
  }
  out.append(last, text.cend());
  return out;
}

/// Leading and trailing blanks gone, inner runs of blanks made one space.
std::string canonical_value(std::string_view value) {
  std::string out;
  for (const char c : value) {
    const bool blank = c == ' ' || c == '\t';
    // Drops leading blanks and all but the first of a run. One trailing space can remain, which
    // the loop below removes: "  a \t b " ends as "a b".
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out.push_back(blank ? ' ' : c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

/// The raw target's path and query.
std::pair<std::string, std::string> path_and_query(const std::string& target) {
  // Only the first '?' separates; later ones belong to the query.
  const auto question = target.find('?');
  if (question == std::string::npos) return {target, ""};
  return {target.substr(0, question), target.substr(question + 1)};
}

std::map<std::string, std::string> query_params(std::string_view raw_query) {
  std::map<std::string, std::string> params;
  if (raw_query.empty()) return params;
  for (const auto& pair : split(raw_query, '&')) {
    const auto equals = pair.find('=');
    // A name without '=' gets an empty value, so "?delete" can be found with contains. When a name
    // is repeated the last value stands.
    params[percent_decoded(pair.substr(0, equals))] =
        equals == std::string::npos ? "" : percent_decoded(pair.substr(equals + 1));
  }
  return params;
}

}  // namespace

namespace sigv4 {

// Lower-case digits, unlike the upper-case ones of canonical_encoded. Signatures and payload
// hashes are compared as texts, so the case matters.
std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += {kDigits[byte >> 4], kDigits[byte & 15]};
  }
  return out;
}

std::string sha256_hex(std::string_view data) {
  unsigned char out[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out);
  return hex(std::string_view(reinterpret_cast<const char*>(out), sizeof out));
}

std::string signing_key(std::string_view secret, std::string_view day, std::string_view region,
                        std::string_view service) {
  // Each step's raw digest is the key of the next; turning one into hex on the way would change
  // the signature.
  const std::string date_key = hmac_sha256("AWS4" + std::string(secret), day);
  const std::string region_key = hmac_sha256(date_key, region);
  const std::string service_key = hmac_sha256(region_key, service);
  return hmac_sha256(service_key, "aws4_request");
}

std::string sign(std::string_view secret, std::string_view day, std::string_view region,
                 std::string_view text) {
  // The text is the string to sign for a header signature, and the policy still in base64 for a
  // form.
  return hex(hmac_sha256(signing_key(secret, day, region, "s3"), text));
}

std::string canonical_uri(std::string_view raw_path) {
  if (raw_path.empty()) return "/";
  std::string out;
  // Splitting comes before decoding, so an encoded slash stays inside its segment: "/b/x%2Fy%7e"
  // becomes "/b/x%2Fy~". The leading slash yields an empty first segment, which puts the slash
  // back when the segments are joined.
  const auto segments = split(raw_path, '/');
  for (size_t i = 0; i < segments.size(); ++i)
    out += (i ? "/" : "") + canonical_encoded(percent_decoded(segments[i]));
  return out;
}

std::string canonical_query(std::string_view raw_query) {
  if (raw_query.empty()) return {};
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& pair : split(raw_query, '&')) {
    const auto equals = pair.find('=');
    // Decoding first makes different spellings of one character agree, such as "%7E" and "~". A
    // bare name still gets its '=' below, so "b=2&a" ends as "a=&b=2".
    pairs.emplace_back(
        canonical_encoded(percent_decoded(pair.substr(0, equals))),
        equals == std::string::npos ? "" : canonical_encoded(percent_decoded(pair.substr(equals + 1))));
  }
  // Sorts the encoded forms, not the decoded ones, since the order of the two can differ.
  std::sort(pairs.begin(), pairs.end());
  std::string out;
  for (const auto& [name, value] : pairs) out += (out.empty() ? "" : "&") + name + "=" + value;
  return out;
}

std::string canonical_request(std::string_view method, std::string_view raw_target,
                              const std::vector<Header>& headers, std::string_view payload_hash) {
  const auto question = raw_target.find('?');
  // Without a '?' the position is npos, and substr then takes the whole target as the path.
  const std::string_view path = raw_target.substr(0, question);
  const std::string_view query = question == std::string_view::npos ? "" : raw_target.substr(question + 1);
  std::vector<Header> sorted = headers;
  std::sort(sorted.begin(), sorted.end(), [](const Header& a, const Header& b) { return a.name < b.name; });
  std::string listed, names;
  for (const auto& header : sorted) {
    // Each header line ends with its own newline, so the further newline added after the list
    // leaves an empty line before the names.
    listed += header.name + ":" + canonical_value(header.value) + "\n";
    names += (names.empty() ? "" : ";") + header.name;
  }
  return std::string(method) + "\n" + canonical_uri(path) + "\n" + canonical_query(query) + "\n" + listed +
         "\n" + names + "\n" + std::string(payload_hash);
}

std::string string_to_sign(std::string_view timestamp, std::string_view scope,
                           std::string_view canonical_request) {
  return std::string(kAlgorithm) + "\n" + std::string(timestamp) + "\n" + std::string(scope) + "\n" +
         sha256_hex(canonical_request);
}

}  // namespace sigv4

// Checks the parts of the header first and the signature last, so that a malformed request gets a
// specific reason rather than a plain mismatch.
std::string check_signature(const httplib::Request& request, const Credentials& keys) {
  const std::string authorization = request.get_header_value("Authorization");
  if (!authorization.starts_with(std::string(kAlgorithm) + " "))
    return "not signed with " + std::string(kAlgorithm);
  std::map<std::string, std::string> parts;
  for (const auto& part : split(authorization.substr(kAlgorithm.size() + 1), ',')) {
    // Removes the blank that may follow each comma. Only the first '=' separates name from value.
    const std::string item = canonical_value(part);
    const auto equals = item.find('=');
    if (equals != std::string::npos) parts[item.substr(0, equals)] = item.substr(equals + 1);
  }
  // Must come before the lookups below, because operator[] would quietly add a missing part as an
  // empty text.
  if (!parts.contains("Credential") || !parts.contains("SignedHeaders") || !parts.contains("Signature"))
    return "the Authorization header lacks a part: " + authorization;

  // Credential=<key id>/<day>/<region>/s3/aws4_request
  const auto scope_parts = split(parts["Credential"], '/');
  if (scope_parts.size() != 5 || scope_parts[3] != "s3" || scope_parts[4] != "aws4_request")
    return "a malformed credential: " + parts["Credential"];
  if (scope_parts[0] != keys.access_key_id) return "the access key id is unknown";
  if (scope_parts[2] != keys.region) return "the credential names another region: " + scope_parts[2];
  const std::string timestamp = request.get_header_value("x-amz-date");
  // The signing key is derived from the credential's day, so the timestamp has to fall on it:
  // 20261229T001500Z goes with 20261229 only.
  if (!std::regex_match(timestamp, std::regex(R"(\d{8}T\d{6}Z)")) || timestamp.substr(0, 8) != scope_parts[1])
    return "x-amz-date is missing or not of the credential's day";

  const std::string payload = request.get_header_value("x-amz-content-sha256");
  // The header holds either the marker for an unsigned body or the body's lower-case hex hash. A
  // missing header reads as empty and fails both tests. The value also goes into the canonical
  // request below.
  if (payload != kUnsignedPayload && payload != sigv4::sha256_hex(request.body))
    return "x-amz-content-sha256 is not the payload's hash";

  const auto names = split(parts["SignedHeaders"], ';');
  // canonical_request sorts the headers itself, so a list sent in another order would not be the
  // one that gets signed here.
  if (!std::is_sorted(names.begin(), names.end()) ||
      std::find(names.begin(), names.end(), "host") == names.end())
    return "SignedHeaders must be sorted and name host";
  std::vector<sigv4::Header> signed_headers;
  for (const auto& name : names) {
    // Header lookup ignores case, so the lower-case form is tested separately; the canonical
    // request uses the names as listed.
    if (name != lower(name) || !request.has_header(name)) return "a signed header is missing: " + name;
    std::string value;
    // A header sent several times becomes one value, joined with commas in the order of arrival.
    for (size_t i = 0, n = request.get_header_value_count(name); i < n; ++i)
      value += (i ? "," : "") + canonical_value(request.get_header_value(name, i));
    signed_headers.push_back({name, value});
  }
  // An x-amz- header outside the signature could be changed without breaking it, so its presence
  // alone refuses the request.
  for (const auto& [name, value] : request.headers) {
    if (lower(name).starts_with("x-amz-") &&
        std::find(names.begin(), names.end(), lower(name)) == names.end())
      return "an x-amz- header is not signed: " + name;
  }

  const std::string canonical =
      sigv4::canonical_request(request.method, request.target, signed_headers, payload);
  // The scope is the credential without its key id, for example
  // 20261229/cn-northwest-1/s3/aws4_request.
  const std::string scope = scope_parts[1] + "/" + keys.region + "/s3/aws4_request";
  const std::string expected = sigv4::sign(keys.secret_access_key, scope_parts[1], keys.region,
                                           sigv4::string_to_sign(timestamp, scope, canonical));
  if (parts["Signature"] != expected)
    return "The request signature we calculated does not match the signature you provided.";
  return {};
}

std::string check_form(const httplib::Request& request, const std::string& bucket, const Credentials& keys) {
  // get_file_value gives an empty part for an unknown name, so presence is settled here before any
  // field is read.
  for (const char* field :
       {"key", "policy", "x-amz-algorithm", "x-amz-credential", "x-amz-date", "x-amz-signature", "file"}) {
    if (!request.has_file(field)) return std::string("the form lacks ") + field;
  }
  const auto field = [&](const char* name) { return request.get_file_value(name).content; };
  // Kept in base64, because the signature covers the encoded text and not the JSON inside it.
  const std::string policy = field("policy");
  const std::string timestamp = field("x-amz-date");
  const auto scope_parts = split(field("x-amz-credential"), '/');
  if (field("x-amz-algorithm") != kAlgorithm) return "an unknown algorithm";
  if (scope_parts.size() != 5 || scope_parts[0] != keys.access_key_id || scope_parts[2] != keys.region ||
      scope_parts[3] != "s3" || scope_parts[4] != "aws4_request" || !timestamp.starts_with(scope_parts[1]))
    return "a malformed or unknown credential";
  if (sigv4::sign(keys.secret_access_key, scope_parts[1], keys.region, policy) != field("x-amz-signature"))
    return "the policy's signature does not match";

  // The policy is read only after its signature has matched. With exceptions turned off, bad JSON
  // gives a discarded value, which is not an object and is refused below.
  const nlohmann::json document = nlohmann::json::parse(base64_decoded(policy), nullptr, false);
  if (!document.is_object() || !document.contains("expiration") || !document.contains("conditions"))
    return "the policy is not a policy document";
  // ISO 8601 times of one shape compare as texts: "20261229T001500Z" against "2026-12-29T00:15:00.000Z".
  const std::string expiration =
      std::regex_replace(document["expiration"].get<std::string>(), std::regex("[-:]|\\.\\d+"), "");
  // A policy that expires at exactly the form's x-amz-date already counts as expired.
  if (expiration <= timestamp) return "the policy has expired";

  // Each field but the policy, its signature and the file must meet a condition naming it, and
  // every condition must hold.
  std::map<std::string, std::string> fields;
  for (const auto& [name, part] : request.files) {
    // Names are lower-cased here and in the conditions, so "$Content-Type" meets a field sent as
    // "content-type".
    if (name != "policy" && name != "x-amz-signature" && name != "file") fields[lower(name)] = part.content;
  }
  // Taken from the caller and set after the loop, so it replaces a form field of that name. Being
  // in the map, it needs a condition of its own in the policy.
  fields["bucket"] = bucket;
  std::map<std::string, bool> met;
  for (const auto& condition : document["conditions"]) {
    // Takes {"acl": "private"}, which means equality, or a list such as ["starts-with", "$key",
    // "up/"].
    std::string name, op = "eq", value;
    if (condition.is_object() && condition.size() == 1) {
      name = lower(condition.begin().key());
      value = condition.begin().value().get<std::string>();
    } else if (condition.is_array() && condition.size() == 3 && condition[0] == "content-length-range") {
      // Both ends are included: a range of 1 to 10 accepts files of 1 and of 10 bytes. The
      // condition names no field, so it skips the comparison below and marks nothing as met.
      const auto size = static_cast<int64_t>(field("file").size());
      if (size < condition[1].get<int64_t>() || size > condition[2].get<int64_t>())
        return "the file's size is out of range";
      continue;
    } else if (condition.is_array() && condition.size() == 3 &&
               condition[1].get<std::string>().starts_with("$")) {
      op = condition[0].get<std::string>();
      name = lower(condition[1].get<std::string>().substr(1));
      value = condition[2].get<std::string>();
    } else {
      return "a malformed condition: " + condition.dump();
    }
    const auto it = fields.find(name);
    const std::string given = it == fields.end() ? "" : it->second;
    // An absent field counts as an empty text, so it meets "starts-with" with an empty value. An
    // operator other than these two fails.
    if (op == "eq" ? given != value : op == "starts-with" ? !given.starts_with(value) : true)
      return "the condition on " + name + " fails";
    met[name] = true;
  }
  for (const auto& [name, value] : fields) {
    // Looking up a name that no condition mentioned adds it as false, which is what refuses the
    // field. Names starting with "x-ignore-" are exempt.
    if (!met[name] && !name.starts_with("x-ignore-")) return "the policy does not allow the field " + name;
  }
  return {};
}

std::string percent_decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it is kept as it is, so "100%" stays unchanged. A '+' is
    // not turned into a space.
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Goes character by character, so the '&' of an entity just written is not escaped again.
std::string xml_escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

void answer_error(httplib::Response& response, int status, const std::string& code,
                  const std::string& message) {
  response.status = status;
  // Only the message is escaped; the code goes in as given and must be free of markup.
  response.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>" + code + "</Code><Message>" +
                           xml_escaped(message) + "</Message></Error>",
                       "application/xml");
}

Target parse_target(const std::string& raw_target) {
  const auto [path, query] = path_and_query(raw_target);
  Target target;
  target.params = query_params(query);
  // The search starts behind the leading slash. "/b/k%2Fx" gives bucket "b" and key "k/x"; "/b"
  // names no object, while "/b/" names one with an empty key.
  const auto slash = path.find('/', 1);
  target.bucket = percent_decoded(path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
  target.names_object = slash != std::string::npos;
  if (target.names_object) target.key = percent_decoded(path.substr(slash + 1));
  return target;
}

std::vector<std::string> listed_keys(const std::string& delete_body) {
  // The key ends at the next '<', which escaped text cannot contain. Keys come back in the body's
  // order, duplicates included.
  static const std::regex object_key(R"(<Object>\s*<Key>([^<]*)</Key>)");
  std::vector<std::string> keys;
  for (std::sregex_iterator it(delete_body.begin(), delete_body.end(), object_key), end; it != end; ++it)
    keys.push_back(xml_unescaped((*it)[1]));
  return keys;
}

bool body_digest_holds(const httplib::Request& request) {
  // A missing header reads as empty and never equals the 24-character digest, so it fails too.
  return request.get_header_value("Content-MD5") == md5_base64(request.body);
}

}  // namespace s3_verifier
