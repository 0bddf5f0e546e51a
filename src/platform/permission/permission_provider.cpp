/*
 * Translates between permission codes and text, and passes requests and answers between the game
 * and the resolver. A request goes out with the name of this component's object; the device's
 * answer returns as OnGranted or OnDenied, is parsed back to a code in Answer, and ends at the
 * same resolver, which holds the waiting callback.
 */
#include "platform/permission/permission_provider.h"

#include <array>
#include <charconv>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "host/logging/d.h"
#include "host/pools/persistent_component.h"
#include "platform/permission/permission_provider_android.h"
#include "reflect/builder.h"

using Code = PermissionProvider::PermissionRequestCodeEnum;

namespace {

// The one table behind CodeName, ParseCode and the script registration: a new enum member needs a
// row here, or it reads as "Unknown" and the scripts do not see it.
constexpr std::array<std::pair<std::string_view, Code>, 11> kCodes = {{
    {"Microphone", Code::Microphone},
    {"GetAccount", Code::GetAccount},
    {"ReadPhoneState", Code::ReadPhoneState},
    {"CallPhone", Code::CallPhone},
    {"Camera", Code::Camera},
    {"AccessFineLocation", Code::AccessFineLocation},
    {"ReadExternalStorage", Code::ReadExternalStorage},
    {"WriteExternalStorage", Code::WriteExternalStorage},
    {"Notification", Code::Notification},
    {"Photo", Code::Photo},
    {"Unknown", Code::Unknown},
}};

}  // namespace

std::string_view PermissionProvider::CodeName(Code code) {
  for (const auto& [name, value] : kCodes)
    if (value == code) return name;
  return "Unknown";
}

Code PermissionProvider::ParseCode(std::string_view text) {
  for (const auto& [name, value] : kCodes)
    if (name == text) return value;
  int32_t number = 0;
  // The number must use up the whole text and name a member: "10" is Photo, while "10x", "11" and
  // "" are Unknown.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return Code::Unknown;
  for (const auto& [name, value] : kCodes)
    if (static_cast<int32_t>(value) == number) return value;
  return Code::Unknown;
}

// The resolver is static and so outlives the component: requests still waiting survive when
// OnDestroy drops the instance and another takes its place.
IPermissionResolver& PermissionProvider::Resolver() {
  if (!mResolver) mResolver = std::make_shared<PermissionProviderAndroid>();
  return *mResolver;
}

reflect::Ref<PermissionProvider> PermissionProvider::Inst() {
  return persistent_component(_instance, "PermissionProvider");
}

void PermissionProvider::RequestPermission(Code code, Callback callback) {
  Resolver().RequestPermission(code, std::move(callback), object()->name());
}

bool PermissionProvider::HasPermission(Code code) { return Resolver().HasPermission(code); }

void PermissionProvider::OnGranted(const std::string& requestCode) { Answer("OnGranted", requestCode, true); }

void PermissionProvider::OnDenied(const std::string& requestCode) { Answer("OnDenied", requestCode, false); }

void PermissionProvider::Answer(const char* what, const std::string& requestCode, bool granted) {
  const Code code = ParseCode(requestCode);
  // An unknown code matches no request, so it is logged and goes no further; the text "999" ends
  // here too.
  if (code == Code::Unknown) {
    D::LogError(reflect::Value(std::string(what) + " Unknown " + requestCode));
    return;
  }
  Resolver().OnPermissionResult(code, granted);
}

VUSK_ENUM(PermissionProvider::PermissionRequestCodeEnum) {
  for (const auto& [name, value] : kCodes) type.value(name, value);
}

VUSK_CLASS(PermissionProvider, engine::Component) {
  type.static_property("Inst", &Self::Inst);
  type.method("RequestPermission", &Self::RequestPermission);
  type.method("HasPermission", &Self::HasPermission);
  type.method("OnGranted", &Self::OnGranted);
  type.method("OnDenied", &Self::OnDenied);
}
