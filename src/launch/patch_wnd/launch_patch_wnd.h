#pragma once
// The launch window: here, its launch texts and message box, and where the client will log in (the
// IP configuration, the login server list and host-name resolution).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/step/step_handle.h"
#include "launch/patch_wnd/launch_message_box.h"
#include "launch/texts/launch_texts.h"
#include "net/ip_port.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {

class CLaunchPatchWnd : public engine::Component {
 public:
  using ResolveCallback = reflect::Delegate<void(std::optional<std::string>)>;

  /// An unstarted step: reads the built-in launch texts into the window's table and hands them to
  /// the patch manager, runs `callback` and ends a frame later. A block that cannot be read leaves
  /// the window an empty table and the patch manager none.
  reflect::Ref<::engine::StepHandle> LoadLanguagesData(reflect::Delegate<void()> callback);
  std::string GetLanguage_String(const std::string& language, const std::string& key) const;

  // Login addresses. The results land in Utilities' ServerIP, ServerPort, ServerGroupID and
  // ServerList; a failed download leaves what the device already has.

  /// An unstarted step: the local configuration, then the remote one (primary, then backup, three
  /// tries each), taken when its "version" is at least the local one.
  reflect::Ref<::engine::StepHandle> CheckIPConfigVersion();
  /// The build configuration's "ipconfig_url" (or "ipconfig_url_backup"), else the settings'
  /// "launch.ipconfig_url" (or "launch.ipconfig_url_backup").
  static std::string GetIPConfigURL(bool backup);
  /// An unstarted step: downloads the login server list of Utilities::ServerGroupID and installs it.
  reflect::Ref<::engine::StepHandle> CheckServerGroupIP();
  /// Address formats with "{0}" for the group id: settings "launch.server_list_url_cn" and
  /// "launch.server_list_url_oversea".
  static std::string GetServerListURLFormat() { return GetServerListURLFormatOverCN(); }
  static std::string GetServerListURLFormatOverCN();
  static std::string GetServerListURLFormatOverSea();
  /// "address:port,port;address:port" as one pair per port, in order. A malformed entry ends the
  /// reading: the pairs before it are returned.
  static std::vector<reflect::Ref<IPPort>> ParseServerGroups(const std::string& text);
  /// Shuffles a non-empty list into Utilities::ServerList; an empty one changes nothing.
  static void SetupLoginIPAndPort(std::vector<reflect::Ref<IPPort>> list);

  /// An unstarted step: a numeric address at once; else up to Max_DNS_Retry lookups, calling back
  /// with one of the host's addresses picked at random, or nothing.
  reflect::Ref<::engine::StepHandle> ResolveServerIP(const std::string& host, ResolveCallback callback);
  /// An unstarted step: one lookup, polled once a frame; as long as the resolver takes.
  reflect::Ref<::engine::StepHandle> ResolveIPInternal(const std::string& host, ResolveCallback callback);
  /// Nothing for an empty list.
  static std::optional<std::string> GetRandomIP(const std::vector<std::string>& list);

  static constexpr int32_t Max_DNS_Retry = 3;

  reflect::Ref<CLaunchMessageBox> m_MessageBox;

 private:
  struct Lookup;
  static void GetHostAddressesCallback(const std::shared_ptr<Lookup>& lookup);

  ::engine::Step load_languages_data(reflect::Delegate<void()> callback);
  ::engine::Step check_ip_config_version();
  ::engine::Step check_server_group_ip();
  ::engine::Step resolve_server_ip(std::string host, ResolveCallback callback);
  ::engine::Step resolve_ip_internal(std::string host, ResolveCallback callback);

  std::shared_ptr<const LaunchTextTable> m_LanguageDictionary = std::make_shared<const LaunchTextTable>();
};

}  // namespace VUSK::Engine
