/*
 * Turns the application's dotted version into one build number and publishes the version texts to
 * reflection. VersionInfo returns a fixed text in a development run and otherwise calls
 * GetBuildVersion, which passes the application's version to build_version_of. Both of those catch
 * standard exceptions, log them and fall back to g_VersionInfo.
 */
#include "host/timing/client_version.h"

#include <charconv>
#include <cstdint>

#include "base/text.h"
#include "engine/app/application.h"
#include "engine/log/log.h"
#include "reflect/builder.h"

namespace VUSK::Engine {
namespace {

int32_t part_or_zero(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters, so "12b" gives 0 rather than 12; overflow gives 0
  // through the error code.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

std::string CClientVersion::VersionInfo() { return development_ ? "Development Build" : GetBuildVersion(); }

std::string CClientVersion::GetBuildVersion() {
  try {
    return build_version_of(engine::Application::current().version);
  } catch (const std::exception& e) {
    engine::Log::write(engine::LogType::Error, e.what());
    return g_VersionInfo;
  }
}

std::string CClientVersion::build_version_of(std::string_view version) {
  try {
    const auto parts = base::split(version, ".");
    if (parts.size() < 3) return g_VersionInfo;
    // Widened before multiplying so a large middle part cannot overflow 32 bits. "1.10.3541" gives
    // 10 * 10000 + 3541 = 103541; the first part and those past the third are ignored.
    const int64_t build = int64_t{part_or_zero(parts[1])} * 10000 + part_or_zero(parts[2]);
    return std::to_string(build);
  } catch (const std::exception& e) {
    engine::Log::write(engine::LogType::Error, e.what());
    return g_VersionInfo;
  }
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CClientVersion, void) {
  type.static_field("g_VersionInfo", &Self::g_VersionInfo);
  type.static_field("g_CodeVersionInfo", &Self::g_CodeVersionInfo);
  type.static_field("g_RPCProListVersionInfo", &Self::g_RPCProListVersionInfo);
  type.static_property("VersionInfo", &Self::VersionInfo);
  type.method("GetBuildVersion", &Self::GetBuildVersion);
}
