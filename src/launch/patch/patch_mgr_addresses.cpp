// Where the published versions and content live, and which addresses content may come from.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "base/failure.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/assets/bundle_format.h"
#include "engine/scene/component.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/analytics/event_post_manager.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "launch/download/range_download_handler.h"
#include "launch/launch_events.h"
#include "launch/patch/patch_run.h"
#include "launch/patch_mgr.h"
#include "net/http_helper.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

namespace {

// Every published level sits in the folder of this one platform.
constexpr const char* kPlatform = "android";

std::string setting(const std::string& key) {
  // A key the settings lack reads as empty text, which the callers below join on as an empty root,
  // so get_string is asked only for keys that exist.
  const Settings& settings = Settings::current();
  return settings.has(key) ? settings.get_string(key) : std::string();
}

}  // namespace

std::string PatchMgr::GetRemoteVersionURL(const std::string& urlTemplate) {
  // A template without "{0}" comes back unchanged, so a setting may also hold a complete address.
  return base::replace_all(urlTemplate, "{0}", kPlatform);
}

std::string PatchMgr::GetRemoteVersionURL(bool backup) const {
  // A build config value wins and is returned as it stands; only the address from the settings has
  // its "{0}" filled in. With neither present the result is empty.
  const std::string configured =
      PatchMgr::Inst().GetBuildConfig(backup ? "backup_version_url" : "version_url");
  if (!configured.empty()) return configured;
  return GetRemoteVersionURL(setting(backup ? "patch.backup_version_url" : "patch.version_url"));
}

std::string PatchMgr::GetRemoteGameBaseURL() const {
  std::string root = PatchMgr::Inst().GetBuildConfig("game_url");
  if (root.empty()) root = setting("patch.base_url");
  // Nothing is put between the root and the number, so a configured root must end in "/". Game
  // version 12 adds "12/android/", and the caller appends the package name straight after that.
  return root + std::to_string(m_RemoteGameVersion) + "/" + kPlatform + "/";
}

std::string PatchMgr::GetBackupRemoteGameBaseURL() const {
  std::string root = PatchMgr::Inst().GetBuildConfig("backup_game_url");
  if (root.empty()) root = setting("patch.backup_base_url");
  return root + std::to_string(m_RemoteGameVersion) + "/" + kPlatform + "/";
}

std::string PatchMgr::GetRemotePatchBaseURL() const {
  std::string root = PatchMgr::Inst().GetBuildConfig("patch_url");
  // The patch root falls back to the same setting as the game root. The two kinds of content stay
  // apart by folder name: the game number alone there, the text of both numbers here, the same
  // text UpdateVersion writes into the device's version file.
  if (root.empty()) root = setting("patch.base_url");
  return root + patch_format::local_version_text(m_RemoteGameVersion, m_RemotePatchVersion) + "/" +
         kPlatform + "/";
}

std::string PatchMgr::GetBackupRemotePatchBaseURL() const {
  std::string root = PatchMgr::Inst().GetBuildConfig("backup_patch_url");
  if (root.empty()) root = setting("patch.backup_base_url");
  return root + patch_format::local_version_text(m_RemoteGameVersion, m_RemotePatchVersion) + "/" +
         kPlatform + "/";
}

bool PatchMgr::IsContentAddressAllowed(const std::string& url) {
  const std::string lower = base::ascii_lower(url);
  // The prefix is 8 characters long, so a bare scheme with nothing behind it is refused. Any host
  // passes over https; plain http goes on to the loopback check below.
  if (lower.starts_with("https://")) return lower.size() > 8;
  if (!lower.starts_with("http://")) return false;
  std::string authority = lower.substr(7, lower.find_first_of("/?#", 7) - 7);
  // User information before the last "@" is not the host: "localhost@example" would connect to
  // "example", so it has to be judged by that name.
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host;
  if (authority.starts_with("[")) {
    // An IPv6 host contains colons itself, so it is cut at its bracket and not at the port colon.
    // Without a closing bracket npos + 1 wraps to 0, the host is empty and the address is refused.
    host = authority.substr(0, authority.find(']') + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  // The second test keeps out names that merely begin like an address, such as "127.example",
  // since letters are not in the permitted set.
  const bool loopbackV4 =
      host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string::npos;
  return host == "localhost" || host == "[::1]" || loopbackV4;
}

}  // namespace VUSK::Engine
