// Web, zip and list-filter helpers of Extensions, and the class's registration.
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <filesystem>

#include "base/base64.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/utilities/extensions.h"
#include "reflect/builder.h"

namespace {

constexpr const char* kZipEscapeAdvisory = "https://cwe.mitre.org/data/definitions/22.html";

}  // namespace

std::string Extensions::GetLocalIp() {
  VUSK_HOTFIX_STATIC(&Extensions::GetLocalIp);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0)
    base::fail(base::FailureKind::Network, "cannot read the host name");
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* answer = nullptr;
  if (const int error = getaddrinfo(host, nullptr, &hints, &answer); error != 0)
    base::fail(base::FailureKind::Network, "looking up {} failed: {}", host, gai_strerror(error));
  std::string found;
  for (const addrinfo* a = answer; a && found.empty(); a = a->ai_next) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (a->ai_family == AF_INET && inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) found = text;
  }
  freeaddrinfo(answer);
  return found;
}

bool Extensions::IsOK(const reflect::Ref<engine::WebRequest>& request) {
  VUSK_HOTFIX_STATIC(&Extensions::IsOK, request);
  return !request.live().error || request->error->empty();
}

std::string Extensions::WebRequestAuthHeader(const std::string& username, const std::string& password) {
  VUSK_HOTFIX_STATIC(&Extensions::WebRequestAuthHeader, username, password);
  std::string latin1;
  for (char16_t unit : base::utf8_to_utf16(username + ":" + password))
    latin1.push_back(unit < 256 ? static_cast<char>(unit) : '?');
  return "Basic " + base::base64_encode(base::as_bytes(latin1));
}

const std::vector<std::string>& Extensions::URL_EXCEPTIONS() {
  // Without the setting no address is exempt.
  static const std::vector<std::string> prefixes =
      Settings::current().has("web.timestamp_exempt_prefixes")
          ? Settings::current().get_string_list("web.timestamp_exempt_prefixes")
          : std::vector<std::string>{};
  return prefixes;
}

Extensions::Text Extensions::MakeTimestampURL(const Text& url) {
  VUSK_HOTFIX_STATIC(&Extensions::MakeTimestampURL, url);
  try {
    if (!url) base::fail(base::FailureKind::NullReference, "Value cannot be null. (Parameter 'url')");
    for (const auto& prefix : URL_EXCEPTIONS()) {
      if (url->starts_with(prefix)) return url;
    }
    if (!url->starts_with("http://") && !url->starts_with("https://")) return url;
    const std::string ticks = std::to_string(engine::local_now().ticks());
    const char* joint = url->find('?') != std::string::npos ? "&timestamp=" : "?timestamp=";
    return *url + joint + ticks;
  } catch (const std::exception& e) {
    D::LogErrorFormat("MakeTimestampURL ex: {0}", {std::string(e.what())});
    return url;
  }
}

void Extensions::ExtractToDirectory(base::ZipReader& archive, const std::string& destinationDirectoryName,
                                    bool overwrite) {
  namespace fs = std::filesystem;
  base::create_folders(destinationDirectoryName);
  const fs::path root = fs::absolute(destinationDirectoryName).lexically_normal();
  std::string prefix = root.string();
  if (!prefix.ends_with('/')) prefix += '/';
  for (size_t i = 0; i < archive.entries().size(); ++i) {
    const std::string& name = archive.entries()[i].name;
    const fs::path destination = (root / name).lexically_normal();
    // Compared with case: on this file system "PATCH" and "patch" are different folders.
    if (!destination.string().starts_with(prefix) && destination.string() + "/" != prefix)
      base::fail(base::FailureKind::IO,
                 "Trying to extract file outside of destination directory. See this link for more info: {}",
                 kZipEscapeAdvisory);
    if (destination.filename().empty() || name.ends_with('/')) {
      base::create_folders(destination);
      continue;
    }
    base::create_folders(destination.parent_path());
    if (!overwrite && fs::exists(destination))
      base::fail(base::FailureKind::IO, "The file '{}' already exists.", destination.string());
    base::write_file_atomic(destination, archive.read(i));
  }
}

