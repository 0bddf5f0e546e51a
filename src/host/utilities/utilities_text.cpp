// Packing, digests and parsing of Utilities.
#include <arpa/inet.h>

#include <charconv>
#include <cstring>

#include "base/base64.h"
#include "base/digest.h"
#include "base/failure.h"
#include "base/gzip.h"
#include "base/regex.h"
#include "base/text.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/hotfix.h"

namespace {

// Packed texts are small; the cap only bounds memory against a hostile length.
constexpr size_t kMaxUnpacked = size_t{64} << 20;

// Bytes as text: UTF-8 unless a byte-order mark says UTF-16.
std::string decode_text(const base::Bytes& bytes) {
  const std::string_view raw = base::as_text(bytes);
  if (raw.starts_with("\xEF\xBB\xBF")) return std::string(raw.substr(3));
  const bool le = raw.starts_with("\xFF\xFE"), be = raw.starts_with("\xFE\xFF");
  if (le || be) {
    std::u16string units;
    for (size_t i = 2; i + 1 < raw.size(); i += 2) {
      const auto lo = static_cast<uint8_t>(raw[le ? i : i + 1]),
                 hi = static_cast<uint8_t>(raw[le ? i + 1 : i]);
      units.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return base::utf16_to_utf8(units);
  }
  return std::string(raw);
}

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Number rules of the "en-US" culture: white space around, a leading or a trailing sign, ","
// between integer digits, "." as decimal point, no exponent. Gives the plain form from_chars reads.
bool plain_number(std::string_view text, std::string& out) {
  size_t begin = 0, end = text.size();
  while (begin < end && is_white(text[begin])) ++begin;
  while (end > begin && is_white(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  char sign = 0;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front();
    text.remove_prefix(1);
  } else if (!text.empty() && (text.back() == '+' || text.back() == '-')) {
    sign = text.back();
    text.remove_suffix(1);
  }
  out.clear();
  if (sign == '-') out.push_back('-');
  bool digits = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
      out.push_back(c);
    } else if (c == ',' && digits && !point) {
      continue;
    } else if (c == '.' && !point) {
      point = true;
      out.push_back('.');
    } else {
      return false;
    }
  }
  return digits;
}

template <class T>
bool parse_number(std::string_view text, T& result) {
  std::string plain;
  if (!plain_number(text, plain)) return false;
  T value{};
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return false;
  result = value;
  return true;
}

template <class T>
bool safe_try_parse(const Utilities::Text& str, T& result, const char* empty_message) {
  if (!str || str->empty()) {
    D::LogError(empty_message);
    result = 0;
    return true;
  }
  T value{};
  const bool parsed = parse_number(*str, value);
  result = parsed ? value : 0;
  return parsed;
}

template <class T>
T safe_parse(const Utilities::Text& str, const char* empty_message) {
  if (!str || str->empty()) {
    D::LogError(empty_message);
    return 0;
  }
  T value{};
  if (!parse_number(*str, value))
    base::fail(base::FailureKind::Parse, "Input string was not in a correct format: '{}'", *str);
  return value;
}

}  // namespace

std::string Utilities::CompressGZip(const std::string& data) {
  VUSK_HOTFIX_STATIC(&Utilities::CompressGZip, data);
  return base::base64_encode(base::gzip_compress(base::as_bytes(data)));
}

std::string Utilities::ZipUnCompressStringToString(const std::string& str) {
  VUSK_HOTFIX_STATIC(&Utilities::ZipUnCompressStringToString, str);
  try {
    return decode_text(base::gzip_decompress(base::base64_decode(str), kMaxUnpacked));
  } catch (const std::exception& e) {
    // A failure's text handed back as data would pass for the unpacked content.
    D::LogErrorFormat("Zip Uncompress Fail: {0}", {std::string(e.what())});
    return "";
  }
}