bool Extensions::FilterLoopRectBottom(const Object& gameObject) {
  VUSK_HOTFIX_STATIC(&Extensions::FilterLoopRectBottom, gameObject);
  _removalList.clear();
  for (const auto& [object, frame] : _loopRectDict) {
    if (!object) _removalList.push_back(object);
  }
  for (const auto& gone : _removalList) _loopRectDict.erase(gone);
  _removalList.clear();
  const int32_t now = engine::Time::current().frame_count();
  auto it = _loopRectDict.find(gameObject);
  if (it != _loopRectDict.end() && now - it->second <= FilterFrames) return false;
  _loopRectDict[gameObject] = now;
  return true;
}

VUSK_CLASS(Extensions, void) {
  type.static_field("FilterFrames", &Self::FilterFrames);
  type.method("SetLayer", &Self::SetLayer);
  type.method("SetLayerRecursively", &Self::SetLayerRecursively);
  type.method("DestroyChildren", &Self::DestroyChildren);
  type.method("RemoveAllChildren", &Self::RemoveAllChildren);
  type.method("RemoveLastChild", &Self::RemoveLastChild);
  type.method("SetActiveIfNecessary", &Self::SetActiveIfNecessary);
  type.method("SetLocalPositionX", &Self::SetLocalPositionX);
  type.method("SetLocalPositionY", &Self::SetLocalPositionY);
  type.method("SetLocalPositionZ", &Self::SetLocalPositionZ);
  type.method("SetPositionX", &Self::SetPositionX);
  type.method("SetPositionY", &Self::SetPositionY);
  type.method("SetPositionZ", &Self::SetPositionZ);
  type.method("SetLocalPositionXYZ", &Self::SetLocalPositionXYZ);
  type.method("SetLocalScaleXYZ", &Self::SetLocalScaleXYZ);
  type.method("GetLocalPosXYZ", &Self::GetLocalPosXYZ);
  type.method("GetLocalScaleXYZ", &Self::GetLocalScaleXYZ);
  type.method("SetLocalRotationX", &Self::SetLocalRotationX);
  type.method("SetLocalRotationY", &Self::SetLocalRotationY);
  type.method("SetLocalRotationZ", &Self::SetLocalRotationZ);
  type.method("IsNull", &Self::IsNull);
  type.method("IsVelloObjectValid", &Self::IsVelloObjectValid);
  type.method("SetGoRenderQueue", &Self::SetGoRenderQueue);
  type.method("SetRenderQueueRecursively", &Self::SetRenderQueueRecursively);
  type.method("EnableRender", &Self::EnableRender);
  type.method("SetShaderFloatProp", &Self::SetShaderFloatProp);
  type.method("SetShaderFloatPropR", &Self::SetShaderFloatPropR);
  type.method("SetShaderFloatPropRecursive", &Self::SetShaderFloatPropRecursive);
  type.method("SetColorFromRGBA32", &Self::SetColorFromRGBA32);
  type.method("Truncate", static_cast<double (*)(double, int32_t)>(&Self::Truncate));
  type.method("RoundToInt", &Self::RoundToInt);
  type.method("CeilToInt", &Self::CeilToInt);
  type.method("FloorToInt", &Self::FloorToInt);
  type.method("GetUTCTomorrowSeconds", &Self::GetUTCTomorrowSeconds);
  type.method("FormatSeconds", &Self::FormatSeconds);
  type.method("FormatDateTimeNow", &Self::FormatDateTimeNow);
  type.method("FormatDateTimeUtcNow", &Self::FormatDateTimeUtcNow);
  type.method("IsNumeric", &Self::IsNumeric);
  type.method("NumericString", &Self::NumericString);
  type.method("RemoveBlank", &Self::RemoveBlank);
  type.method("GetVersionName", &Self::GetVersionName);
  type.method("GetLocalIp", &Self::GetLocalIp);
  type.method("IsOK", &Self::IsOK);
  type.method("WebRequestAuthHeader", &Self::WebRequestAuthHeader);
  type.method("MakeTimestampURL", &Self::MakeTimestampURL);
  type.method("FilterLoopRectBottom", &Self::FilterLoopRectBottom);
}