std::string Utilities::ZipUnCompressBytesToString(const base::Bytes& inputBytes) {
  VUSK_HOTFIX_STATIC(&Utilities::ZipUnCompressBytesToString, inputBytes);
  try {
    return std::string(base::as_text(base::zlib_decompress(inputBytes, kMaxUnpacked)));
  } catch (const std::exception& e) {
    D::LogError("Zip Uncompress Fail: " + std::string(e.what()));
    return "";
  }
}

std::string Utilities::ToBase64String(const std::string& str) {
  VUSK_HOTFIX_STATIC(&Utilities::ToBase64String, str);
  return base::base64_encode(base::as_bytes(str));
}

std::string Utilities::FromBase64String(const std::string& str) {
  VUSK_HOTFIX_STATIC(&Utilities::FromBase64String, str);
  return std::string(base::as_text(base::base64_decode(str)));
}

std::string Utilities::GetStringMD5(const std::string& input) {
  VUSK_HOTFIX_STATIC(&Utilities::GetStringMD5, input);
  std::string ascii;
  for (char16_t unit : base::utf8_to_utf16(input))
    ascii.push_back(unit < 128 ? static_cast<char>(unit) : '?');
  return base::digest_hex(base::DigestKind::Md5, base::as_bytes(ascii));
}

std::string Utilities::GetHMAC_SHA256(const std::string& key, const std::string& message) {
  VUSK_HOTFIX_STATIC(&Utilities::GetHMAC_SHA256, key, message);
  return base::hmac_hex(base::DigestKind::Sha256, base::as_bytes(key), base::as_bytes(message));
}

int32_t Utilities::TryParseInt(const Text& intString) {
  VUSK_HOTFIX_STATIC(&Utilities::TryParseInt, intString);
  if (!intString) return 0;
  std::string_view text = base::trim(*intString);
  if (text.starts_with('+')) text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

bool Utilities::SafeTryParseFloat(const Text& str, float& result) {
  VUSK_HOTFIX_STATIC(&Utilities::SafeTryParseFloat, str, result);
  return safe_try_parse(str, result, "!!! SafeTryParseFloat str == null");
}

float Utilities::SafeParseFloat(const Text& str) {
  VUSK_HOTFIX_STATIC(&Utilities::SafeParseFloat, str);
  return safe_parse<float>(str, "!!! SafeParseFloat str == null");
}

bool Utilities::SafeTryParseDouble(const Text& str, double& result) {
  VUSK_HOTFIX_STATIC(&Utilities::SafeTryParseDouble, str, result);
  return safe_try_parse(str, result, "!!! SafeTryParseDouble str == null");
}

double Utilities::SafeParseDouble(const Text& str) {
  VUSK_HOTFIX_STATIC(&Utilities::SafeParseDouble, str);
  return safe_parse<double>(str, "!!! SafeParseDouble str == null");
}

bool Utilities::IsIPValid(const Text& address) {
  VUSK_HOTFIX_STATIC(&Utilities::IsIPValid, address);
  if (!address) return false;
  unsigned char buffer[sizeof(in6_addr)];
  return inet_pton(AF_INET, address->c_str(), buffer) == 1 ||
         inet_pton(AF_INET6, address->c_str(), buffer) == 1;
}

std::string Utilities::LongNum2Str(uint64_t num) {
  VUSK_HOTFIX_STATIC(&Utilities::LongNum2Str, num);
  return std::to_string(num);
}

std::string Utilities::RegexReplaceString(const std::string& origin, const std::string& pattern,
                                          const std::string& replacement) {
  VUSK_HOTFIX_STATIC(&Utilities::RegexReplaceString, origin, pattern, replacement);
  // Scripts tend to call with the same pattern in a row: keep the last one compiled.
  thread_local std::optional<base::Regex> last;
  if (!last || last->pattern() != base::utf8_to_utf16(pattern)) {
    last.reset();
    last.emplace(base::Regex::from_utf8(pattern));
  }
  return base::utf16_to_utf8(
      last->replace_all(base::utf8_to_utf16(origin), base::utf8_to_utf16(replacement)));
}
